// ctest: busy
#include "support/EventLimit.h"
#include "support/Screenshot.h"
#include "support/TestBase.h"

#include "controls/HTMLField.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>

#include <memory>

// Tests HTMLField by rendering short pieces of HTML and comparing the plain text, the recorded
// runs, the character formats and the signals that come out. Every test starts with a new
// environment and a visible field from init(), and cleanup() takes both down again. Places in the
// text are character positions counted from 0, which the small helpers turn into cursors, formats,
// or points for the mouse. Runs are strings with tabs between their parts: start, end (one past
// the last character) and, for a link, its target.
class HtmlFieldTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void renderReplacesContent();
    void stylesApplied();
    void markupInTheTextStaysText();
    void clearAllKeepsLinkColour();
    void caretInLinkReportsIt();
    void clickAndKeyOnLink();
    void anchorLinkScrolls();
    void hoverShowsLink();
    void pictureBeneathItsPlaceholder();
    void screenshot();

private:
    // The format of the character at position p.
    QTextCharFormat formatAt(int p) const;
    // A point inside the character at position p, in the viewport's coordinates.
    QPoint pointAt(int p) const;
    // Moves the field's real caret, which is what makes it report or follow a link, so the tests
    // use this to stand in for a user entering one.
    void placeCaret(int p) { field->setTextCursor(cursorAt(p)); }
    // Gives a separate cursor on the same document. Moving it leaves the field's own caret alone,
    // so looking up a format or a rectangle sets off no link.
    QTextCursor cursorAt(int p) const
    {
        QTextCursor c(field->document());
        c.setPosition(p);
        return c;
    }

    // Declared before the field so that, if cleanup() has not already released both, the field is
    // still destroyed first.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<HTMLField> field;
};

// Runs before each test. The environment comes before the field, and the wait for the window
// matters because the tests rely on real layout: cursor rectangles, mouse points and scroll
// positions.
void HtmlFieldTest::init()
{
    env = std::make_unique<TestEnvironment>();
    field = std::make_unique<HTMLField>();
    field->setObjectName("stylFld");
    field->resize(420, 300);
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(field.get(), eventLimitMs()));
}

// Runs after each test. The field goes first, while its environment still exists, and the dialogs
// are checked after that, so one raised while the field is being destroyed is looked for too.
void HtmlFieldTest::cleanup()
{
    field.reset();
    env->checkNoUnexpectedDialogs();
    env.reset();
}

QTextCharFormat HtmlFieldTest::formatAt(int p) const
{
    // charFormat() describes the character before the cursor, so the cursor has to stand one past
    // p: for the first character, p = 0, it is placed at 1.
    return cursorAt(p + 1).charFormat();
}

QPoint HtmlFieldTest::pointAt(int p) const
{
    const QRect left = field->cursorRect(cursorAt(p));
    const QRect right = field->cursorRect(cursorAt(p + 1));
    // A quarter of the way across the character, because a click goes to the nearer edge: with
    // edges at x 40 and 48 this gives 42, which lands on p and not on p + 1. Both edges must be on
    // the same line, or the difference between them means nothing.
    return QPoint(left.x() + (right.x() - left.x()) / 4, left.center().y());
}

void HtmlFieldTest::renderReplacesContent()
{
    // Attached before the first Render(), so it sees the titles of both pages.
    QSignalSpy titles(field.get(), &HTMLField::GotTitle);
    field->Render("<title>First</title><b>old</b>");
    field->Render("<title>Second</title>\n\n<b>x</b> y<br>z");
    QCOMPARE(titles.count(), 2);
    QCOMPARE(titles.at(1).at(0).toString(), QString("Second"));
    // One paragraph break for each line break, none for a line feed.
    QCOMPARE(field->toPlainText(), QString("x y\nz"));
    // characterCount() also counts the end of the last paragraph, hence the 1 taken off. The five
    // left are x, blank, y, break and z.
    QCOMPARE(field->document()->characterCount() - 1, 5);
    // Only the second page's bold run is left: it covers "x", from 0 up to but not including 1.
    QCOMPARE(field->bolds(), QStringList{"0\t1"});
    QCOMPARE(field->font().pointSize(), 12);
    QCOMPARE(field->textSize(), 12);
    QCOMPARE(field->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(field->linkColor(), QColor(0, 0, 255));
    QCOMPARE(field->textCursor().position(), 0);
    QVERIFY(!field->textCursor().hasSelection());
    QVERIFY(!field->nowRendering());
    QVERIFY(field->isVisible());

    field->Render("<body bgcolor=#000000 text=#FFFFFF link=#FF0000>x</body>");
    QCOMPARE(field->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::white));
    QCOMPARE(field->linkColor(), QColor(Qt::red));
}

void HtmlFieldTest::stylesApplied()
{
    // h1 h1 \r h2 h2 \r \r h3 \r b i S L ...
    field->Render("<h1>A<font size=30>B</font></h1><h2>C</h2><h3>D</h3>"
                  "<b>b</b><i>i</i><font face=Courier size=+2>s</font>"
                  "<font color=#00FF00><a href=x>L</a>g</font><small>t</small>");
    const QString text = field->toPlainText();
    // Finds a character by its letter, which works because each letter looked up stands only once
    // in the rendered text. A letter added twice to the HTML would make the checks look at the
    // first one.
    const auto at = [&](QChar c) { return int(text.indexOf(c)); };

    QTextCharFormat f = formatAt(at(u'A'));
    QCOMPARE(f.fontWeight(), int(QFont::Bold));
    QCOMPARE(f.fontPointSize(), 24.0);
    QCOMPARE(formatAt(at(u'B')).fontPointSize(), 30.0); // a size inside a heading wins
    QCOMPARE(formatAt(at(u'C')).fontPointSize(), 18.0);
    QCOMPARE(formatAt(at(u'D')).fontPointSize(), 16.0);
    QCOMPARE(formatAt(at(u'D')).fontWeight(), int(QFont::Bold));

    QCOMPARE(formatAt(at(u'b')).fontWeight(), int(QFont::Bold));
    QVERIFY(!formatAt(at(u'b')).fontItalic());
    QVERIFY(formatAt(at(u'i')).fontItalic());
    // A signed size counts from the base of 12 points: +2 gives 14 here. The small text further
    // down is 10.
    QCOMPARE(formatAt(at(u's')).fontPointSize(), 14.0);
    QCOMPARE(formatAt(at(u's')).fontFamilies().toStringList(), QStringList{"Courier"});
    QCOMPARE(formatAt(at(u't')).fontPointSize(), 10.0);

    // Link text takes the link colour over the font's colour, and is underlined.
    QCOMPARE(formatAt(at(u'L')).foreground().color(), QColor(0, 0, 255));
    QVERIFY(formatAt(at(u'L')).fontUnderline());
    QCOMPARE(formatAt(at(u'g')).foreground().color(), QColor(0, 255, 0));
    QVERIFY(!formatAt(at(u'g')).fontUnderline());

    // A size no screen could show is left out, not laid out.
    field->Render("<font size=+99999999>x</font><font size=-20>y</font>");
    // Both runs are still recorded although their sizes are not applied. Counted from 12, the
    // second would come to -8 points.
    QCOMPARE(field->sizes().size(), 2);
    // Asks whether the property is there at all, since fontPointSize() would return just 0 for a
    // size that was not set.
    QVERIFY(!formatAt(0).hasProperty(QTextFormat::FontPointSize));
    QVERIFY(!formatAt(1).hasProperty(QTextFormat::FontPointSize));
}

void HtmlFieldTest::markupInTheTextStaysText()
{
    field->Render("<b>&lt;i&gt;x&lt;/i&gt; <img src=\"http://127.0.0.1:1/p.png\"></b>");
    QCOMPARE(field->toPlainText(), QString("<i>x</i> [IMAGE]"));
    // Covers the whole text: 8 characters for the decoded tag text, a blank and 7 for the
    // placeholder make 16. The entities must be decoded once and not read again as markup, which
    // would make x italic.
    for (int p = 0; p < 16; ++p)
        QVERIFY(!formatAt(p).fontItalic());
    // A typed "<" is exported as an entity, so finding "<img" would mean that a real image had got
    // into the document.
    QVERIFY(!field->document()->toHtml().contains("<img"));
}

void HtmlFieldTest::clearAllKeepsLinkColour()
{
    field->Render("<body link=#FF0000><a href=x name=y>x</a><b>b</b></body>");
    field->ClearAll();
    QCOMPARE(field->toPlainText(), QString());
    // The address of each list is taken, so these accessors must return references and not copies.
    for (const QStringList *l : {&field->bolds(), &field->italics(), &field->headers(), &field->fonts(),
                                 &field->colors(), &field->sizes(), &field->links(), &field->anchors()})
        QVERIFY(l->isEmpty());
    // Red comes from the body tag of the cleared page, so ClearAll() has not put back the default
    // blue.
    QCOMPARE(field->linkColor(), QColor(Qt::red));
}

void HtmlFieldTest::caretInLinkReportsIt()
{
    QSignalSpy clicked(field.get(), &HTMLField::LinkClicked);
    // A link at the very start: putting the caret there while rendering is no click.
    field->Render("<a href=first>0123456789</a><a href=t>0123456789</a>0123456789");
    QCOMPARE(clicked.count(), 0);
    // The links cover 0 to 10 and 10 to 20, followed by ten plain characters, so the two links
    // meet at 10.
    QCOMPARE(field->links().at(1), QString("10\t20\tt"));

    // A link includes the caret position at its end: 10 belongs to both links and reports both in
    // order, 20 still reports the second, and 21 reports none. Going from 20 to 15 stays within
    // one link and yet reports it again. Each position differs from the one before, because a
    // caret that does not move gives no signal.
    const std::pair<int, QStringList> cases[] = {{9, {"first"}}, {10, {"first", "t"}}, {21, {}},
                                                 {20, {"t"}},    {15, {"t"}},          {25, {}}};
    for (const auto &[caret, targets] : cases) {
        clicked.clear();
        placeCaret(caret);
        QStringList got;
        for (const QList<QVariant> &args : clicked)
            got << args.at(0).toString();
        QCOMPARE(got, targets);
    }
}

void HtmlFieldTest::clickAndKeyOnLink()
{
    field->Render("Go to <a href=page2.html>page two</a> now.");
    QSignalSpy clicked(field.get(), &HTMLField::LinkClicked);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, pointAt(1));
    QCOMPARE(clicked.count(), 0);
    // The link text covers 6 to 14, so 1 is in the plain text and 9 is inside the link. Press and
    // release together must count as one click.
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, pointAt(9));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QString("page2.html"));

    // The arrow keys move the caret in the read-only area too.
    placeCaret(15);
    // Drops the click made with the mouse. The caret now stands at 15, one past the link's end:
    // Right goes to 16, then Left twice goes to 15 and 14, and only the last of these touches the
    // link.
    clicked.clear();
    field->setFocus();
    QTest::keyClick(field.get(), Qt::Key_Right);
    QCOMPARE(field->textCursor().position(), 16);
    QCOMPARE(clicked.count(), 0);
    QTest::keyClick(field.get(), Qt::Key_Left);
    QTest::keyClick(field.get(), Qt::Key_Left); // onto the link's end
    QCOMPARE(clicked.count(), 1);
}

void HtmlFieldTest::anchorLinkScrolls()
{
    // The link says "End" and the anchor is named "end", so the jump works only if case is
    // ignored. In the text "jump" covers 0 to 4 and "nowhere" 5 to 12, which is where the caret
    // positions below come from.
    QString html = "<a href=#End>jump</a> <a href=#nowhere>nowhere</a>";
    for (int i = 0; i < 100; ++i)
        html += QString("line %1<br>").arg(i);
    html += "<a name=end>End</a> more<br>";
    // Enough text has to follow the anchor, or the scroll bar would reach its maximum before the
    // anchor's line got to the top.
    for (int i = 0; i < 100; ++i)
        html += QString("after %1<br>").arg(i);
    field->Render(html);
    QSignalSpy clicked(field.get(), &HTMLField::LinkClicked);
    // This search does respect case, and no text before the anchor contains "End", so it finds the
    // anchor itself.
    const int anchor = int(field->toPlainText().indexOf("End"));
    QCOMPARE(field->anchors(), QStringList{QString::number(anchor) + "\tend"});

    placeCaret(7); // "nowhere" names no anchor: nothing moves
    QCOMPARE(field->verticalScrollBar()->value(), 0);
    placeCaret(2);
    QVERIFY(field->verticalScrollBar()->value() > 0);
    QCOMPARE(field->cursorRect(cursorAt(anchor)).top(), 0); // the anchor's line is the top line
    QCOMPARE(clicked.count(), 0);                           // a link within the page is no click

    // Rendering again while scrolled down must bring the view back to the top.
    field->Render(html);
    QCOMPARE(field->verticalScrollBar()->value(), 0);
}

void HtmlFieldTest::hoverShowsLink()
{
    field->Render("Go to <a href=page2.html>page two</a> now.");
    QSignalSpy hovered(field.get(), &HTMLField::LinkHovered);
    // Remembered so that the last check can tell that the cursor was put back, without assuming
    // which shape the field normally uses.
    const Qt::CursorShape normal = field->viewport()->cursor().shape();
    QTest::mouseMove(field->viewport(), pointAt(1));
    QCOMPARE(hovered.count(), 0);
    QTest::mouseMove(field->viewport(), pointAt(10));
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(hovered.at(0).at(0).toString(), QString("page2.html"));
    QCOMPARE(field->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(field->viewport(), pointAt(12)); // still the same link
    QCOMPARE(hovered.count(), 1);
    QTest::mouseMove(field->viewport(), pointAt(17));
    QCOMPARE(hovered.count(), 2);
    // Leaving the link is reported too, with a null string in place of a target. isNull() is
    // stricter than isEmpty(): an empty string that is not null would fail.
    QVERIFY(hovered.at(1).at(0).toString().isNull());
    QCOMPARE(field->viewport()->cursor().shape(), normal);
}

void HtmlFieldTest::pictureBeneathItsPlaceholder()
{
    // "ab", the placeholder at 2..14, a blank, and the link "cd" at 15..17 with its anchor.
    field->Render("ab<img src=p.png alt=pic> <b><a href=next.html name=n>cd</a></b>");
    QCOMPARE(field->toPlainText(), QString("ab[IMAGE: pic] cd"));
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // 14 is the end of the placeholder and 200 the greatest width. The picture is 400 by 100, so
    // it is halved to 200 by 50 and keeps its proportions.
    field->insertPicture(14, picture, 200);
    // A line break and the picture stand after the placeholder; the runs after it moved by two.
    QCOMPARE(field->toPlainText(), QString("ab[IMAGE: pic]\n\uFFFC cd"));
    // The break is at 14 and the picture at 15, so the cursor goes to 16 to read the format of the
    // character before it.
    QTextCursor c = cursorAt(16);
    QVERIFY(c.charFormat().isImageFormat());
    QCOMPARE(c.charFormat().toImageFormat().width(), 200.0); // kept within the width asked for
    QCOMPARE(c.charFormat().toImageFormat().height(), 50.0);
    // The placeholder is itself a link to the picture's source. It ends where the picture goes in
    // and must not grow, while the link behind it moves from 15 to 17 at its start and from 17 to
    // 19 at its end.
    QCOMPARE(field->links(), (QStringList{"2\t14\tp.png", "17\t19\tnext.html"}));
    QCOMPARE(field->bolds(), QStringList{"17\t19"});
    QCOMPARE(field->anchors(), QStringList{"17\tn"});
    QSignalSpy clicked(field.get(), &HTMLField::LinkClicked);
    // Position 18 is inside the link only after the move, so this shows that clicks use the new
    // positions as well as the lists.
    placeCaret(18);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QString("next.html"));
    // A picture that is no picture, or a place past the end, changes nothing.
    field->insertPicture(14, QImage(), 200);
    field->insertPicture(1000, picture, 200);
    QCOMPARE(field->links().at(1), QString("17\t19\tnext.html"));
}

void HtmlFieldTest::screenshot()
{
    // Taller than the 300 set in init(), to get more of this longer page into the picture.
    field->resize(420, 520);
    field->Render("<html>\n<head><title>Getting Started</title></head>\n<body>\n"
                  "<h1>Getting Started</h1>\n<p>Welcome to the <b>quiz editor</b>. A quiz is a list of\n"
                  "<i>questions</i>; each has <font color=#C00000>points</font> and a category.</p>\n"
                  "<h2>Steps</h2><ul><li>Choose <b>New Quiz</b><li>Add questions<li>Save</ul>\n"
                  "<p>See <a href=\"A_02.html\">Adding Questions</a> &amp; <a href=#tips>tips</a>.</p>\n"
                  "<img src=shot.png alt=\"Editor\"> <small>caf&eacute; &copy; 2019</small>\n"
                  "<h3><a name=tips>Tips</a></h3>Write &lt;b&gt; to show a tag.\n</body></html>");
    VERIFY_SCREENSHOT(field.get(), QStringLiteral("html-field"));
}

VENDREL_TEST_MAIN(HtmlFieldTest, QApplication)
#include "tst_htmlField.moc"
