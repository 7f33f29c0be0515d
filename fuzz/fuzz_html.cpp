// Arbitrary bytes as a help page: the renderer and the tag stripper must end on
// any text, every run must lie within the rendered text, the text must fill a
// document one position for one character, and the one-pass entity replacement
// must give what the 64 replacements made one after another give. Where no "<"
// stands inside a tag, the one forward pass must also give exactly what the
// rescanning loop it replaces gives.
#include "controls/HtmlRender.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <QHash>

#include <algorithm>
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
// The renderer as the rewriting scan it stands for: find the first "<" again and
// again, cut its tag out, pair it with the first "</" and its name after it and
// cut that out too. Quadratic, and the same as the one pass wherever no "<"
// stands inside a tag (else false).
bool rescanned(QString t, HtmlRender::Page &page)
{
    const auto ci = Qt::CaseInsensitive;
    t.remove(u'\r');
    t.replace("<br>", "\r", ci);
    t.replace("<p", "\r<p", ci);
    t.replace("</p", "\r</p", ci);
    for (const char *tag : {"<ul>", "</ul>", "</lh>", "<dl>", "</dt>", "</dd>"})
        t.replace(QLatin1StringView(tag), "\r", ci);
    for (const char *n : {"1", "2", "3"}) {
        t.replace(QStringLiteral("<h") + QLatin1StringView(n), QStringLiteral("\r<h") + QLatin1StringView(n), ci);
        t.replace(QStringLiteral("</h") + QLatin1StringView(n), QStringLiteral("\r</h") + QLatin1StringView(n), ci);
    }
    t = HtmlRender::RemoveExcessSpace(t);
    t.replace("<li>", "\r   \u2022 ", ci);
    t = entitiesOneAfterAnother(t);
    page.title = HtmlRender::GetTitle(t);
    if (const qsizetype open = t.indexOf("<title>", 0, ci); open >= 0) {
        const qsizetype close = t.indexOf("</title>", open + 7, ci);
        t = t.left(open) + (close < 0 ? QString() : t.mid(close + 8));
    }
    for (qsizetype lt = t.indexOf(u'<'); lt >= 0;) {
        const qsizetype next = t.indexOf(u'<', lt + 1);
        const qsizetype gt = t.indexOf(u'>', lt + 1);
        if (next >= 0 && (gt < 0 || gt > next))
            return false;
        lt = next;
    }
    t.replace("&lt;", QString(QChar(0)), ci);
    t.replace("&gt;", QString(QChar(1)), ci);
    const auto unmarked = [](QString s) { return s.replace(QChar(0), u'<').replace(QChar(1), u'>'); };
    const auto entry = [](qsizetype a, qsizetype b, const QString &extra) {
        return QString::number(a) + u'\t' + QString::number(b) + (extra.isNull() ? QString() : u'\t' + extra);
    };

    for (;;) {
        const qsizetype p = t.indexOf(u'<');
        const qsizetype g = p < 0 ? -1 : t.indexOf(u'>', p + 1);
        if (g < 0)
            break;
        QString inner = t.mid(p + 1, g - p - 1).replace(u'\n', u' ');
        t.remove(p, g - p + 1);
        const QStringList fields = inner.split(u' ');
        QHash<QString, QString> attrs;
        for (qsizetype i = 1; i < fields.size(); ++i) {
            const qsizetype eq = fields[i].indexOf(u'=');
            // Values keep their markers: a placeholder holding an escaped "<" is text,
            // never markup for a later pass; the lists get the characters themselves.
            attrs.insert(fields[i].left(eq < 0 ? fields[i].size() : eq).toLower(),
                         eq < 0 ? QString("") : fields[i].mid(eq + 1).remove(u'"'));
        }
        const auto value = [&attrs, &unmarked](const char *key) { return unmarked(attrs[QLatin1StringView(key)]); };
        const QString name = fields[0].toLower();
        if (name == "img" || name == "image") {
            const QString ph = attrs.contains("alt") ? "[IMAGE: " + attrs["alt"] + "]" : QString("[IMAGE]");
            t.insert(p, ph);
            if (attrs.contains("src"))
                page.links << entry(p, p + ph.size(), value("src"));
            continue;
        }
        if (name.isEmpty() || name.startsWith(u'/'))
            continue;
        const qsizetype c = t.indexOf("</" + name, p, ci);
        const qsizetype cg = c < 0 ? -1 : t.indexOf(u'>', c);
        if (cg < 0)
            continue;
        const qsizetype e = p + HtmlRender::StripHTML(t.mid(p, c - p)).size();
        t.remove(c, cg - c + 1);
        if (name == "body") {
            page.linkColor = attrs.contains("link") ? HtmlRender::ColorFromHex(value("link")) : QColor(0, 0, 255);
            page.background =
                attrs.contains("bgcolor") ? HtmlRender::ColorFromHex(value("bgcolor")) : QColor(Qt::white);
            page.textColor = attrs.contains("text") ? HtmlRender::ColorFromHex(value("text")) : QColor(Qt::black);
            page.hasBody = true;
        } else if (name == "b") {
            page.bolds << entry(p, e, {});
        } else if (name == "i") {
            page.italics << entry(p, e, {});
        } else if (name == "small") {
            page.sizes << entry(p, e, "10");
        } else if (name == "h1" || name == "h2" || name == "h3") {
            page.headers << entry(p, e, name.right(1));
        } else if (name == "font") {
            if (attrs.contains("face"))
                page.fonts << entry(p, e, value("face"));
            if (attrs.contains("size"))
                page.sizes << entry(p, e, QString::number(HtmlRender::GetSizeFromParam(value("size"), 12)));
            if (attrs.contains("color"))
                page.colors << entry(p, e, value("color"));
        } else if (name == "a") {
            if (attrs.contains("href"))
                page.links << entry(p, e, value("href"));
            if (attrs.contains("name"))
                page.anchors << QString::number(p) + u'\t' + value("name");
        }
    }

    t = unmarked(t);
    qsizetype dropped = 0;
    while (dropped < t.size() && t[dropped] == u'\n')
        ++dropped;
    page.text = t.mid(dropped).replace(u'\n', u' ');
    for (QStringList *list : {&page.bolds, &page.italics, &page.headers, &page.fonts, &page.colors, &page.sizes,
                              &page.links, &page.anchors}) {
        for (QString &e : *list) {
            QStringList f = e.split(u'\t');
            for (int i = 0; i < (list == &page.anchors ? 1 : 2); ++i)
                f[i] = QString::number(std::max<qsizetype>(0, f[i].toLongLong() - dropped));
            e = f.join(u'\t');
        }
    }
    return true;
}

bool samePage(const HtmlRender::Page &a, const HtmlRender::Page &b)
{
    return a.text == b.text && a.title == b.title && a.bolds == b.bolds && a.italics == b.italics &&
           a.headers == b.headers && a.fonts == b.fonts && a.colors == b.colors && a.sizes == b.sizes &&
           a.links == b.links && a.anchors == b.anchors && a.hasBody == b.hasBody && a.linkColor == b.linkColor &&
           a.background == b.background && a.textColor == b.textColor;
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

    HtmlRender::Page slow;
    if (!html.contains(QChar(0)) && !html.contains(QChar(1)) && rescanned(html, slow) && !samePage(page, slow))
        abort();

    // The field fills its document so; laid out, it would also load fonts.
    QTextDocument doc;
    QTextCursor(&doc).insertText(page.text);
    if (doc.characterCount() - 1 != n)
        abort(); // the positions would no longer name the characters they were made for
    return 0;
}
