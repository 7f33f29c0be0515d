#pragma once

#include <QString>

class QTextDocument;

// Finding and replacing in stored question text as the reader sees it: in an
// RTF text only the shown characters are searched, never its control words,
// and the styles of the text around a replacement stay as they were.
namespace StyledFind {

// True when needle (ignoring case) is in the text stored shows.
bool contains(const QString &stored, const QString &needle);
// True when text holds needle, letter case ignored, as QStringView::contains with
// Qt::CaseInsensitive answers; a needle that begins with an ASCII character is found
// several times faster, by looking for its first character before comparing the rest.
bool containsIgnoringCase(QStringView text, QStringView needle);
// stored with every shown occurrence of find (ignoring case) replaced by replace,
// each replacement in the style of the first character it replaces; the search
// resumes after the inserted text. stored itself when nothing matches. scratch, when
// given, is a document reused between calls.
QString replaceAll(const QString &stored, const QString &find, const QString &replace,
                   QTextDocument *scratch = nullptr);

} // namespace StyledFind
