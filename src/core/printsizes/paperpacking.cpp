#include "printsizes/paperpacking.h"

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

// One orientation on `area`, as PackPrints lays it on A4.
PrintPacking PackOneOn(const QRectF &area, double w, double h, bool turned, double gapMm, bool cutMarks)
{
    PrintPacking p;
    p.widthMm = w;
    p.heightMm = h;
    p.turned = turned;
    const double mark = cutMarks ? kCutMarkLengthMm : 0;
    const double step = gapMm + 2 * mark;
    p.columns = FitAlong(w, area.width() - 2 * mark, step);
    p.rows = FitAlong(h, area.height() - 2 * mark, step);
    p.fits = p.columns * p.rows;
    p.count = std::min(p.fits, kMaxPrintsPerPage);
    if (p.fits == 0)
        return p;
    const double left = area.center().x() - (p.columns * w + (p.columns - 1) * step) / 2;
    const double top = area.center().y() - (p.rows * h + (p.rows - 1) * step) / 2;
    for (int k = 0; k < p.count; ++k)
        p.frames.emplace_back(left + (k % p.columns) * (w + step), top + (k / p.columns) * (h + step), w, h);
    return p;
}

} // namespace

PrintPacking BorderlessPacking(const Paper &paper, double bleedMm)
{
    PrintPacking p;
    const QRectF frame = paper.onPageMm().adjusted(-bleedMm, -bleedMm, bleedMm, bleedMm);
    if (bleedMm < 0 || bleedMm > kMaxBleedMm || !QRectF(0, 0, kPageWidthMm, kPageHeightMm).contains(frame))
        return p;
    p.widthMm = frame.width();
    p.heightMm = frame.height();
    p.columns = p.rows = p.fits = p.count = 1;
    p.frames.push_back(frame);
    return p;
}

QString BorderlessProblem(const Paper &paper)
{
    return QCoreApplication::translate("milfolio::PrintPacking", "%1 にはフチなしで印刷できません（A4 より小さい用紙だけです）")
        .arg(paper.name);
}

QRectF PrintAreaMm(const Paper &paper)
{
    const double m = kPrintMarginMm;
    return paper.onPageMm().adjusted(m, m, -m, -m).intersected(QRectF(0, 0, kPageWidthMm, kPageHeightMm));
}

PrintPacking PackPrintsOnPaper(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                               const Paper &paper)
{
    if (paper.isA4())
        return PackPrints(size, orientation, gapMm, cutMarks);
    // Until the packing itself takes an area, the same rules are followed here on the paper's.
    const double w = size.widthMm, h = size.heightMm;
    if (w < kMinPrintSideMm || h < kMinPrintSideMm || gapMm < 0 || gapMm > kMaxPrintGapMm)
        return PrintPacking{};
    const QRectF area = PrintAreaMm(paper);
    const PrintPacking upright = PackOneOn(area, w, h, false, gapMm, cutMarks);
    const PrintPacking turned = PackOneOn(area, h, w, true, gapMm, cutMarks);
    switch (orientation) {
    case PrintOrientation::Upright: return upright;
    case PrintOrientation::Turned: return turned;
    case PrintOrientation::Auto: break;
    }
    return turned.fits > upright.fits ? turned : upright;
}

QString PrintPackingProblemOnPaper(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                                   const Paper &paper)
{
    const QString problem = PrintPackingProblem(size, orientation, gapMm, cutMarks);
    const bool sound = size.widthMm >= kMinPrintSideMm && size.heightMm >= kMinPrintSideMm && gapMm >= 0
                       && gapMm <= kMaxPrintGapMm;
    if (paper.isA4() || !sound)
        return problem;
    if (PackPrintsOnPaper(size, orientation, gapMm, cutMarks, paper).fits == 0)
        return QCoreApplication::translate("milfolio::PrintPacking", "%1 は %2 の余白 %3 mm の内側に 1 枚も入りません")
            .arg(size.name, paper.name)
            .arg(kPrintMarginMm);
    return QString();
}

} // namespace milfolio
