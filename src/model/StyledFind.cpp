#include "model/StyledFind.h"

#include "platform/rtf/Rtf.h"

#include <QTextCursor>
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
    std::unique_ptr<QTextDocument> own;
    if (!scratch) {
        own = std::make_unique<QTextDocument>();
        scratch = own.get();
    }
    if (!Rtf::toDocument(stored, *scratch))
        return stored;
    scratch->setUndoRedoEnabled(false);
    // One edit block: the cursors then never lay the document out.
    QTextCursor edit(scratch);
    edit.beginEditBlock();
    QTextCursor at(scratch);
    for (;;) {
        QTextCursor hit = scratch->find(find, at);
        if (hit.isNull())
            break;
        QTextCursor first(scratch);
        first.setPosition(hit.selectionStart() + 1);
        hit.insertText(replace, first.charFormat());
        at = hit;
    }
    edit.endEditBlock();
    return Rtf::fromDocument(*scratch);
}

} // namespace StyledFind
