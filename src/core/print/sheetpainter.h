#pragma once

#include "print/printmapping.h"

#include <QSize>
#include <QStringList>

class QPainter;

namespace milfolio {

class PageModel;
class PictureLoader;
class ReducedPictures;
struct SlotProperties;

// What painting a sheet came to beyond the paint itself.
struct SheetReport {
    // Picture files printed from the screen copy: gone, changed since they were loaded, or
    // not readable again.
    QStringList fromScreenCopy;
};

// Longest side in pixels to decode a picture of `fullSize` pixels at for a frame `frameWidth`
// x `frameHeight` page pixels on a page of `pixelsPerMm`, printed at `resolution` dpi: the
// decode, in the picture's own proportions, reaches the printer's resolution (at most 300 dpi)
// across the frame's width and down its height, or is the whole picture where that is less
// (0 = full size, also when `fullSize` is unknown).
int PrintTargetSide(int frameWidth, int frameHeight, int pixelsPerMm, int resolution, QSize fullSize);

// Pixel size a picture needs to fill `rect` device pixels on a device of `resolution` dpi:
// the rectangle itself, or at most 300 pixels per inch of it on finer devices.
QSize PrintPixelSize(QSize rect, int resolution);

// Pixel size to print a picture of `imageSize` pixels at in a frame of `rect` device pixels
// on a device of `resolution` dpi, shown as slot `slot` with fill `fill` shows it (turned,
// covering the frame at its crop): the picture scaled so that the part the frame shows has
// the frame's PrintPixelSize (for a covering picture in its own proportions), or `imageSize`
// itself when that has no more pixels.
QSize PrintedPictureSize(QSize imageSize, QSize rect, int resolution, const SlotProperties &slot, bool fill);

// The lines of slot i's title as PaintSheet prints `model` with `metrics` (in the sheet's
// font at the device's pixels, the title room measured there); none when no title is printed.
QStringList PrintedTitleLines(const PageModel &model, const PrinterMetrics &metrics, int i);

// Paints the page as printed onto `painter` (device pixels, origin at the printable area),
// stacked as the screen shows it: the titles of the shown slots with pictures (per the view
// option) and the comments, then the pictures with their borders in the page's stacking order,
// lowest first. Pictures are decoded again from their files at print resolution through
// `loader` when its file is still the one loaded (same size and modification time); any other
// prints from the copy the page shows. The grid and empty frames are never painted. The model
// is only read. Pictures larger than they print are reduced through `reductions` (one of its
// own when none is given), which keeps a reduction for the next frame or sheet with the same
// picture at the same size.
SheetReport PaintSheet(QPainter &painter, const PageModel &model, const PrinterMetrics &metrics,
                       const PictureLoader &loader, ReducedPictures *reductions = nullptr);

} // namespace milfolio
