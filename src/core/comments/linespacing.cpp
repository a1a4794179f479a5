#include "comments/linespacing.h"

#include <limits>

namespace milfolio {

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A decimal number as the float conversion takes it: blanks around, optional sign, digits
// with an optional fraction, optional exponent. Hexadecimal and other forms are no number.
bool IsDecimalNumber(const QString &t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && t.at(i) == QLatin1Char(' '))
        ++i;
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (i < n && IsDigit(t.at(i))) {
        ++i;
        digits = true;
    }
    if (i < n && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && IsDigit(t.at(i))) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        bool expDigits = false;
        while (i < n && IsDigit(t.at(i))) {
            ++i;
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    while (i < n && t.at(i) == QLatin1Char(' '))
        ++i;
    return i == n;
}

// A whole number in the signed 32-bit range: leading blanks, optional sign, decimal digits
// and nothing after them.
bool ToInt32(const QString &t, int &out)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && t.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        return false;
    long long v = 0;
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    for (; i < n; ++i) {
        if (!IsDigit(t.at(i)))
            return false;
        v = v * 10 + (t.at(i).unicode() - '0');
        if (v > limit)
            return false;
    }
    out = static_cast<int>(negative ? -v : v);
    return true;
}

} // namespace

LineSpacingInput ParseLineSpacing(const QString &text, int currentMm)
{
    LineSpacingInput r;
    if (text == QString::number(currentMm))
        return r;
    int value = 0;
    if (!IsDecimalNumber(text) || !ToInt32(text, value) || value < 1) {
        r.kind = LineSpacingInput::Refused;
        return r;
    }
    r.kind = LineSpacingInput::Accepted;
    r.value = value;
    return r;
}

} // namespace milfolio
