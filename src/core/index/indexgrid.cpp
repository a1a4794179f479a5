#include "index/indexgrid.h"

#include <algorithm>
#include <cmath>

namespace milfolio {

namespace {

// The A4 sheet's grid: its left edge, top edge, width and height, and the gap between cells, mm.
constexpr double kGridLeftMm = 18;
constexpr double kGridTopMm = 29;
constexpr double kGridWidthMm = 180;
constexpr double kGridHeightMm = 240;
constexpr double kCellGapMm = 5;

} // namespace

QRectF IndexGrid::cellMm(int i) const
{
    const int column = i % columns, row = i / columns;
    const double pitchX = kGridWidthMm / columns, pitchY = kGridHeightMm / rows;
    return QRectF(originMm.x() + scaled(kGridLeftMm + pitchX * column), originMm.y() + scaled(kGridTopMm + pitchY * row),
                  scaled(pitchX - kCellGapMm), scaled(pitchY - kCellGapMm));
}

double IndexGrid::rowPitchMm() const
{
    return scaled(kGridHeightMm / rows);
}

IndexGrid IndexGridOn(const Paper &paper, int perSheet)
{
    IndexGrid grid;
    const int n = std::clamp(perSheet, 1, 24);
    if (n == 6) {
        grid.columns = 2;
    } else if (n == 24) {
        grid.columns = 4;
    } else {
        grid.columns = std::max(1, static_cast<int>(std::lround(std::sqrt(n * 0.75))));
    }
    grid.rows = (n + grid.columns - 1) / grid.columns;
    // Only the page is there to place pictures on: a paper larger than A4 keeps the A4 grid.
    const QRectF area = paper.pageAreaMm();
    grid.scale = std::min({1.0, area.width() / kPageWidthMm, area.height() / kPageHeightMm});
    grid.originMm = QPointF(area.center().x() - kPageWidthMm * grid.scale / 2,
                            area.center().y() - kPageHeightMm * grid.scale / 2);
    return grid;
}

} // namespace milfolio
