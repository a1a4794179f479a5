#pragma once

#include "print/printmapping.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class QPainter;

namespace milfolio {

// The sheet a printer is measured with: two 150 mm rulers, across and down, a 100 × 100 mm
// square at a known place from the paper's edges, the printer's name and the date, and what
// to measure; on a paper too small for that (L判, はがき, A5), shorter rulers and a smaller
// square laid out closer together. Drawn in the paper's own millimetres with no correction:
// it shows the printer as it is.
class CalibrationSheet {
    Q_DECLARE_TR_FUNCTIONS(milfolio::CalibrationSheet)
public:
    // Where the rulers start and lie on A4 and every paper that holds the same sheet, mm from
    // the sheet's top-left corner.
    static constexpr double kLeftMm = 20;          // both rulers' zero, across
    static constexpr double kAcrossRulerTopMm = 40; // the across ruler's line
    static constexpr double kDownRulerTopMm = 50;   // the down ruler's zero

    // Where everything lies on one paper, mm from the sheet's top-left corner.
    struct Layout {
        double leftMm = kLeftMm;                 // both rulers' zero, across
        double acrossTopMm = kAcrossRulerTopMm;  // the across ruler's line
        double downTopMm = kDownRulerTopMm;      // the down ruler's zero
        double acrossMm = CalibrationTarget::kRulerMm; // the rulers' lengths, whole 10 mm
        double downMm = CalibrationTarget::kRulerMm;
        double squareLeftMm = CalibrationTarget::kSquareLeftMm;
        double squareTopMm = CalibrationTarget::kSquareTopMm;
        double squareMm = CalibrationTarget::kSquareMm;
        double headingTopMm = 10;  // the heading's first line
        double headingPitchMm = 6; // from line to line of the heading
        double textMm = 3.5;       // the heading and the steps
        double stepsTopMm = kDownRulerTopMm + CalibrationTarget::kRulerMm + 12;
        double stepsWidthMm = 0;   // the steps wrap at this width; 0: one line each, 6 mm apart

        // The measurement the sheet asks for, with its printed lengths and places as the
        // values measured so far.
        CalibrationMeasurement target() const;
    };

    // The layout for a sheet of `sheetMm` (as it lies in the printer): the A4 sheet where it
    // fits (at least 185 × 246 mm); else rulers of whole 10 mm as long as the paper holds
    // beside and above the steps (60 and 50 mm on L判), the square below the across ruler
    // right of the down ruler, the text 2.5 mm high.
    static Layout LayoutFor(QSizeF sheetMm);

    // Paints the sheet for its paper (LayoutFor(metrics.sheetMm)) onto `painter`, begun on the
    // printer that `metrics` describes (device pixels); `printer` and `when` are printed on it.
    static void paint(QPainter &painter, PrinterMetrics metrics, const QString &printer, const QDateTime &when);

    // The device position (pixels) of the sheet point `sheetMm` on the printer of `metrics`.
    static QPointF devicePoint(const PrinterMetrics &metrics, QPointF sheetMm);
};

} // namespace milfolio
