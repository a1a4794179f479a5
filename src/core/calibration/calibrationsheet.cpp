#include "calibration/calibrationsheet.h"

#include "geometry/printcorrection.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPen>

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
    return QPointF(sent.x() * metrics.PW / area.width() - metrics.OX, sent.y() * metrics.PH / area.height() - metrics.OY);
}

void CalibrationSheet::paint(QPainter &painter, PrinterMetrics metrics, const QString &printer, const QDateTime &when)
{
    metrics.correction = PrintCorrection();
    const QRectF area = PrintableMm(metrics);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const double pxPerMm = metrics.PH / area.height();
    const auto at = [&](double x, double y) { return devicePoint(metrics, QPointF(x, y)); };
    const auto line = [&](double x1, double y1, double x2, double y2) { painter.drawLine(at(x1, y1), at(x2, y2)); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black);
    pen.setWidthF(kLineMm * pxPerMm);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    QFont font = QGuiApplication::font();
    const auto text = [&](double x, double y, double heightMm, const QString &s, Qt::Alignment align = Qt::AlignLeft) {
        font.setPixelSize(qMax(1, qRound(heightMm * pxPerMm)));
        painter.setFont(font);
        const QPointF p = at(x, y);
        const double w = 200 * pxPerMm;
        const double h = heightMm * 1.6 * pxPerMm;
        QRectF box(p.x(), p.y(), w, h);
        if (align & Qt::AlignHCenter)
            box.moveLeft(p.x() - w / 2);
        painter.drawText(box, int(align | Qt::AlignTop), s);
    };

    // Heading: what this sheet is, for which printer and when.
    const double left = kLeftMm;
    text(left, 10, kTextMm, tr("印刷の調整用テスト用紙"));
    text(left, 16, kTextMm, tr("プリンタ：%1").arg(printer));
    text(left, 22, kTextMm, tr("印刷日時：%1").arg(QLocale().toString(when, QStringLiteral("yyyy/MM/dd HH:mm"))));

    const double ruler = CalibrationTarget::kRulerMm;
    // Across: the line, ticks hanging below it, every 10 mm numbered.
    const double y0 = kAcrossRulerTopMm;
    line(left, y0, left + ruler, y0);
    for (int mm = 0; mm <= ruler; ++mm) {
        const double tick = kTickMm[mm % 10 == 0 ? 2 : mm % 5 == 0 ? 1 : 0];
        line(left + mm, y0, left + mm, y0 + tick);
        if (mm % 10 == 0)
            text(left + mm, y0 + 5.5, kLabelMm, QString::number(mm), Qt::AlignHCenter);
    }
    // Down: the line, ticks to its right, every 10 mm numbered.
    const double t0 = kDownRulerTopMm;
    line(left, t0, left, t0 + ruler);
    for (int mm = 0; mm <= ruler; ++mm) {
        const double tick = kTickMm[mm % 10 == 0 ? 2 : mm % 5 == 0 ? 1 : 0];
        line(left, t0 + mm, left + tick, t0 + mm);
        if (mm % 10 == 0)
            text(left + 6, t0 + mm - kLabelMm * 0.6, kLabelMm, QString::number(mm));
    }
    // The square, its outline centred on its edges.
    const double sl = CalibrationTarget::kSquareLeftMm;
    const double st = CalibrationTarget::kSquareTopMm;
    const double side = CalibrationTarget::kSquareMm;
    line(sl, st, sl + side, st);
    line(sl + side, st, sl + side, st + side);
    line(sl + side, st + side, sl, st + side);
    line(sl, st + side, sl, st);
    text(sl + side / 2, st + side / 2 - kTextMm, kTextMm, QStringLiteral("100 × 100 mm"), Qt::AlignHCenter);

    // What to measure, below everything else.
    const double steps = kDownRulerTopMm + ruler + 12;
    text(left, steps, kTextMm, tr("1. 横の定規の「0」から「150」までの長さを 0.1 mm 単位で測ってください。"));
    text(left, steps + 6, kTextMm, tr("2. 縦の定規の「0」から「150」までの長さも測ってください。"));
    text(left, steps + 12, kTextMm, tr("3. 用紙の左端から正方形の左の辺まで、上端から上の辺までを測ってください。"));
    text(left, steps + 18, kTextMm, tr("4. 「印刷の調整」の画面に測った値を入力してください。"));
    painter.restore();
}

} // namespace milfolio
