/*
 * Reads a leading whole number with one template shared by the UTF-16 and the UTF-8 overloads;
 * unit() turns either kind of character into the same type for comparing.
 */
#include "model/NumberText.h"

#include <limits>

namespace NumberText {
namespace {
char16_t unit(QChar c)
{
    return c.unicode();
}
char16_t unit(char c)
{
    return uchar(c);
}

// Only ASCII counts (blanks, sign, digits), so a text reads the same as UTF-16 or UTF-8.
template <class View> std::optional<qint64> leadingIntegerOf(View text)
{
    const auto at = [&](qsizetype i) { return unit(text[i]); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (at(i) == ' ' || at(i) == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (at(i) == '+' || at(i) == '-')) {
        negative = at(i) == '-';
        ++i;
    }
    const qsizetype start = i;
    qint64 value = 0;
    // The largest value that can take one more digit, even a 9, without overflow. Past it the loop
    // still walks over the digits but no longer adds them, so neither the sum nor its negation can
    // wrap.
    constexpr qint64 kLimit = (std::numeric_limits<qint64>::max() - 9) / 10;
    while (i < n && at(i) >= '0' && at(i) <= '9') {
        if (value <= kLimit)
            value = value * 10 + (at(i) - '0');
        ++i;
    }
    if (i == start)
        return std::nullopt;
    return negative ? -value : value;
}
} // namespace

std::optional<qint64> leadingInteger(QStringView text)
{
    return leadingIntegerOf(text);
}

std::optional<qint64> leadingInteger(QByteArrayView text)
{
    return leadingIntegerOf(text);
}

} // namespace NumberText
