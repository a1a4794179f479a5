#include "page/portraitfit.h"

#include "geometry/grid.h"
#include "geometry/rounding.h"

namespace milfolio {

int PresetCellHeight(int rows, int pageHeight)
{
    const float r = static_cast<float>(rows);
    return RoundExtended((240.0L / r - 5) * (1.0L / 297) * pageHeight);
}

int FitCellHeight(int rows, int pageHeight, int titleHeight)
{
    const int pitch = RoundExtended(240.0L / static_cast<float>(rows) * (1.0L / 297) * pageHeight);
    return qMin(PresetCellHeight(rows, pageHeight), pitch - titleHeight);
}

SlotFrame FitFrameToCell(const SlotFrame &frame, float aspect, int cellHeight, const FitGrid &grid)
{
    if (frame.Height <= cellHeight || aspect <= 0 || cellHeight <= 0)
        return frame;
    SlotFrame fitted = frame;
    if (!grid.on) {
        fitted.Height = cellHeight;
        fitted.Width = qMax(1, RoundExtended(static_cast<Extended>(cellHeight) / aspect));
        fitted.Left = frame.Left + (frame.Width - fitted.Width) / 2;
        return fitted;
    }
    // Whole grid steps, so that both edges can lie on grid points; never less than one step,
    // as no snapped frame is narrower.
    const int step = GridStepPx(grid.pageWidth, 210, grid.oneMm);
    const auto heightOf = [aspect](int width) { return RoundExtended(static_cast<Extended>(width) * aspect); };
    int width = step * qMax(1, static_cast<int>(static_cast<Extended>(cellHeight) / aspect / step));
    while (width > step && heightOf(width) > cellHeight)
        width -= step;
    while (heightOf(width + step) <= cellHeight)
        width += step;
    fitted.Width = width;
    fitted.Height = heightOf(width);
    fitted.Left = SnapToGrid(frame.Left + (frame.Width - width) / 2, grid.pageWidth, 210, 3, 2, grid.oneMm);
    return fitted;
}

} // namespace milfolio
