// Arbitrary bytes as a help page: the renderer and the tag stripper must end on
// any text, every run must lie within the rendered text, the text must fill a
// document one position for one character, and the one-pass entity replacement
// must give what the 64 replacements made one after another give.
#include "controls/HtmlRender.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

namespace {
const char *const kEntityOrder[] = {
    "copy",   "reg",    "cent",   "yen",    "pound",  "euro",   "trade",  "quot",   "amp",    "deg",    "nbsp",
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "agrave", "aacute", "acirc",  "atilde", "auml",
    "aring",  "Ccedil", "ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "egrave", "eacute", "ecirc",  "euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "igrave", "iacute", "icirc",  "iuml",   "Ntilde", "ntilde", "Ograve",
    "Oacute", "Ocirc",  "Otilde", "Ouml",   "ograve", "oacute", "ocirc",  "otilde", "ouml",   "Ugrave", "Uacute",
    "Ucirc",  "Uuml",   "ugrave", "uacute", "ucirc",  "uuml",   "Yuml",   "yuml",   "szlig"};

QString entitiesOneAfterAnother(QString text)
{
    for (const char *name : kEntityOrder) {
        const QString entity = u'&' + QLatin1StringView(name) + u';';
        text.replace(entity, HtmlRender::ReplaceEntities(entity)); // each entity alone is its character
    }
    return text;
}

void checkRuns(const QStringList &list, qsizetype length, bool positionOnly)
{
    for (const QString &entry : list) {
        const QStringList f = entry.split(u'\t');
        const qsizetype start = f.at(0).toLongLong();
        const qsizetype end = positionOnly ? start : f.value(1).toLongLong();
        if (start < 0 || end < start || end > length)
            abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_html";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const QString stripped = HtmlRender::StripHTML(html);
    const qsizetype lt = stripped.indexOf(u'<');
    if (lt >= 0 && stripped.indexOf(u'>', lt) >= 0)
        abort(); // a tag was left
    if (HtmlRender::ReplaceEntities(html) != entitiesOneAfterAnother(html))
        abort();

    const HtmlRender::Page page = HtmlRender::render(html, 12);
    const qsizetype n = page.text.size();
    if (page.text.contains(u'\n'))
        abort(); // after a carriage return it would merge with it into one paragraph break
    for (const QStringList *list :
         {&page.bolds, &page.italics, &page.headers, &page.fonts, &page.colors, &page.sizes, &page.links})
        checkRuns(*list, n, false);
    checkRuns(page.anchors, n, true);

    // The field fills its document so; laid out, it would also load fonts.
    QTextDocument doc;
    QTextCursor(&doc).insertText(page.text);
    if (doc.characterCount() - 1 != n)
        abort(); // the positions would no longer name the characters they were made for
    return 0;
}
