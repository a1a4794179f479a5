#pragma once

#include "paper/paper.h"
#include "printsizes/printpacking.h"

namespace milfolio {

// The part of the page prints may be laid on for `paper`, mm from the page's corner: the
// paper's area of the page inside kPrintMarginMm of the paper's own edges.
QRectF PrintAreaMm(const Paper &paper);

// Packs `size` as PackPrints does, on `paper` instead of A4: inside PrintAreaMm(paper), the
// block centred on it; frames in mm from the page's corner. On A4 it is PackPrints itself.
PrintPacking PackPrintsOnPaper(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                               const Paper &paper);

// PrintPackingProblem for `paper`: one line when `size` cannot be laid out on it; empty when it can.
QString PrintPackingProblemOnPaper(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                                   const Paper &paper);

} // namespace milfolio
