#pragma once

#include "printsizes/printpacking.h"
#include "printsizes/printsize.h"

#include <optional>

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

// The print size of frame `slot` shown as it lies (mm): its print size when it has one, else
// its size on the page.
QSizeF FramePrintSizeMm(const PageModel &model, int slot);

// Gives frame `slot` the print size `size` at the page's scale, its top-left corner kept: lying
// as the frame lies now (long side across in a frame wider than high; an ID photo rule's
// upright), filled, with the rule's keyword as its rule where `size` is a rule's; the page
// leaves its preset arrangement. None (nullopt) takes the frame's print size and rule away and
// shows its picture whole again. No redraw.
void SetFramePrintSize(PageModel &model, int slot, const std::optional<PrintSize> &size);

// How packing the page's frames came out.
struct FramePackOutcome {
    int frames = 0; // frames holding a picture
    int placed = 0; // of them, how many the paper takes
};

// Packs the frames holding a picture as they are (each at FramePrintSizeMm, an ID photo rule's
// upright) onto the page's paper with PackMixedPrints, inside kPrintMarginMm or the printer's
// own margins `printerMarginsMm` on that paper where one is known (PrintAreaOnPage), `gapMm`
// apart and clear of cut marks per `cutMarks`. Only when all of them fit does the page change:
// each frame at its place as a filled print of its size (its picture turned with it where it
// lies turned), the page set as PlacePrintFrames sets it, redrawn.
FramePackOutcome PackPageFrames(PageModel &model, double gapMm, bool cutMarks,
                                const std::optional<QMarginsF> &printerMarginsMm = std::nullopt);

} // namespace milfolio
