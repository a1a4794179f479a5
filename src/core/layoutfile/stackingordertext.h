#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace milfolio {

// The layout file's text of a drawing order: the slot numbers bottom to top, comma-separated.
QString StackingOrderToText(const std::vector<int> &order);

// The drawing order a layout file's text gives: every slot 0..23 exactly once, blanks around
// the numbers allowed; anything else is no order (the reader then keeps slot order).
std::optional<std::vector<int>> StackingOrderFromText(const QString &text);

} // namespace milfolio
