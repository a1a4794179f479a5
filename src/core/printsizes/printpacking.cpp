#include "printsizes/printpacking.h"

#include <QCoreApplication>

#include <cmath>

namespace milfolio {

namespace {

// How many prints of `side` mm go into `room` mm with `step` mm between neighbours.
int FitAlong(double side, double room, double step)
{
    if (side <= 0 || side > room + 1e-9)
        return 0;
    return 1 + static_cast<int>(std::floor((room - side) / (side + step) + 1e-9));
}

PrintPacking PackOne(double w, double h, bool turned, double gapMm, bool cutMarks)
{
    PrintPacking p;
    p.widthMm = w;
    p.heightMm = h;
    p.turned = turned;
    const double mark = cutMarks ? kCutMarkLengthMm : 0;
    const double roomW = kPrintPaperWidthMm - 2 * kPrintMarginMm - 2 * mark;
    const double roomH = kPrintPaperHeightMm - 2 * kPrintMarginMm - 2 * mark;
    const double step = gapMm + 2 * mark;
    p.columns = FitAlong(w, roomW, step);
    p.rows = FitAlong(h, roomH, step);
    p.fits = p.columns * p.rows;
    p.count = std::min(p.fits, kMaxPrintsPerPage);
    if (p.fits == 0)
        return p;
    const double blockW = p.columns * w + (p.columns - 1) * step;
    const double blockH = p.rows * h + (p.rows - 1) * step;
    const double left = (kPrintPaperWidthMm - blockW) / 2;
    const double top = (kPrintPaperHeightMm - blockH) / 2;
    for (int k = 0; k < p.count; ++k) {
        const int row = k / p.columns;
        const int column = k % p.columns;
        p.frames.emplace_back(left + column * (w + step), top + row * (h + step), w, h);
    }
    return p;
}

} // namespace

PrintPacking PackPrints(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks)
{
    const double w = size.widthMm, h = size.heightMm;
    if (w < kMinPrintSideMm || h < kMinPrintSideMm || gapMm < 0 || gapMm > kMaxPrintGapMm)
        return PrintPacking{};
    const PrintPacking upright = PackOne(w, h, false, gapMm, cutMarks);
    const PrintPacking turned = PackOne(h, w, true, gapMm, cutMarks);
    switch (orientation) {
    case PrintOrientation::Upright: return upright;
    case PrintOrientation::Turned: return turned;
    case PrintOrientation::Auto: break;
    }
    return turned.fits > upright.fits ? turned : upright;
}

std::vector<QLineF> CutMarkLines(const QRectF &f)
{
    const double m = kCutMarkLengthMm;
    std::vector<QLineF> lines;
    for (const QPointF corner : {f.topLeft(), f.topRight(), f.bottomLeft(), f.bottomRight()}) {
        const double outX = corner.x() == f.left() ? -m : m;
        const double outY = corner.y() == f.top() ? -m : m;
        lines.emplace_back(corner, corner + QPointF(outX, 0));
        lines.emplace_back(corner, corner + QPointF(0, outY));
    }
    return lines;
}

QString PrintPackingProblem(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("milfolio::PrintPacking", text); };
    if (size.widthMm < kMinPrintSideMm || size.heightMm < kMinPrintSideMm)
        return tr("印刷サイズの辺は %1 mm 以上にしてください: %2").arg(kMinPrintSideMm).arg(size.name);
    if (gapMm < 0 || gapMm > kMaxPrintGapMm)
        return tr("間隔は 0 から %1 mm までです").arg(kMaxPrintGapMm);
    if (PackPrints(size, orientation, gapMm, cutMarks).fits == 0)
        return tr("%1 は余白 %2 mm の内側に 1 枚も入りません").arg(size.name).arg(kPrintMarginMm);
    return QString();
}

} // namespace milfolio

#include <QPainter>

namespace milfolio {

void PaintCutMarks(QPainter &painter, const QRectF &frame, double unitsPerMm, double minWidth)
{
    const double t = std::max(minWidth, kCutMarkWidthMm * unitsPerMm);
    for (const QLineF &line : CutMarkLines(QRectF(frame.topLeft() / unitsPerMm, frame.size() / unitsPerMm))) {
        const QPointF a = line.p1() * unitsPerMm, b = line.p2() * unitsPerMm;
        // A thin rectangle along the line, centred on it across.
        const QRectF r = a.y() == b.y() ? QRectF(QPointF(std::min(a.x(), b.x()), a.y() - t / 2), QSizeF(std::abs(b.x() - a.x()), t))
                                        : QRectF(QPointF(a.x() - t / 2, std::min(a.y(), b.y())), QSizeF(t, std::abs(b.y() - a.y())));
        painter.fillRect(r, Qt::black);
    }
}

} // namespace milfolio
