/*
 * Turns fractional coordinates into whole pixels. Both float roundings end in RoundToInt, so they
 * share its treatment of ties, NaN and overflow.
 */
#include "geometry/rounding.h"

#include <cmath>
#include <limits>

namespace milfolio {

int RoundToInt(float x)
{
    if (std::isnan(x))
        return 0;
    // In float, 0.49999997 + 0.5 would already become 1; the wider type keeps it below 1, so the
    // result is 0.
    const Extended v = static_cast<Extended>(x) + 0.5L;
    // Clamp before converting: a float-to-int conversion out of range is undefined.
    if (v >= static_cast<Extended>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<Extended>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(v));
}

int RoundExtended(Extended x)
{
    return RoundToInt(static_cast<float>(x));
}

int DevicePixels(int pagePixels, double ratio)
{
    // 100 * 1.1 comes out slightly above 110, and a bare ceil would give 111.
    return static_cast<int>(std::ceil(pagePixels * ratio - 1e-9));
}

} // namespace milfolio
