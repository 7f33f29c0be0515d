// ctest: busy
#include "support/TestBase.h"

#include "controls/HtmlRender.h"

#include <QGuiApplication>

using namespace HtmlRender;

namespace {
// The page's lists in one line: "bolds:0,1 links:0,7,pic.png", the lists in their
// fixed order, entries' fields joined by commas, empty lists left out.
QString runsOf(const Page &p)
{
    // QStringList holds one piece per entry, so a page without runs joins to an empty string. That
    // is why rows with plain text expect "" in the runs column.
    QStringList out;
    // Pointers, so that no list is copied; they stay valid because the page outlives the call. The
    // order here is the order the expected strings rely on: a row with links and anchors must name
    // the links first, whichever tag came first in the markup.
    const std::pair<const char *, const QStringList *> lists[] = {
        {"bolds", &p.bolds},   {"italics", &p.italics}, {"headers", &p.headers}, {"fonts", &p.fonts},
        {"colors", &p.colors}, {"sizes", &p.sizes},     {"links", &p.links},     {"anchors", &p.anchors}};
    // The entries are const, so each is copied before its tabs are replaced. "0\t7\tpic.png" under
    // links comes out as "links:0,7,pic.png".
    for (const auto &[name, list] : lists)
        for (const QString &entry : *list)
            out << QLatin1StringView(name) + u':' + QString(entry).replace(u'\t', u',');
    return out.join(u' ');
}
} // namespace

// Table-driven tests: Qt Test runs each slot that has a partner ending in _data once per row of
// that partner, and the slot fetches its columns by name. A column renamed in one of the two must
// be renamed in the other as well.
class HtmlRenderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void render_data();
    void render();
    void everyRunLiesInTheText();
    void titleAndColours();

    void colorFromHex_data();
    void colorFromHex();
    void sizeFromParam_data();
    void sizeFromParam();
    void textHelpers();
    void entities_data();
    void entities();
};

// Positions in the runs column count characters of the final text, not of the markup, and the end
// is the position after the last character: "<b>x</b>" gives "bolds:0,1". Several rows pin down
// results that differ from a browser's, so a change in the renderer that looks harmless can show
// up here.
void HtmlRenderTest::render_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("runs");

    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("line break in capitals") << "a<BR>b"
                                            << "a\rb"
                                            << "";
    // Only the plain form makes a "\r"; these two leave neither a break nor a blank behind.
    QTest::newRow("self-closing breaks only disappear") << "a<br/>b<br />c"
                                                        << "abc"
                                                        << "";
    // The list tag and its closing tag give one "\r" each, and an item gives "\r", three blanks,
    // the bullet and a blank. The two "\r" at the start are therefore the list's and the first
    // item's.
    QTest::newRow("list items") << "<ul><li>one<LI>two</ul>"
                                << "\r\r   \u2022 one\r   \u2022 two\r"
                                << "";
    // The item tag is matched only without attributes. With one it is dropped like an unknown tag,
    // with no bullet and no break.
    QTest::newRow("list item with an attribute") << "<li class=x>a</li>"
                                                 << "a"
                                                 << "";
    QTest::newRow("escaped tag is text") << "&lt;b&gt;x"
                                         << "<b>x"
                                         << "";
    // The ampersand is decoded first and the result is decoded again: "&amp;lt;" becomes "&lt;"
    // and then "<".
    QTest::newRow("escaped ampersand before lt") << "&amp;lt;"
                                                 << "<"
                                                 << "";
    QTest::newRow("entities in the text") << "Caf&eacute; &copy;&nbsp;x"
                                          << "Caf\u00E9 \u00A9\u00A0x"
                                          << "";
    QTest::newRow("title removed") << "<TITLE>Help</title>x"
                                   << "x"
                                   << "";
    // Without a closing tag everything from the title tag to the end of the page goes.
    QTest::newRow("title never closed") << "a<title>Help"
                                        << "a"
                                        << "";
    QTest::newRow("two leading line feeds") << "\n\n<b>x</b>"
                                            << "x"
                                            << "bolds:0,1";
    // Line feeds ahead of the first text vanish, so the link starts at 0. The one after the link
    // becomes a blank at position 4, outside the run.
    QTest::newRow("line feeds between tags at the start") << "<html>\n<body>\n<a href=x>link</a>\n</body></html>"
                                                          << "link "
                                                          << "links:0,4,x";
    QTest::newRow("line feed inside is a blank") << "<b>a\nb</b>\nc"
                                                 << "a b c"
                                                 << "bolds:0,3";
    // The break already counts as content, so this line feed is not a leading one and turns into a
    // blank: "\r" is at 0, the blank at 1 and x at 2, hence the run from 2 to 3.
    QTest::newRow("line feed after a break keeps places") << "<br>\n<b>x</b>"
                                                          << "\r x"
                                                          << "bolds:2,3";
    QTest::newRow("line feed inside a tag") << "<a\nhref=t>y</a>"
                                            << "y"
                                            << "links:0,1,t";
    // Carriage returns of the source go before the line feed becomes a blank, so they can't be
    // mistaken for the "\r" that stands for a break in the result.
    QTest::newRow("carriage returns removed") << "a\r\nb"
                                              << "a b"
                                              << "";
    // The outer font opens at 0 and ends at the first closing tag, after b, at 2. The inner one
    // opens at 1 and gets the second closing tag, at 3. The runs overlap on b, and c has the inner
    // colour.
    QTest::newRow("nested fonts pair with the first closing tag")
        << "<font color=#FF0000>a<font color=#00FF00>b</font>c</font>"
        << "abc"
        << "colors:0,2,#FF0000 colors:1,3,#00FF00";
    // The search for the end of the bold run accepts a closing tag that merely begins with "</b".
    // The run covers x and q, 0 to 2, and y stays plain.
    QTest::newRow("unclosed bold takes the blockquote's closing tag") << "<b>x<blockquote>q</blockquote>y"
                                                                      << "xqy"
                                                                      << "bolds:0,2";
    QTest::newRow("span and style keep their content") << "<span>a</span><style>p{}</style>"
                                                       << "ap{}"
                                                       << "";
    QTest::newRow("comment and document type disappear") << "<!DOCTYPE html><!-- a note -->x"
                                                         << "x"
                                                         << "";
    // A value ends at the first blank, quoted or not, and its double quotes are dropped.
    QTest::newRow("quoted face with a blank") << "<font face=\"Times New\">a</font>"
                                              << "a"
                                              << "fonts:0,1,Times";
    QTest::newRow("single quotes stay") << "<font face='Arial'>a</font>"
                                        << "a"
                                        << "fonts:0,1,'Arial'";
    QTest::newRow("alt of two words") << "<img alt=\"two words\">"
                                      << "[IMAGE: two]"
                                      << "";
    // The escaped "<" in the placeholder is text: the ">" after it stays too.
    QTest::newRow("escaped lt in alt") << "\n<img alt=E&lt;>e>"
                                       << "[IMAGE: E<]e>"
                                       << "";
    // A quote inside an escape is removed only after the escapes were read, so
    // what is left is the text "&lt;", not a "<".
    QTest::newRow("quote inside an escaped lt") << "<img src=a&\"lt;b alt=E&\"lt;>"
                                                << "[IMAGE: E&lt;]"
                                                << "links:0,14,a&lt;b";
    // An alt that is present but empty still gives the colon and the blank; the next row, with no
    // alt at all, gives the bare "[IMAGE]".
    QTest::newRow("empty alt") << "<img alt=\"\">"
                               << "[IMAGE: ]"
                               << "";
    // The run covers the placeholder that replaces the picture: "[IMAGE]" has 7 characters and
    // starts at 2, so it ends at 9.
    QTest::newRow("picture in capitals with src") << "ab<IMG SRC=pic.png>"
                                                  << "ab[IMAGE]"
                                                  << "links:2,9,pic.png";
    QTest::newRow("picture named image") << "<image src=p.gif alt=cat>"
                                         << "[IMAGE: cat]"
                                         << "links:0,12,p.gif";
    QTest::newRow("picture inside a link") << "<a href=p>x<img src=i>y</a>"
                                           << "x[IMAGE]y"
                                           << "links:0,2,p links:1,8,i";
    // The run is kept with an empty target, which shows as the trailing comma.
    QTest::newRow("href without value") << "<a href>x</a>"
                                        << "x"
                                        << "links:0,1,";
    // One tag can feed both lists. An anchor entry has a position and a name but no end, so its
    // second field is not a number to calculate with.
    QTest::newRow("link and anchor") << "ab<a href=p.html name=top>x</a>"
                                     << "abx"
                                     << "links:2,3,p.html anchors:2,top";
    QTest::newRow("last of two hrefs") << "<a href=1 href=2>x</a>"
                                       << "x"
                                       << "links:0,1,2";
    QTest::newRow("gt before a tag is text") << "x><b>y</b>"
                                             << "x>y"
                                             << "bolds:2,3";
    QTest::newRow("lt without gt is text") << "a < b"
                                           << "a < b"
                                           << "";
    // The unfinished closing tag is text, which leaves the bold tag without a partner; like the
    // next row, it then gives no run.
    QTest::newRow("closing tag without gt is text") << "<b>x</b"
                                                    << "x</b"
                                                    << "";
    QTest::newRow("unclosed bold") << "a<b>c"
                                   << "ac"
                                   << "";
    QTest::newRow("stray closing tag") << "a</i>b"
                                       << "ab"
                                       << "";
    // Opening and closing tag each add a "\r". A heading's run starts after the first and includes
    // the second: A is at 1, its "\r" at 2, so the run is 1 to 3, and the next heading's own "\r"
    // at 3 lies outside.
    QTest::newRow("headings") << "<h1>A</h1><H2>B</h2><h3>C</h3>"
                              << "\rA\r\rB\r\rC\r"
                              << "headers:1,3,1 headers:4,6,2 headers:7,9,3";
    QTest::newRow("p also matches pre") << "<pre>a</pre>"
                                        << "\ra\r"
                                        << "";
    // All three start from the base size of 12 that render() passes: small gives 12 - 2 = 10, "+2"
    // gives 14 and "-3" gives 9.
    QTest::newRow("small and font sizes") << "<small>s</small><font size=+2>a</font><font size=-3>b</font>"
                                          << "sab"
                                          << "sizes:0,1,10 sizes:1,2,14 sizes:2,3,9";
    QTest::newRow("font with all three") << "<font face=Courier size=4 color=#00ff00>f</font>"
                                         << "f"
                                         << "fonts:0,1,Courier colors:0,1,#00ff00 sizes:0,1,4";
    QTest::newRow("styles inside one another") << "<b>a<i>b</i></b>"
                                               << "ab"
                                               << "bolds:0,2 italics:1,2";
    // Runs of blanks shrink to one, yet the three in front of a bullet survive, so bullets have to
    // be put in after the blanks were collapsed.
    QTest::newRow("blanks collapse before bullets") << "a   b<li>c"
                                                    << "a b\r   \u2022 c"
                                                    << "";
}

void HtmlRenderTest::render()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QString, runs);
    // 12 is the base point size for relative sizes. The text is compared first because a failed
    // comparison ends the test, and positions mean little against the wrong text.
    const Page p = HtmlRender::render(html, 12);
    QCOMPARE(p.text, text);
    QCOMPARE(runsOf(p), runs);
}

// Whatever the markup, every run starts and ends within the final text: the
// field styles its characters by these positions.
void HtmlRenderTest::everyRunLiesInTheText()
{
    // Crossed tags, stray angle brackets, leading line feeds and an anchor around nothing but a
    // line feed: cases where text is removed or replaced near a run's edge.
    const QString pages[] = {
        "<b>a<i>b</b>c</i><a href=#x>d<img src=e></a>",
        "<b>x <y</b> z > w",
        "\n\n\n<a name=top>\n</a>",
        "<a href=x><b></a></b>",
    };
    for (const QString &html : pages) {
        const Page p = HtmlRender::render(html, 12);
        for (const QStringList *list : {&p.bolds, &p.italics, &p.links, &p.anchors}) {
            for (const QString &entry : *list) {
                const QStringList f = entry.split(u'\t');
                const int start = f.at(0).toInt();
                // A start equal to the text's size is allowed, since a run or an anchor can sit at
                // the very end.
                QVERIFY2(start >= 0 && start <= p.text.size(), qPrintable(html + " " + entry));
                // Anchors are left out because their second field is a name, which toInt() would
                // turn into 0.
                if (list != &p.anchors)
                    QVERIFY2(f.at(1).toInt() >= start && f.at(1).toInt() <= p.text.size(), qPrintable(html));
            }
        }
    }
}

void HtmlRenderTest::titleAndColours()
{
    Page p = HtmlRender::render("<title>Caf&eacute; Help</title><body bgcolor=#000000 text=#FFFFFF>x</body>", 12);
    QCOMPARE(p.title, QString("Caf\u00E9 Help"));
    QVERIFY(p.hasBody);
    QCOMPARE(p.background, QColor(0, 0, 0));
    QCOMPARE(p.textColor, QColor(255, 255, 255));
    // The body tag sets no link colour, so the default blue applies; each attribute falls back on
    // its own.
    QCOMPARE(p.linkColor, QColor(0, 0, 255));

    p = HtmlRender::render("<body link=#800080>x</body>", 12);
    QCOMPARE(p.linkColor, QColor(128, 0, 128));
    QCOMPARE(p.background, QColor(255, 255, 255));

    p = HtmlRender::render("<body bgcolor=#000000>never closed", 12); // an unclosed body is not handled
    QVERIFY(!p.hasBody);
    QCOMPARE(p.background, QColor(255, 255, 255));
    QCOMPARE(p.title, QString());
}

void HtmlRenderTest::colorFromHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("upper case") << "#FF8000" << QColor(255, 128, 0);
    QTest::newRow("lower case") << "#ff8000" << QColor(255, 128, 0);
    // The result fits fixed places: characters 2 and 3 are red, 4 and 5 green, the last two blue.
    // In "#fff" that is ff = 255, a single f = 15 and again ff = 255.
    QTest::newRow("short form not expanded") << "#fff" << QColor(255, 15, 255);
    // By the same places the r stands where "#" would be: ed = 237 for red, nothing and so 0 for
    // green, and the last two, ed, for blue.
    QTest::newRow("colour name without #") << "red" << QColor(237, 0, 237);
    QTest::newRow("empty") << "" << QColor(0, 0, 0);
    // A pair that is no hexadecimal number counts as 0 without spoiling the others; 10 is 16.
    QTest::newRow("not hexadecimal") << "#zz10zz" << QColor(0, 16, 0);
}

void HtmlRenderTest::colorFromHex()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(ColorFromHex(text), colour);
    // Writing the colour out and reading it back must give the same colour, also for rows whose
    // text was malformed, because the written form has all six digits.
    QCOMPARE(ColorFromHex(HexFromColor(colour)), colour);
}

void HtmlRenderTest::sizeFromParam_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("points");
    // A sign makes the value relative to the base, 12 + 2 = 14; without one, as in "absolute", the
    // base is ignored.
    QTest::newRow("+2") << "+2" << 12 << 14;
    QTest::newRow("-3") << "-3" << 12 << 9;
    QTest::newRow("absolute") << "4" << 12 << 4;
    QTest::newRow("fraction cut") << "+1.5" << 12 << 13;
    // A sign without digits changes nothing and gives the base, whereas an unsigned value without
    // a number gives 0, as the next two rows show.
    QTest::newRow("lone minus") << "-" << 12 << 12;
    QTest::newRow("empty") << "" << 12 << 0;
    QTest::newRow("word") << "big" << 12 << 0;
    QTest::newRow("base 0") << "+2" << 0 << 2;
    // The result is capped at 1000000000 instead of overflowing; the base of 12 is not added on
    // top.
    QTest::newRow("more digits than an int holds") << "+999999999999999999999" << 12 << 1000000000;
}

void HtmlRenderTest::sizeFromParam()
{
    QFETCH(QString, value);
    QFETCH(int, base);
    QFETCH(int, points);
    QCOMPARE(GetSizeFromParam(value, base), points);
}

void HtmlRenderTest::textHelpers()
{
    QCOMPARE(HexFromColor(QColor(255, 128, 0)), QString("#FF8000"));
    QCOMPARE(HexFromColor(QColor(1, 2, 3)), QString("#010203"));

    QCOMPARE(RemoveExcessSpace("a     b"), QString("a b"));
    // Only blanks next to one another collapse. The tab separates these two, so both stay.
    QCOMPARE(RemoveExcessSpace("a \t b"), QString("a \t b"));

    QCOMPARE(GetTitle("<TITLE>One</TITLE><title>Two</title>"), QString("One"));
    QCOMPARE(GetTitle("<body>no title</body>"), QString());
    // The closing tag ahead of the opening one doesn't count, and without one behind it there is
    // no title.
    QCOMPARE(GetTitle("</title><title>x"), QString());

    QCOMPARE(StripHTML("w<b>o</b>rd"), QString("word"));
    QCOMPARE(StripHTML("a > b"), QString("a > b"));
    // A "<" pairs with the first ">" after it, so "<<>" goes as one tag and the last ">" is left
    // as text.
    QCOMPARE(StripHTML("<<>>"), QString(">"));
    QCOMPARE(StripHTML("a<b>c<d"), QString("ac<d"));
    QCOMPARE(StripHTML("<"), QString("<"));
}

void HtmlRenderTest::entities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("replaced");
    // Entities are replaced one name after another. "&amp;" turns into "&" before "&deg;" has its
    // turn, so the new "&deg;" is replaced too; in the next row "&copy;" was already done and
    // stays as text.
    QTest::newRow("escaped entity whose turn comes later") << "&amp;deg;"
                                                           << "\u00B0";
    QTest::newRow("escaped entity whose turn came earlier") << "&amp;copy;"
                                                            << "&copy;";
    // Text that a replacement has just produced is not searched again for the same name, so only
    // one level of "&amp;" is removed.
    QTest::newRow("twice escaped") << "&amp;amp;deg;"
                                   << "&amp;deg;";
    QTest::newRow("ampersand before an entity") << "&amp;&deg;"
                                                << "&\u00B0";
    QTest::newRow("capital letter") << "&Uuml;ber"
                                    << "\u00DCber";
    QTest::newRow("case matters") << "&AMP; &Eacute;&eacute;"
                                  << "&AMP; \u00C9\u00E9";
    // "&lt;" and "&gt;" are left alone here although render() does decode them. Numeric and
    // unknown entities and a lone "&" also pass unchanged.
    QTest::newRow("outside the list") << "&lt;&gt;&#169;&bogus;&"
                                      << "&lt;&gt;&#169;&bogus;&";
    QTest::newRow("no-break space is not a blank") << "a&nbsp;b"
                                                   << "a\u00A0b";
    QTest::newRow("outside Latin-1") << "&euro;&trade;&Yuml;&quot;"
                                     << "\u20AC\u2122\u0178\"";
    QTest::newRow("unterminated") << "&copy"
                                  << "&copy";
}

void HtmlRenderTest::entities()
{
    QFETCH(QString, text);
    QFETCH(QString, replaced);
    QCOMPARE(ReplaceEntities(text), replaced);
}

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
VENDREL_TEST_MAIN(HtmlRenderTest, QGuiApplication)
#include "tst_htmlRender.moc"
