#pragma once

#include "pictures/picture.h"

#include <QString>

namespace milfolio {

constexpr int kSlotCount = 24;
constexpr float DefaultAspect = 0.75f;

// The picture data of one slot.
struct index_property {
    QString FileName;          // full path as received; empty when the slot is empty
    QString Title;             // drawn under the picture
    float Aspect = DefaultAspect; // picture height / width in its own pixels

    bool operator==(const index_property &) const = default;
};

// The geometry of a slot's frame in page pixels, and whether it is shown.
struct SlotFrame {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;

    bool contains(int x, int y) const // edges included
    {
        return Left <= x && x <= Left + Width && Top <= y && y <= Top + Height;
    }
    bool operator==(const SlotFrame &) const = default;
};

} // namespace milfolio
