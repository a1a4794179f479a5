#include "pictures/decodesize.h"

#include <cmath>

namespace milfolio {

bool CoversFrame(const Picture &picture, int width, int height)
{
    if (picture.isNull())
        return true;
    const QSize have = picture.image.size();
    if (have == picture.fullSize)
        return true;
    return have.width() >= width && have.height() >= height;
}

int CoveringSide(QSize fullSize, int width, int height)
{
    if (fullSize.isEmpty())
        return 0;
    const double sx = static_cast<double>(width) / fullSize.width();
    const double sy = static_cast<double>(height) / fullSize.height();
    const double s = qMax(sx, sy);
    return qMax(1, static_cast<int>(std::ceil(s * qMax(fullSize.width(), fullSize.height()) - 1e-9)));
}

} // namespace milfolio
