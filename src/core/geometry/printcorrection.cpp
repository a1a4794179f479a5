#include "geometry/printcorrection.h"

#include <QCoreApplication>

#include <cmath>
#include <utility>

namespace milfolio {

namespace {

// A printer's own error stays well inside these; beyond them the user has measured the wrong
// mark or typed a wrong number.
constexpr double kMostScaleError = 0.10;
constexpr double kMostOffsetMm = 20;

} // namespace

bool PrintCorrection::isIdentity() const
{
    return *this == PrintCorrection();
}

QPointF PrintCorrection::apply(QPointF sheetMm) const
{
    return QPointF(scaleX * sheetMm.x() + offsetXMm, scaleY * sheetMm.y() + offsetYMm);
}

PrintCorrection CorrectionFromMeasurement(const CalibrationMeasurement &measured)
{
    // The printer puts a point sent at p mm at s * p + o: s is the ruler's measured share of
    // its length, o what is left of the square's measured place. Sending (p - o) / s instead
    // lands it at p.
    const auto axis = [](double rulerMm, double printedMm, double sentMm, double landedMm, double &scale, double &offset) {
        const double s = rulerMm / printedMm;
        const double o = landedMm - s * sentMm;
        scale = 1 / s;
        offset = -o / s;
    };
    PrintCorrection c;
    axis(measured.acrossMm, measured.acrossRulerMm, measured.squareLeftSentMm, measured.squareLeftMm, c.scaleX, c.offsetXMm);
    axis(measured.downMm, measured.downRulerMm, measured.squareTopSentMm, measured.squareTopMm, c.scaleY, c.offsetYMm);
    return c;
}

QString MeasurementProblem(const CalibrationMeasurement &measured)
{
    for (const auto &[length, ruler] : {std::pair{measured.acrossMm, measured.acrossRulerMm}, {measured.downMm, measured.downRulerMm}})
        if (!std::isfinite(length) || !(ruler > 0) || std::abs(length / ruler - 1) > kMostScaleError)
            return QCoreApplication::translate("milfolio::PrintCorrection", "定規の長さは %1 mm の前後 10 % 以内で入力してください。\r\n"
                      "定規の「0」から「%1」の目盛りまでを測ってください。").arg(ruler);
    if (!std::isfinite(measured.squareLeftMm) || !std::isfinite(measured.squareTopMm)
        || std::abs(measured.squareLeftMm - measured.squareLeftSentMm) > kMostOffsetMm
        || std::abs(measured.squareTopMm - measured.squareTopSentMm) > kMostOffsetMm)
        return QCoreApplication::translate("milfolio::PrintCorrection", "正方形の位置は、用紙の左端から正方形の左の辺まで（約 %1 mm）、"
                  "上端から上の辺まで（約 %2 mm）を測って入力してください。").arg(measured.squareLeftSentMm).arg(measured.squareTopSentMm);
    return QString();
}

} // namespace milfolio
