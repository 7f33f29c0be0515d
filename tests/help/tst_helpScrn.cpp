// ctest: waits cost 10
#include "support/EventLimit.h"
#include "support/PrintChecks.h"
#include "support/WindowTest.h"
// The web peers of the HTTP layer's own tests (tests/platform).
#include "platform/WebServers.h"

#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/HTMLField.h"
#include "controls/newCnvBtn.h"
#include "countdown/countdownScrn.h"
#include "editor/create2.h"
#include "exchange/importStartScrn.h"
#include "help/HelpPages.h"
#include "help/HelpTopics.h"
#include "help/HelpViewer.h"
#include "help/helpScrn2.h"
#include "help/indexCtnr.h"
#include "help/indexLB.h"
#include "maintenance/PrefScrn.h"
#include "model/vdrQuiz.h"
#include "platform/PageSetup.h"
#include "roster/NameScrn2.h"
#include "scores/StScoresScrn.h"
#include "scores/scoresScrn2.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"

#include <QApplication>
#include <QFontInfo>
#include <QRegularExpression>

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTimer>
#include <algorithm>

using namespace Globals;
using PrintChecks::letterSetup;
using PrintChecks::toolOutput;
using WebServers::freePort;
using WebServers::RawServer;

namespace {
// The left edge, in points, of the first occurrence of word on the first page.
double wordLeft(const QString &pdf, const QString &word)
{
    const QString boxes =
        toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                 QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(word) +
                                QStringLiteral("</word>"));
    const QRegularExpressionMatch m = re.match(boxes);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// Every help window open now.
QList<helpScrn2 *> helpWindows()
{
    QList<helpScrn2 *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<helpScrn2 *>(w); h && h->isVisible() && !h->isClosing())
            out << h;
    return out;
}
} // namespace

// The help window: opening on a topic, the index, pages from the local folder
// and from a server, links, the browser, printing and the start window's road.
class TestHelpScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_web.start(), "python3 -m http.server did not start"); }
    void cleanupTestCase() { m_web.stop(); }

    void openOnTheIndex();
    void openOnATopic_data();
    void openOnATopic();
    void indexRowsLoadTheirPages();
    void hideAndShowIndex();
    void everyTopicHasALocalPage();
    void faqOpensInTheBrowser_data();
    void faqOpensInTheBrowser();
    void pagesFromTheServer();
    void pageErrorsShowTheLocalPage_data();
    void pageErrorsShowTheLocalPage();
    void pageWithoutALocalCopy();
    void linksInAPage();
    void picturesOfAPage();
    void commandsAndStepsOfTheGuide();
    void printTheLocalCopy();
    void printWithoutALocalCopy();
    void openInDefaultBrowser();
    void closeCommands_data();
    void closeCommands();
    void startWindowHelpCommand();
    void eachWindowsHelpCommand_data();
    void eachWindowsHelpCommand();

protected:
    // Pages come from the local help folder unless a test sets a server.
    void setUpTest() override
    {
        App::instance().isNewLaunch = false;
        useLocalPages();
    }

private:
    static void useLocalPages() { qputenv("VENDREL_SERVER_URL", "https://vendrel.invalid"); }
    void useServer() { qputenv("VENDREL_SERVER_URL", m_web.url().toString().toUtf8()); }
    static helpScrn2 *open(int topic) { return helpScrn2::showTopic(topic); }
    // Puts the caret inside the first occurrence of text, as a click on a link there does.
    static void followLink(HelpViewer *v, const QString &text)
    {
        const int at = v->toPlainText().indexOf(text);
        QVERIFY2(at >= 0, qPrintable(text));
        QTextCursor c(v->document());
        c.setPosition(at + 1);
        v->setTextCursor(c);
    }
    static void clickRow(helpScrn2 *w, int row)
    {
        indexLB *list = w->myIndexCtnr()->myIndexLB();
        WindowTest::clickAt(list->viewport(), list->visualItemRect(list->topLevelItem(row)).center());
    }

    WebServers::PythonServer m_web;
};

void TestHelpScrn::openOnTheIndex()
{
    helpScrn2 *w = open(HelpTopic::Index);
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    QCOMPARE(w->windowTitle(), QStringLiteral("Help"));
    QVERIFY(w->indexVisible);
    QVERIFY(w->myIndexCtnr()->isVisible());
    QCOMPARE(w->hideBtn()->myCaption, QStringLiteral("Hide Index"));
    QCOMPARE(w->closeBtn()->myCaption, QStringLiteral("Close"));
    QVERIFY(w->closeBtn()->isActBtn && !w->hideBtn()->isActBtn);
    QCOMPARE(w->myHTML()->x(), 196);
    QVERIFY(w->myHTML()->toPlainText().isEmpty());
    QVERIFY(w->curDocName.isEmpty());
    QVERIFY(!w->stylFld()->isVisible());
    // Sized by the standard window area, not the built size.
    QCOMPARE(w->size(), QSize(gStrdScrnWdt, gStrdScrnHgt));

    // Picking a topic shows its page beside the index, which stays as it is.
    clickRow(w, 1);
    VTRY_COMPARE(w->curDocName, QStringLiteral("A_01.html"));
    QVERIFY(w->myHTML()->toPlainText().contains(QLatin1String("Teachers write quizzes")));
    QVERIFY(w->indexVisible);
    const QString shot = screenshot(w, QStringLiteral("helpScrn-index"));
    QVERIFY(QFileInfo(shot).size() > 0);
}

void TestHelpScrn::openOnATopic_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("page"); // empty: nothing loads
    QTest::newRow("1 quiz editor") << 1 << "A_01.html";
    QTest::newRow("7 importing") << int(HelpTopic::Importing) << "A_08.html";
    QTest::newRow("11 speaking") << 11 << "B_03.html";
    QTest::newRow("19 scores by test") << int(HelpTopic::ScoresByTest) << "D_01.html";
    QTest::newRow("8 section") << 8 << "";
    QTest::newRow("18 section") << 18 << "";
}

void TestHelpScrn::openOnATopic()
{
    QFETCH(int, topic);
    QFETCH(QString, page);
    helpScrn2 *w = open(topic);
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    QVERIFY(!w->indexVisible);
    QVERIFY(!w->myIndexCtnr()->isVisible());
    QCOMPARE(w->hideBtn()->myCaption, QStringLiteral("Show Index"));
    QCOMPARE(w->myHTML()->geometry().left(), 0);
    QCOMPARE(w->myHTML()->width(), w->content()->width());
    if (page.isEmpty()) {
        QTest::qWait(100); // no page loads in this time
        QVERIFY(!w->myHTML()->isLoading());
        QVERIFY(w->curDocName.isEmpty());
        QVERIFY(w->errLbl()->text().isEmpty());
    } else {
        VTRY_COMPARE(w->curDocName, page);
        QVERIFY(!w->myHTML()->toPlainText().isEmpty());
        if (topic == 1)
            screenshot(w, QStringLiteral("helpScrn-topic"));
    }
    // The index shown again has no row selected.
    WindowTest::click(w->hideBtn());
    QVERIFY(w->myIndexCtnr()->isVisible());
    QVERIFY(w->myIndexCtnr()->myIndexLB()->selectedItems().isEmpty());
}

void TestHelpScrn::indexRowsLoadTheirPages()
{
    helpScrn2 *w = open(0);
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    clickRow(w, 7);
    VTRY_COMPARE(w->curDocName, QStringLiteral("A_08.html"));
    const QString shown = w->myHTML()->toPlainText();
    // A section row loads nothing: the page stays.
    clickRow(w, 8);
    QTest::qWait(100); // no page loads in this time
    QCOMPARE(w->curDocName, QStringLiteral("A_08.html"));
    QCOMPARE(w->myHTML()->toPlainText(), shown);
    QVERIFY(w->myHTML()->headers().size() >= 1);
    QVERIFY(!w->myHTML()->links().isEmpty());
}

void TestHelpScrn::hideAndShowIndex()
{
    helpScrn2 *w = open(0);
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    WindowTest::click(w->hideBtn());
    QVERIFY(!w->indexVisible);
    QVERIFY(!w->myIndexCtnr()->isVisible());
    QCOMPARE(w->hideBtn()->myCaption, QStringLiteral("Show Index"));
    QCOMPARE(w->myHTML()->geometry(), QRect(0, 0, w->content()->width(), w->myHTML()->height()));
    // The button is back in its place after the press.
    QCOMPARE(w->hideBtn()->pos(), w->controls().builtGeometry(QStringLiteral("hideBtn")).topLeft() +
                                      QPoint(0, w->content()->height() - 600));
    w->resize(w->width() - 100, w->height());
    WindowTest::click(w->hideBtn());
    QVERIFY(w->indexVisible);
    QVERIFY(w->myIndexCtnr()->isVisible());
    QCOMPARE(w->hideBtn()->myCaption, QStringLiteral("Hide Index"));
    QCOMPARE(w->myHTML()->x(), 196);
    QCOMPARE(w->myHTML()->width(), w->content()->width() - 196);
    QVERIFY(w->myIndexCtnr()->myIndexLB()->selectedItems().isEmpty());
}

void TestHelpScrn::everyTopicHasALocalPage()
{
    // Each topic's page is installed with the program, titled as its row, in
    // the subset the renderer reads; its links name pages that are there too.
    QVERIFY(!HelpPages::localFolder().isEmpty());
    HTMLField field;
    for (const QString &entry : indexCtnr::table()) {
        const QString page = entry.section(u',', 1, 1);
        if (page == u"folder")
            continue;
        const QString path = HelpPages::localPage(page);
        QVERIFY2(!path.isEmpty(), qPrintable(page));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString title;
        connect(&field, &HTMLField::GotTitle, &field, [&title](const QString &t) { title = t; });
        const QString source = QString::fromUtf8(f.readAll());
        field.Render(source);
        QVERIFY2(!title.isEmpty(), qPrintable(page));
        if (page != u"vdrFAQ.html" && page != u"A_01.html" && page != u"B_01.html")
            QCOMPARE(title, entry.section(u',', 0, 0));
        // No markup shows as text: every "<" on the page is one the page wrote as "&lt;"
        // (a command or a settings file quoted in the guide).
        QVERIFY2(field.toPlainText().count(u'<') == source.count(QLatin1String("&lt;")), qPrintable(page));
        for (const QString &link : field.links())
            QVERIFY2(!HelpPages::localPage(link.section(u'\t', 2)).isEmpty(), qPrintable(page + ": " + link));
    }
}

void TestHelpScrn::faqOpensInTheBrowser_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("server") << true;
    QTest::newRow("local pages") << false;
}

void TestHelpScrn::faqOpensInTheBrowser()
{
    QFETCH(bool, server);
    if (server)
        useServer();
    helpScrn2 *w = open(0);
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    if (!server) {
        clickRow(w, 2);
        VTRY_COMPARE(w->curDocName, QStringLiteral("A_02.html"));
    }
    const QString shown = w->myHTML()->toPlainText();
    clickRow(w, 27);
    const QUrl expected = server ? m_web.url().resolved(QUrl(QStringLiteral("/VDR/vdrFAQ.html")))
                                 : QUrl::fromLocalFile(HelpPages::localPage(QStringLiteral("vdrFAQ.html")));
    QCOMPARE(LinkRecorder::instance().opened(), QList<QUrl>{expected});
    QTest::qWait(50); // no page loads in this time
    QCOMPARE(w->myHTML()->toPlainText(), shown);
    QCOMPARE(w->curDocName, server ? QString() : QStringLiteral("A_02.html"));
}

void TestHelpScrn::pagesFromTheServer()
{
    m_web.put(QStringLiteral("VDR_Help/C_01.html"),
              "<html><head><title>Served</title></head><body><h1>From the server</h1><p>Classes, served.</p></body>"
              "</html>");
    useServer();
    helpScrn2 *w = open(HelpTopic::CreatingClasses);
    VTRY_COMPARE(w->curDocName, QStringLiteral("C_01.html"));
    QVERIFY(w->myHTML()->toPlainText().contains(QLatin1String("Classes, served.")));
    QCOMPARE(w->myHTML()->currentAddress(), m_web.url().resolved(QUrl(QStringLiteral("/VDR_Help/C_01.html"))));
    QVERIFY(w->errLbl()->text().isEmpty());
}

void TestHelpScrn::pageErrorsShowTheLocalPage_data()
{
    QTest::addColumn<QString>("server"); // "web": the test's http.server, which lacks the page
    QTest::addColumn<QString>("reason");
    QTest::newRow("not on the server") << "web"
                                       << "the help server answered with status 404";
    QTest::newRow("server error") << "500"
                                  << "the help server answered with status 500";
    QTest::newRow("unreachable") << "none"
                                 << "the help server could not be reached";
}

void TestHelpScrn::pageErrorsShowTheLocalPage()
{
    // A page the server does not give is read from the help installed with the program;
    // the error line above it says what the server did.
    QFETCH(QString, server);
    QFETCH(QString, reason);
    const QByteArray page = "<html><body><p>Server error page</p></body></html>";
    RawServer failing("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\nContent-Length: " +
                      QByteArray::number(page.size()) + "\r\n\r\n" + page);
    const QUrl address = server == u"web"   ? m_web.url()
                         : server == u"500" ? failing.url()
                                            : QUrl(QStringLiteral("http://127.0.0.1:%1").arg(freePort()));
    qputenv("VENDREL_SERVER_URL", address.toString().toUtf8());
    helpScrn2 *w = open(HelpTopic::Preferences);
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    VTRY_COMPARE(w->curDocName, QStringLiteral("C_03.html"));
    const QString base = address.resolved(QUrl(QStringLiteral("/VDR_Help/"))).toString();
    QCOMPARE(w->errLbl()->text(), QStringLiteral("The help page \"C_03.html\" could not be loaded: ") + reason +
                                      QStringLiteral(".\nHelp Files can be found at: ") + base);
    QCOMPARE(w->errLbl()->textFormat(), Qt::PlainText);
    QVERIFY(w->errLbl()->isVisible());
    QVERIFY(w->myHTML()->currentAddress().isLocalFile());
    const QString shown = w->myHTML()->toPlainText();
    QVERIFY2(shown.contains(QLatin1String("opens the preferences window")), qPrintable(shown.left(300)));
    QVERIFY(!shown.contains(QLatin1String("Server error page")));
    screenshot(w, QStringLiteral("helpScrn-localAfterError-") + server);

    // Its links lead on through the local pages.
    followLink(w->myHTML(), QStringLiteral("Where things are kept"));
    VTRY_VERIFY(w->curDocName != QStringLiteral("C_03.html"));
    QVERIFY(w->myHTML()->currentAddress().isLocalFile());
    QVERIFY(w->errLbl()->text().startsWith(QLatin1String("The help page \"") + w->curDocName));
}

void TestHelpScrn::pageWithoutALocalCopy()
{
    // A served page whose link names a page neither the server nor the program has: the
    // error line says so and the page shown stays; a later page loads, and the line stays.
    m_web.put(QStringLiteral("VDR_Help/Served.html"),
              "<html><body><p><a href=\"Gone.html\">gone</a> <a href=\"Kept.html\">kept</a></p></body></html>");
    m_web.put(QStringLiteral("VDR_Help/Kept.html"), "<html><body><p>Kept, served.</p></body></html>");
    useServer();
    helpScrn2 *w = open(0);
    w->getHelpText(QStringLiteral("Served.html"));
    VTRY_COMPARE(w->curDocName, QStringLiteral("Served.html"));
    const QString shown = w->myHTML()->toPlainText();
    followLink(w->myHTML(), QStringLiteral("gone"));
    VTRY_VERIFY(!w->errLbl()->text().isEmpty());
    QVERIFY(w->errLbl()->text().startsWith(QLatin1String("The help page \"Gone.html\" could not be loaded")));
    QTest::qWait(50); // no page loads in this time
    QCOMPARE(w->curDocName, QStringLiteral("Served.html"));
    QCOMPARE(w->myHTML()->toPlainText(), shown);
    screenshot(w, QStringLiteral("helpScrn-loadError"));
    followLink(w->myHTML(), QStringLiteral("kept"));
    VTRY_COMPARE(w->curDocName, QStringLiteral("Kept.html"));
    QVERIFY(w->errLbl()->text().contains(QLatin1String("Gone.html")));
}

void TestHelpScrn::linksInAPage()
{
    m_web.put(QStringLiteral("VDR_Help/E_01.html"),
              "<html><body><p><a href=\"E_02.html\">next</a> <a href=\"http://example.org/x\">away</a> "
              "<a href=\"javascript:alert(1)\">script</a> <a href=\"file:///etc/passwd\">file</a> "
              "<a href=\"vdrFAQ.html\">faq</a> <a href=\"../../VDR_Help/Extra.html\">extra</a></p></body></html>");
    m_web.put(QStringLiteral("VDR_Help/E_02.html"), "<html><body><p>Requirements, served.</p></body></html>");
    useServer();
    helpScrn2 *w = open(23);
    VTRY_COMPARE(w->curDocName, QStringLiteral("E_01.html"));
    HelpViewer *v = w->myHTML();
    const auto follow = [v](const QString &text) { followLink(v, text); };
    // Script and file links open nothing; the web goes to the browser; the
    // FAQ to the product folder; another help page loads in the viewer.
    follow(QStringLiteral("script"));
    follow(QStringLiteral("file"));
    QVERIFY(LinkRecorder::instance().opened().isEmpty());
    follow(QStringLiteral("away"));
    follow(QStringLiteral("faq"));
    QCOMPARE(LinkRecorder::instance().opened(),
             (QList<QUrl>{QUrl(QStringLiteral("http://example.org/x")),
                          m_web.url().resolved(QUrl(QStringLiteral("/VDR/vdrFAQ.html")))}));
    QCOMPARE(w->curDocName, QStringLiteral("E_01.html"));
    follow(QStringLiteral("next"));
    VTRY_COMPARE(w->curDocName, QStringLiteral("E_02.html"));
    QVERIFY(v->toPlainText().contains(QLatin1String("Requirements, served.")));
}

void TestHelpScrn::picturesOfAPage()
{
    // The editor's page, made from the guide, shows the guide's picture of the
    // editor beneath its placeholder; a click on the placeholder opens the
    // picture, and the links after the picture still lead where they say.
    helpScrn2 *w = open(HelpTopic::QuizEditor);
    VTRY_COMPARE(w->curDocName, QStringLiteral("A_01.html"));
    HelpViewer *v = w->myHTML();
    const QString placeholder = QStringLiteral("[IMAGE: The quiz editor on a choice question]");
    const int at = v->toPlainText().indexOf(placeholder);
    QVERIFY2(at >= 0, qPrintable(v->toPlainText().left(600)));
    const QString picture = HelpPages::localPage(QStringLiteral("editor.png"));
    QVERIFY(!picture.isEmpty());
    const QImage original(picture);
    QVERIFY(!original.isNull());
    QTextCursor shownAt(v->document());
    shownAt.setPosition(at + int(placeholder.size()) + 2); // past the line break and the picture
    QVERIFY(shownAt.charFormat().isImageFormat());
    const QTextImageFormat format = shownAt.charFormat().toImageFormat();
    const QImage shown = v->document()->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    QCOMPARE(shown.size(), original.size());
    QVERIFY(format.width() > 100 && format.width() <= v->viewport()->width());
    screenshot(w, QStringLiteral("helpScrn-picture"));
    const auto follow = [v](const QString &text) { followLink(v, text); };
    follow(placeholder);
    QCOMPARE(LinkRecorder::instance().opened(), QList<QUrl>{QUrl::fromLocalFile(picture)});
    QTest::qWait(50); // no page loads in this time
    QCOMPARE(w->curDocName, QStringLiteral("A_01.html"));
    follow(QStringLiteral("parameters window"));
    VTRY_COMPARE(w->curDocName, QStringLiteral("A_03.html"));
    QVERIFY(v->toPlainText().contains(QLatin1String("[IMAGE: The quiz parameters window]")));
}

void TestHelpScrn::commandsAndStepsOfTheGuide()
{
    // The guide's commands reach the help as typed: each on a line of its own in
    // a fixed font, angle brackets included, and each numbered step on its own line.
    helpScrn2 *w = open(HelpTopic::Index);
    clickRow(w, 25); // "Required Folders"
    VTRY_COMPARE(w->curDocName, QStringLiteral("E_03.html"));
    HelpViewer *v = w->myHTML();
    static const QRegularExpression lineEnd(QStringLiteral("[\\n\\x{2028}\\x{2029}]"));
    const QStringList lines = v->toPlainText().split(lineEnd);
    const QString clear = QStringLiteral("secret-tool clear server Vendrel user \"administrator password\"");
    QVERIFY2(lines.contains(clear), qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(QStringLiteral("mv VDR_Data VDR_Data.before-restore")));
    QTextCursor at(v->document());
    at.setPosition(int(v->toPlainText().indexOf(clear)) + 1);
    QVERIFY(QFontInfo(at.charFormat().font()).fixedPitch());
    const auto startsALine = [&lines](const QString &start) {
        return std::any_of(lines.cbegin(), lines.cend(), [&start](const QString &l) { return l.startsWith(start); });
    };
    QVERIFY(startsALine(QStringLiteral("1. The keyring's entry.")));
    QVERIFY(startsALine(QStringLiteral("2. The settings file:")));
    screenshot(w, QStringLiteral("helpScrn-commands"));

    clickRow(w, 24); // "System Requirements"
    VTRY_COMPARE(w->curDocName, QStringLiteral("E_02.html"));
    QVERIFY(v->toPlainText().contains(QLatin1String("in the section <context name=\"Frame\">, change")));
}

void TestHelpScrn::printTheLocalCopy()
{
    helpScrn2 *w = open(1);
    VTRY_COMPARE(w->curDocName, QStringLiteral("A_01.html"));
    const QString pdf = env->home() + QStringLiteral("/help.pdf");
    // No page setup kept yet: the page-setup dialog comes first, then the print dialog.
    env->prompter.queuePageSetup(letterSetup());
    env->prompter.queuePrint(pdf);
    chooseMenu(w, QStringLiteral("FilePrint"));
    QCOMPARE(gPrinterSettings, letterSetup());
    const QString text = toolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QLatin1String("Getting Started")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("Teachers write quizzes")));
    QVERIFY(!text.contains(u'<'));
    // Half an inch inside the printable area, which lies half an inch inside the paper.
    QVERIFY(qAbs(wordLeft(pdf, QStringLiteral("Teachers")) - 72) < 2);

    // A cancelled print dialog prints nothing and says nothing.
    QFile::remove(pdf);
    env->prompter.queuePrintCancel();
    chooseMenu(w, QStringLiteral("FilePrint"));
    QVERIFY(!QFileInfo::exists(pdf));
    QVERIFY(env->prompter.messages().isEmpty());
}

void TestHelpScrn::printWithoutALocalCopy()
{
    m_web.put(QStringLiteral("VDR_Help/B_05.html"), "<html><body><a href=\"Extra.html\">more</a></body></html>");
    m_web.put(QStringLiteral("VDR_Help/Extra.html"), "<html><body><p>Only on the server.</p></body></html>");
    useServer();
    helpScrn2 *w = open(13);
    VTRY_COMPARE(w->curDocName, QStringLiteral("B_05.html"));
    QTextCursor c(w->myHTML()->document());
    c.setPosition(1);
    w->myHTML()->setTextCursor(c);
    VTRY_COMPARE(w->curDocName, QStringLiteral("Extra.html"));
    const QString caution = QStringLiteral("An error was encountered while printing the file");
    chooseMenu(w, QStringLiteral("FilePrint"));
    chooseMenu(w, QStringLiteral("FileOpenInDefaultBrowser"));
    QCOMPARE(env->prompter.messages(), (QStringList{caution, caution}));
    QVERIFY(LinkRecorder::instance().opened().isEmpty());

    // Before any page has loaded there is nothing to print either.
    helpScrn2 *empty = open(0);
    chooseMenu(empty, QStringLiteral("FilePrint"));
    QCOMPARE(env->prompter.messages().size(), 3);
}

void TestHelpScrn::openInDefaultBrowser()
{
    helpScrn2 *w = open(HelpTopic::Essays);
    VTRY_COMPARE(w->curDocName, QStringLiteral("D_03.html"));
    chooseMenu(w, QStringLiteral("FileOpenInDefaultBrowser"));
    QCOMPARE(LinkRecorder::instance().opened(),
             QList<QUrl>{QUrl::fromLocalFile(HelpPages::localPage(QStringLiteral("D_03.html")))});
    // The Edit items are the viewer's own.
    w->myHTML()->setFocus();
    chooseMenu(w, QStringLiteral("EditSelectAll"));
    QVERIFY(w->myHTML()->textCursor().hasSelection());
    QVERIFY(menuEnabled(w, QStringLiteral("EditCopy")));
    QVERIFY(!menuEnabled(w, QStringLiteral("EditPaste")));
    QVERIFY(!menuEnabled(w, QStringLiteral("EditUndo")));
    env->prompter.queuePageSetup(letterSetup());
    chooseMenu(w, QStringLiteral("FilePageSetup"));
    QCOMPARE(gPrinterSettings, letterSetup());
}

void TestHelpScrn::closeCommands_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Return") << "Return";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Close button") << "closeBtn";
    QTest::newRow("File > Close") << "FileClose";
    QTest::newRow("File > Quit") << "FileQuit";
    QTest::newRow("Escape stays") << "Escape";
}

void TestHelpScrn::closeCommands()
{
    QFETCH(QString, how);
    StartScrn *start = StartScrn::instance();
    QVERIFY(start);
    helpScrn2 *w = open(0);
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    w->myIndexCtnr()->myIndexLB()->setFocus();
    if (how == u"Return" || how == u"Enter" || how == u"Escape")
        QTest::keyClick(w->myIndexCtnr()->myIndexLB(), how == u"Return"  ? Qt::Key_Return
                                                       : how == u"Enter" ? Qt::Key_Enter
                                                                         : Qt::Key_Escape);
    else if (how == u"closeBtn")
        WindowTest::click(w->closeBtn());
    else
        chooseMenu(w, how);
    QCOMPARE(w->isClosing(), how != u"Escape");
    QCOMPARE(App::instance().quitFromSecondaryScrn, how == u"FileQuit");
    // The start window stayed open beneath it; a quit from here ends the program through it.
    QVERIFY(start->isVisible() && !start->isClosing());
    if (how == u"FileQuit") {
        start->activateWindow();
        VTRY_COMPARE(programEnds, 1);
    }
}

void TestHelpScrn::startWindowHelpCommand()
{
    // The user's road: the start window's Help command, then its button.
    StartScrn *start = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(start, eventLimitMs()));
    QVERIFY(menuEnabled(start, QStringLiteral("HelpHelp")));
    chooseMenu(start, QStringLiteral("HelpHelp"));
    QCOMPARE(helpWindows().size(), 1);
    helpScrn2 *first = helpWindows().first();
    QVERIFY(first->indexVisible);
    QVERIFY(first->curDocName.isEmpty());
    StartButton *button = start->startBtn(6);
    QVERIFY(button->isEnabled());
    click(button);
    QCOMPARE(helpWindows().size(), 2);
    QVERIFY(start->isVisible() && !start->isClosing());
    helpScrn2 *second = helpWindows().last() == first ? helpWindows().first() : helpWindows().last();
    QVERIFY(second != first && second->indexVisible);
    clickRow(second, 14);
    VTRY_COMPARE(second->curDocName, QStringLiteral("B_06.html"));
    QVERIFY(second->myHTML()->toPlainText().contains(QLatin1String("Practice Mode")));
}

void TestHelpScrn::eachWindowsHelpCommand_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("topic");
    QTest::newRow("quiz editor") << 0 << int(HelpTopic::QuizEditor);
    QTest::newRow("names") << 1 << int(HelpTopic::CreatingClasses);
    QTest::newRow("scores by test") << 2 << int(HelpTopic::ScoresByTest);
    QTest::newRow("scores by student") << 3 << int(HelpTopic::ScoresByStudent);
    QTest::newRow("question import") << 4 << int(HelpTopic::Importing);
    QTest::newRow("preferences") << 5 << int(HelpTopic::Preferences);
    // The game has no help topic: its help icon shows the game's own rules instead.
    QTest::newRow("countdown challenge") << 6 << -1;
}

void TestHelpScrn::eachWindowsHelpCommand()
{
    // Each window's Help command opens the help window on the index row that
    // names that window, with the index hidden.
    QFETCH(int, window);
    QFETCH(int, topic);
    QVERIFY(DBCtrl::insertClass(QStringLiteral("Period 1"))); // the names window asks for none
    QWidget *w = nullptr;
    if (window == 5) {
        // The preferences window is modal: its Help is chosen while it stands.
        bool chosen = false;
        expectModal(QStringLiteral("PrefScrn"), [&chosen](QWidget *prefs) {
            chooseMenu(prefs, QStringLiteral("HelpHelp"));
            chosen = true;
            // Saved with an administrator password, the window closes without a question.
            auto *p = static_cast<PrefScrn *>(prefs);
            p->reqPWforPractice()->setChecked(false);
            p->PwordFld()->clear();
            QTest::keyClicks(p->PwordFld(), QStringLiteral("closing"));
            p->hndlSaving();
        });
        PrefScrn::showMe();
        QVERIFY(chosen);
        VTRY_COMPARE(helpWindows().size(), 1);
        VTRY_COMPARE(helpWindows().first()->curDocName, helpWindows().first()->myIndexCtnr()->getTopic(topic));
        return;
    }
    switch (window) {
    case 0: {
        create2 *editor = create2::instance();
        editor->initTimer()->stop(); // no quiz chooser over the editor
        w = editor;
        break;
    }
    case 1:
        w = NameScrn2::instance();
        break;
    case 2:
        w = scoresScrn2::instance();
        break;
    case 4: {
        create2 *editor = create2::instance();
        editor->initTimer()->stop();
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor, eventLimitMs()));
        w = importStartScrn::openImport();
        break;
    }
    case 6: {
        // A game of five single-answer questions; its own sheet of rules is not asked for.
        gPrefs->prNoShowCDCInstr = true;
        auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Colours.vdr2"));
        quiz->setParamsDefault();
        for (int i = 0; i < 5; ++i) {
            quiz->newQues();
            quiz->setQuesType(0);
            quiz->setQuizFlds(0, QStringLiteral("Colour ") + QString::number(i + 1));
            quiz->setQuizFlds(1, QStringLiteral("red"));
            quiz->setQuizFlds(2, QStringLiteral("blue"));
            quiz->setCorAns(QStringLiteral("1,0,x,x,x,x,x"));
        }
        gCurQuiz = quiz;
        w = countdownScrn::play();
        QVERIFY(w);
        break;
    }
    default:
        w = StScoresScrn::instance();
        break;
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    if (topic < 0) {
        QVERIFY(!menuEnabled(w, QStringLiteral("HelpHelp")));
        bool rules = false;
        expectModal(QStringLiteral("gameExplScrn"), [&rules](QWidget *sheet) {
            rules = true;
            sheet->close();
        });
        click(static_cast<countdownScrn *>(w)->helpCnv());
        QVERIFY(rules);
        QVERIFY(helpWindows().isEmpty());
        return;
    }
    chooseMenu(w, QStringLiteral("HelpHelp"));
    QCOMPARE(helpWindows().size(), 1);
    helpScrn2 *help = helpWindows().first();
    QVERIFY(!help->indexVisible);
    VTRY_COMPARE(help->curDocName, help->myIndexCtnr()->getTopic(topic));
}

VENDREL_WINDOW_TEST_MAIN(TestHelpScrn)
#include "tst_helpScrn.moc"
