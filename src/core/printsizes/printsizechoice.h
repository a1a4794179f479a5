#pragma once

#include "printsizes/idphotorule.h"
#include "printsizes/paperpacking.h"

#include <QMarginsF>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace milfolio {

// The unprintable margins (mm, portrait) of the printer the prints are meant for on `paper`;
// none when no printer is known (the prints then keep kPrintMarginMm from the paper's edges).
using PrinterMarginsOf = std::function<std::optional<QMarginsF>(const Paper &paper)>;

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
    // How the page's pictures are seen, in slot order (the slots without a picture left out),
    // and the orientation of slot pictureSlot's picture, which its copies all take.
    std::vector<FrameOrientation> photos;
    FrameOrientation copiesPhoto = FrameOrientation::Portrait;

    // The photos the frames are for: the page's pictures, or copies of one.
    std::vector<FrameOrientation> framePhotos() const
    {
        return copiesOf >= 0 ? std::vector<FrameOrientation>{copiesPhoto} : photos;
    }
    // The paper the prints are laid on (and the page printed on from then on).
    Paper paper = A4Paper();
    // One print filling the paper, running past its edges by `bleedMm` (the size is then the
    // paper's own; no cut marks).
    bool borderless = false;
    double bleedMm = kDefaultBleedMm;
    // The printer's margins on each paper, where the prints may lie nearer the edge than
    // kPrintMarginMm (or must keep further); empty: no printer known.
    PrinterMarginsOf printerMargins;

    // The printer's margins on the chosen paper; none without a printer.
    std::optional<QMarginsF> printerMarginsMm() const
    {
        return printerMargins ? printerMargins(paper) : std::nullopt;
    }
    PrintPacking packing() const
    {
        return borderless ? BorderlessPacking(paper, bleedMm)
                          : PackPrintsOnPaper(size, orientation, gapMm, cutMarks, paper, framePhotos(), printerMarginsMm());
    }
    // All prints one way, whichever way holds more (what Auto is compared with); ID photos
    // stand upright, and are offered no other way; a borderless print is the paper's.
    PrintPacking oneWay() const
    {
        return IdPhotoRuleNamed(size.keyword) || borderless
                   ? packing()
                   : PackPrintsOnPaper(size, PrintOrientation::Auto, gapMm, cutMarks, paper, {}, printerMarginsMm());
    }
    // How many of the photos a packing places: all it holds for copies, which fill it.
    int photosPlaced(const PrintPacking &p) const
    {
        return copiesOf >= 0 ? p.count : std::min(p.count, static_cast<int>(photos.size()));
    }
    // Why the choice cannot be laid out, in one line; empty when it can.
    QString problem() const
    {
        if (borderless)
            return packing().fits > 0 ? QString() : BorderlessProblem(paper);
        return PrintPackingProblemOnPaper(size, orientation, gapMm, cutMarks, paper, printerMarginsMm());
    }
};

} // namespace milfolio
