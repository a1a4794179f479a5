#pragma once

#include "printsizes/paperpacking.h"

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
    // The paper the prints are laid on (and the page printed on from then on).
    Paper paper = A4Paper();
    // One print filling the paper, running past its edges by `bleedMm` (the size is then the
    // paper's own; no cut marks).
    bool borderless = false;
    double bleedMm = kDefaultBleedMm;

    PrintPacking packing() const
    {
        return borderless ? BorderlessPacking(paper, bleedMm) : PackPrintsOnPaper(size, orientation, gapMm, cutMarks, paper);
    }
    // Why the choice cannot be laid out, in one line; empty when it can.
    QString problem() const
    {
        if (borderless)
            return packing().fits > 0 ? QString() : BorderlessProblem(paper);
        return PrintPackingProblemOnPaper(size, orientation, gapMm, cutMarks, paper);
    }
};

} // namespace milfolio
