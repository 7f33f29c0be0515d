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
    return Rtf::plainText(stored).contains(needle, Qt::CaseInsensitive);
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
