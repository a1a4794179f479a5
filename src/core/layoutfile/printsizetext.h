#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

namespace milfolio {

// The layout file's text of a frame's print size: width and height in mm, "89x127" (decimals
// only where the size has them).
QString PrintSizeToText(double widthMm, double heightMm);

// The print size (mm) a layout file's text gives: two numbers from kMinPrintSideTextMm to
// kMaxPrintSideTextMm joined by "x" (blanks around them allowed); anything else is none.
std::optional<QSizeF> PrintSizeFromText(const QString &text);

// Bounds on a side read from a file: a print is no smaller than a stamp and no larger than
// the largest sheet a page can be printed on.
constexpr double kMinPrintSideTextMm = 1;
constexpr double kMaxPrintSideTextMm = 1000;

} // namespace milfolio
