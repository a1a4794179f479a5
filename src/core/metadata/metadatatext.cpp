#include "metadata/metadatatext.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace milfolio {

namespace {

// `v` with at most one decimal, without a trailing ".0".
QString OneDecimal(double v)
{
    return QString::number(std::round(v * 10) / 10, 'f', 1).remove(QRegularExpression(QStringLiteral("\\.0$")));
}

} // namespace

QString TakenDateText(const PictureMetadata &m)
{
    return m.taken.isValid() ? m.taken.date().toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString TakenTimeText(const PictureMetadata &m)
{
    return m.taken.isValid() ? m.taken.time().toString(QStringLiteral("HH:mm")) : QString();
}

QString ExposureText(const PictureMetadata &m)
{
    const double t = m.exposureSeconds;
    if (t <= 0)
        return QString();
    // Cameras step below a second in fractions (1/250, 1/3); 0.3 s is written 1/3 s.
    if (t < 0.95)
        return QStringLiteral("1/%1 s").arg(std::lround(1.0 / t));
    return OneDecimal(t) + QStringLiteral(" s");
}

QString ApertureText(const PictureMetadata &m)
{
    return m.fNumber > 0 ? QStringLiteral("f/") + OneDecimal(m.fNumber) : QString();
}

QString IsoText(const PictureMetadata &m)
{
    return m.iso > 0 ? QStringLiteral("ISO %1").arg(m.iso) : QString();
}

QString FocalText(const PictureMetadata &m)
{
    if (m.focalMm <= 0)
        return QString();
    return (m.focalMm < 10 ? OneDecimal(m.focalMm) : QString::number(std::lround(m.focalMm))) + QStringLiteral(" mm");
}

QString ExposureLine(const PictureMetadata &m)
{
    QStringList parts{ExposureText(m), ApertureText(m), IsoText(m), FocalText(m)};
    parts.removeAll(QString());
    return parts.join(QStringLiteral("  "));
}

QString DateRangeText(const std::vector<QDate> &days)
{
    QDate first, last;
    for (const QDate &d : days) {
        if (!d.isValid())
            continue;
        if (!first.isValid() || d < first)
            first = d;
        if (!last.isValid() || d > last)
            last = d;
    }
    if (!first.isValid())
        return QString();
    const QString from = first.toString(QStringLiteral("yyyy/MM/dd"));
    if (first == last)
        return from;
    const QString to = last.toString(first.year() == last.year() ? QStringLiteral("MM/dd") : QStringLiteral("yyyy/MM/dd"));
    return from + QChar(0x2013) + to;
}

} // namespace milfolio
