#pragma once

#include "pictures/picture.h"

#include <QPointF>
#include <QString>

namespace milfolio {

constexpr int kSlotCount = 24;
constexpr float DefaultAspect = 0.75f;

// The picture data of one slot.
struct SlotProperties {
    QString FileName;          // full path as received; empty when the slot is empty
    QString Title;             // drawn under the picture
    float Aspect = DefaultAspect; // picture height / width in its own pixels
    // How a filled frame crops the picture: where the frame lies in what is left over, in
    // thousandths across and down (0 the left or top edge, 500 centred, 1000 the other edge).
    int CropX = 500;
    int CropY = 500;
    int Turns = 0;                // quarter turns clockwise, after the photo orientation option
    // How far a filled frame enlarges its picture beyond just covering the frame, in
    // thousandths (1000 just covers it, 4000 four times that).
    int Zoom = 1000;
    // Where the user marked the top of the head and the chin, as fractions of the picture's own
    // width and height (before turning), so that they move with the picture however it is
    // zoomed, moved or turned; negative when not marked.
    QPointF Crown{-1, -1};
    QPointF Chin{-1, -1};

    bool headMarked() const { return Crown.x() >= 0 && Chin.x() >= 0; }

    bool operator==(const SlotProperties &) const = default;
};

// The geometry of a slot's frame in page pixels, and whether it is shown.
struct SlotFrame {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    // The frame keeps its size and its picture covers it, cropped (exact-size prints): the
    // grid moves such a frame in free placement but never sizes it, nor does the aspect option.
    bool Fill = false;
    // The print size an exact-size arrangement gave the frame (mm; 0 × 0 for none): whenever
    // the frame fills in free placement it has this size, so a fill turned off (when the
    // aspect option sizes the frame by its picture) and on again gives the print back its size.
    double PrintWidthMm = 0;
    double PrintHeightMm = 0;
    // Room for the title under the frame, page pixels, centred on the frame: TitleWidth across
    // and TitleHeight down from its bottom edge. Index sheets give a title its column and the
    // room above the next row; 0 (a page laid out by hand): one line, the frame's width.
    int TitleWidth = 0;
    int TitleHeight = 0;
    // The ID photo rule the frame's print follows (its command-line keyword, "jp-passport"),
    // whose guides the window draws over the picture; empty for none.
    QString Rule;

    bool hasPrintSize() const { return PrintWidthMm > 0 && PrintHeightMm > 0; }
    bool contains(int x, int y) const // edges included
    {
        return Left <= x && x <= Left + Width && Top <= y && y <= Top + Height;
    }
    bool operator==(const SlotFrame &) const = default;
};

} // namespace milfolio
