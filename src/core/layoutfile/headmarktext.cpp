#include "layoutfile/headmarktext.h"

#include <QStringList>

#include <cmath>

namespace milfolio {

namespace {

constexpr int kMarkUnits = 10000;

} // namespace

QString HeadMarkText(QPointF mark)
{
    return QStringLiteral("%1,%2")
        .arg(std::lround(mark.x() * kMarkUnits))
        .arg(std::lround(mark.y() * kMarkUnits));
}

std::optional<QPointF> HeadMarkFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool okX = false, okY = false;
    const int x = parts[0].trimmed().toInt(&okX);
    const int y = parts[1].trimmed().toInt(&okY);
    if (!okX || !okY || x < 0 || y < 0 || x > kMarkUnits || y > kMarkUnits)
        return std::nullopt;
    return QPointF(double(x) / kMarkUnits, double(y) / kMarkUnits);
}

} // namespace milfolio
