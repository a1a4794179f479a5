#pragma once

#include "slots/slot.h"

namespace milfolio {

// The grid the frames are snapped to, as far as fitting a frame needs it.
struct FitGrid {
    bool on = false;     // frames are snapped to the grid
    bool oneMm = false;  // 1 mm steps instead of 5 mm
    int pageWidth = 0;   // page pixels (210 mm)
};

// Height in page pixels of a row's cell in a preset arrangement of `rows` rows on a page
// `pageHeight` pixels tall: the row pitch less the 5 mm gap (35 mm in 24-up, 75 mm in 6-up).
int PresetCellHeight(int rows, int pageHeight);

// Height in page pixels that a fitted frame may take in a row of a preset arrangement of `rows`
// rows on a page `pageHeight` pixels tall, with a title line `titleHeight` pixels tall under it
// (0 without titles): the cell, less what the title would otherwise push into the next row
// (at 2 pixels per mm the 5 mm gap is narrower than a title line).
int FitCellHeight(int rows, int pageHeight, int titleHeight);

// A preset frame (placed, snapped and sized by its picture's `aspect`, height / width) fitted
// into its row's cell `cellHeight` page pixels high: when its height passes the cell, it gets
// the cell's height and the width of its aspect, centred on the column it was placed in, with
// the same top. On the grid the width is a whole number of grid steps, the largest whose height
// (from the aspect, as the redraw sizes frames) stays within the cell, and the left edge is the
// grid point at or just left of centre. A frame that fits is returned unchanged.
SlotFrame FitFrameToCell(const SlotFrame &frame, float aspect, int cellHeight, const FitGrid &grid);

} // namespace milfolio
