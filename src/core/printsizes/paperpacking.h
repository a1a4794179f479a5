#pragma once

#include "paper/paper.h"
#include "printsizes/printpacking.h"

#include <optional>

namespace milfolio {

// Borderless prints run past every edge of the paper by a bleed: printer drivers enlarge a
// borderless page slightly (a few tenths of a millimetre up to about 3 mm a side) and place it
// with some play, so a picture that stopped at the edge would leave a white hairline on one side
// or the other. 2 mm covers common drivers; over 5 mm only loses picture.
constexpr double kDefaultBleedMm = 2;
constexpr double kMaxBleedMm = 5;

// One borderless print filling `paper`: a single frame of the paper's size plus `bleedMm` on
// every side, mm from the page's corner, the picture cropped to cover it. Nothing fits (count
// 0) for a paper larger than the A4 page either way; on an A4 sheet the bleed runs past the
// page's edges.
PrintPacking BorderlessPacking(const Paper &paper, double bleedMm);

// The line for the user when `paper` cannot take a borderless print (it is wider or higher
// than the A4 page, which holds the paper).
QString BorderlessProblem(const Paper &paper);

// Where prints may be laid for `paper`, as an area whose paper is the A4 page (mm from the
// page's corner): inside() the paper's area of the page inside kPrintMarginMm of the paper's
// own edges, or inside the printer's unprintable margins `printerMarginsMm` on that paper where
// a printer is known (see PrintAreaOnPaper); cut marks stop at the paper's area of the page
// inside the printer's margins.
PrintArea PrintAreaOnPage(const Paper &paper, const std::optional<QMarginsF> &printerMarginsMm = std::nullopt);

// Packs `size` as PackPrintsFor does for `photos` (none: as PackPrints does), on `paper`:
// inside PrintAreaOnPage(paper, printerMarginsMm), the block centred on it; frames in mm from the
// page's corner. On A4 without a printer it is PackPrintsFor itself.
PrintPacking PackPrintsOnPaper(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                               const Paper &paper, const std::vector<FrameOrientation> &photos = {},
                               const std::optional<QMarginsF> &printerMarginsMm = std::nullopt);

// PrintPackingProblem for `paper`: one line when `size` cannot be laid out on it; empty when it can.
QString PrintPackingProblemOnPaper(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                                   const Paper &paper, const std::optional<QMarginsF> &printerMarginsMm = std::nullopt);

} // namespace milfolio
