#pragma once

#include <QPointF>
#include <QString>

#include <optional>

namespace milfolio {

// A head mark (fractions of a picture's width and height) as a layout file keeps it: "x,y" in
// whole ten-thousandths ("5000,1250").
QString HeadMarkText(QPointF mark);

// The mark `text` holds; none for anything but two whole numbers from 0 to 10000 parted by a comma.
std::optional<QPointF> HeadMarkFromText(const QString &text);

} // namespace milfolio
