#pragma once

#include "print/printmapping.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class QPainter;

namespace milfolio {

// The sheet a printer is measured with: two 150 mm rulers, across and down, a 100 × 100 mm
// square at a known place from the paper's edges, the printer's name and the date, and what
// to measure. Drawn in the paper's own millimetres, whatever the paper, with no correction:
// it shows the printer as it is.
class CalibrationSheet {
    Q_DECLARE_TR_FUNCTIONS(milfolio::CalibrationSheet)
public:
    // Where the rulers start and lie, mm from the sheet's top-left corner.
    static constexpr double kLeftMm = 20;          // both rulers' zero, across
    static constexpr double kAcrossRulerTopMm = 40; // the across ruler's line
    static constexpr double kDownRulerTopMm = 50;   // the down ruler's zero

    // Paints the sheet onto `painter`, begun on the printer that `metrics` describes
    // (device pixels); `printer` and `when` are printed on it.
    static void paint(QPainter &painter, PrinterMetrics metrics, const QString &printer, const QDateTime &when);

    // The device position (pixels) of the sheet point `sheetMm` on the printer of `metrics`.
    static QPointF devicePoint(const PrinterMetrics &metrics, QPointF sheetMm);
};

} // namespace milfolio
