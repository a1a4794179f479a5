#pragma once

#include "geometry/pagefont.h"

#include <QString>
#include <optional>

namespace milfolio {

// The colour text of a layout file: one of the 52 Windows colour names, or "$" and eight
// upper-case hexadecimal digits for a colour without a name.
QString ColorToText(ColorValue value);

// The colour value of a colour text: a name of the list, or an integer (decimal, or
// hexadecimal after "$" or "0x"); nullopt for any other text.
std::optional<ColorValue> TextToColor(const QString &text);

} // namespace milfolio
