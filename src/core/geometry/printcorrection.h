#pragma once

#include <QPointF>
#include <QString>

namespace milfolio {

// How far one printer's paper differs from the millimetres sent to it, turned around: the
// position (mm from the sheet's corner) sent for a point meant to land at x mm is
// scaleX * x + offsetXMm, likewise down. The default changes nothing.
struct PrintCorrection {
    double scaleX = 1;
    double scaleY = 1;
    double offsetXMm = 0;
    double offsetYMm = 0;

    bool isIdentity() const;
    // The sheet position (mm) to send so that the printer puts it at `sheetMm`.
    QPointF apply(QPointF sheetMm) const;
    bool operator==(const PrintCorrection &) const = default;
};

// Where the test sheet puts what is measured, mm from the sheet's top-left corner: on A4 and
// every paper that holds it (smaller papers get shorter rulers, see CalibrationSheet).
struct CalibrationTarget {
    static constexpr double kRulerMm = 150;      // both rulers' length
    static constexpr double kSquareMm = 100;     // the square's side
    static constexpr double kSquareLeftMm = 50;  // the square's left edge from the paper's left edge
    static constexpr double kSquareTopMm = 60;   // the square's top edge from the paper's top edge
};

// What the user measured on a printed test sheet, mm.
struct CalibrationMeasurement {
    double acrossMm = CalibrationTarget::kRulerMm;     // the across ruler's 0 to 150
    double downMm = CalibrationTarget::kRulerMm;       // the down ruler's 0 to 150
    double squareLeftMm = CalibrationTarget::kSquareLeftMm; // the paper's left edge to the square
    double squareTopMm = CalibrationTarget::kSquareTopMm;   // the paper's top edge to the square
    // What the sheet measured was printed with: its rulers' lengths and the square's place,
    // mm (the sheet of A4; shorter rulers on small papers).
    double acrossRulerMm = CalibrationTarget::kRulerMm;
    double downRulerMm = CalibrationTarget::kRulerMm;
    double squareLeftSentMm = CalibrationTarget::kSquareLeftMm;
    double squareTopSentMm = CalibrationTarget::kSquareTopMm;
};

// The correction that makes a printer that printed the test sheet as `measured` print true
// size: its rulers' scale (the measured against the printed lengths) undone, then the square
// moved back to where it was sent.
PrintCorrection CorrectionFromMeasurement(const CalibrationMeasurement &measured);

// Why `measured` cannot be a printer's own error (a ruler more than 10 % off its printed
// length, a square beyond 20 mm of its place: a misreading, not a printer), or empty when it can.
QString MeasurementProblem(const CalibrationMeasurement &measured);

} // namespace milfolio
