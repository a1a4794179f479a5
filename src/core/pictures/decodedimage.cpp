#include "pictures/decodedimage.h"

#include <QPainter>

#include <cmath>

namespace milfolio {

QImage OpaqueRgb32(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage opaque(image.size(), QImage::Format_RGB32);
    if (opaque.isNull())
        return opaque;
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return opaque;
}

QSize ReducedSizeToSide(QSize full, int targetSide)
{
    if (targetSide <= 0 || qMax(full.width(), full.height()) <= targetSide)
        return full;
    const double f = static_cast<double>(targetSide) / qMax(full.width(), full.height());
    // A very long, thin picture keeps at least one pixel across.
    return QSize(qMax(1, static_cast<int>(std::lround(full.width() * f))),
                 qMax(1, static_cast<int>(std::lround(full.height() * f))));
}

QImage ReducedToSide(const QImage &image, int targetSide)
{
    const QSize size = ReducedSizeToSide(image.size(), targetSide);
    if (image.isNull() || size == image.size())
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool SameProportions(QSize a, QSize b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // A reduced copy rounds each of its sides to a whole pixel: the smaller picture is the
    // larger one scaled by some factor f when each side is within a pixel of f times the
    // larger's, that is when the factors its width and its height allow overlap.
    const QSize small = qint64(a.width()) * a.height() <= qint64(b.width()) * b.height() ? a : b;
    const QSize large = small == a ? b : a;
    const qint64 sw = small.width(), sh = small.height(), lw = large.width(), lh = large.height();
    if ((sw - 1) * lh <= (sh + 1) * lw && (sh - 1) * lw <= (sw + 1) * lh)
        return true;
    // Large previews may leave out a few rows and columns at the sensor's edges.
    const double ra = static_cast<double>(a.width()) / a.height();
    const double rb = static_cast<double>(b.width()) / b.height();
    return std::abs(ra - rb) <= 0.01 * rb;
}

} // namespace milfolio
