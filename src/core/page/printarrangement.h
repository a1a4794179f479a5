#pragma once

#include "printsizes/printpacking.h"

#include <vector>

namespace milfolio {

class PageModel;

// How slot `slot`'s picture is seen on the page: its shape after the photo orientation option
// and its quarter turns.
FrameOrientation SlotOrientation(const PageModel &model, int slot);

// The orientation of each picture on the page, in slot order, the empty slots left out (the
// order ArrangePrints moves them into the frames in).
std::vector<FrameOrientation> PageOrientations(const PageModel &model);

// Gives frames 0 .. packing.count - 1 of `model` the packing's rectangles at exactly its size
// (page pixels: mm times pixels per mm), each keeping that size with its picture cropped to
// cover it (its print size, which it takes back whenever it fills), and sets the page for
// them: free placement, no grid, no titles, no empty frames shown, cut marks per `cutMarks`.
// The other frames lose their fill and print size. A borderless packing's picture that lies the
// other way than its paper is turned a quarter clockwise, so that it fills the paper. No redraw.
void PlacePrintFrames(PageModel &model, const PrintPacking &packing, bool cutMarks);

// Makes the page one of exact-size prints: the pictures on it, in slot order, moved into the
// packing's frames with their crops and turns (those past packing.count leave the page), then
// redrawn. Returns how many pictures left the page.
int ArrangePrints(PageModel &model, const PrintPacking &packing, bool cutMarks);

// Makes the page one of exact-size prints, every frame showing slot `source`'s picture with its
// crop and turns (no copy of the file is decoded again), then redrawn. A slot without a picture
// leaves the page unchanged (false).
bool FillWithCopies(PageModel &model, const PrintPacking &packing, bool cutMarks, int source);

} // namespace milfolio
