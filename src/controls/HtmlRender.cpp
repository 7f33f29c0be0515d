#include "controls/HtmlRender.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace HtmlRender {
namespace {

struct HtmlEntity
{
    const char *name; // between "&" and ";"
    char16_t ch;
};

// In the order they are replaced: an entity written with an escaped ampersand
// ("&amp;deg;") is decoded only when its own turn comes after "&amp;".
constexpr std::array<HtmlEntity, 64> kHtmlEntities{{
    {"copy", 0xA9},    {"reg", 0xAE},    {"cent", 0xA2},   {"yen", 0xA5},    {"pound", 0xA3},  {"euro", 0x20AC},
    {"trade", 0x2122}, {"quot", 0x22},   {"amp", 0x26},    {"deg", 0xB0},    {"nbsp", 0xA0},   {"Agrave", 0xC0},
    {"Aacute", 0xC1},  {"Acirc", 0xC2},  {"Atilde", 0xC3}, {"Auml", 0xC4},   {"Aring", 0xC5},  {"agrave", 0xE0},
    {"aacute", 0xE1},  {"acirc", 0xE2},  {"atilde", 0xE3}, {"auml", 0xE4},   {"aring", 0xE5},  {"Ccedil", 0xC7},
    {"ccedil", 0xE7},  {"Egrave", 0xC8}, {"Eacute", 0xC9}, {"Ecirc", 0xCA},  {"Euml", 0xCB},   {"egrave", 0xE8},
    {"eacute", 0xE9},  {"ecirc", 0xEA},  {"euml", 0xEB},   {"Igrave", 0xCC}, {"Iacute", 0xCD}, {"Icirc", 0xCE},
    {"Iuml", 0xCF},    {"igrave", 0xEC}, {"iacute", 0xED}, {"icirc", 0xEE},  {"iuml", 0xEF},   {"Ntilde", 0xD1},
    {"ntilde", 0xF1},  {"Ograve", 0xD2}, {"Oacute", 0xD3}, {"Ocirc", 0xD4},  {"Otilde", 0xD5}, {"Ouml", 0xD6},
    {"ograve", 0xF2},  {"oacute", 0xF3}, {"ocirc", 0xF4},  {"otilde", 0xF5}, {"ouml", 0xF6},   {"Ugrave", 0xD9},
    {"Uacute", 0xDA},  {"Ucirc", 0xDB},  {"Uuml", 0xDC},   {"ugrave", 0xF9}, {"uacute", 0xFA}, {"ucirc", 0xFB},
    {"uuml", 0xFC},    {"Yuml", 0x178},  {"yuml", 0xFF},   {"szlig", 0xDF},
}};
constexpr int kAmpTurn = 8;
constexpr qsizetype kLongestEntityName = 6;

// The turn of the entity whose name stands between text[from] and the next ";",
// or -1 when none does.
int htmlEntityAt(QStringView text, qsizetype from, qsizetype *nameEnd)
{
    static const QHash<QString, int> turns = [] {
        QHash<QString, int> h;
        for (int i = 0; i < int(kHtmlEntities.size()); ++i)
            h.insert(QString::fromLatin1(kHtmlEntities[i].name), i);
        return h;
    }();
    const qsizetype limit = std::min(text.size(), from + kLongestEntityName + 1);
    for (qsizetype j = from; j < limit; ++j) {
        if (text[j] == u';') {
            const auto it = turns.constFind(text.sliced(from, j - from).toString());
            if (it == turns.constEnd())
                return -1;
            *nameEnd = j;
            return it.value();
        }
    }
    return -1;
}

int htmlHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The hexadecimal number that a pair of characters begins with; 0 when it begins with none.
int htmlHexPair(QStringView pair)
{
    int value = 0;
    for (QChar c : pair) {
        const int d = htmlHexDigit(c);
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return value;
}

QStringView htmlPart(QStringView s, qsizetype from, qsizetype n)
{
    if (from >= s.size())
        return {};
    return s.sliced(from, std::min(n, s.size() - from));
}

// The decimal number (a fraction allowed) that the text begins with; 0 when none.
double htmlLeadingNumber(QStringView s)
{
    double value = 0;
    qsizetype i = 0;
    for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i)
        value = value * 10 + (s[i].unicode() - u'0');
    if (i < s.size() && s[i] == u'.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i, scale /= 10)
            value += (s[i].unicode() - u'0') * scale;
    }
    return value;
}

// "&lt;" and "&gt;" in any letter case as the characters they stand for.
QString htmlUnescapeAngles(QStringView s)
{
    if (!s.contains(u'&'))
        return s.toString();
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 3 < s.size() && s[i + 3] == u';' && s[i + 2].toLower() == u't') {
            const QChar k = s[i + 1].toLower();
            if (k == u'l' || k == u'g') {
                out += k == u'l' ? u'<' : u'>';
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

QString htmlWithoutTitle(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1StringView("<title>"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return text;
    const qsizetype close = text.indexOf(QLatin1StringView("</title>"), open + 7, Qt::CaseInsensitive);
    if (close < 0)
        return text.left(open);
    return text.left(open) + text.mid(close + 8);
}

// The pre-pass: the block markup becomes line breaks, list items bullets, and
// the named entities their characters; the title goes.
QString htmlPrepared(const QString &html, QString *title)
{
    const auto ci = Qt::CaseInsensitive;
    QString t = html;
    t.remove(u'\r');
    t.replace(QLatin1StringView("<br>"), QStringLiteral("\r"), ci);
    t.replace(QLatin1StringView("<p"), QStringLiteral("\r<p"), ci);
    t.replace(QLatin1StringView("</p"), QStringLiteral("\r</p"), ci);
    for (const char *tag : {"<ul>", "</ul>", "</lh>", "<dl>", "</dt>", "</dd>"})
        t.replace(QLatin1StringView(tag), QStringLiteral("\r"), ci);
    for (const char *level : {"1", "2", "3"}) {
        const QString open = QStringLiteral("<h") + QLatin1StringView(level);
        const QString close = QStringLiteral("</h") + QLatin1StringView(level);
        t.replace(open, u'\r' + open, ci);
        t.replace(close, u'\r' + close, ci);
    }
    t = RemoveExcessSpace(t);
    t.replace(QLatin1StringView("<li>"), QStringLiteral("\r   \u2022 "), ci);
    t = ReplaceEntities(t);
    *title = GetTitle(t);
    return htmlWithoutTitle(t);
}

struct HtmlToken
{
    qsizetype begin; // the "<" of a tag
    qsizetype end;   // past the ">" of a tag
    bool tag;
};

// Text runs and tags in order; a tag is a "<" through the first ">" after it.
std::vector<HtmlToken> htmlTokens(const QString &t)
{
    std::vector<HtmlToken> tokens;
    qsizetype i = 0;
    while (i < t.size()) {
        const qsizetype lt = t.indexOf(u'<', i);
        const qsizetype gt = lt < 0 ? -1 : t.indexOf(u'>', lt + 1);
        if (gt < 0) {
            tokens.push_back({i, t.size(), false});
            break;
        }
        if (lt > i)
            tokens.push_back({i, lt, false});
        tokens.push_back({lt, gt + 1, true});
        i = gt + 1;
    }
    return tokens;
}

struct HtmlTag
{
    QString name;                       // as written
    QHash<QString, QString> attributes; // key in lower case
};

HtmlTag htmlParsedTag(QStringView inner)
{
    HtmlTag tag;
    QString fields = inner.toString();
    fields.replace(u'\n', u' '); // a line feed in the source is a blank
    const QList<QStringView> parts = QStringView(fields).split(u' ');
    tag.name = parts.at(0).toString();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringView field = parts.at(i);
        const qsizetype eq = field.indexOf(u'=');
        const QString key = (eq < 0 ? field : field.left(eq)).toString().toLower();
        // The escaped angles are read as the value is written, before its quotes
        // go: a quote inside one ("&\"lt;") leaves the text "&lt;", never a "<".
        QString value = eq < 0 ? QString() : htmlUnescapeAngles(field.sliced(eq + 1));
        value.remove(u'"');
        tag.attributes.insert(key, value);
    }
    return tag;
}

// Finds, for an element's name, the first closing tag after the opening one
// that begins with "</" and the name and is not yet taken, without rescanning
// the page: the closing tags are sorted once, and those a name matches (a
// contiguous range of the sorted list) become that name's queue on first use.
class HtmlClosers
{
public:
    HtmlClosers(const QString &t, const std::vector<HtmlToken> &tokens) : m_taken(tokens.size(), false)
    {
        for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
            const HtmlToken &k = tokens[i];
            if (k.tag && k.end - k.begin > 2 && t[k.begin + 1] == u'/')
                m_sorted.push_back({t.sliced(k.begin + 2, k.end - k.begin - 3).toLower(), i});
        }
        std::sort(m_sorted.begin(), m_sorted.end());
    }

    bool taken(qsizetype token) const { return m_taken[token]; }

    // The closing token for lowerName after token `after`, now taken; -1 when there is none.
    qsizetype take(const QString &lowerName, qsizetype after)
    {
        auto it = m_queues.find(lowerName);
        if (it == m_queues.end()) {
            Queue q;
            auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), std::pair<QString, qsizetype>(lowerName, -1));
            for (; at != m_sorted.end() && at->first.startsWith(lowerName); ++at)
                q.tokens.push_back(at->second);
            std::sort(q.tokens.begin(), q.tokens.end());
            it = m_queues.insert(lowerName, std::move(q));
        }
        Queue &q = it.value();
        while (q.next < q.tokens.size() && (q.tokens[q.next] <= after || m_taken[q.tokens[q.next]]))
            ++q.next;
        if (q.next == q.tokens.size())
            return -1;
        const qsizetype found = q.tokens[q.next++];
        m_taken[found] = true;
        return found;
    }

private:
    struct Queue
    {
        std::vector<qsizetype> tokens;
        size_t next = 0;
    };
    std::vector<std::pair<QString, qsizetype>> m_sorted;
    std::vector<bool> m_taken;
    QHash<QString, Queue> m_queues;
};

struct HtmlRun
{
    qsizetype start;
    qsizetype end; // -1 for an anchor, which has a position only
    QString extra;
};

// The runs as list entries, their positions moved back over the line feeds
// dropped from the start of the text.
QStringList htmlEntries(const std::vector<HtmlRun> &runs, qsizetype dropped, bool withExtra)
{
    QStringList out;
    out.reserve(qsizetype(runs.size()));
    const auto at = [dropped](qsizetype p) { return QString::number(std::max<qsizetype>(0, p - dropped)); };
    for (const HtmlRun &r : runs) {
        QString e = at(r.start);
        if (r.end >= 0)
            e += u'\t' + at(r.end);
        if (withExtra)
            e += u'\t' + r.extra;
        out << e;
    }
    return out;
}

} // namespace

Page render(const QString &html, int baseSize)
{
    Page page;
    const QString t = htmlPrepared(html, &page.title);
    const std::vector<HtmlToken> tokens = htmlTokens(t);

    // The text of every run of text, and how much text stands before each token:
    // an element's run ends where the text between its two tags ends.
    std::vector<QString> texts(tokens.size());
    std::vector<qsizetype> textBefore(tokens.size() + 1, 0);
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].tag)
            texts[i] = htmlUnescapeAngles(QStringView(t).sliced(tokens[i].begin, tokens[i].end - tokens[i].begin));
        textBefore[i + 1] = textBefore[i] + texts[i].size();
    }

    HtmlClosers closers(t, tokens);
    std::vector<HtmlRun> bolds, italics, headers, fonts, colors, sizes, links, anchors;
    QString &out = page.text;
    out.reserve(t.size());
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i) {
        const HtmlToken &k = tokens[i];
        if (!k.tag) {
            out += texts[i];
            continue;
        }
        if (closers.taken(i))
            continue;
        const HtmlTag tag = htmlParsedTag(QStringView(t).sliced(k.begin + 1, k.end - k.begin - 2));
        const QString name = tag.name.toLower();
        const qsizetype start = out.size();
        if (name == u"img" || name == u"image") {
            const auto alt = tag.attributes.constFind(QStringLiteral("alt"));
            const QString placeholder =
                alt == tag.attributes.constEnd() ? QStringLiteral("[IMAGE]") : QStringLiteral("[IMAGE: ") + *alt + u']';
            out += placeholder;
            const auto src = tag.attributes.constFind(QStringLiteral("src"));
            if (src != tag.attributes.constEnd())
                links.push_back({start, start + placeholder.size(), *src});
            continue;
        }
        if (name.isEmpty() || name.startsWith(u'/'))
            continue;
        const qsizetype close = closers.take(name, i);
        if (close < 0)
            continue;
        const qsizetype end = start + textBefore[close] - textBefore[i + 1];
        const auto attr = [&tag](const char *key) { return tag.attributes.constFind(QLatin1StringView(key)); };
        const auto none = tag.attributes.constEnd();
        if (name == u"body") {
            const auto link = attr("link"), bg = attr("bgcolor"), text = attr("text");
            page.linkColor = link != none ? ColorFromHex(*link) : QColor(0, 0, 255);
            page.background = bg != none ? ColorFromHex(*bg) : QColor(255, 255, 255);
            page.textColor = text != none ? ColorFromHex(*text) : QColor(0, 0, 0);
            page.hasBody = true;
        } else if (name == u"b") {
            bolds.push_back({start, end, {}});
        } else if (name == u"i") {
            italics.push_back({start, end, {}});
        } else if (name == u"small") {
            sizes.push_back({start, end, QStringLiteral("10")});
        } else if (name == u"h1" || name == u"h2" || name == u"h3") {
            headers.push_back({start, end, name.right(1)});
        } else if (name == u"font") {
            if (const auto face = attr("face"); face != none)
                fonts.push_back({start, end, *face});
            if (const auto size = attr("size"); size != none)
                sizes.push_back({start, end, QString::number(GetSizeFromParam(*size, baseSize))});
            if (const auto colour = attr("color"); colour != none)
                colors.push_back({start, end, *colour});
        } else if (name == u"a") {
            if (const auto href = attr("href"); href != none)
                links.push_back({start, end, *href});
            if (const auto anchor = attr("name"); anchor != none)
                anchors.push_back({start, -1, *anchor});
        }
    }

    // Line feeds at the start go, and every other one becomes a blank: in the
    // source a line feed only wraps a line, and one character for one keeps
    // every position in place.
    qsizetype dropped = 0;
    while (dropped < out.size() && out[dropped] == u'\n')
        ++dropped;
    out.remove(0, dropped);
    out.replace(u'\n', u' ');

    page.bolds = htmlEntries(bolds, dropped, false);
    page.italics = htmlEntries(italics, dropped, false);
    page.headers = htmlEntries(headers, dropped, true);
    page.fonts = htmlEntries(fonts, dropped, true);
    page.colors = htmlEntries(colors, dropped, true);
    page.sizes = htmlEntries(sizes, dropped, true);
    page.links = htmlEntries(links, dropped, true);
    page.anchors = htmlEntries(anchors, dropped, true);
    return page;
}

QColor ColorFromHex(QStringView text)
{
    const QStringView rest = text.isEmpty() ? QStringView() : text.sliced(1);
    return QColor(htmlHexPair(htmlPart(rest, 0, 2)), htmlHexPair(htmlPart(rest, 2, 2)),
                  htmlHexPair(rest.size() < 2 ? rest : rest.sliced(rest.size() - 2)));
}

QString HexFromColor(const QColor &colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QChar(u'0'))
        .arg(colour.green(), 2, 16, QChar(u'0'))
        .arg(colour.blue(), 2, 16, QChar(u'0'))
        .toUpper();
}

int GetSizeFromParam(QStringView text, int baseSize)
{
    double size;
    if (text.startsWith(u'-'))
        size = baseSize - htmlLeadingNumber(text.sliced(1));
    else if (text.startsWith(u'+'))
        size = baseSize + htmlLeadingNumber(text.sliced(1));
    else
        size = htmlLeadingNumber(text);
    // A page may write any number of digits; the result still has to be an int.
    return int(std::trunc(std::clamp(size, -1e9, 1e9)));
}

QString RemoveExcessSpace(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u' ' && !out.isEmpty() && out.back() == u' ')
            continue;
        out += c;
    }
    return out;
}

QString GetTitle(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1StringView("<title>"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return {};
    const qsizetype close = text.indexOf(QLatin1StringView("</title>"), open + 7, Qt::CaseInsensitive);
    if (close < 0)
        return {};
    return text.mid(open + 7, close - open - 7);
}

QString StripHTML(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype lt = text.indexOf(u'<', i);
        const qsizetype gt = lt < 0 ? -1 : text.indexOf(u'>', lt + 1);
        if (gt < 0) {
            out += QStringView(text).sliced(i);
            break;
        }
        out += QStringView(text).sliced(i, lt - i);
        i = gt + 1;
    }
    return out;
}

QString ReplaceEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    const QStringView s(text);
    for (qsizetype i = 0; i < s.size(); ++i) {
        qsizetype nameEnd = 0;
        const int turn = s[i] == u'&' ? htmlEntityAt(s, i + 1, &nameEnd) : -1;
        if (turn < 0) {
            out += s[i];
            continue;
        }
        if (turn == kAmpTurn) {
            // The "&" it leaves begins an entity whose turn is still to come.
            qsizetype laterEnd = 0;
            const int later = htmlEntityAt(s, nameEnd + 1, &laterEnd);
            if (later > kAmpTurn) {
                out += QChar(kHtmlEntities[later].ch);
                i = laterEnd;
                continue;
            }
        }
        out += QChar(kHtmlEntities[turn].ch);
        i = nameEnd;
    }
    return out;
}

} // namespace HtmlRender
