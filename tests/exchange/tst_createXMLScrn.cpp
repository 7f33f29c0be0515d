// ctest: busy
// The sample catalogue entry window: the entry of a quiz with a category set and
// media, read back by QXmlStreamReader and by xmllint; the names an address
// cannot carry stop it with an alert and keep the last entry; without a quiz
// there is nothing to describe.

#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/Globals.h"
#include "exchange/CreateXMLScrn.h"
#include "model/vdrQuiz.h"
#include "platform/http/HttpClient.h"
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QXmlStreamReader>

using namespace Globals;

namespace {
// A quiz named name with the category set, and one question per media list
// (names joined by tabs).
std::shared_ptr<vdrQuiz> quizWith(const QString &name, const QString &set, const QStringList &media)
{
    auto quiz = std::make_shared<vdrQuiz>(name);
    quiz->myParams.categorySet = set;
    for (const QString &m : media) {
        // Each list entry makes a question, even one that names no media. An empty list makes
        // none, and curQNum then becomes -1.
        qData q(0);
        q.setCurrentText(0, Rtf::fromPlainText(QStringLiteral("Q")));
        q.setMediaAsArray(m);
        quiz->getMyData().append(q);
    }
    quiz->curQNum = quiz->getMyData().isEmpty() ? -1 : 0;
    return quiz;
}

// The entry as the downloader reads it: the quiz's name and desc, then "type URL" per component.
QStringList readBack(const QString &xml)
{
    // The result is a flat list, so a test can compare the whole entry, order included, in one go.
    QStringList out;
    QXmlStreamReader r(xml);
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // Counted before the level is tested, so the root is level 1, the quiz level 2 and its
            // components level 3.
            ++depth;
            const QXmlStreamAttributes a = r.attributes();
            if (depth == 1)
                out << r.name().toString();
            else if (depth == 2)
                out << QStringLiteral("%1 name=%2 desc=%3")
                           .arg(r.name(), a.value(QStringLiteral("name")), a.value(QStringLiteral("desc")));
            else
                out << QStringLiteral("%1 %2").arg(a.value(QStringLiteral("type")), a.value(QStringLiteral("URL")));
        } else if (r.isEndElement()) {
            // An empty element such as <a/> also reports its end, so each component brings the
            // level back to 2 and the next one is again read at 3.
            --depth;
        }
    }
    // A parse error also ends the loop. Adding it to the list makes a comparison with the expected
    // entry fail and show the reason.
    if (r.hasError())
        out << QStringLiteral("error: ") + r.errorString();
    return out;
}
} // namespace

class TestCreateXMLScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void entry();
    void refusedNames_data();
    void refusedNames();
    void noQuiz();

protected:
    // The addresses expected in entry() start with this value, port included.
    void setUpTest() override { qputenv("VENDREL_SERVER_URL", "http://samples.example:8080"); }

private:
    // Set gCurQuiz first: the window takes the quiz's name from it. The result is null if the
    // window is not exposed in time, so callers check it before use.
    CreateXMLScrn *openWindow()
    {
        CreateXMLScrn *w = CreateXMLScrn::showEntry();
        return QTest::qWaitForWindowExposed(w, eventLimitMs()) ? w : nullptr;
    }
};

// Fractions with its set, pie.jpg twice (once marked review-only), bar.png, and a
// description that needs escaping: one tag a line, well-formed, read back whole.
void TestCreateXMLScrn::entry()
{
    // The media come back in question order and a repeated file is not merged: pie.jpg, bar.png,
    // pie.jpg, with the ^^ mark gone from the last.
    gCurQuiz = quizWith("Fractions.vdr2", "Math", {"pie.jpg", "", "bar.png\tpie.jpg^^"});
    CreateXMLScrn *w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->quizNameFld()->text(), QStringLiteral("Fractions.vdr2"));
    QTest::keyClicks(w->descriptionFld(), "Adding \"fractions\" & <more>");
    // An XML reader turns a raw line break inside an attribute into a space, so this one survives
    // only if it is written as a character reference.
    QTest::keyClick(w->descriptionFld(), Qt::Key_Return);
    QTest::keyClicks(w->descriptionFld(), "line two");
    // XML 1.0 has no way to write U+0001, not even as a reference. It has to be dropped, and the
    // expected desc ends at "line two".
    w->descriptionFld()->textCursor().insertText(QString(QChar(1))); // pasted, not typed
    click(w->createBtn());
    const QString xml = w->xmlFld()->toPlainText();
    const QString a = QStringLiteral("http://samples.example:8080/Vendrel_Samples/");
    // The name loses its .vdr2 while the App address keeps it, and the set "Math" gains .txt.
    QCOMPARE(readBack(xml),
             QStringList({"Samples", "Quiz name=Fractions desc=Adding \"fractions\" & <more>\nline two",
                          "App " + a + "Fractions.vdr2", "Cat " + a + "Math.txt", "Media " + a + "pie.jpg",
                          "Media " + a + "bar.png", "Media " + a + "pie.jpg"}));
    const QStringList lines = xml.trimmed().split(u'\n');
    // The declaration, the opening tags of Samples and Quiz, five components and two closing tags
    // make 10. Trimming removes a final line break that would count as an eleventh, empty line.
    QCOMPARE(lines.size(), 10);
    QVERIFY(lines.first().startsWith(QStringLiteral("<?xml")));
    QCOMPARE(lines.last(), QStringLiteral("</Samples>"));
    screenshot(w, "catalogue-entry");

    QTemporaryDir dir;
    QFile out(dir.filePath("samplesIndex.xml"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(xml.toUtf8());
    // Closing flushes the buffered text, so xmllint finds the whole file when it opens it by name.
    out.close();
    QProcess lint;
    lint.start("xmllint", {"--noout", out.fileName()});
    // This is also false when xmllint cannot be started, so the test fails on a machine without
    // it.
    QVERIFY(lint.waitForFinished(10000));
    QCOMPARE(lint.readAllStandardError(), QByteArray());
    QCOMPARE(lint.exitCode(), 0);

    // A set already ending in ".TXT" keeps its name; no set and no media: App alone.
    gCurQuiz = quizWith("Sets.vdr2", "Words.TXT", {});
    // createTheXML is called directly here, with no window involved.
    QVERIFY(readBack(CreateXMLScrn::createTheXML(*gCurQuiz, "")).contains("Cat " + a + "Words.TXT"));
    gCurQuiz = quizWith("Plain.vdr2", "", {""});
    QCOMPARE(readBack(CreateXMLScrn::createTheXML(*gCurQuiz, "d")),
             QStringList({"Samples", "Quiz name=Plain desc=d", "App " + a + "Plain.vdr2"}));
}

void TestCreateXMLScrn::refusedNames_data()
{
    QTest::addColumn<QString>("quizName");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("alert");
    // All three names are bad in this row, and the alert is about the quiz: its name is checked
    // first. The next row shows the set's name coming before the media.
    QTest::newRow("space in the quiz's name") << "My Quiz.vdr2"
                                              << "Bad Set"
                                              << "a b.jpg"
                                              << "No spaces in Quiz Name";
    QTest::newRow("space in the set's name") << "Quiz.vdr2"
                                             << "Bad Set"
                                             << "a b.jpg"
                                             << "No spaces in Category Name";
    // The bad name is second in its list, so checking only the first name of a question would miss
    // it.
    QTest::newRow("space in a media name") << "Quiz.vdr2"
                                           << ""
                                           << "ok.jpg\ta b.jpg"
                                           << "No spaces in Media File Name";
    // In an address # starts a fragment, ? a query and % an escape, so a file name holding one
    // would not be read as a plain path.
    QTest::newRow("# in a media name") << "Quiz.vdr2"
                                       << ""
                                       << "a#1.jpg"
                                       << "No #, ?, % or control characters in Media File Name";
    QTest::newRow("? in the quiz's name") << "Why?.vdr2"
                                          << ""
                                          << ""
                                          << "No #, ?, % or control characters in Quiz Name";
    QTest::newRow("% in the set's name") << "Quiz.vdr2"
                                         << "100%"
                                         << ""
                                         << "No #, ?, % or control characters in Category Name";
    // Unlike in the description, where it is dropped, a control character in a name refuses the
    // entry.
    QTest::newRow("control character") << "Quiz.vdr2"
                                       << ""
                                       << "a\x02.jpg"
                                       << "No #, ?, % or control characters in Media File Name";
}

// The first offending name stops the entry with its alert; the previous entry stays.
void TestCreateXMLScrn::refusedNames()
{
    QFETCH(QString, quizName);
    QFETCH(QString, set);
    QFETCH(QString, media);
    QFETCH(QString, alert);
    gCurQuiz = quizWith(quizName, set, {media});
    CreateXMLScrn *w = openWindow();
    QVERIFY(w);
    // Known text put here beforehand shows whether a refused entry overwrites or clears the field.
    w->xmlFld()->setPlainText(QStringLiteral("previous entry"));
    click(w->createBtn());
    // One alert even when several names are bad. A failed comparison leaves the test here, so
    // constFirst() below never meets an empty list.
    QCOMPARE(env->prompter.shown().size(), 1);
    QCOMPARE(env->prompter.shown().constFirst().kind, QStringLiteral("alert"));
    QCOMPARE(env->prompter.shown().constFirst().text, alert);
    QCOMPARE(w->xmlFld()->toPlainText(), QStringLiteral("previous entry"));
}

void TestCreateXMLScrn::noQuiz()
{
    // Clears the quiz an earlier test may have left in the global.
    gCurQuiz.reset();
    CreateXMLScrn *w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->descriptionFld()->toPlainText(), QStringLiteral("No current quiz open"));
    QCOMPARE(w->quizNameFld()->text(), QStringLiteral("Untitled"));
    // With no quiz the button is disabled, so an entry cannot be asked for by a click.
    QVERIFY(!w->createBtn()->isEnabled());
    QVERIFY(CreateXMLScrn::instance() == w);
    click(w->closeBtn());
    VTRY_VERIFY(!topWindow("CreateXMLScrn"));
}

VENDREL_WINDOW_TEST_MAIN(TestCreateXMLScrn)
#include "tst_createXMLScrn.moc"
