#include "geometry/grid.h"

#include "geometry/rounding.h"

#include <cmath>

namespace milfolio {

int SnapToGrid(int pos, int extentPx, int extentMm, int lowMm, int highMm, bool oneMm)
{
    const float f = static_cast<float>(static_cast<Extended>(pos) * extentMm / extentPx);
    const int high = extentMm - highMm;
    int g;
    if (f <= lowMm) {
        g = lowMm;
    } else if (f >= high) {
        g = high;
    } else {
        const int step = oneMm ? 1 : 5;
        float best = 507.0f;
        g = lowMm;
        for (int c = lowMm; c <= high; c += step) {
            // The distance is truncated to whole millimetres before comparing, so 2.9 mm
            // past a grid point still ties with the next one and the lower point wins.
            const Extended diff = static_cast<Extended>(c) - static_cast<Extended>(f);
            const int d = std::abs(static_cast<int>(std::trunc(diff)));
            if (d < best) {
                g = c;
                best = static_cast<float>(d);
            }
        }
    }
    return RoundExtended(static_cast<Extended>(g) / extentMm * extentPx);
}

int GridStepPx(int extentPx, int extentMm, bool oneMm)
{
    return (oneMm ? 1 : 5) * extentPx / extentMm;
}

} // namespace milfolio
