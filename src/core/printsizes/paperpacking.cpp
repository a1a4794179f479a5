#include "printsizes/paperpacking.h"

#include <QCoreApplication>

#include <algorithm>


namespace milfolio {


PrintPacking BorderlessPacking(const Paper &paper, double bleedMm)
{
    PrintPacking p;
    const QRectF frame = paper.onPageMm().adjusted(-bleedMm, -bleedMm, bleedMm, bleedMm);
    // The paper must lie on the A4 page, which is all the page model holds; its bleed may run
    // past the page's edges (an A4 sheet), where the sheet painter and the PDF still draw it.
    const QRectF page = QRectF(0, 0, kPageWidthMm, kPageHeightMm).adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
    if (bleedMm < 0 || bleedMm > kMaxBleedMm || !page.contains(paper.onPageMm()))
        return p;
    p.widthMm = frame.width();
    p.heightMm = frame.height();
    p.columns = p.rows = p.fits = p.count = 1;
    p.borderless = true;
    p.frames.push_back(frame);
    return p;
}

QString BorderlessProblem(const Paper &paper)
{
    return QCoreApplication::translate("milfolio::PrintPacking", "%1 にはフチなしで印刷できません（A4 までの用紙だけです）")
        .arg(paper.name);
}

PrintArea PrintAreaOnPage(const Paper &paper, const std::optional<QMarginsF> &printerMarginsMm)
{
    // The paper's own area, in the paper's corner, then measured from the A4 page's edges: the
    // packing lays prints on the page, where the paper lies centred. Only the page's part of a
    // larger paper holds anything.
    const QRectF paperMm = paper.onPageMm();
    const PrintArea own = PrintAreaOnPaper(paperMm.size(), printerMarginsMm, false);
    const QRectF page(0, 0, kPageWidthMm, kPageHeightMm);
    const QRectF inside = own.inside().translated(paperMm.topLeft()).intersected(page);
    const QRectF printable = paperMm.marginsRemoved(own.printableMarginsMm).intersected(page);
    const auto from = [&](const QRectF &r) {
        return QMarginsF(r.left(), r.top(), kPageWidthMm - r.right(), kPageHeightMm - r.bottom());
    };
    PrintArea area;
    area.paperWidthMm = kPageWidthMm;
    area.paperHeightMm = kPageHeightMm;
    area.marginsMm = from(inside);
    area.printableMarginsMm = from(printable);
    return area;
}

PrintPacking PackPrintsOnPaper(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                               const Paper &paper, const std::vector<FrameOrientation> &photos,
                               const std::optional<QMarginsF> &printerMarginsMm)
{
    return PackPrintsFor(size, orientation, photos, gapMm, cutMarks, PrintAreaOnPage(paper, printerMarginsMm));
}

QString PrintPackingProblemOnPaper(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                                   const Paper &paper, const std::optional<QMarginsF> &printerMarginsMm)
{
    const QString problem = PrintPackingProblem(size, orientation, gapMm, cutMarks);
    const bool sound = size.widthMm >= kMinPrintSideMm && size.heightMm >= kMinPrintSideMm && gapMm >= 0
                       && gapMm <= kMaxPrintGapMm;
    if (!sound || (paper.isA4() && !printerMarginsMm))
        return problem;
    if (PackPrintsOnPaper(size, orientation, gapMm, cutMarks, paper, {}, printerMarginsMm).fits == 0) {
        // The widest margin the prints keep from the paper's edges.
        const QMarginsF m = PrintAreaOnPaper(paper.onPageMm().size(), printerMarginsMm, false).marginsMm;
        const double widest = std::max({m.left(), m.top(), m.right(), m.bottom()});
        return QCoreApplication::translate("milfolio::PrintPacking", "%1 は %2 の余白 %3 mm の内側に 1 枚も入りません")
            .arg(size.name, paper.name)
            .arg(widest);
    }
    return QString();
}

} // namespace milfolio
