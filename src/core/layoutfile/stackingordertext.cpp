#include "layoutfile/stackingordertext.h"

#include "slots/slot.h"

#include <QStringList>

#include <array>

namespace milfolio {

QString StackingOrderToText(const std::vector<int> &order)
{
    QStringList parts;
    for (int i : order)
        parts << QString::number(i);
    return parts.join(QLatin1Char(','));
}

std::optional<std::vector<int>> StackingOrderFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != kSlotCount)
        return std::nullopt;
    std::array<bool, kSlotCount> seen{};
    std::vector<int> order;
    for (const QString &part : parts) {
        bool ok = false;
        const int i = part.trimmed().toInt(&ok, 10);
        if (!ok || i < 0 || i >= kSlotCount || seen[static_cast<size_t>(i)])
            return std::nullopt;
        seen[static_cast<size_t>(i)] = true;
        order.push_back(i);
    }
    return order;
}

} // namespace milfolio
