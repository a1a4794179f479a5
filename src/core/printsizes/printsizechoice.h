#pragma once

#include "printsizes/printpacking.h"

#include <algorithm>

namespace milfolio {

// What the exact-size dialog asks for: the size, how it lies, the gap, the cut marks, and which
// pictures go into the frames.
struct PrintSizeChoice {
    PrintSize size = KnownPrintSizes().front();
    PrintOrientation orientation = PrintOrientation::Auto;
    double gapMm = kDefaultPrintGapMm;
    bool cutMarks = true;
    // The slot whose picture fills every frame ("この写真で埋める"); -1: the pictures of the
    // slots, in slot order.
    int copiesOf = -1;
    // The slot the dialog was opened for from a picture's menu (-1: from the View menu); the
    // copies choice is offered only for a slot with a picture.
    int pictureSlot = -1;
    // How many slots hold a picture: those past the frames leave the page (slot order).
    int pictures = 0;

    // How many pictures the choice takes off the page: those of the slots past the frames'
    // count; none for the copies, which the user asked to fill the page with.
    int picturesLeaving() const { return copiesOf >= 0 ? 0 : std::max(0, pictures - packing().count); }

    PrintPacking packing() const { return PackPrints(size, orientation, gapMm, cutMarks); }
    // Why the choice cannot be laid out, in one line; empty when it can.
    QString problem() const { return PrintPackingProblem(size, orientation, gapMm, cutMarks); }
};

} // namespace milfolio
