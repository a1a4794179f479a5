#include "printsizes/printpacking.h"

#include "printsizes/idphotorule.h"

#include <QCoreApplication>

#include <algorithm>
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

PrintPacking PackOne(double w, double h, bool turned, double gapMm, bool cutMarks, const PrintArea &area)
{
    PrintPacking p;
    p.widthMm = w;
    p.heightMm = h;
    p.turned = turned;
    const double mark = cutMarks ? kCutMarkLengthMm : 0;
    const QRectF inside = area.printsInside(cutMarks);
    const double roomW = inside.width();
    const double roomH = inside.height();
    const double step = gapMm + 2 * mark;
    p.columns = FitAlong(w, roomW, step);
    p.rows = FitAlong(h, roomH, step);
    p.fits = p.columns * p.rows;
    p.count = std::min(p.fits, kMaxPrintsPerPage);
    p.turnedCount = turned ? p.count : 0;
    if (p.fits == 0)
        return p;
    const double blockW = p.columns * w + (p.columns - 1) * step;
    const double blockH = p.rows * h + (p.rows - 1) * step;
    const double left = inside.left() + (inside.width() - blockW) / 2;
    const double top = inside.top() + (inside.height() - blockH) / 2;
    for (int k = 0; k < p.count; ++k) {
        const int row = k / p.columns;
        const int column = k % p.columns;
        p.frames.emplace_back(left + column * (w + step), top + row * (h + step), w, h);
    }
    return p;
}

bool SizeAcceptable(const PrintSize &size, double gapMm)
{
    return size.widthMm >= kMinPrintSideMm && size.heightMm >= kMinPrintSideMm && gapMm >= 0 && gapMm <= kMaxPrintGapMm;
}

// A mix laid out in bands (rows, or columns seen turned), each band frames of one orientation.
struct Bands {
    int length = 0;      // photos placed, from the first
    int bands = 0;       // bands it takes
};

// The most photos from the first (orientation 0 or 1 each) that bands of either orientation
// hold, stacked `step` apart in `roomDown`, each band's frames `step` apart in `roomAcross`;
// `across` and `down` are a frame's sides per orientation. Ties go to fewer bands.
Bands BestBands(const std::vector<int> &photos, const double across[2], const double down[2], double roomAcross,
                double roomDown, double step)
{
    int perBand[2], most[2];
    for (int o = 0; o < 2; ++o) {
        perBand[o] = down[o] <= roomDown + 1e-9 ? FitAlong(across[o], roomAcross, step) : 0;
        most[o] = perBand[o] > 0 ? FitAlong(down[o], roomDown, step) : 0;
    }
    // Where each photo of either orientation stands in the run: a band count holding `n` of
    // one kind is stopped by the (n + 1)-th of that kind.
    std::vector<int> where[2];
    for (size_t k = 0; k < photos.size(); ++k)
        where[photos[k]].push_back(static_cast<int>(k));
    const auto stoppedAt = [&](int o, long long room) {
        return room < static_cast<long long>(where[o].size()) ? where[o][static_cast<size_t>(room)]
                                                             : static_cast<int>(photos.size());
    };
    Bands best;
    for (int a = 0; a <= most[0]; ++a) {
        for (int b = 0; b <= most[1]; ++b) {
            if (a + b == 0)
                continue;
            const double extent = a * down[0] + b * down[1] + (a + b - 1) * step;
            if (extent > roomDown + 1e-9)
                break; // more bands of the second kind only reach further
            const int length = std::min(stoppedAt(0, static_cast<long long>(a) * perBand[0]),
                                        stoppedAt(1, static_cast<long long>(b) * perBand[1]));
            if (length > best.length || (length == best.length && length > 0 && a + b < best.bands))
                best = Bands{length, a + b};
        }
    }
    return best;
}

} // namespace

PrintArea PrintAreaOnPaper(QSizeF paperMm, const std::optional<QMarginsF> &printerMarginsMm, bool borderless)
{
    PrintArea area;
    area.paperWidthMm = paperMm.width();
    area.paperHeightMm = paperMm.height();
    if (borderless) {
        area.marginsMm = QMarginsF();
        return area;
    }
    // A known printer's own edges: a photo printer that prints to 3 mm of the edge holds more
    // prints than the 5 mm kept for any printer, and one that cannot print within 10 mm
    // would cut them. Margins a driver cannot report (negative) count as none.
    if (printerMarginsMm) {
        const auto own = [](double printer) { return std::max(0.0, printer); };
        area.marginsMm = QMarginsF(own(printerMarginsMm->left()), own(printerMarginsMm->top()), own(printerMarginsMm->right()),
                                   own(printerMarginsMm->bottom()));
        area.printableMarginsMm = area.marginsMm;
    }
    return area;
}

FrameOrientation OrientationOfAspect(double aspect)
{
    return aspect > 0 && aspect < 1 ? FrameOrientation::Landscape : FrameOrientation::Portrait;
}

PrintPacking PackPrints(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                        const PrintArea &area)
{
    const double w = size.widthMm, h = size.heightMm;
    if (!SizeAcceptable(size, gapMm))
        return PrintPacking{};
    const PrintPacking upright = PackOne(w, h, false, gapMm, cutMarks, area);
    const PrintPacking turned = PackOne(h, w, true, gapMm, cutMarks, area);
    switch (orientation) {
    case PrintOrientation::Upright: return upright;
    case PrintOrientation::Turned: return turned;
    case PrintOrientation::Auto: break;
    }
    return turned.fits > upright.fits ? turned : upright;
}

PrintPacking PackPrintMix(const PrintSize &size, const std::vector<FrameOrientation> &photos, double gapMm,
                          bool cutMarks, const PrintArea &area)
{
    PrintPacking p;
    p.widthMm = size.widthMm;
    p.heightMm = size.heightMm;
    if (!SizeAcceptable(size, gapMm) || photos.empty())
        return p;
    const double shorter = std::min(size.widthMm, size.heightMm), longer = std::max(size.widthMm, size.heightMm);
    // A frame's sides per orientation: 0 portrait (the long side down), 1 landscape.
    const double width[2] = {shorter, longer}, height[2] = {longer, shorter};
    const double mark = cutMarks ? kCutMarkLengthMm : 0;
    const QRectF inside = area.printsInside(cutMarks);
    const double roomW = inside.width(), roomH = inside.height();
    const double step = gapMm + 2 * mark;
    bool fitsAtAll[2];
    for (int o = 0; o < 2; ++o)
        fitsAtAll[o] = width[o] <= roomW + 1e-9 && height[o] <= roomH + 1e-9;
    if (!fitsAtAll[0] && !fitsAtAll[1])
        return p;
    std::vector<int> kinds;
    kinds.reserve(photos.size());
    const bool square = shorter == longer; // lies the same either way: one kind of band
    for (const FrameOrientation f : photos) {
        const int o = f == FrameOrientation::Landscape && !square ? 1 : 0;
        kinds.push_back(fitsAtAll[o] ? o : 1 - o); // the other way rather than not at all
    }
    // Rows stacked down the paper, or columns side by side; rows win a tie.
    const Bands rows = BestBands(kinds, width, height, roomW, roomH, step);
    const Bands columns = BestBands(kinds, height, width, roomH, roomW, step);
    const bool byColumns = columns.length > rows.length || (columns.length == rows.length && columns.bands < rows.bands);
    p.fits = (byColumns ? columns : rows).length;
    p.count = std::min(p.fits, kMaxPrintsPerPage);
    if (p.count == 0)
        return p;

    // Along a band ("across") and from band to band ("down"), as rows see them.
    const double *across = byColumns ? height : width;
    const double *down = byColumns ? width : height;
    const double roomAcross = byColumns ? roomH : roomW, roomDown = byColumns ? roomW : roomH;
    int perBand[2];
    for (int o = 0; o < 2; ++o)
        perBand[o] = FitAlong(across[o], roomAcross, step);
    // The bands in the order the photos first need them, and each photo's band and place in it.
    std::vector<int> bandKind;
    std::vector<size_t> bandOf;
    std::vector<int> placeIn;
    int open[2] = {-1, -1}, filled[2] = {0, 0};
    for (int k = 0; k < p.count; ++k) {
        const int o = kinds[static_cast<size_t>(k)];
        if (open[o] < 0 || filled[o] == perBand[o]) {
            open[o] = static_cast<int>(bandKind.size());
            bandKind.push_back(o);
            filled[o] = 0;
        }
        bandOf.push_back(static_cast<size_t>(open[o]));
        placeIn.push_back(filled[o]++);
    }
    double extent = -step;
    for (const int o : bandKind)
        extent += down[o] + step;
    const double originAcross = byColumns ? inside.top() : inside.left();
    double at = (byColumns ? inside.left() : inside.top()) + (roomDown - extent) / 2;
    std::vector<double> bandStart;
    for (const int o : bandKind) {
        bandStart.push_back(at);
        at += down[o] + step;
    }
    for (int k = 0; k < p.count; ++k) {
        const int o = kinds[static_cast<size_t>(k)];
        // Frames stand where the band's full run of them would stand centred, so that the
        // bands of one orientation keep their frames in line.
        const double full = perBand[o] * across[o] + (perBand[o] - 1) * step;
        const double a = originAcross + (roomAcross - full) / 2 + placeIn[static_cast<size_t>(k)] * (across[o] + step);
        const double d = bandStart[bandOf[static_cast<size_t>(k)]];
        p.frames.push_back(byColumns ? QRectF(d, a, width[o], height[o]) : QRectF(a, d, width[o], height[o]));
        // Turned: lying otherwise than the size as listed (a size typed wide is listed landscape).
        if (width[o] != size.widthMm)
            ++p.turnedCount;
    }
    p.turned = p.turnedCount == p.count;
    p.mixed = p.turnedCount > 0 && !p.turned;
    if (!p.mixed) {
        p.widthMm = p.frames.front().width();
        p.heightMm = p.frames.front().height();
    }
    return p;
}

PrintPacking PackPrintsFor(const PrintSize &size, PrintOrientation orientation,
                           const std::vector<FrameOrientation> &photos, double gapMm, bool cutMarks,
                           const PrintArea &area)
{
    // An ID photo stands upright whichever way its picture lies: its rule measures the head
    // from crown to chin down the print.
    if (orientation == PrintOrientation::Auto && IdPhotoRuleNamed(size.keyword))
        return PackPrints(size, PrintOrientation::Upright, gapMm, cutMarks, area);
    if (orientation != PrintOrientation::Auto || photos.empty())
        return PackPrints(size, orientation, gapMm, cutMarks, area);
    // Photos of both orientations: their frames alone, centred together.
    if (std::find_if(photos.begin(), photos.end(), [&](FrameOrientation o) { return o != photos.front(); }) != photos.end())
        return PackPrintMix(size, photos, gapMm, cutMarks, area);
    // Photos all one way: frames after them lie the same way, as many as could possibly fit
    // (each print covers at least its own area of the paper), so that `fits` says what the
    // paper holds and a sheet short of photos keeps the frames of a full one.
    std::vector<FrameOrientation> frames = photos;
    const double each = static_cast<double>(std::max(1, size.widthMm)) * std::max(1, size.heightMm);
    const size_t most = static_cast<size_t>(std::max(0.0, area.paperWidthMm * area.paperHeightMm / each)) + 1;
    if (frames.size() < most)
        frames.resize(most, photos.back());
    return PackPrintMix(size, frames, gapMm, cutMarks, area);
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

QString PrintPackingProblem(const PrintSize &size, PrintOrientation orientation, double gapMm, bool cutMarks,
                            const PrintArea &area)
{
    if (size.widthMm < kMinPrintSideMm || size.heightMm < kMinPrintSideMm)
        return QCoreApplication::translate("milfolio::PrintPacking", "印刷サイズの辺は %1 mm 以上にしてください: %2").arg(kMinPrintSideMm).arg(size.name);
    if (gapMm < 0 || gapMm > kMaxPrintGapMm)
        return QCoreApplication::translate("milfolio::PrintPacking", "間隔は 0 から %1 mm までです").arg(kMaxPrintGapMm);
    if (PackPrints(size, orientation, gapMm, cutMarks, area).fits == 0) {
        const QMarginsF &m = area.marginsMm;
        const double widest = std::max({m.left(), m.top(), m.right(), m.bottom()});
        return QCoreApplication::translate("milfolio::PrintPacking", "%1 は余白 %2 mm の内側に 1 枚も入りません").arg(size.name).arg(widest);
    }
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
