#include "model/NumberText.h"

#include <limits>

namespace NumberText {

std::optional<qint64> leadingInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype start = i;
    qint64 value = 0;
    constexpr qint64 kLimit = (std::numeric_limits<qint64>::max() - 9) / 10;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        if (value <= kLimit)
            value = value * 10 + (text[i].unicode() - '0');
        ++i;
    }
    if (i == start)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace NumberText
