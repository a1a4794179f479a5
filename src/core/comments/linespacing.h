#pragma once

#include <QString>

namespace milfolio {

// What the line-spacing command makes of the text typed into its input box.
struct LineSpacingInput {
    enum Kind { Unchanged, Refused, Accepted } kind = Unchanged;
    int value = 0; // the new spacing in mm when Accepted
};

// The message shown for every refused line spacing.
inline const char *const LineSpacingRefusedText = QT_TRANSLATE_NOOP("milfolio::LineSpacing", "改行量には１以上の整数を入力して下さい。");

// Checks typed line-spacing text against the current spacing `currentMm`: the very same
// decimal text is Unchanged; a text that is no decimal number, not a whole number in the
// 32-bit range, or below 1 is Refused; anything else is Accepted with its value in mm.
LineSpacingInput ParseLineSpacing(const QString &text, int currentMm);

} // namespace milfolio
