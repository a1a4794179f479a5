#include "calibration/calibrationsheet.h"

#include "geometry/printcorrection.h"

#include <QFont>
#include <QRectF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace milfolio {

namespace {

constexpr double kLineMm = 0.2;      // every line of the sheet
constexpr double kTextMm = 3.5;      // the heading and the steps
constexpr double kLabelMm = 2.5;     // the ruler's numbers
constexpr double kTickMm[] = {2, 3.5, 5}; // the ticks of 1, 5 and 10 mm

} // namespace

QPointF CalibrationSheet::devicePoint(const PrinterMetrics &metrics, QPointF sheetMm)
{
    // The printable area's own pixels per mm, as the print mapping counts them, from its
    // corner: sheet millimetres land where a page's would.
    const QRectF area = PrintableMm(metrics);
    if (area.width() <= 0 || area.height() <= 0)
        return QPointF();
    const QPointF sent = metrics.correction.apply(sheetMm);
    return QPointF(sent.x() * metrics.printableWidthPx / area.width() - metrics.printableLeftPx, sent.y() * metrics.printableHeightPx / area.height() - metrics.printableTopPx);
}

CalibrationMeasurement CalibrationSheet::Layout::target() const
{
    CalibrationMeasurement m;
    m.acrossMm = m.acrossRulerMm = acrossMm;
    m.downMm = m.downRulerMm = downMm;
    m.squareLeftMm = m.squareLeftSentMm = squareLeftMm;
    m.squareTopMm = m.squareTopSentMm = squareTopMm;
    return m;
}

CalibrationSheet::Layout CalibrationSheet::LayoutFor(QSizeF sheetMm)
{
    Layout l;
    // The A4 sheet: its rulers end 40 mm from the right edge, its steps 236 mm down.
    if (sheetMm.width() >= 185 && sheetMm.height() >= 246)
        return l;
    // A small paper: everything closer to the edges and to one another (photo printers print
    // to 3–5 mm of the edge), the text smaller, the steps wrapped to the paper's width. The
    // steps keep 26 mm (four steps of two lines) above a 8 mm bottom edge; the rulers take
    // what is left, in whole 10 mm so that their ends are numbered.
    const auto tens = [](double mm) { return std::max(10.0, std::floor(mm / 10) * 10); };
    const double w = sheetMm.width(), h = sheetMm.height();
    l.leftMm = 10;
    l.headingTopMm = 7;
    l.headingPitchMm = 4;
    l.textMm = 2.5;
    l.acrossTopMm = 22;
    l.downTopMm = 34;
    l.acrossMm = std::min(CalibrationTarget::kRulerMm, tens(w - l.leftMm - 10));
    const double stepsMm = 26, gapMm = 6, bottomMm = 8;
    l.downMm = std::min(CalibrationTarget::kRulerMm, tens(h - bottomMm - stepsMm - gapMm - l.downTopMm));
    // The square right of the down ruler's numbers and below the across ruler's, no lower
    // than the down ruler's end.
    l.squareLeftMm = l.leftMm + 20;
    l.squareTopMm = l.downTopMm + 4;
    l.squareMm = std::min({CalibrationTarget::kSquareMm, tens(w - l.squareLeftMm - 10),
                           tens(l.downTopMm + l.downMm - l.squareTopMm)});
    l.stepsTopMm = std::max(l.downTopMm + l.downMm, l.squareTopMm + l.squareMm) + gapMm;
    l.stepsWidthMm = w - l.leftMm - 5;
    return l;
}

void CalibrationSheet::paint(QPainter &painter, PrinterMetrics metrics, const QString &printer, const QDateTime &when)
{
    metrics.correction = PrintCorrection();
    const QRectF area = PrintableMm(metrics);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const Layout l = LayoutFor(metrics.sheetMm);
    const double pxPerMm = metrics.printableHeightPx / area.height();
    const auto at = [&](double x, double y) { return devicePoint(metrics, QPointF(x, y)); };
    const auto line = [&](double x1, double y1, double x2, double y2) { painter.drawLine(at(x1, y1), at(x2, y2)); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black);
    pen.setWidthF(kLineMm * pxPerMm);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    QFont font = QGuiApplication::font();
    // Draws `s` at (x, y) mm, `heightMm` high; wrapped at `wrapMm` when not 0. Returns the
    // height it took, mm.
    const auto text = [&](double x, double y, double heightMm, const QString &s, Qt::Alignment align = Qt::AlignLeft,
                          double wrapMm = 0) {
        font.setPixelSize(qMax(1, qRound(heightMm * pxPerMm)));
        painter.setFont(font);
        const QPointF p = at(x, y);
        const double w = (wrapMm > 0 ? wrapMm : 200) * pxPerMm;
        const double h = heightMm * 1.6 * pxPerMm;
        QRectF box(p.x(), p.y(), w, wrapMm > 0 ? 10 * h : h);
        if (align & Qt::AlignHCenter)
            box.moveLeft(p.x() - w / 2);
        const int flags = int(align | Qt::AlignTop) | (wrapMm > 0 ? int(Qt::TextWordWrap) : 0);
        QRectF used;
        painter.drawText(box, flags, s, &used);
        return used.height() / pxPerMm;
    };

    // Heading: what this sheet is, for which printer and when.
    const double left = l.leftMm;
    text(left, l.headingTopMm, l.textMm, tr("印刷の調整用テスト用紙"));
    text(left, l.headingTopMm + l.headingPitchMm, l.textMm, tr("プリンタ：%1").arg(printer));
    text(left, l.headingTopMm + 2 * l.headingPitchMm, l.textMm,
         tr("印刷日時：%1").arg(QLocale().toString(when, QStringLiteral("yyyy/MM/dd HH:mm"))));

    // Across: the line, ticks hanging below it, every 10 mm numbered.
    const double y0 = l.acrossTopMm;
    line(left, y0, left + l.acrossMm, y0);
    for (int mm = 0; mm <= l.acrossMm; ++mm) {
        const double tick = kTickMm[mm % 10 == 0 ? 2 : mm % 5 == 0 ? 1 : 0];
        line(left + mm, y0, left + mm, y0 + tick);
        if (mm % 10 == 0)
            text(left + mm, y0 + 5.5, kLabelMm, QString::number(mm), Qt::AlignHCenter);
    }
    // Down: the line, ticks to its right, every 10 mm numbered.
    const double t0 = l.downTopMm;
    line(left, t0, left, t0 + l.downMm);
    for (int mm = 0; mm <= l.downMm; ++mm) {
        const double tick = kTickMm[mm % 10 == 0 ? 2 : mm % 5 == 0 ? 1 : 0];
        line(left, t0 + mm, left + tick, t0 + mm);
        if (mm % 10 == 0)
            text(left + 6, t0 + mm - kLabelMm * 0.6, kLabelMm, QString::number(mm));
    }
    // The square, its outline centred on its edges.
    const double sl = l.squareLeftMm;
    const double st = l.squareTopMm;
    const double side = l.squareMm;
    line(sl, st, sl + side, st);
    line(sl + side, st, sl + side, st + side);
    line(sl + side, st + side, sl, st + side);
    line(sl, st + side, sl, st);
    text(sl + side / 2, st + side / 2 - l.textMm, l.textMm, QStringLiteral("%1 × %1 mm").arg(side), Qt::AlignHCenter);

    // What to measure, below everything else: the rulers' own lengths named.
    const QString steps[] = {
        tr("1. 横の定規の「0」から「%1」までの長さを 0.1 mm 単位で測ってください。").arg(l.acrossMm),
        tr("2. 縦の定規の「0」から「%1」までの長さも測ってください。").arg(l.downMm),
        tr("3. 用紙の左端から正方形の左の辺まで、上端から上の辺までを測ってください。"),
        tr("4. 「印刷の調整」の画面に測った値を入力してください。"),
    };
    double y = l.stepsTopMm;
    for (const QString &step : steps) {
        const double used = text(left, y, l.textMm, step, Qt::AlignLeft, l.stepsWidthMm);
        y += l.stepsWidthMm > 0 ? used + 1 : 6;
    }
    painter.restore();
}

} // namespace milfolio
