#pragma once

#include "printsizes/printsize.h"

#include <QLineF>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace milfolio {

// How prints lie on the paper: all as listed (upright), all turned a quarter, or each like its
// photo (Auto; without photos to follow, whichever of the two holds more).
enum class PrintOrientation { Upright, Turned, Auto };

// Which way a photo is seen (its displayed shape) and so which way its print's frame lies.
enum class FrameOrientation { Portrait, Landscape };

// The paper the prints are laid on (A4), the margin nothing is printed in, and the cut marks.
constexpr double kPrintPaperWidthMm = 210;
constexpr double kPrintPaperHeightMm = 297;
constexpr double kPrintMarginMm = 5;
constexpr double kCutMarkLengthMm = 3;
// The shortest a cut mark is left where the printable edge is near a print: still a clear
// line to lay a ruler on at 0.1 mm thick.
constexpr double kMinCutMarkLengthMm = 1;
constexpr double kCutMarkWidthMm = 0.1;
constexpr double kMaxPrintGapMm = 10;
constexpr double kDefaultPrintGapMm = 2;
constexpr int kMaxPrintsPerPage = 24; // the page's slots

// The paper prints are packed on, its margins, which no print enters, and the edge of what can
// be printed on it, which no cut mark crosses (mm). Today's pages: A4 inside kPrintMarginMm
// all round, marks allowed into the margin up to the paper's edge.
struct PrintArea {
    double paperWidthMm = kPrintPaperWidthMm;
    double paperHeightMm = kPrintPaperHeightMm;
    QMarginsF marginsMm{kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm};
    QMarginsF printableMarginsMm; // the printer's unprintable edges; none for a PDF or no printer

    // The part of the paper inside the margins, mm from the paper's corner.
    QRectF inside() const
    {
        return QRectF(0, 0, paperWidthMm, paperHeightMm).marginsRemoved(marginsMm);
    }
    // Where prints may lie, mm from the paper's corner: inside the margins and, with cut marks,
    // kMinCutMarkLengthMm clear of the printable edge, so that every outer mark shows at least
    // that long. The marks themselves may run into the margin.
    QRectF printsInside(bool cutMarks) const
    {
        if (!cutMarks)
            return inside();
        const double m = kMinCutMarkLengthMm;
        const QRectF printable = QRectF(0, 0, paperWidthMm, paperHeightMm).marginsRemoved(printableMarginsMm);
        return inside().intersected(printable.adjusted(m, m, -m, -m));
    }
};

// The area on a paper of `paperMm`: inside the printer's own unprintable margins
// `printerMarginsMm` (mm) where a printer is known, nearer the edge than kPrintMarginMm where it
// prints nearer, and inside kPrintMarginMm all round where none is (a PDF, the command line);
// the whole paper with `borderless`. The printer's margins bound the cut marks too.
PrintArea PrintAreaOnPaper(QSizeF paperMm, const std::optional<QMarginsF> &printerMarginsMm, bool borderless);

// Where prints of one size go on the paper.
struct PrintPacking {
    double widthMm = 0;  // each print as placed (turned when `turned`); the size as listed for a mix
    double heightMm = 0;
    bool turned = false; // every frame turned a quarter from the size as listed
    bool mixed = false;  // some frames turned and some not (photos of both orientations)
    bool borderless = false; // one print over the whole paper and its bleed: its picture turns like the paper
    int turnedCount = 0; // frames turned a quarter from the size as listed
    int columns = 0;     // of a packing of one orientation; 0 for a mix
    int rows = 0;
    int fits = 0;   // columns * rows: how many the paper holds (of a mix: of its photos, in order)
    int count = 0;  // how many the page takes: fits, at most kMaxPrintsPerPage
    std::vector<QRectF> frames; // `count` rectangles, mm from the paper's corner, in order
};

// Packs `size` onto `area` inside its margins, all prints one way: as many columns and rows as
// fit, `gapMm` apart, the block centred in the margins. With `cutMarks` neighbours keep
// kCutMarkLengthMm each for their marks between them, so that the gap lies between the marks'
// ends and no mark reaches another print; the outer marks run into the margin towards the
// paper's edge (see PrintArea::printsInside). Auto takes the orientation that fits more
// (upright on a tie). Nothing fits: fits and count are 0 and `frames` is empty.
PrintPacking PackPrints(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                        const PrintArea &area = PrintArea());

// Packs prints of `size` for `photos` in order, frame k lying as photo k does (long side
// across for a landscape photo), onto `area` with the gap and cut-mark clearance of
// PackPrints: rows of one orientation stacked (or columns side by side), as many rows of each
// as hold the longest run of the photos from the first, at most kMaxPrintsPerPage; the rows in
// the order the photos first need them, each row's frames left to right where the full row
// would stand centred, the rows together centred in the margins. A photo whose orientation
// does not fit the area at all gets the other one. `fits` and `count` are the photos placed.
PrintPacking PackPrintMix(const PrintSize &size, const std::vector<FrameOrientation> &photos, double gapMm,
                          bool cutMarks, const PrintArea &area = PrintArea());

// The packing a page of prints takes: all upright or all turned as `orientation` says; for
// Auto, frames that follow `photos` (PackPrintMix): for photos of both orientations theirs
// alone, for photos all one way as many frames that way as the paper holds (the count is then
// how many such prints fit); PackPrints' choice when there are no photos. An ID photo rule's
// prints stand upright under Auto.
PrintPacking PackPrintsFor(const PrintSize &size, PrintOrientation orientation,
                           const std::vector<FrameOrientation> &photos, double gapMm, bool cutMarks,
                           const PrintArea &area = PrintArea());

// The orientation of a photo shown `aspect` high for its width (height / width): landscape
// when wider than high.
FrameOrientation OrientationOfAspect(double aspect);

// The cut marks of the print `frameMm` (mm): at each corner the two edges carried on outwards
// for kCutMarkLengthMm, starting at the corner; each line in mm, start at the corner.
std::vector<QLineF> CutMarkLines(const QRectF &frameMm);

// One line for the user when `size` cannot be laid out at `gapMm` (gap outside 0 to
// kMaxPrintGapMm, or not even one print fits inside `area`'s margins); empty when it can.
QString PrintPackingProblem(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                            const PrintArea &area = PrintArea());

} // namespace milfolio

class QPainter;

namespace milfolio {

// Paints the cut marks of a frame whose edges lie at `frame` (device units, right and bottom
// the edges themselves) on a device of `unitsPerMm`: black lines kCutMarkLengthMm long and
// kCutMarkWidthMm thick (at least `minWidth` units), centred on the edges' extensions.
void PaintCutMarks(QPainter &painter, const QRectF &frame, double unitsPerMm, double minWidth);

} // namespace milfolio
