#pragma once

#include <QString>

class QTextDocument;

// Finding and replacing in stored question text as the reader sees it: in an
// RTF text only the shown characters are searched, never its control words,
// and the styles of the text around a replacement stay as they were.
namespace StyledFind {

// True when needle (ignoring case) is in the text stored shows.
bool contains(const QString &stored, const QString &needle);
// stored with every shown occurrence of find (ignoring case) replaced by replace,
// each replacement in the style of the first character it replaces; the search
// resumes after the inserted text. stored itself when nothing matches. scratch, when
// given, is a document reused between calls.
QString replaceAll(const QString &stored, const QString &find, const QString &replace,
                   QTextDocument *scratch = nullptr);

} // namespace StyledFind
