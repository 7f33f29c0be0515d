/*
 * Converts a text style between its joined record, its list of fields and typed values. Reading
 * goes from text through split and fromSettings to one parser per field; writing runs the same
 * path backwards, so field order must match in both directions. The parsers report no errors:
 * unusable text yields a default.
 */
#include "app/StyleRecord.h"

StyleRecord StyleRecord::fromSettings(const QStringList &fields)
{
    // Lets a short list through: an index past the end reads as empty text instead of failing in
    // at().
    const auto field = [&fields](int i) { return i < fields.size() ? fields.at(i) : QString(); };
    StyleRecord s;
    s.font = field(0);
    s.bold = flagFromText(field(1));
    s.italic = flagFromText(field(2));
    s.underline = flagFromText(field(3));
    s.size = sizeFromText(field(4));
    s.colour = colourFromText(field(5));
    return s;
}

StyleRecord StyleRecord::fromText(const QString &record)
{
    return fromSettings(split(record));
}

QStringList StyleRecord::toSettings() const
{
    return {font, flagText(bold), flagText(italic), flagText(underline), QString::number(size), colourText(colour)};
}

QString StyleRecord::toText() const
{
    return toSettings().join(QLatin1Char('/'));
}

QStringList StyleRecord::split(const QString &record)
{
    return record.split(QLatin1Char('/'), Qt::KeepEmptyParts);
}

bool StyleRecord::flagFromText(const QString &field)
{
    return field.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString StyleRecord::flagText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

int StyleRecord::sizeFromText(const QString &field)
{
    const QString t = field.trimmed();
    qsizetype n = 0;
    // Nine digits at most keep toInt within range (999999999 fits an int), and only ASCII digits
    // count. "12.5" gives 12; "-3" gives 0.
    while (n < t.size() && n < 9 && t.at(n).isDigit() && t.at(n).unicode() < 128)
        ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

QColor StyleRecord::colourFromText(const QString &field)
{
    // "&c" and six hex digits; a stored alpha pair after them is ignored.
    if (!field.startsWith(QLatin1String("&c"), Qt::CaseInsensitive) || (field.size() != 8 && field.size() != 10))
        return Qt::black;
    bool ok = false;
    const uint rgb = field.mid(2, 6).toUInt(&ok, 16);
    if (!ok)
        return Qt::black;
    // "&cFF8000" parses to 0xFF8000, which splits into 255, 128 and 0.
    return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QString StyleRecord::colourText(const QColor &colour)
{
    // Converted to RGB first, since the colour may be held in another model; an invalid one is
    // written as black.
    const QColor c = colour.isValid() ? colour.toRgb() : QColor(Qt::black);
    return QString::asprintf("&c%02X%02X%02X", c.red(), c.green(), c.blue());
}
