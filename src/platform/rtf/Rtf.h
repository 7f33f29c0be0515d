#pragma once

#include <QString>

class QTextDocument;

// Styled text as RTF: reading into a QTextDocument, writing one out, and a fast
// path to the plain text that builds no document.
namespace Rtf {

// True when text is RTF (it begins with "{\rtf", leading blanks allowed).
bool isRtf(const QString &text);
// The text as the reader sees it; a text that is not RTF is returned unchanged.
QString plainText(const QString &rtf);
// Replaces doc's content with the styled text; false (doc emptied) when rtf cannot be read.
bool toDocument(const QString &rtf, QTextDocument &doc);
// The document as RTF: stable output, 7-bit, other characters as \uN escapes.
QString fromDocument(const QTextDocument &doc);
// Plain text as a one-paragraph-per-line RTF text in the default style.
QString fromPlainText(const QString &text);

} // namespace Rtf
