// ctest: waits cost 9
#include "start/SelectionSteps.h"
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/DbFixture.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ExpandingLabel.h"
#include "controls/getStrInput.h"
#include "controls/menus/CreateMenu.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "editor/ParamsScrn2.h"
#include "editor/create2.h"
#include "editor/selectTestScrn.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MultCtr.h"
#include "platform/widgets/Canvas.h"
#include "roster/NameScrn2.h"
#include "roster/nameListCtr.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"
#include "start/testSelectionScrn.h"
#include "start/tsClass.h"
#include "start/tsName.h"
#include "start/tsTest.h"
#include "taking/preGradeRevScrn.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include "QuizFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

using namespace Globals;

namespace {
const QString kMissesQuestion = "You have a saved 'Misses' list for this quiz. Do you want the whole test or just "
                                "your previous misses?";

// The quiz offers a review before grading: the student grades at once.
void gradeAtThePrompt(WindowTest &test)
{
    test.expectModal("preGradeRevScrn", [](QWidget *p) {
        auto *prompt = static_cast<preGradeRevScrn *>(p);
        QVERIFY(prompt->gradeBtn()->isVisible());
        WindowTest::click(prompt->gradeBtn());
    });
}

// Types text at the end of a field, as a teacher does.
void typeInto(QTextEdit *field, const QString &text)
{
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, text);
}
} // namespace

// The road of one test through the program's own windows: the teacher makes a
// class and a student in the names window and a quiz in the editor, the student
// takes it from "Take A Test" to the results, the score is stored as shown, and
// the misses are retaken.
class TestRoadOfOneTest : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void oneTestFromNamesToResultsAndAMissesRetake();
    void aTakeStaysOffTheEditorsRecentQuizzes();

private:
    // From the start window's "Take A Test" through class, name and test to the begin screen.
    testScrn *takeATest();
};

testScrn *TestRoadOfOneTest::takeATest()
{
    testSelectionScrn *select = SelectionSteps::toTheTests();
    if (!select)
        return nullptr;
    SelectionSteps::doubleClickRow(select->selCtr3()->testLB(), 0);
    if (!waitForEvent([] { return topWindow("testScrn"); }))
        return nullptr;
    auto *w = qobject_cast<testScrn *>(topWindow("testScrn"));
    if (!waitForEvent([w] { return w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden(); }))
        return nullptr;
    return w;
}

void TestRoadOfOneTest::oneTestFromNamesToResultsAndAMissesRetake()
{
    // The teacher: the first class and its first student, through the names window.
    StartScrn *start = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(start, eventLimitMs()));
    expectModal("getStrInput", [](QWidget *d) {
        auto *prompt = qobject_cast<getStrInput *>(d);
        prompt->inputFld()->setText("P1");
        click(prompt->acceptBtn());
    });
    click(start->startBtn(2));
    VTRY_VERIFY(topWindow("NameScrn2"));
    auto *names = qobject_cast<NameScrn2 *>(topWindow("NameScrn2"));
    VTRY_COMPARE(names->myNameListCtr()->getCurClass(), QString("P1"));
    names->FNameFld()->setFocus();
    QTest::keyClicks(names->FNameFld(), "Ann");
    names->LNameFld()->setFocus();
    QTest::keyClicks(names->LNameFld(), "Lee");
    QTest::keyClick(names->LNameFld(), Qt::Key_Return);
    QCOMPARE(DbFixture::sqlite("SELECT StClass, FName, LName FROM StudentData"), QString("P1|Ann|Lee"));
    click(names->cancelBtn());
    VTRY_VERIFY(topWindow("StartScrn"));

    // The teacher: a new three-question quiz in the editor, named and set in its parameters
    // to be taken again with its misses reviewed, then saved. The names window replaced the
    // start window, so the start window is a new one now.
    start = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(start, eventLimitMs()));
    expectModal("selectTestScrn", [](QWidget *w) {
        auto *chooser = static_cast<selectTestScrn *>(w);
        QVERIFY(chooser->selectActionBtn(0)->isChecked()); // a new quiz
        click(chooser->actionBtn());
    });
    click(start->startBtn(1));
    VTRY_VERIFY(create2::openEditor() && create2::openEditor()->isVisible());
    create2 *editor = create2::openEditor();
    VTRY_VERIFY(!editor->initTimer()->isActive() && !topWindow("selectTestScrn"));
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor, eventLimitMs()));
    const QList<QStringList> questions = {{"Largest planet?", "Jupiter", "Mars", "Venus"},
                                          {"Red planet?", "Venus", "Mars", "Saturn"},
                                          {"Ringed planet?", "Earth", "Mercury", "Saturn"}};
    for (int i = 0; i < questions.size(); ++i) {
        if (i > 0) {
            click(editor->NewBtn());
            VTRY_COMPARE(editor->QCtFld()->text(), QString("%1 of %1").arg(i + 1));
        }
        for (int f = 0; f < questions.at(i).size(); ++f)
            typeInto(editor->MultTab()->quizFld(f), questions.at(i).at(f));
        editor->MultTab()->setAnsBtn(i); // the right answer: Jupiter, Mars, Saturn
    }
    expectModal("ParamsScrn2", [](QWidget *w) {
        auto *params = qobject_cast<ParamsScrn2 *>(w);
        QVERIFY(params);
        params->titleTxt()->setFocus();
        QTest::keyClicks(params->titleTxt(), "Planets");
        if (!params->allowExBtn()->isChecked())
            params->allowExBtn()->click();
        if (!params->seeScBtn()->isChecked())
            params->seeScBtn()->click();
        if (!params->seeRevBtn()->isChecked())
            params->seeRevBtn()->click();
        WindowTest::click(params->saveBtn());
    });
    chooseMenu(editor, "FileSave");
    VTRY_VERIFY(!editor->quizDirty);
    chooseMenu(editor, "FileClose");
    VTRY_VERIFY(topWindow("StartScrn"));

    // Ann takes it: the first right, the other two missed.
    testScrn *w = takeATest();
    QVERIFY(w);
    QCOMPARE(w->studNameFld()->text(), QString("Ann Lee"));
    click(w->beginTestBtn());
    gradeAtThePrompt(*this);
    MultCtr *mult = w->testMultCtr();
    for (int answer : {0, 0, 0}) {
        QVERIFY(mult->isVisible());
        click(mult->ansBtn(answer));
        click(mult->enterBtn());
    }
    bool resultsShown = false;
    QString shownScore;
    QStringList shownMisses;
    expectModal("resultsScrn", [&](QWidget *r) {
        auto *results = static_cast<resultsScrn *>(r);
        resultsShown = true;
        shownScore = results->rawFld()->text();
        for (int row = 0; row < results->missedList()->ListCount(); ++row)
            shownMisses << results->missedList()->Cell(row, 0).remove(u'#');
        screenshot(results, "road_results");
        click(results->createTestBtn()); // keeps the misses for a retake
        click(results->closeBtn());
    });
    VTRY_VERIFY(resultsShown);
    VTRY_VERIFY(topWindow("StartScrn"));
    QCOMPARE(DbFixture::sqlite("SELECT QName, rawScore, missList FROM ScoreData"), QString("Planets|1 of 3|2, 3"));
    // The row holds what the results window showed.
    QCOMPARE(shownScore, QString("1 of 3"));
    QCOMPARE(shownMisses.join(", "), QString("2, 3"));

    // The retake of the misses gives exactly the two missed questions.
    env->prompter.queueAnswer(Prompter::Action, kMissesQuestion);
    w = takeATest();
    QVERIFY(w);
    QVERIFY(w->isMissesTake);
    click(w->beginTestBtn());
    QCOMPARE(gCurQuiz->getTakeArray(), (QList<qint64>{1, 2}));
    QCOMPARE(w->testMultCtr()->quizFld(0)->toPlainText(), QString("Red planet?"));
    click(w->testMultCtr()->ansBtn(1));
    click(w->testMultCtr()->enterBtn());
    QCOMPARE(w->testMultCtr()->quizFld(0)->toPlainText(), QString("Ringed planet?"));
    click(w->testMultCtr()->ansBtn(2));
    gradeAtThePrompt(*this);
    expectModal("resultsScrn", [](QWidget *r) { click(static_cast<resultsScrn *>(r)->closeBtn()); });
    click(w->testMultCtr()->enterBtn());
    VTRY_VERIFY(topWindow("StartScrn"));
    QCOMPARE(DbFixture::sqlite("SELECT QName, rawScore, missList FROM ScoreData ORDER BY Serial"),
             QString("Planets|1 of 3|2, 3\nPlanets|2 of 2|"));
}

// A student's take leaves its quiz current (its review needs it), but the teacher did
// not open that quiz in the editor: the editor's chooser and Open Recent offer only
// the quizzes the teacher worked on, before and after the editor's own new quiz.
void TestRoadOfOneTest::aTakeStaysOffTheEditorsRecentQuizzes()
{
    QVERIFY(DBCtrl::insertClass("P1"));
    QVERIFY(DBCtrl::insertName("Ann", "Lee", "A-7", "", "P1", QImage()) > 0);
    QuizFiles::writeQuiz("Algebra.vdr2", {QuizFiles::kCapital});
    QuizFiles::writeQuiz("World History.vdr2", {QuizFiles::kCapital});
    gPrefs->prRecentFiles = {"World History"};

    testScrn *w = takeATest();
    QVERIFY(w);
    click(w->beginTestBtn());
    click(w->testMultCtr()->ansBtn(1));
    expectModal("resultsScrn", [](QWidget *r) { click(static_cast<resultsScrn *>(r)->closeBtn()); });
    click(w->testMultCtr()->enterBtn());
    VTRY_VERIFY(topWindow("StartScrn"));
    QVERIFY(gCurQuiz && gCurQuiz->quizName == "Algebra.vdr2"); // the take's quiz stays current

    StartScrn *start = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(start, eventLimitMs()));
    QString offered;
    bool mayContinue = false;
    expectModal("selectTestScrn", [&](QWidget *c) {
        auto *chooser = static_cast<selectTestScrn *>(c);
        offered = chooser->RecentQuizFld()->text();
        mayContinue = chooser->selectActionBtn(1)->isEnabled();
        click(chooser->actionBtn()); // a new quiz
    });
    click(start->startBtn(1));
    VTRY_VERIFY(create2::openEditor() && create2::openEditor()->isVisible());
    create2 *editor = create2::openEditor();
    VTRY_VERIFY(!editor->initTimer()->isActive() && !topWindow("selectTestScrn"));
    QCOMPARE(offered, QString("World History"));
    QVERIFY(mayContinue);
    QStringList recent;
    for (QAction *a : editor->bar()->menu(u"FileOpenRecent")->actions())
        recent << a->text();
    QCOMPARE(recent, (QStringList{"World History", "Clear Menu..."}));
    QCOMPARE(gPrefs->prRecentFiles, QStringList{"World History"});
    editor->close();
    VTRY_VERIFY(topWindow("StartScrn"));
    QCOMPARE(gPrefs->prRecentFiles, QStringList{"World History"});
}

VENDREL_WINDOW_TEST_MAIN(TestRoadOfOneTest)
#include "tst_roadOfOneTest.moc"
