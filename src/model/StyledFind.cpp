#include "model/StyledFind.h"

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfRuns.h"

#include <QTextDocument>

#include <memory>

namespace StyledFind {

bool contains(const QString &stored, const QString &needle)
{
    if (needle.isEmpty() || stored.isEmpty())
        return false;
    return containsIgnoringCase(Rtf::plainText(stored), needle);
}

bool containsIgnoringCase(QStringView text, QStringView needle)
{
    const qsizetype n = needle.size();
    const char16_t first = n > 0 ? needle[0].unicode() : 0;
    if (n == 0 || first >= 0x80 || n > text.size())
        return text.contains(needle, Qt::CaseInsensitive);
    // The characters that fold to the first one: its two cases, and the few beyond
    // ASCII that fold into it (the Kelvin sign to k, the long s to s).
    const char16_t lower = first >= 'A' && first <= 'Z' ? char16_t(first + 32) : first;
    const char16_t upper = lower >= 'a' && lower <= 'z' ? char16_t(lower - 32) : lower;
    const char16_t *p = text.utf16();
    const qsizetype last = text.size() - n;
    for (qsizetype i = 0; i <= last; ++i) {
        const char16_t c = p[i];
        if ((c == lower || c == upper || (c >= 0x80 && QChar::toCaseFolded(c) == lower)) &&
            text.sliced(i, n).compare(needle, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString replaceAll(const QString &stored, const QString &find, const QString &replace, QTextDocument *scratch)
{
    if (!contains(stored, find))
        return stored;
    if (!Rtf::isRtf(stored)) {
        QString plain = stored;
        return plain.replace(find, replace, Qt::CaseInsensitive);
    }
    // The runs give what the document would, without building one; a text only a
    // document can hold takes the document's road.
    if (std::optional<RtfRuns> runs = RtfRuns::read(stored); runs && runs->replaceAll(find, replace))
        return runs->toRtf();
    std::unique_ptr<QTextDocument> own;
    if (!scratch) {
        own = std::make_unique<QTextDocument>();
        scratch = own.get();
    }
    if (!Rtf::toDocument(stored, *scratch))
        return stored;
    Rtf::replaceInDocument(*scratch, find, replace);
    return Rtf::fromDocument(*scratch);
}

} // namespace StyledFind
