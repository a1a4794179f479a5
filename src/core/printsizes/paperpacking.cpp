#include "printsizes/paperpacking.h"

#include <QCoreApplication>


namespace milfolio {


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
                               const Paper &paper, const std::vector<FrameOrientation> &photos)
{
    // The packing lays prints on a sheet inside its margins: a sheet whose inside is the
    // paper's print area, moved to where that area lies on the page. On A4 that is the A4
    // sheet itself, at the page's corner.
    const QRectF inside = PrintAreaMm(paper);
    const double m = kPrintMarginMm;
    PrintArea area;
    area.paperWidthMm = inside.width() + 2 * m;
    area.paperHeightMm = inside.height() + 2 * m;
    area.marginsMm = QMarginsF(m, m, m, m);
    PrintPacking p = PackPrintsFor(size, orientation, photos, gapMm, cutMarks, area);
    const QPointF shift = inside.topLeft() - QPointF(m, m);
    for (QRectF &frame : p.frames)
        frame.translate(shift);
    return p;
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
