#pragma once

#include "printsizes/printpacking.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace milfolio {

// One print of a sheet of mixed sizes: its size as it lies now (mm) and whether it may lie
// turned a quarter (an ID photo's may not: its rule measures the head down the print).
struct MixedPrint {
    QSizeF sizeMm;
    bool mayTurn = true;
};

// Where the prints of a mix go.
struct MixedPacking {
    std::vector<QRectF> frames; // per print, in the order given, mm; a null rectangle for one left out
    std::vector<bool> turned;   // per print: lying turned a quarter from its size as given
    int placed = 0;             // how many found room
};

// Packs `prints` of mixed sizes into `area` where prints may lie (PrintArea::printsInside, mm
// from the area's paper's corner) `gapMm` apart, neighbours with cut marks kCutMarkLengthMm
// each further apart as PackPrints keeps them, the outer marks running into the margin, by shelves: the
// prints by decreasing height, each into the first shelf (a row as high as its first print) with
// room for it either way it may lie, else onto a new shelf below; tried with every print first as
// given, all long side across and all long side down, keeping whichever places the most (the
// lower block on a tie), the block centred where prints may lie.
MixedPacking PackMixedPrints(const std::vector<MixedPrint> &prints, double gapMm, bool cutMarks, const PrintArea &area);

} // namespace milfolio
