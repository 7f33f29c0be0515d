#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Numbers read out of texts the program stored itself (answers, take orders,
// score texts): the leading whole number of a text.
namespace NumberText {

// The whole number a text begins with (blanks and a sign allowed, any fraction
// or trailing text dropped); nullopt when the text does not begin with digits.
std::optional<qint64> leadingInteger(QStringView text);
// The same of a UTF-8 text.
std::optional<qint64> leadingInteger(QByteArrayView text);
// leadingInteger, or 0 when the text holds no number.
inline qint64 leadingIntegerOr0(QStringView text)
{
    return leadingInteger(text).value_or(0);
}
inline qint64 leadingIntegerOr0(QByteArrayView text)
{
    return leadingInteger(text).value_or(0);
}

} // namespace NumberText
