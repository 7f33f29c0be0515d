// The user guide's pictures: the program's real windows, offscreen, on a quiz
// and a class made here through the program's own model and database code.
// Built on request (the target make_guide_screenshots) and run by
// tools/make_guide_screenshots, which copies the pictures into docs/images/. It
// stands on the window tests' harness, so each picture starts from a fresh
// home, preferences and database, and a window that asks something unexpected
// fails its picture rather than hanging. It is no test: CTest never runs it.
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/TakerInfo.h"
#include "app/vdrPrefs.h"
#include "controls/ExpandingLabel.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "editor/EditorWindow.h"
#include "editor/ParamsScrn2.h"
#include "exchange/importStartScrn.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"
#include "maintenance/PrefScrn.h"
#include "maintenance/backUpDlog.h"
#include "model/tester.h"
#include "panels/MultCtr.h"
#include "printing/printerRTFScrn.h"
#include "roster/NameScrn2.h"
#include "roster/nameListCtr.h"
#include "scores/gradeEssayScrn.h"
#include "scores/scoresScrn2.h"
#include "start/SelectionSteps.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"
#include "start/testSelectionScrn.h"
#include "start/tsClass.h"
#include "start/tsName.h"
#include "start/tsTest.h"
#include "taking/QuizFiles.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

using namespace Globals;

namespace {
const QString kQuiz = QStringLiteral("Planets.vdr2");
const QString kClass = QStringLiteral("Room 4");

const QList<QuizFiles::Ques> kQuestions = {
    {0, {"Which planet is the largest?", "Jupiter", "Mars", "Venus", "Mercury"}, "1,0,0,0,x,x,x"},
    {0, {"Which planet is called the red planet?", "Venus", "Mars", "Saturn", "Neptune"}, "0,1,0,0,x,x,x"},
    {0, {"Which planet has the widest rings?", "Earth", "Mercury", "Saturn", "Mars"}, "0,0,1,0,x,x,x"},
    {3, {"Which planet do we live on?", "Earth"}, "x"},
    {5, {"Describe what you would pack for a trip to the Moon."}, ""},
};

// The class and its students, through the database code the names window uses.
void makeClass()
{
    QVERIFY(DBCtrl::insertClass(kClass));
    for (const auto &[first, last, id] :
         {std::tuple{"Ann", "Lee", "S-101"}, std::tuple{"Ben", "Cho", "S-102"}, std::tuple{"Cara", "Diaz", "S-103"}})
        QVERIFY(DBCtrl::insertName(first, last, id, QString(), kClass, QImage()) > 0);
}

// The quiz, written into the quizzes folder by the quiz model, with its review before grading.
void makeQuiz()
{
    QuizFiles::writeQuiz(kQuiz, kQuestions, [](vdrQuiz &q) {
        q.myParams.notice = QStringLiteral("Read each question twice.");
        q.myParams.allowSeeScore = true;
        q.myParams.allowSeeRev = true;
    });
}

// Takes the students' earlier takes, as the results window stores them.
void storeTakes()
{
    const QStringList ids = DBCtrl::getStudNames_IDByClassAsArray(kClass);
    const QStringList raws = {"4 of 5", "3 of 5", "5 of 5"};
    const QStringList misses = {"2, ", "1, 3, ", ""};
    for (int i = 0; i < ids.size() && i < raws.size(); ++i) {
        TakerInfo t;
        t.ID = ids.at(i).section(u'\t', -1).toLongLong();
        t.name = ids.at(i).section(u'\t', 0, 0);
        t.stClass = kClass;
        t.quizName = kQuiz;
        t.quizTotalQs = kQuestions.size() - 1;
        t.rawScore = raws.at(i);
        QVERIFY(DBCtrl::sc_InsertScore(t, misses.at(i)) > 0);
    }
}

// The quiz as the program reads it from its file.
std::shared_ptr<vdrQuiz> loadQuiz()
{
    auto quiz = std::make_shared<vdrQuiz>(kQuiz);
    if (quiz->readFile(gPrefs->getDefaultLocations(0) + u'/' + kQuiz, false) != vdrQuiz::ReadOk)
        return nullptr;
    return quiz;
}

void clickRow(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    QVERIFY(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace

class GuideScreenshots : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void startWindow();
    void quizEditor();
    void parameters();
    void namesWindow();
    void testSelection();
    void testWindowAndResults();
    void essayGrader();
    void scores();
    void printedDocument();
    void importWindow();
    void help();
    void backup();
    void preferences();

private:
    // The pictures go where the driver collects them: guide-<name>.png.
    static void shoot(QWidget *w, const QString &name) { screenshot(w, QStringLiteral("guide-") + name); }
};

void GuideScreenshots::startWindow()
{
    StartScrn *start = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(start));
    shoot(start, QStringLiteral("start"));
}

void GuideScreenshots::quizEditor()
{
    makeQuiz();
    create2 *editor = openEditorAtBuiltSize();
    QVERIFY(editor);
    std::shared_ptr<vdrQuiz> quiz = loadQuiz();
    QVERIFY(quiz);
    showInEditor(editor, quiz, 1);
    shoot(editor, QStringLiteral("editor"));
}

void GuideScreenshots::parameters()
{
    makeQuiz();
    std::shared_ptr<vdrQuiz> quiz = loadQuiz();
    QVERIFY(quiz);
    gCurQuiz = quiz;
    bool shown = false;
    expectModal(QStringLiteral("ParamsScrn2"), [&shown](QWidget *w) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        shoot(w, QStringLiteral("parameters"));
        shown = true;
        w->close();
    });
    ParamsScrn2::showMe(nullptr, [] {});
    QVERIFY(shown);
}

void GuideScreenshots::namesWindow()
{
    makeClass();
    StartScrn *start = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(start));
    click(start->startBtn(2));
    QTRY_VERIFY(topWindow("NameScrn2"));
    auto *names = qobject_cast<NameScrn2 *>(topWindow("NameScrn2"));
    QTRY_COMPARE(names->myNameListCtr()->getCurClass(), kClass);
    QTest::qWait(100);
    shoot(names, QStringLiteral("names"));
}

void GuideScreenshots::testSelection()
{
    makeClass();
    makeQuiz();
    testSelectionScrn *select = SelectionSteps::toTheTests();
    QVERIFY(select);
    clickRow(select->selCtr3()->testLB(), 0);
    shoot(select, QStringLiteral("selection"));
}

void GuideScreenshots::testWindowAndResults()
{
    makeClass();
    makeQuiz();
    testSelectionScrn *select = SelectionSteps::toTheTests();
    QVERIFY(select);
    SelectionSteps::doubleClickRow(select->selCtr3()->testLB(), 0);
    QTRY_VERIFY(topWindow("testScrn"));
    auto *w = qobject_cast<testScrn *>(topWindow("testScrn"));
    QTRY_VERIFY(w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden());
    shoot(w, QStringLiteral("begin"));
    click(w->beginTestBtn());
    MultCtr *mult = w->testMultCtr();
    QTRY_VERIFY(mult->isVisible());
    click(mult->ansBtn(0));
    click(mult->enterBtn());
    click(mult->ansBtn(1));
    shoot(w, QStringLiteral("question"));
    click(mult->enterBtn());
    click(mult->ansBtn(0)); // a miss
    click(mult->enterBtn());
    QTest::keyClicks(mult->quizFld(1), QStringLiteral("Earth"));
    click(mult->enterBtn());
    QTRY_VERIFY(mult->essayFld()->isVisible());
    QTest::keyClicks(mult->essayFld(), QStringLiteral("Water, food, a warm suit and a camera."));
    bool shown = false;
    expectModal(QStringLiteral("resultsScrn"), [&shown](QWidget *r) {
        QVERIFY(QTest::qWaitForWindowExposed(r));
        QTest::qWait(100);
        shoot(r, QStringLiteral("results"));
        shown = true;
        click(static_cast<resultsScrn *>(r)->closeBtn());
    });
    click(mult->enterBtn());
    QTRY_VERIFY(shown);
}

void GuideScreenshots::essayGrader()
{
    makeClass();
    makeQuiz();
    const QStringList ids = DBCtrl::getStudNames_IDByClassAsArray(kClass);
    QVERIFY(!ids.isEmpty());
    const qint64 student = ids.first().section(u'\t', -1).toLongLong();
    TakerInfo t{student, QStringLiteral("Ann Lee"), kClass, kQuiz, qint64(kQuestions.size() - 1), "3 of 5"};
    const qint64 take = DBCtrl::sc_InsertScore(t, QStringLiteral("2, 5, "));
    QVERIFY(take > 0);
    tester taker(student, QStringLiteral("Ann Lee"), kClass, QStringLiteral("S-101"), kQuiz);
    taker.addEssay(QStringLiteral("I would pack water, food, a warm suit and a camera, because the Moon has no air "
                                  "and the nights there are very cold."),
                   4, 5);
    QVERIFY(taker.writeEssayFiles(take));
    gradeEssayScrn *w = gradeEssayScrn::showNew();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    clickRow(w->fileList(), 0);
    QTest::qWait(100);
    shoot(w, QStringLiteral("essays"));
}

void GuideScreenshots::scores()
{
    makeClass();
    makeQuiz();
    storeTakes();
    scoresScrn2 *w = scoresScrn2::instance();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    printingLB *list = w->TestList();
    QTRY_VERIFY(list->ListCount() > 0);
    clickRow(list, 0);
    QTest::qWait(200);
    shoot(w, QStringLiteral("scores"));
}

void GuideScreenshots::printedDocument()
{
    makeQuiz();
    std::shared_ptr<vdrQuiz> quiz = loadQuiz();
    QVERIFY(quiz);
    expectModal(QStringLiteral("getQuesHeaderScrn"),
                [](QWidget *d) { click(find<newCnvBtn>(d, QStringLiteral("contBtn"))); });
    printerRTFScrn *w = printerRTFScrn::openOn(quiz);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::qWait(200);
    shoot(w, QStringLiteral("printed"));
}

void GuideScreenshots::importWindow()
{
    create2 *editor = openEditorAtBuiltSize();
    QVERIFY(editor);
    showInEditor(editor, std::make_shared<vdrQuiz>(QStringLiteral("Untitled.vdr2")), 0);
    importStartScrn *w = importStartScrn::openImport();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    shoot(w, QStringLiteral("import"));
}

void GuideScreenshots::help()
{
    // The pages made from the guide, read from the build's help folder: no server.
    qputenv("VENDREL_SERVER_URL", "https://vendrel.invalid");
    helpScrn2 *w = helpScrn2::showTopic(HelpTopic::Index);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    shoot(w, QStringLiteral("help"));
    // Two pages with their pictures, for the report's look at the generated help.
    for (const auto &[topic, name] :
         {std::pair{HelpTopic::QuizEditor, "help-editor"}, std::pair{HelpTopic::Essays, "help-essays"}}) {
        helpScrn2 *page = helpScrn2::showTopic(topic);
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QTRY_VERIFY(!page->curDocName.isEmpty());
        screenshot(page, QString::fromLatin1(name));
        page->close();
    }
}

void GuideScreenshots::backup()
{
    makeQuiz();
    const QString location = env->home() + QStringLiteral("/Backups");
    QVERIFY(QDir().mkpath(location));
    gPrefs->prBULocation = gPrefs->createGSI(location);
    gPrefs->prBUItems = 111; // the data, quizzes and media folders
    gPrefs->prBULast = 0;
    backUpDlog::showBackup();
    QPointer<backUpDlog> w = qobject_cast<backUpDlog *>(topWindow("backUpDlog"));
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->CloseBtn()->isVisible(), 20000);
    shoot(w, QStringLiteral("backup"));
    click(w->CloseBtn());
}

void GuideScreenshots::preferences()
{
    bool shown = false;
    expectModal(QStringLiteral("PrefScrn"), [&shown](QWidget *w) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        shoot(w, QStringLiteral("preferences"));
        shown = true;
        // An administrator password and no practice-mode check let it close without a question.
        auto *p = qobject_cast<PrefScrn *>(w);
        p->reqPWforPractice()->setChecked(false);
        p->PwordFld()->clear();
        QTest::keyClicks(p->PwordFld(), QStringLiteral("closing"));
        p->hndlSaving();
    });
    PrefScrn::showMe();
    QVERIFY(shown);
}

VENDREL_WINDOW_TEST_MAIN(GuideScreenshots)
#include "make_guide_screenshots.moc"
