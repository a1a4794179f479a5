#pragma once

#include "printsizes/printsize.h"

#include <QLineF>
#include <QRectF>

#include <vector>

namespace milfolio {

// How prints lie on the paper: as listed (upright), turned a quarter, or whichever holds more.
enum class PrintOrientation { Upright, Turned, Auto };

// The paper the prints are laid on (A4), the margin nothing is printed in, and the cut marks.
constexpr double kPrintPaperWidthMm = 210;
constexpr double kPrintPaperHeightMm = 297;
constexpr double kPrintMarginMm = 5;
constexpr double kCutMarkLengthMm = 3;
constexpr double kCutMarkWidthMm = 0.1;
constexpr double kMaxPrintGapMm = 10;
constexpr double kDefaultPrintGapMm = 2;
constexpr int kMaxPrintsPerPage = 24; // the page's slots

// Where prints of one size go on an A4 page.
struct PrintPacking {
    double widthMm = 0;  // each print as placed (turned when `turned`)
    double heightMm = 0;
    bool turned = false;
    int columns = 0;
    int rows = 0;
    int fits = 0;   // columns * rows: how many the paper holds
    int count = 0;  // how many the page takes: fits, at most kMaxPrintsPerPage
    std::vector<QRectF> frames; // `count` rectangles, mm from the paper's corner, row by row
};

// Packs `size` onto A4 inside kPrintMarginMm: as many columns and rows as fit, `gapMm` apart,
// the block centred on the paper. With `cutMarks` each print keeps kCutMarkLengthMm clear on
// every side for its marks, inside the margin too, so that the gap lies between the marks' ends
// and no mark reaches another print. Auto takes the orientation that fits more (upright on a
// tie). Nothing fits: fits and count are 0 and `frames` is empty.
PrintPacking PackPrints(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks);

// The cut marks of the print `frameMm` (mm): at each corner the two edges carried on outwards
// for kCutMarkLengthMm, starting at the corner; each line in mm, start at the corner.
std::vector<QLineF> CutMarkLines(const QRectF &frameMm);

// One line for the user when `size` cannot be laid out at `gapMm` (gap outside 0 to
// kMaxPrintGapMm, or not even one print fits inside the margins); empty when it can.
QString PrintPackingProblem(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks);

} // namespace milfolio

class QPainter;

namespace milfolio {

// Paints the cut marks of a frame whose edges lie at `frame` (device units, right and bottom
// the edges themselves) on a device of `unitsPerMm`: black lines kCutMarkLengthMm long and
// kCutMarkWidthMm thick (at least `minWidth` units), centred on the edges' extensions.
void PaintCutMarks(QPainter &painter, const QRectF &frame, double unitsPerMm, double minWidth);

} // namespace milfolio
