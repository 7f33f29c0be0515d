// ctest: waits
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/SqlStatement.h"
#include "app/TakerInfo.h"
#include "app/vdrPrefs.h"
#include "controls/menus/NamedMenuBar.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "platform/widgets/Canvas.h"
#include "scores/TestListing.h"
#include "scores/class_details/ClassDetCtr.h"
#include "scores/scoresScrn2.h"
#include "scores/test_analysis/TestDetCtr.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRadioButton>

using namespace Globals;

namespace {
// Stores one take of the given test for student 1. Repeated calls with the same name add further
// takes, which the tests use to show that a test is still listed once.
void storeScore(const QString &quiz)
{
    TakerInfo t;
    t.ID = 1;
    t.name = QStringLiteral("Ann Lee");
    t.stClass = QStringLiteral("Period 1");
    t.quizName = quiz;
    t.quizTotalQs = 9;
    t.rawScore = QStringLiteral("7 of 10");
    QVERIFY(DBCtrl::sc_InsertScore(t, QString()) > 0);
}

// A take whose test name is stored exactly as given: text, bytes or no value at all.
void storeName(const QVariant &name)
{
    // Writes the row directly instead of through sc_InsertScore, whose TakerInfo holds the name as
    // a string and so could not carry bytes or a missing value. Only the name differs between the
    // rows.
    SqlStatement st = DBCtrl::VDRData().prepare("INSERT INTO ScoreData (TakeID, QName, StClass) VALUES (?, ?, 'P1')");
    st.bind(1, qint64(1)).bind(2, name);
    QVERIFY(st.exec());
}

// Makes an empty file, with any folders it needs. Nothing is written into it, so the tests that
// use it show that a quiz counts as current by its place and name, not its contents.
void makeQuizFile(const QString &relative)
{
    const QString path = QDir(gPrefs->getDefaultLocations(0)).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// The first column from top to bottom, so a comparison checks the order of the rows as well as
// their texts.
QStringList rowsOf(printingLB *list)
{
    QStringList rows;
    for (int i = 0; i < list->ListCount(); ++i)
        rows << list->Cell(i, 0);
    return rows;
}

QString printCaption(QWidget *w)
{
    // The answer is not used: the call matters only for what it does to the menu before the
    // caption is read on the next line.
    WindowTest::menuEnabled(w, QStringLiteral("FilePrint"));
    return NamedMenuBar::of(w)->item(u"FilePrint")->text();
}
} // namespace

// Scores and quiz files are put in place before the window opens, because the list is filled from
// them then and is not refilled by later changes to the database.
class TestScoresScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void opensFromStartWindow();
    void windowAsBuilt();
    void testList();
    void testListWithoutScoresOrFolder();
    void listingRules_data();
    void listingRules();
    void listedFromStoredNames_data();
    void listedFromStoredNames();
    void selectionNamesTheTest_data();
    void selectionNamesTheTest();
    void tabs();
    void pageSetupAndMenus();
    void resizing();

protected:
    // The window goes first: closing it brings a start window back, which the
    // harness then closes with the rest.
    void tearDownTest() override
    {
        // There may be no window to close: the listing rules need none, and some tests have closed
        // it by the time this runs.
        if (QWidget *w = topWindow(QStringLiteral("scoresScrn2")))
            w->close();
    }

private:
    scoresScrn2 *openScores();
};

// Gives the one scores window once it is on screen, or null if it does not appear in time. Call it
// after storing the scores a test needs.
scoresScrn2 *TestScoresScrn::openScores()
{
    scoresScrn2 *w = scoresScrn2::instance();
    if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
        return nullptr;
    return w;
}

void TestScoresScrn::opensFromStartWindow()
{
    storeScore(QStringLiteral("Algebra.vdr2"));
    QPointer<StartScrn> start = StartScrn::instance(); // it goes once another window opens
    QVERIFY(QTest::qWaitForWindowExposed(start, eventLimitMs()));
    QVERIFY(start->startBtn(3)->isEnabled());
    click(start->startBtn(3)); // no administrator password: the gate lets it through
    auto *w = qobject_cast<scoresScrn2 *>(topWindow(QStringLiteral("scoresScrn2")));
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    // Any of three states will do: already deleted, hidden, or still on its way to closing. Asking
    // for one alone would make the test depend on timing.
    VTRY_VERIFY(!start || !start->isVisible() || start->isClosing());
    // Asking again must give the window the button opened, not a second one.
    QCOMPARE(scoresScrn2::instance(), w);
    QCOMPARE(rowsOf(w->TestList()), QStringList{QStringLiteral("Algebra")});

    click(w->closeBtn());
    // Closing the scores window brings the start window back. Both changes are waited for, as
    // neither has to be complete when the click returns.
    VTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));
    VTRY_VERIFY(!topWindow(QStringLiteral("scoresScrn2")));
}

void TestScoresScrn::windowAsBuilt()
{
    scoresScrn2 *w = openScores();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Vendrel Scores"));
    QCOMPARE(w->content()->size(), QSize(1174, 800));
    QCOMPARE(w->TestList()->Heading(0), QStringLiteral("Tests/Quizzes"));
    QCOMPARE(w->TestList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(w->showTestsBtn(0)->isChecked());
    QVERIFY(!w->showTestsBtn(1)->isChecked());
    QCOMPARE(w->Label1()->text(), QStringLiteral("Show all tests with scores"));
    QCOMPARE(w->Label2()->text(), QStringLiteral("Show only current tests in Quizzes folder"));
    QCOMPARE(w->closeBtn()->myCaption, QStringLiteral("Close Screen"));
    QVERIFY(w->myTestDet()->isVisible());
    QVERIFY(!w->myClassDet()->isVisible());
    QCOMPARE(w->whichTabSel, 0);
    QVERIFY(!w->printMenuState);
    // The two tabs touch: the first starts at 313 and is 200 wide, so the second starts at 513.
    QCOMPARE(w->selectionTab(0)->geometry(), QRect(313, 25, 200, 34));
    QCOMPARE(w->selectionTab(1)->geometry(), QRect(513, 25, 200, 34));
    // Print and Export wait for a chosen test.
    for (const char *item : {"FilePrint", "FileExport", "FileImport", "EditDeleteAll"})
        QVERIFY2(!menuEnabled(w, QString::fromLatin1(item)), item);
    // An entry that is enabled shows that the four above are off for their own reasons and not
    // because the whole menu is.
    QVERIFY(menuEnabled(w, QStringLiteral("HelpHelp")));
    // Clicking a radio button's text changes nothing: the click passes through it to the window.
    const QPoint onText = w->Label2()->mapTo(w->content(), w->Label2()->rect().center());
    // The click lands on the caption of the second button but is sent to the content below it. The
    // first button stays checked.
    clickAt(w->content(), onText);
    QVERIFY(w->showTestsBtn(0)->isChecked());
    screenshot(w, QStringLiteral("scoresScrn2"));
}

void TestScoresScrn::testList()
{
    // Five takes make four rows: the two spelled "Algebra.vdr2" share one, while "ALGEBRA.vdr2"
    // gets its own.
    for (const char *quiz : {"Algebra.vdr2", "Biology.vdr2", "Algebra.vdr2", "ALGEBRA.vdr2", "Chemistry.vdr2"})
        storeScore(QString::fromLatin1(quiz));
    makeQuizFile(QStringLiteral("Science/Biology.vdr2"));
    makeQuizFile(QStringLiteral("Science/Deeper/Chemistry.vdr2")); // two levels down: not current
    makeQuizFile(QStringLiteral("Physics.vdr2"));                  // no score: never listed
    scoresScrn2 *w = openScores();
    QVERIFY(w);
    const QStringList all = {QStringLiteral("Algebra"), QStringLiteral("ALGEBRA"), QStringLiteral("Biology"),
                             QStringLiteral("Chemistry")};
    QCOMPARE(rowsOf(w->TestList()), all);

    click(w->showTestsBtn(1));
    QVERIFY(w->showTestsBtn(1)->isChecked());
    QVERIFY(!w->showTestsBtn(0)->isChecked());
    // Only Biology has both a score and a file in the quizzes folder or directly inside one of its
    // subfolders. Chemistry lies one level too deep, and the Algebra tests have no file.
    QCOMPARE(rowsOf(w->TestList()), QStringList{QStringLiteral("Biology")});
    click(w->showTestsBtn(0));
    QCOMPARE(rowsOf(w->TestList()), all);

    // Both spellings are rows of their own: each names its own scores.
    w->TestList()->topLevelItem(1)->setSelected(true);
    // The row shows the name without its extension, but the selection holds the full stored name,
    // which is what tells the two spellings' scores apart.
    QCOMPARE(w->curTestSel, QStringLiteral("ALGEBRA.vdr2"));
    screenshot(w, QStringLiteral("scoresScrn2-list"));
}

void TestScoresScrn::testListWithoutScoresOrFolder()
{
    storeScore(QStringLiteral("Algebra.vdr2"));
    scoresScrn2 *w = openScores();
    QVERIFY(w);
    // Only the current tests need the quizzes folder; without it none is current.
    QVERIFY(QDir(gPrefs->getDefaultLocations(0)).removeRecursively());
    click(w->showTestsBtn(1));
    QCOMPARE(w->TestList()->ListCount(), 0);
    click(w->showTestsBtn(0));
    QCOMPARE(rowsOf(w->TestList()), QStringList{QStringLiteral("Algebra")});

    // The last score gone: the list empties when it is filled again.
    const QString take = DBCtrl::sc_GetScoresByStID(1)->first().section(u'\t', 4, 4);
    // The take is named by the fifth tab-separated field of the student's first score, as section
    // counts from 0.
    DBCtrl::sc_DeleteSingleScore(take);
    // Deleting from the database does not touch the open list. The row stays until the two clicks
    // below switch the view and back, which fills it again.
    QCOMPARE(w->TestList()->ListCount(), 1);
    click(w->showTestsBtn(1));
    click(w->showTestsBtn(0));
    QCOMPARE(w->TestList()->ListCount(), 0);
}

void TestScoresScrn::listingRules_data()
{
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("onlyCurrent");
    QTest::addColumn<QStringList>("rows");
    // "A-1.vdr2" sorts before "A.vdr2" ('-' before '.'), though "A" is shorter than "A-1".
    QTest::newRow("sorted with the extension")
        << QStringList{"A.vdr2", "A-1.vdr2", "b.vdr2"} << QStringList() << false << QStringList{"A-1", "A", "b"};
    // Takes of one test are gathered even when others lie between them: seven names, mixed, give
    // two rows.
    QTest::newRow("five takes of one test, two of another")
        << QStringList{"X.vdr2", "X.vdr2", "Y.vdr2", "X.vdr2", "Y.vdr2", "X.vdr2", "X.vdr2"} << QStringList() << false
        << QStringList{"X", "Y"};
    // Case decides here: only the spelling that matches the file name is kept, so "Algebra.vdr2"
    // is left out although it differs by case alone.
    QTest::newRow("only current, spelled as on disk")
        << QStringList{"Algebra.vdr2", "ALGEBRA.vdr2"} << QStringList{"ALGEBRA.vdr2"} << true << QStringList{"ALGEBRA"};
    // A test with a score is still dropped when no file matches it.
    QTest::newRow("only current, empty folder") << QStringList{"X.vdr2"} << QStringList() << true << QStringList();
}

// Works on plain lists without a window or database, so a failure here lies in the listing rules
// themselves.
void TestScoresScrn::listingRules()
{
    QFETCH(QStringList, scores);
    QFETCH(QStringList, files);
    QFETCH(bool, onlyCurrent);
    QFETCH(QStringList, rows);
    QCOMPARE(TestListing::rows(scores, files, onlyCurrent), rows);
}

void TestScoresScrn::listedFromStoredNames_data()
{
    QTest::addColumn<QVariantList>("stored");
    QTest::addColumn<QStringList>("rows");
    // This row and the next hold the same names stored in different orders and expect the same
    // list: lower case comes before capitals among names otherwise alike, whatever was stored
    // first.
    QTest::newRow("names alike but for case, capitals stored first")
        << QVariantList{"ALGEBRA", "Biology", "algebra", "Algebra", "ALGEBRA"}
        << QStringList{"algebra", "Algebra", "ALGEBRA", "Biology"};
    QTest::newRow("names alike but for case, capitals stored last")
        << QVariantList{"algebra", "Algebra", "Biology", "ALGEBRA"}
        << QStringList{"algebra", "Algebra", "ALGEBRA", "Biology"};
    // Five takes give two rows, because a missing name and an empty one are both listed under
    // Untitled, together with the test really stored as "Untitled".
    QTest::newRow("no name, an empty one and Untitled are one test")
        << QVariantList{"Zoology", QVariant(), "", "Untitled", QVariant()} << QStringList{"Untitled", "Zoology"};
    // Three stored names end as two rows that read the same, so the text of a row alone does not
    // always tell which test it stands for.
    QTest::newRow("a name with and without its extension")
        << QVariantList{"Unit 1.vdr2", "Unit 1", "Unit 1.VDR2"} << QStringList{"Unit 1", "Unit 1"};
    // Bytes and text with the same letters are one test: Biology is stored once each way and
    // listed once. The sorting treats both kinds alike.
    QTest::newRow("names stored as bytes")
        << QVariantList{QByteArray("Zoology"), "Biology", QByteArray("Biology"), QByteArray("Algebra"), QVariant()}
        << QStringList{"Algebra", "Biology", "Untitled", "Zoology"};
}

void TestScoresScrn::listedFromStoredNames()
{
    QFETCH(QVariantList, stored);
    QFETCH(QStringList, rows);
    for (const QVariant &name : stored)
        storeName(name);
    scoresScrn2 *w = openScores();
    QVERIFY(w);
    QCOMPARE(rowsOf(w->TestList()), rows);
}

void TestScoresScrn::selectionNamesTheTest_data()
{
    QTest::addColumn<QStringList>("select");
    QTest::addColumn<QString>("test");
    QTest::newRow("one") << QStringList{QStringLiteral("Biology")} << QStringLiteral("Biology.vdr2");
    // Zoology is named first here, but Biology stands higher in the sorted list, and the place in
    // the list decides.
    QTest::newRow("topmost of several") << QStringList{QStringLiteral("Zoology"), QStringLiteral("Biology")}
                                        << QStringLiteral("Biology.vdr2");
    QTest::newRow("none") << QStringList() << QString();
}

void TestScoresScrn::selectionNamesTheTest()
{
    QFETCH(QStringList, select);
    QFETCH(QString, test);
    storeScore(QStringLiteral("Zoology.vdr2"));
    storeScore(QStringLiteral("Biology.vdr2"));
    scoresScrn2 *w = openScores();
    QVERIFY(w);
    printingLB *list = w->TestList();
    // Something is selected and cleared first, so that the row with no selection proves that
    // curTestSel is emptied again and not merely that it starts out empty.
    list->topLevelItem(0)->setSelected(true);
    list->clearSelection();
    for (int i = 0; i < list->ListCount(); ++i)
        if (select.contains(list->Cell(i, 0)))
            list->topLevelItem(i)->setSelected(true);
    QCOMPARE(w->curTestSel, test);
}

void TestScoresScrn::tabs()
{
    scoresScrn2 *w = openScores();
    QVERIFY(w);
    QCOMPARE(printCaption(w), QStringLiteral("Print Analysis"));
    // A press on the class details tab, released outside it, still chooses it.
    WindowTest::pressAt(w->selectionTab(1), QPoint(20, 10));
    // The release point is far outside the tab, so the choice must already have been made by the
    // press.
    WindowTest::releaseAt(w->selectionTab(1), QPoint(-300, 200));
    QCOMPARE(w->whichTabSel, 1);
    QVERIFY(w->myClassDet()->isVisible());
    QVERIFY(!w->myTestDet()->isVisible());
    QCOMPARE(printCaption(w), QStringLiteral("Print Results"));
    // The caption has changed with the tab, but no test is chosen yet, so the command itself stays
    // off.
    QVERIFY(!menuEnabled(w, QStringLiteral("FilePrint")));
    QCOMPARE(w->selectionTab(0)->cursor().shape(), Qt::PointingHandCursor);
    screenshot(w, QStringLiteral("scoresScrn2-classTab"));

    click(w->selectionTab(1)); // the chosen tab again: nothing changes
    QCOMPARE(w->whichTabSel, 1);
    click(w->selectionTab(0));
    QCOMPARE(w->whichTabSel, 0);
    QVERIFY(w->myTestDet()->isVisible());
    QVERIFY(!w->myClassDet()->isVisible());
    QCOMPARE(printCaption(w), QStringLiteral("Print Analysis"));
}

void TestScoresScrn::pageSetupAndMenus()
{
    scoresScrn2 *w = openScores();
    QVERIFY(w);
    // The answer has to be queued before the menu command is chosen, as the command asks for it
    // straight away.
    env->prompter.queuePageSetup(QStringLiteral("landscape letter"));
    chooseMenu(w, QStringLiteral("FilePageSetup"));
    QCOMPARE(gPrinterSettings, QStringLiteral("landscape letter"));
    env->prompter.queuePageSetup(QStringLiteral("portrait"), false); // cancelled: the setup stays
    chooseMenu(w, QStringLiteral("FilePageSetup"));
    // The cancelled setup carried "portrait", so finding the earlier text shows that a cancelled
    // answer is not stored.
    QCOMPARE(gPrinterSettings, QStringLiteral("landscape letter"));

    // Quit from here closes the window and asks the start window to end the program.
    chooseMenu(w, QStringLiteral("FileQuit"));
    QVERIFY(App::instance().quitFromSecondaryScrn);
    VTRY_VERIFY(!topWindow(QStringLiteral("scoresScrn2")));
    // Ending the program happens after the window has gone, so it is waited for; the count must be
    // exactly one.
    VTRY_COMPARE(programEnds, 1);
}

void TestScoresScrn::resizing()
{
    scoresScrn2 *w = openScores();
    QVERIFY(w);
    // Adds 200 by 100 to the outer window, which the content must take up in full: 1174 by 800
    // becomes 1374 by 900.
    w->resize(w->size() + QSize(200, 100));
    VTRY_COMPARE(w->content()->size(), QSize(1374, 900));
    QCOMPARE(w->TestList()->geometry(), QRect(30, 30, 240, 794));
    // The lower controls are placed from the new height: this button ends at 880, 20 above the
    // bottom edge of 900, and so does the Close button, 850 plus 30.
    QCOMPARE(w->showTestsBtn(1)->geometry(), QRect(30, 864, 16, 16));
    QCOMPARE(w->Label2()->geometry(), QRect(52, 864, 210, 16));
    QCOMPARE(w->closeBtn()->geometry(), QRect(1124, 850, 140, 30));
    QCOMPARE(w->myTestDet()->geometry(), QRect(290, 64, 640, 670));
    // The same rectangle as before the resize: the tabs stay where they are while the list and
    // lower controls adjust.
    QCOMPARE(w->selectionTab(1)->geometry(), QRect(513, 25, 200, 34));
    w->resize(800, 600);
    // 800 by 600 is less than the designed size, so the content stops shrinking at 1174 by 800.
    VTRY_COMPARE(w->content()->size(), QSize(1174, 800));
}

VENDREL_WINDOW_TEST_MAIN(TestScoresScrn)
#include "tst_scoresScrn.moc"
