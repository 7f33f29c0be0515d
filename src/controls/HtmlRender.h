#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>

// The text work behind the HTML field: a small subset of HTML turned into plain
// text with the style runs, links and named anchors its markup calls for. No
// widget is involved, so everything here runs on any thread and in any test.
namespace HtmlRender {

// A rendered page. Positions count characters of `text` from 0, the same measure
// as a text area's caret; each list entry is its fields joined by tabs.
struct Page
{
    QString text;         // line breaks are carriage returns; no line feed is left
    QString title;        // the title element's text, empty when there is none
    QStringList bolds;    // start, end
    QStringList italics;  // start, end
    QStringList headers;  // start, end, level "1", "2" or "3"
    QStringList fonts;    // start, end, face
    QStringList colors;   // start, end, colour as written in the page
    QStringList sizes;    // start, end, whole points
    QStringList links;    // start, end, target
    QStringList anchors;  // position, name
    bool hasBody = false; // a body element was handled and chose the three colours
    QColor linkColor{0, 0, 255};
    QColor background{255, 255, 255};
    QColor textColor{0, 0, 0};
};

// The page made of html in one forward pass over its tags. Relative font sizes
// ("+2", "-1") count from baseSize. Any text is accepted: a "<" with no ">"
// after it is text.
Page render(const QString &html, int baseSize);

// The colour of "#" and six hexadecimal digits: the first character is dropped
// unread; red is the next two, green the two after, blue the last two.
QColor ColorFromHex(QStringView text);
// "#" and the colour's red, green and blue as two upper-case hexadecimal digits each.
QString HexFromColor(const QColor &colour);
// Whole points for a size attribute: "+n" and "-n" relative to baseSize, else
// the number the text begins with (0 when it begins with none); cut toward zero.
int GetSizeFromParam(QStringView text, int baseSize);
// The text with every run of blanks made one blank (tabs and line ends stay).
QString RemoveExcessSpace(const QString &text);
// The text between the first "<title>" and the first "</title>" after it, any
// letter case; empty when either is missing.
QString GetTitle(const QString &text);
// The text with every tag ("<" through the first ">" after it) removed; a "<"
// with no ">" after it, and all that follows it, stays.
QString StripHTML(const QString &text);
// The text with its 64 named character entities replaced, exact letter case,
// as if applied one after another in their fixed order ("&amp;" is the ninth).
QString ReplaceEntities(const QString &text);

} // namespace HtmlRender
