#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class QTextDocument;

// Styled text as RTF: reading into a QTextDocument, writing one out, and a fast
// path to the plain text that builds no document.
namespace Rtf {

// The system's default text style: what runs that name no font or size are written in.
QString defaultFontFamily();
inline constexpr int defaultPointSize = 12;

// True when text is RTF (it begins with "{\rtf", leading blanks allowed).
bool isRtf(QStringView text);
// The text as the reader sees it; a text that is not RTF is returned unchanged.
// Paragraphs and line breaks become "\n"; pictures give no characters.
QString plainText(const QString &rtf);
// True when plainText(rtf).trimmed() would be empty; found without making the text,
// and it stops at the first character that is not white space.
bool isBlank(const QString &rtf);
// Replaces doc's content with the styled text; false (doc emptied) when rtf cannot be read.
// Font names are kept exactly as written; pictures become the document's image resources.
bool toDocument(const QString &rtf, QTextDocument &doc);
// The document as RTF: stable output, 7-bit, other characters as \uN escapes.
QString fromDocument(const QTextDocument &doc);
// Replaces in doc every occurrence of find (ignoring case) by replace, each in the style of
// the first character it replaces; the search resumes after the inserted text.
void replaceInDocument(QTextDocument &doc, const QString &find, const QString &replace);

// A property of a picture's QTextImageFormat: the picture's PNG or JPEG file bytes,
// written as they are instead of encoding the document's image again.
inline constexpr int pictureBytesProperty = 0x100000 + 0x160; // QTextFormat::UserProperty + 0x160

// A sheet of paper and the margins of its text, in inches.
struct PageGeometry
{
    qreal width = 8.5;
    qreal height = 11;
    qreal left = 0;
    qreal right = 0;
    qreal top = 0;
    qreal bottom = 0;
};
// As fromDocument, with the paper size and margins in the header (\paperw \paperh \margl \margr \margt \margb).
QString fromDocument(const QTextDocument &doc, const PageGeometry &page);
// The same RTF as the bytes of a file (it is 7-bit), made without a QString of the whole.
QByteArray fileBytes(const QTextDocument &doc, const PageGeometry &page);
// Writes those bytes to out without holding them whole; false when a write fails.
bool writeFile(const QTextDocument &doc, const PageGeometry &page, QIODevice &out);
// Plain text as a one-paragraph-per-line RTF text in the default style.
QString fromPlainText(const QString &text);

} // namespace Rtf
