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
    const double ra = static_cast<double>(a.width()) / a.height();
    const double rb = static_cast<double>(b.width()) / b.height();
    return std::abs(ra - rb) <= 0.01 * rb;
}

} // namespace milfolio
