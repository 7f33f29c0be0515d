#include "roster/RosterFile.h"
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QValidator>

#include <QStringDecoder>

#include <algorithm>

namespace RosterFile {

namespace {
// text without control characters (a name pasted from a program's output may hold some).
QString withoutControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            out += c;
    return out;
}
// Keeps a field to the bound: what was just put in ends at the cursor, and its last
// characters go, as many as the bound is passed by.
class FieldBound : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        qsizetype over = fieldLength(input) - maxFieldChars;
        if (over <= 0)
            return Acceptable;
        const qsizetype end = std::clamp<qsizetype>(pos, 0, input.size());
        qsizetype start = end;
        for (; over > 0 && start > 0; --over) {
            --start;
            if (start > 0 && input.at(start).isLowSurrogate() && input.at(start - 1).isHighSurrogate())
                --start;
        }
        // Too long after the cursor too: the change is refused whole.
        if (over > 0)
            return Invalid;
        input.remove(start, end - start);
        pos = int(start);
        return Acceptable;
    }
};
} // namespace

qsizetype fieldLength(QStringView field)
{
    // A surrogate pair is one character; a lone surrogate counts as one, as it shows.
    qsizetype n = field.size();
    for (qsizetype i = 1; i < field.size(); ++i)
        if (field.at(i).isLowSurrogate() && field.at(i - 1).isHighSurrogate()) {
            --n;
            ++i;
        }
    return n;
}

void boundField(QLineEdit *field)
{
    // The field's own limit cuts a huge paste at once, at the most units the bound's
    // characters can take; the validator then counts characters.
    field->setMaxLength(int(2 * maxFieldChars));
    field->setValidator(new FieldBound(field));
}

Student parseLine(const QString &line)
{
    // A line with no tab at all is taken as blank-separated words. Only the first four
    // fields are taken apart: a long line of words is not split into all of them.
    const QChar separator = line.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(' ');
    QString f[4];
    qsizetype start = 0;
    for (QString &field : f) {
        const qsizetype end = line.indexOf(separator, start);
        field = line.mid(start, end < 0 ? -1 : end - start);
        if (end < 0)
            break;
        start = end + 1;
    }
    Student s;
    s.first = withoutControls(f[0]);
    s.last = withoutControls(f[1]);
    s.uniqueID = f[2];
    s.password = f[3];
    return s;
}

std::optional<QString> decode(const QByteArray &bytes)
{
    // A binary file chosen by mistake would fill the class with garbage names.
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // What Windows-1252 puts at 0x80 to 0x9F; the five codes it leaves open read
    // as the Latin-1 characters of the same code, as every other byte does.
    static constexpr char16_t k80to9F[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString windows(bytes.size(), Qt::Uninitialized);
    QChar *out = windows.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F)
            return std::nullopt;
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? k80to9F[b - 0x80] : char16_t(b));
    }
    return windows;
}

namespace {
// The lines of text as splitLines gives them; numbers, when given, gets the number of
// each in the text, counted from 1 with the empty lines.
QStringList numberedLines(const QString &text, QList<qsizetype> *numbers)
{
    QStringList lines;
    qsizetype start = 0, number = 1;
    const auto take = [&](qsizetype end) {
        if (end <= start)
            return;
        lines.append(text.mid(start, end - start));
        if (numbers)
            numbers->append(number);
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        take(i);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
        ++number;
    }
    take(n);
    return lines;
}

bool hasLongField(const Student &s)
{
    // A field of no more units than the bound has no more characters.
    for (const QString *f : {&s.first, &s.last, &s.uniqueID, &s.password})
        if (f->size() > maxFieldChars && fieldLength(*f) > maxFieldChars)
            return true;
    return false;
}
} // namespace

QStringList splitLines(const QString &text)
{
    return numberedLines(text, nullptr);
}

Read readFile(const QString &path)
{
    Read r;
    QFile file(path);
    if (!file.exists()) {
        r.error = 1;
        return r;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = 2;
        return r;
    }
    if (file.size() > maxFileBytes) {
        r.tooLarge = true;
        return r;
    }
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        r.error = 2;
        return r;
    }
    if (bytes.size() > maxFileBytes) {
        r.tooLarge = true;
        return r;
    }
    std::optional<QString> decoded = decode(bytes);
    if (!decoded) {
        r.notText = true;
        return r;
    }
    QString text = *std::move(decoded);
    if (QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0 || Rtf::isRtf(text))
        text = Rtf::plainText(text);
    QList<qsizetype> numbers;
    r.lines = numberedLines(text, &numbers);
    for (qsizetype i = 0; i < r.lines.size(); ++i) {
        // A line no longer than the bound cannot hold a longer field.
        if (r.lines.at(i).size() > maxFieldChars && hasLongField(parseLine(r.lines.at(i)))) {
            r.longFieldLine = numbers.at(i);
            r.lines.clear();
            break;
        }
    }
    return r;
}

} // namespace RosterFile
