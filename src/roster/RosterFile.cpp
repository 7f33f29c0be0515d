#include "roster/RosterFile.h"
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QFileInfo>

#include <QStringDecoder>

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
} // namespace

Student parseLine(const QString &line)
{
    QString text = line;
    // A line with no tab at all is taken as blank-separated words.
    if (!text.contains(QLatin1Char('\t')))
        text.replace(QLatin1Char(' '), QLatin1Char('\t'));
    const QStringList f = text.split(QLatin1Char('\t'));
    Student s;
    s.first = withoutControls(f.value(0));
    s.last = withoutControls(f.value(1));
    s.uniqueID = f.value(2);
    s.password = f.value(3);
    return s;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        if (i > start)
            lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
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
    // A binary file chosen by mistake would fill the class with garbage names.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (bytes.contains('\0') || utf8.hasError()) {
        r.notText = true;
        return r;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0 || Rtf::isRtf(text))
        text = Rtf::plainText(text);
    r.lines = splitLines(text);
    return r;
}

} // namespace RosterFile
