// ctest: half-busy cost 14
#include "support/EventLimit.h"
#include "support/TestClock.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/DbFixture.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ExpandingLabel.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "help/helpScrn2.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MatchCtr.h"
#include "panels/MatchInstrCtr.h"
#include "panels/MultCtr.h"
#include "panels/RankSubCtr.h"
#include "panels/SurveyCtr.h"
#include "panels/revActionCtr.h"
#include "platform/SoundCues.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "start/StartScrn.h"
#include "start/testSelectionScrn.h"
#include "taking/QuizFiles.h"
#include "taking/preGradeRevScrn.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextEdit>

#include <functional>

using namespace Globals;

namespace {

using QuizFiles::kCapital;
using QuizFiles::Ques;
using QuizFiles::writeQuiz;

} // namespace

// The test-taking window on real quiz files and a real database: the refusals,
// the questions about a paused take and a misses list, the begin screen, a whole
// take through every panel, the side panel's category and difficulty, and speech.
class TestTestScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void refusals_data();
    void refusals();
    void theTestSelectionOpensTheTake();
    void resumeOrStartOver_data();
    void resumeOrStartOver();
    void missesOnlyOrWholeTest_data();
    void missesOnlyOrWholeTest();
    void beginScreen();
    void wholeTakeOfEveryKind();
    void categoryAndDifficulty_data();
    void categoryAndDifficulty();
    void speech();
    void pictureWindowMovesTheTakeAside_data();
    void pictureWindowMovesTheTakeAside();
    void closeBoxFollowsTheQuiz();
    void questionTimeLimit();
    void questionTimeOutLeavesASurveyUnanswered();
    void quizTimeOutKeepsEveryAnswer();
    void gradingAsksForMissingEmailSettings();
    void freeMovementAndTheNumberPrompt();
    void preGradingPrompt();
    void reviewAllBeforeGrading();
    void pauseSavesEveryAnswer();
    void timeOutChime_data();
    void timeOutChime();
    void newQuestionStartsAtItsWholeTime();
    void settingTheComputersClockMovesNoCount();
    void timeWarningSecondBySecond_data();
    void timeWarningSecondBySecond();
    void resumedTakeLooksLikeAFreshOne();
    void questionTimeOutWaitsBehindThePauseDialog_data();
    void questionTimeOutWaitsBehindThePauseDialog();
    void quizTimeOutBehindThePauseDialogGrades();
    void questionTimeOutWaitsBehindTheNumberPrompt();
    void quitCloseAndHelp();
    void reviewsAfterGradingAndTheStoredRows();

protected:
    void setUpTest() override
    {
        QVERIFY(DBCtrl::insertClass(QStringLiteral("Math")));
        m_ann = DBCtrl::insertName("Ann", "Lee", "A-7", "", "Math", QImage());
        QVERIFY(m_ann > 0);
        Speaker::instance().clearSpoken();
        s_clock = &TestClock::install();
    }
    void tearDownTest() override { TestClock::uninstall(); }

private:
    qint64 m_ann = 0;

    // Makes Ann the taker of quiz name and opens the window; waits for the checks (or the closing).
    testScrn *open(const QString &name, const QString &tag = QuizFolderTag::topLevel(), const QString &cls = "Math")
    {
        gCurTester = std::make_shared<tester>(m_ann, QStringLiteral("Ann Lee"), cls, QStringLiteral("A-7"), name);
        QPointer<testScrn> w = testScrn::openTake(tag);
        if (!w)
            return nullptr;
        if (!QTest::qWaitForWindowExposed(w.data(), eventLimitMs()))
            return nullptr;
        // The opening timer's checks, run at once, and what they leave to the event loop.
        fireTimer(w.data(), QStringLiteral("openTimer"));
        QTest::qWait(0);
        return w.data();
    }
    static bool ready(testScrn *w) { return w && w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden(); }
    // Begins the take with a click on the begin button.
    void begin(testScrn *w)
    {
        QVERIFY(ready(w));
        click(w->beginTestBtn());
        QVERIFY(w->testInProgress);
    }
    // The answer stored for question index q.
    static QString stored(qint64 q)
    {
        gCurQuiz->curQNum = q;
        return gCurQuiz->getAnsMadeRank();
    }
    void closeResultsWhenShown()
    {
        expectModal("resultsScrn", [](QWidget *r) { click(static_cast<resultsScrn *>(r)->closeBtn()); });
    }
    // The clock stands still until a test moves it on.
    static inline TestClock *s_clock = nullptr;
    static void tick(testScrn *w, const char *timerAction, qint64 advanceMs)
    {
        s_clock->advance(advanceMs);
        QVERIFY(QMetaObject::invokeMethod(w, timerAction));
    }
    static bool closedBackToStart(QPointer<testScrn> &w)
    {
        // The hand-off to the results and the results themselves come on timers of the
        // window: each runs as soon as it is started.
        return waitForEvent([&] {
                   if (w && !fireTimer(w.data(), QStringLiteral("hndlResultsTimer")))
                       fireTimer(w.data(), QStringLiteral("postResultsTimer"));
                   return !w || w->isClosing();
               }) &&
               topWindow("StartScrn");
    }
};

void TestTestScrn::refusals_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<bool>("caution");
    const QString see = "Please see the teacher or test administrator.";
    QTest::newRow("disabled") << "disabled"
                              << "This test is not available." << see << true;
    QTest::newRow("class excluded, other case") << "class"
                                                << "This test is not available for your class." << see << true;
    QTest::newRow("one take, a grade stored") << "graded"
                                              << "You already have a grade for this quiz."
                                              << "Multiple takes are not allowed." << false;
    QTest::newRow("no questions") << "empty"
                                  << "This quiz appears to have no questions."
                                  << "Please see the test administrator." << true;
    QTest::newRow("damaged file") << "damaged"
                                  << "This quiz file appears to be corrupted. It will not display correctly.\n"
                                     "Loading of the quiz has been stopped."
                                  << "Contact Norwend Software for help with this file." << true;
    QTest::newRow("category set missing") << "no set"
                                          << "The category file for this test could not be found."
                                          << "Please see the test administrator." << true;
    QTest::newRow("missing file") << "missing"
                                  << "Unable to open the Gone.vdr2 file."
                                  << "Permissions may not allow this account to access this file. " << true;
}

void TestTestScrn::refusals()
{
    QFETCH(QString, setUp);
    QString name = QStringLiteral("Unit 3.vdr2");
    if (setUp == "disabled") {
        writeQuiz(name, {kCapital}, [](vdrQuiz &q) { q.setBooleanParams(5, false); });
    } else if (setUp == "class") {
        writeQuiz(name, {kCapital}, [](vdrQuiz &q) { q.setDisallowedClasses("Art\tmATH"); });
    } else if (setUp == "graded") {
        writeQuiz(name, {kCapital}, [](vdrQuiz &q) { q.setBooleanParams(1, false); });
        // Another student's score does not count; Ann's does.
        vdrQuiz quiz(name);
        QVERIFY(tester(m_ann + 1, "Bob Ray", "Math", "", name).insertScore(quiz, QString()) > 0);
        QVERIFY(tester(m_ann, "Ann Lee", "Math", "A-7", name).insertScore(quiz, QString()) > 0);
    } else if (setUp == "no set") {
        writeQuiz(name, {kCapital}, [](vdrQuiz &q) { q.myParams.categorySet = QStringLiteral("Gone Set"); });
    } else if (setUp == "empty") {
        writeQuiz(name, {});
    } else if (setUp == "damaged") {
        writeQuiz(name, {kCapital, kCapital});
        QFile f(gPrefs->getDefaultLocations(0) + "/" + name);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.resize(f.size() - 3);
    } else {
        name = QStringLiteral("Gone.vdr2");
    }
    QPointer<testScrn> w = open(name);
    QVERIFY(closedBackToStart(w));
    const QList<ScriptedPrompter::Shown> &shown = env->prompter.shown();
    QCOMPARE(shown.size(), 1);
    QTEST(shown.first().text, "message");
    QTEST(shown.first().explanation, "explanation");
    QTEST(shown.first().caution, "caution");
}

void TestTestScrn::theTestSelectionOpensTheTake()
{
    // A quiz in a sub-folder, chosen in the test selection, opens in the test window.
    writeQuiz("Plants.vdr2", {kCapital}, {}, "Science");
    auto *selection = new testSelectionScrn;
    selection->show();
    QVERIFY(QTest::qWaitForWindowExposed(selection, eventLimitMs()));
    selection->curSelClass = "Math";
    selection->curStID = QString::number(m_ann);
    selection->curSelTest = "Plants";
    selection->startTheTest(QuizFolderTag::subFolder("Science"));
    QVERIFY(waitForEvent([] { return topWindow("testScrn") != nullptr; }));
    auto *w = static_cast<testScrn *>(topWindow("testScrn"));
    QVERIFY(waitForEvent([&] { return ready(w); }));
    QCOMPARE(w->windowTitle(), QString("Plants"));
    QCOMPARE(gCurQuiz->getTotalQs(), 0);
    QCOMPARE(gCurTester->quizTotalQs, 0);
}

void TestTestScrn::resumeOrStartOver_data()
{
    QTest::addColumn<bool>("resume");
    QTest::newRow("Resume") << true;
    QTest::newRow("Start Over") << false;
}

void TestTestScrn::resumeOrStartOver()
{
    QFETCH(bool, resume);
    const QString name = "Unit 3.vdr2";
    writeQuiz(name, {kCapital, {3, {"Pet?", "cat"}, "x"}, kCapital});
    // Paused after the first question, answered "Paris"; a misses list is never asked about then.
    QVERIFY(DBCtrl::replaceTestInProg(m_ann, name, "0,1,2", vdrQuiz::joinPausedAnswers({"1"})));
    QCOMPARE(DBCtrl::insertRevTest(m_ann, name, "1"), 1);
    const QString question =
        "You have a saved incomplete score for this test. Click <Resume> to continue where you left off";
    env->prompter.queueAnswer(resume ? Prompter::Action : Prompter::Alternate, question);
    testScrn *w = open(name);
    QVERIFY(ready(w));
    QCOMPARE(w->isResumedTake, resume);
    QCOMPARE(w->isMissesTake, false);
    QCOMPARE(w->beginTestBtn()->myCaption, resume ? QString("Resume The Quiz") : QString("Begin The Quiz"));
    // Start Over drops the paused take at once.
    QCOMPARE(DBCtrl::hasSavedTestInProg(m_ann, name), resume);

    QTest::keyClick(w, Qt::Key_Return);
    QVERIFY(w->testInProgress);
    QCOMPARE(w->beginTestBtn()->myCaption, QString("Pause Test"));
    QCOMPARE(gCurQuiz->takeCurNum, resume ? 1 : 0);
    QCOMPARE(stored(0), resume ? QString("1") : QString());
    // Return during the take is the panel's, never a second start.
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(gCurQuiz->takeCurNum, resume ? 1 : 0);
    if (resume) {
        // Finishing the resumed take removes the paused one.
        QVERIFY(w->testMultCtr()->isVisible());
        QTest::keyClicks(w->testMultCtr()->quizFld(1), "cat");
        click(w->testMultCtr()->enterBtn());
        click(w->testMultCtr()->ansBtn(1));
        click(w->testMultCtr()->enterBtn());
        QVERIFY(!w->testInProgress);
        QVERIFY(!DBCtrl::hasSavedTestInProg(m_ann, name));
    }
}

void TestTestScrn::missesOnlyOrWholeTest_data()
{
    QTest::addColumn<bool>("missesOnly");
    QTest::newRow("Misses Only") << true;
    QTest::newRow("Whole Test") << false;
}

void TestTestScrn::missesOnlyOrWholeTest()
{
    QFETCH(bool, missesOnly);
    const QString name = "Unit 3.vdr2";
    writeQuiz(name, {kCapital, kCapital, kCapital, kCapital});
    QCOMPARE(DBCtrl::insertRevTest(m_ann, name, "2, 4"), 1);
    env->prompter.queueAnswer(missesOnly ? Prompter::Action : Prompter::Cancel,
                              "You have a saved 'Misses' list for this quiz. Do you want the whole test or just your "
                              "previous misses?");
    testScrn *w = open(name);
    QCOMPARE(w->isMissesTake, missesOnly);
    begin(w);
    QCOMPARE(gCurQuiz->getTakeArray(), missesOnly ? (QList<qint64>{1, 3}) : (QList<qint64>{0, 1, 2, 3}));
    // The stored list stays for a later take either way.
    QCOMPARE(DBCtrl::hasReviewTest(m_ann, name), QString("2, 4"));
}

void TestTestScrn::beginScreen()
{
    const QString name = "The Parts of a Flowering.vdr2"; // 25 characters without the extension
    writeQuiz(name, {kCapital}, [](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setNotice("Calculators allowed");
        q.setQuesTime(65);
    });
    testScrn *w = open(name);
    QVERIFY(ready(w));
    QCOMPARE(w->windowTitle(), QString("The Parts of a Flowering"));
    QCOMPARE(w->quizNameFld()->text(), QString("The Parts of a Flowe..."));
    QCOMPARE(w->studNameFld()->text(), QString("Ann Lee"));
    QCOMPARE(w->noticeFld()->text(), QString("Calculators allowed"));
    QCOMPARE(w->beginTestBtn()->myCaption, QString("Begin The Quiz"));
    QCOMPARE(w->quesTimeNotice()->text(), QString("Time Limit Per Question"));
    QCOMPARE(w->quesMinFld()->text() + ":" + w->quesSecFld()->text(), QString("1:5"));
    QVERIFY(w->quesMinFld()->isVisible() && w->quesTimeCtDown()->isVisible());
    QCOMPARE(w->quizTimeNotice()->text(), QString("No Quiz Time Limit"));
    QVERIFY(!w->quizMinFld()->isVisible());
    QVERIFY(!w->testMultCtr()->isVisible() && !w->testMatchCtr()->isVisible() && !w->testSurvCtr()->isVisible());
    QVERIFY(!w->timeWarnFld()->isVisible());
    // The side panel keeps its width and its controls their places at any window size.
    w->resize(1200, 700);
    VTRY_COMPARE(w->backingCnv()->geometry(), QRect(1200 - 230, 6, 210, w->content()->height() - 170));
    QCOMPARE(w->beginTestBtn()->geometry(), QRect(13, 8, 184, 39));
    QCOMPARE(w->testMultCtr()->geometry().width(), 1200 - 260);
    screenshot(w, "testScrn_begin");

    // A quiz without several takes: the first click hides the button; the take never restarts.
    click(w->beginTestBtn());
    QVERIFY(w->testInProgress && w->beginTestBtn()->isHidden());
    QCOMPARE(w->beginTestBtn()->myCaption, QString("Begin The Quiz"));
    QVERIFY(w->testMultCtr()->isVisible());
}

void TestTestScrn::wholeTakeOfEveryKind()
{
    const QString name = "Every Kind.vdr2";
    writeQuiz(name, QuizFiles::kEveryKind, [](vdrQuiz &q) { q.setBooleanParams(1, false); });
    testScrn *w = open(name);
    screenshot(w, "testScrn_beginScreen");
    begin(w);
    MultCtr *mult = w->testMultCtr();
    auto enter = [&](newCnvBtn *b) {
        QVERIFY(b->isVisible());
        click(b);
    };

    // Choice, one answer.
    QVERIFY(mult->isVisible() && !w->testMatchCtr()->isVisible() && !w->testSurvCtr()->isVisible());
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Capital of France?"));
    screenshot(w, "testScrn_choice");
    click(mult->ansBtn(1));
    enter(mult->enterBtn());
    // Choice, several answers.
    QCOMPARE(gCurQuiz->takeCurNum, 1);
    click(mult->ansBtn(0));
    click(mult->ansBtn(2));
    enter(mult->enterBtn());

    // The match group, as one question with its instructions pane.
    QVERIFY(w->testMatchCtr()->isVisible() && w->testMatchInstr()->isVisible() && !mult->isVisible());
    QPlainTextEdit *instructions = w->testMatchInstr()->InstrFld();
    QVERIFY(instructions->isReadOnly());
    QCOMPARE(instructions->toPlainText(), QString("Match the country with its capital."));
    // A long question under the pointer shows in the pane for as long as the pointer rests there.
    emit w->testMatchCtr()->showLongQues("A very long question that does not fit its row");
    QCOMPARE(instructions->toPlainText(), QString("A very long question that does not fit its row"));
    emit w->testMatchCtr()->hideLongQues();
    QCOMPARE(instructions->toPlainText(), QString("Match the country with its capital."));
    screenshot(w, "testScrn_matching");
    // The answers are shown in their own order: a shown label stands for the stored one beside it.
    const QStringList shownAnswers = w->testMatchCtr()->shownAnswers();
    QCOMPARE(shownAnswers.size(), 2);
    const QString storedB = shownAnswers.at(1).section('\t', 0, 0), storedA = shownAnswers.at(0).section('\t', 0, 0);
    auto *label = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(label);
    QTest::keyClicks(label, "b");
    QTest::keyClick(label, Qt::Key_Tab);
    QTest::keyClicks(qobject_cast<QLineEdit *>(QApplication::focusWidget()), "a");
    enter(w->testMatchCtr()->acceptBtn());
    QCOMPARE(gCurQuiz->takeCurNum, 4);

    // Short answers.
    QVERIFY(mult->isVisible() && !w->testMatchInstr()->isVisible());
    QTest::keyClicks(mult->quizFld(1), "  cat ");
    enter(mult->enterBtn());
    QTest::keyClicks(mult->quizFld(1), "cow");
    QTest::keyClicks(mult->quizFld(2), "cat");
    screenshot(w, "testScrn_shortAnswers");
    enter(mult->enterBtn());
    // Essays.
    QVERIFY(mult->essayFld()->isVisible());
    QTest::keyClicks(mult->essayFld(), "Warm days.");
    enter(mult->enterBtn());
    QTest::keyClicks(mult->essayFld(), "Roots drink.");
    screenshot(w, "testScrn_essayRubric");
    enter(mult->enterBtn());

    // Surveys.
    SurveyCtr *survey = w->testSurvCtr();
    QVERIFY(survey->isVisible() && !mult->isVisible());
    screenshot(w, "testScrn_surveyScale");
    WindowTest::clickAt(survey->respBtn(3), QPoint(5, 10));
    enter(survey->enterBtn());
    survey->respChk(0)->click();
    survey->respChk(2)->click();
    enter(survey->enterBtn());
    survey->commFld()->setFocus();
    QTest::keyClicks(survey->commFld(), "Nice");
    enter(survey->enterBtn());

    // Rank order: the order shown is an answer.
    QVERIFY(mult->isVisible() && mult->RankTab()->isVisible());
    const QString shownOrder = mult->RankTab()->getAnsArray().join('\t');
    screenshot(w, "testScrn_rankOrder");
    // The hand-off grades the take and shows the results; closing them brings the start window back.
    closeResultsWhenShown();
    enter(mult->enterBtn());

    QVERIFY(!w->testInProgress);
    QPointer<testScrn> guard = w;
    QVERIFY(closedBackToStart(guard));
    QCOMPARE(gCurQuiz->getTakeArray(), (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const QStringList answers{"1",
                              "0,2",
                              storedB,
                              storedA,
                              "cat",
                              "cow\tcat",
                              "Warm days.",
                              "Roots drink.",
                              "3",
                              "0,2^",
                              QString("^") + QChar(0x95) + " Nice",
                              shownOrder};
    for (int q = 0; q < answers.size(); ++q)
        QCOMPARE(stored(q), answers.at(q));
    // Graded once: the two choice questions and the short answer earn their points.
    QVERIFY(gCurTester->getPtsEarned() >= 3);
    QCOMPARE(gCurTester->essays().size(), 2);
}

void TestTestScrn::categoryAndDifficulty_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::newRow("categories shown") << false;
    QTest::newRow("categories hidden") << true;
}

void TestTestScrn::categoryAndDifficulty()
{
    QFETCH(bool, hidden);
    gPrefs->prHideCats = hidden;
    const QString sets = gPrefs->getDefaultLocations(2) + "/VDR_Category Sets";
    QDir().mkpath(sets);
    QFile set(sets + "/Science.txt");
    QVERIFY(set.open(QIODevice::WriteOnly));
    set.write("None\nPlants\nAnimals\n");
    set.close();
    const Ques plants{0, {"Roots?", "drink", "eat"}, "1,0,x,x,x,x,x", 1, 3};
    const Ques animals{0, {"Cats?", "bark", "purr"}, "0,1,x,x,x,x,x", 2, 10};
    writeQuiz("Science.vdr2", {plants, animals}, [](vdrQuiz &q) { q.myParams.categorySet = "Science"; });
    testScrn *w = open("Science.vdr2");
    QCOMPARE(w->QCatFld()->text(), QString("No Category"));
    begin(w);
    QCOMPARE(w->QCatFld()->text(), hidden ? QString("Categories Hidden") : QString("Plants"));
    QCOMPARE(w->diffIndicator()->value(), 48);
    QCOMPARE(w->diffIndicator()->maximum(), 160);
    if (!hidden)
        screenshot(w, "testScrn_sidePanel");
    click(w->testMultCtr()->ansBtn(0));
    click(w->testMultCtr()->enterBtn());
    QCOMPARE(w->QCatFld()->text(), hidden ? QString("Categories Hidden") : QString("Animals"));
    QCOMPARE(w->diffIndicator()->value(), 160);
}

void TestTestScrn::speech()
{
    writeQuiz("Unit 3.vdr2", {kCapital, {7, {"School is fun."}, ""}, kCapital}, [](vdrQuiz &q) { q.setQuizTime(125); });
    gSpeechOn = true;
    gPause = ". \n";
    testScrn *w = open("Unit 3.vdr2");
    QVERIFY(w->speechBtn()->value);
    QVERIFY(menuEnabled(w, "ActionSpeechOn"));
    const QString welcome = "Welcome, Ann Lee. \nYou are taking: Unit 3. \nThere is no time limit per question. \n"
                            "There is a time limit of 2 minutes, and 5 seconds for the quiz. \n"
                            "Press the Enter key to begin.";
    QCOMPARE(Speaker::instance().spoken(), QStringList{welcome});

    // The box: off says so; on, before the take, the welcome again.
    Speaker::instance().clearSpoken();
    click(w->speechBtn());
    QVERIFY(!gSpeechOn && !w->speechBtn()->value);
    click(w->speechBtn());
    QVERIFY(gSpeechOn && w->speechBtn()->value);
    QCOMPARE(Speaker::instance().spoken(), (QStringList{"Speech is off.", welcome}));

    // The menu item: off speaks nothing; on at take position 0, the welcome.
    Speaker::instance().clearSpoken();
    chooseMenu(w, "ActionSpeechOn");
    QVERIFY(!gSpeechOn && !w->speechBtn()->value);
    chooseMenu(w, "ActionSpeechOn");
    QVERIFY(gSpeechOn && w->speechBtn()->value);
    QCOMPARE(Speaker::instance().spoken(), QStringList{welcome});

    // During the take the panels speak; the menu at a later position says speech is on.
    chooseMenu(w, "ActionSpeechOn");
    begin(w);
    click(w->testMultCtr()->ansBtn(1));
    // Moving on stops what is still being read out for the question left behind.
    Speaker::instance().clearSpoken();
    click(w->testMultCtr()->enterBtn());
    QCOMPARE(Speaker::instance().stops(), 1);
    QVERIFY(w->testSurvCtr()->isVisible());
    Speaker::instance().clearSpoken();
    chooseMenu(w, "ActionSpeechOn");
    QCOMPARE(Speaker::instance().spoken(), QStringList{"Speech is on."});
    // Turned on with the box over a survey question, the survey question is spoken.
    click(w->speechBtn());
    Speaker::instance().clearSpoken();
    click(w->speechBtn());
    QVERIFY(!Speaker::instance().spoken().isEmpty());
    QVERIFY(Speaker::instance().spoken().join(' ').contains("School is fun."));
}

void TestTestScrn::pictureWindowMovesTheTakeAside_data()
{
    QTest::addColumn<bool>("keepCentred");
    QTest::newRow("moves to the right edge") << false;
    QTest::newRow("kept where it is") << true;
}

void TestTestScrn::pictureWindowMovesTheTakeAside()
{
    QFETCH(bool, keepCentred);
    gPrefs->prKeepWndCtr = keepCentred;
    writeQuiz("Unit 3.vdr2", {kCapital});
    testScrn *w = open("Unit 3.vdr2");
    begin(w);
    w->resize(960, 800);
    const QPoint before = w->pos();
    emit w->testMultCtr()->resizeMyParent();
    // On the one screen of 1600 the window's right edge meets the screen's.
    QCOMPARE(w->pos(), keepCentred ? before : QPoint(1600 - w->width(), before.y()));
}

void TestTestScrn::closeBoxFollowsTheQuiz()
{
    // One take only: the window manager's close is refused like Quit, during the take too.
    writeQuiz("Once.vdr2", {kCapital, kCapital}, [](vdrQuiz &q) { q.setBooleanParams(1, false); });
    QPointer<testScrn> w = open("Once.vdr2");
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    begin(w);
    QVERIFY(!w->close());
    QVERIFY(w && w->isVisible() && w->testInProgress);
    QCOMPARE(env->prompter.messages(), QStringList{"You must finish the test before quitting"});
    QCOMPARE(env->prompter.shown().first().explanation, QString("See the test admin for details"));
    QVERIFY(env->prompter.shown().first().caution);
    // Ending the take hands it over once, then closes.
    closeResultsWhenShown();
    click(w->testMultCtr()->ansBtn(1));
    click(w->testMultCtr()->enterBtn());
    click(w->testMultCtr()->ansBtn(1));
    click(w->testMultCtr()->enterBtn());
    QVERIFY(!w->testInProgress);
    // Return once the take has ended starts nothing again.
    QTest::keyClick(w, Qt::Key_Return);
    QVERIFY(!w->testInProgress);
    QCOMPARE(gCurQuiz->takeCurNum, 2);
    QVERIFY(closedBackToStart(w));
    QCOMPARE(gCurTester->getPtsEarned(), 2);

    // Several takes: the close box is there and closes the take unsaved.
    env->prompter.clear();
    writeQuiz("Often.vdr2", {kCapital});
    w = open("Often.vdr2");
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(w->isVisible());
    begin(w);
    QVERIFY(w->close());
    QVERIFY(closedBackToStart(w));
    QVERIFY(env->prompter.shown().isEmpty());
    QVERIFY(!DBCtrl::hasSavedTestInProg(m_ann, "Often.vdr2"));
}

namespace {
const Ques kPlanet{0, {"Largest planet?", "Mars", "Jupiter", "Venus"}, "0,1,0,x,x,x,x"};
const Ques kOcean{0, {"Largest ocean?", "Pacific", "Indian", "Arctic"}, "1,0,0,x,x,x,x"};
const Ques kRiver{0, {"Longest river?", "Nile", "Thames", "Rhine"}, "1,0,0,x,x,x,x"};
const QString kPauseQuestion =
    "You may save your test and continue later, or stop the test and re-start. What do you wish to do?";
} // namespace

void TestTestScrn::questionTimeLimit()
{
    writeQuiz("Timed.vdr2", {kCapital, kPlanet}, [](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setQuesTime(65);
    });
    testScrn *w = open("Timed.vdr2");
    QVERIFY(ready(w));
    QCOMPARE(w->quesTimeNotice()->text(), QString("Time Limit Per Question"));
    QCOMPARE(w->quesMinFld()->text(), QString("1"));
    QCOMPARE(w->quesSecFld()->text(), QString("5"));
    QCOMPARE(w->quesTimeCtDown()->value(), 100);
    QCOMPARE(w->quizTimeNotice()->text(), QString("No Quiz Time Limit"));
    QVERIFY(w->quesMinFld()->isVisible() && !w->quizMinFld()->isVisible());
    begin(w);

    // The count follows the clock, however few ticks came: one tick after 55 s shows 10 s left.
    tick(w, "perQuesTimer_Action", 54'500);
    QCOMPARE(w->quesSecFld()->text(), QString("11"));
    QVERIFY(w->timeWarnFld()->isHidden());
    QCOMPARE(env->prompter.beeps(), 0);
    tick(w, "perQuesTimer_Action", 1'000);
    QCOMPARE(w->quesMinFld()->text(), QString("0"));
    QCOMPARE(w->quesSecFld()->text(), QString("10"));
    QCOMPARE(w->quesTimeCtDown()->value(), 15);
    QVERIFY(w->timeWarnFld()->isVisible());
    QCOMPARE(w->timeWarnFld()->text(), QString("Time Warning"));
    QCOMPARE(env->prompter.beeps(), 1);
    // The warning beeps once.
    tick(w, "perQuesTimer_Action", 1'000);
    QCOMPARE(env->prompter.beeps(), 1);
    screenshot(w, "testScrn_timeWarning");

    // Time out: "*Time" is stored and the next question is shown whole, nothing cleared.
    tick(w, "perQuesTimer_Action", 9'000);
    QCOMPARE(gCurQuiz->takeCurNum, 1);
    QVERIFY(w->testInProgress);
    QVERIFY(w->timeWarnFld()->isHidden());
    QCOMPARE(w->testMultCtr()->quizFld(0)->toPlainText(), QString("Largest planet?"));
    QCOMPARE(w->testMultCtr()->quizFld(2)->toPlainText(), QString("Jupiter"));
    screenshot(w, "testScrn_afterTimeOut");
    // The next question's count starts from the full limit.
    tick(w, "perQuesTimer_Action", 1'000);
    QCOMPARE(w->quesMinFld()->text(), QString("1"));
    QCOMPARE(w->quesSecFld()->text(), QString("4"));
    click(w->testMultCtr()->ansBtn(1));
    closeResultsWhenShown();
    click(w->testMultCtr()->enterBtn());
    QPointer<testScrn> guard = w;
    QVERIFY(closedBackToStart(guard));
    QCOMPARE(stored(0), QString("*Time"));
    QCOMPARE(stored(1), QString("1"));
}

// A survey question left empty at its time-out stays unanswered (a stored "*Time" would count
// as a choice in the survey totals), and the take moves on.
void TestTestScrn::questionTimeOutLeavesASurveyUnanswered()
{
    writeQuiz("Timed Survey.vdr2", {{7, {"School is fun.", "Yes", "No"}, ""}, kCapital}, [](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setQuesTime(20);
    });
    testScrn *w = open("Timed Survey.vdr2");
    QVERIFY(ready(w));
    begin(w);
    QCOMPARE(gCurQuiz->takeCurNum, 0);
    tick(w, "perQuesTimer_Action", 21'000);
    QCOMPARE(gCurQuiz->takeCurNum, 1);
    QVERIFY(w->testInProgress);
    QCOMPARE(stored(0), QString());
    click(w->testMultCtr()->ansBtn(0));
    closeResultsWhenShown();
    click(w->testMultCtr()->enterBtn());
    QPointer<testScrn> guard = w;
    QVERIFY(closedBackToStart(guard));
    QCOMPARE(stored(0), QString());
    // The survey's row holds no choice, so its totals count none.
    QCOMPARE(DbFixture::sqlite("SELECT QNum || ':' || AnsMade FROM SurveyData"), QString("0:"));
}

// A quiz that e-mails its results, on a computer whose outgoing e-mail is not set up: grading
// opens the e-mail settings first, and the results follow whatever the teacher does there.
void TestTestScrn::gradingAsksForMissingEmailSettings()
{
    writeQuiz("Mailed.vdr2", {kCapital}, [](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setEmailDest("teacher@school.org");
    });
    gPrefs->prEmailServer.clear();
    testScrn *w = open("Mailed.vdr2");
    QVERIFY(ready(w));
    begin(w);
    bool askedFirst = false, resultsAfter = false;
    expectModal("emailInfoScrn", [&](QWidget *settings) {
        askedFirst = !topWindow("resultsScrn");
        settings->close(); // cancelled
    });
    expectModal("resultsScrn", [&](QWidget *r) {
        resultsAfter = askedFirst;
        click(static_cast<resultsScrn *>(r)->closeBtn());
    });
    click(w->testMultCtr()->ansBtn(1));
    click(w->testMultCtr()->enterBtn());
    QPointer<testScrn> guard = w;
    QVERIFY(closedBackToStart(guard));
    QVERIFY(askedFirst);
    QVERIFY(resultsAfter);
}

void TestTestScrn::quizTimeOutKeepsEveryAnswer()
{
    writeQuiz("Quiz Limit.vdr2", {kCapital, kPlanet, kOcean, kRiver}, [](vdrQuiz &q) {
        q.setBooleanParams(1, true);
        q.setBooleanParams(2, false);
        q.setQuizTime(30);
    });
    testScrn *w = open("Quiz Limit.vdr2");
    QCOMPARE(w->quizTimeNotice()->text(), QString("Time Limit Per Quiz"));
    QCOMPARE(w->quesTimeNotice()->text(), QString("No Question Time Limit"));
    begin(w);
    MultCtr *mult = w->testMultCtr();
    for (int answer : {1, 0, 2}) {
        click(mult->ansBtn(answer));
        click(mult->enterBtn());
    }
    // Back to the second question: the answers after it are not lost at the time-out.
    click(w->prevQBtn());
    click(w->prevQBtn());
    QCOMPARE(gCurQuiz->takeCurNum, 1);
    tick(w, "perQuizTimer_Action", 20'000);
    QCOMPARE(w->quizSecFld()->text(), QString("10"));
    QVERIFY(w->timeWarnFld()->isVisible());
    closeResultsWhenShown();
    tick(w, "perQuizTimer_Action", 10'000);
    QVERIFY(!w->testInProgress);
    QVERIFY(!w->perQuizTimer()->isActive() && !w->perQuesTimer()->isActive());
    QPointer<testScrn> guard = w;
    QVERIFY(closedBackToStart(guard));
    QCOMPARE(stored(0), QString("1"));
    QCOMPARE(stored(1), QString("0"));
    QCOMPARE(stored(2), QString("2"));
    QCOMPARE(stored(3), QString("*Time"));
    QCOMPARE(DbFixture::sqlite("SELECT QName, rawScore, missList FROM ScoreData"),
             QString("Quiz Limit|1 of 4|2, 3, 4"));
}

void TestTestScrn::freeMovementAndTheNumberPrompt()
{
    writeQuiz("Moving.vdr2", {kCapital, kPlanet, kOcean, kRiver}, [](vdrQuiz &q) {
        q.setBooleanParams(1, true);
        q.myParams.giveMethod = 3;
        q.myParams.customOrder = "2,0,3,1";
    });
    testScrn *w = open("Moving.vdr2");
    begin(w);
    MultCtr *mult = w->testMultCtr();
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Largest ocean?"));
    QVERIFY(w->nextQBtn()->isVisible() && w->navLabel()->isVisible() && w->beginTestBtn()->isVisible());
    QVERIFY(!w->prevQBtn()->isVisible());
    screenshot(w, "testScrn_navigation");
    // Choosing an answer hides the arrows until the next question.
    click(mult->ansBtn(0));
    QVERIFY(!w->nextQBtn()->isVisible() && !w->navLabel()->isVisible());
    click(mult->enterBtn());
    QVERIFY(w->prevQBtn()->isVisible() && w->nextQBtn()->isVisible());

    // Alt-click: the typed question number goes to where the take gives that question.
    expectModal("getCountScrn", [](QWidget *p) {
        auto *field = find<QLineEdit>(p, "numfld");
        field->selectAll();
        QTest::keyClicks(field, "4");
        QTest::keyClick(field, Qt::Key_Return);
    });
    click(w->nextQBtn(), Qt::AltModifier);
    QCOMPARE(gCurQuiz->takeCurNum, 2);
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Longest river?"));
    QVERIFY(!w->nextQBtn()->isHidden());
    click(w->nextQBtn());
    QCOMPARE(gCurQuiz->takeCurNum, 3);
    QVERIFY(w->nextQBtn()->isHidden());

    // Back to the first question: it is shown with its answer, which is unchanged.
    expectModal("getCountScrn", [](QWidget *p) {
        auto *field = find<QLineEdit>(p, "numfld");
        field->selectAll();
        QTest::keyClicks(field, "3");
        QTest::keyClick(field, Qt::Key_Return);
    });
    click(w->prevQBtn(), Qt::AltModifier);
    QCOMPARE(gCurQuiz->takeCurNum, 0);
    QCOMPARE(w->revStatus, quint8(2));
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Largest ocean?"));
    QVERIFY(!w->prevQBtn()->isVisible());
    const qint64 at = gCurQuiz->curQNum;
    QCOMPARE(stored(2), QString("0"));
    QCOMPARE(stored(3), QString());
    gCurQuiz->curQNum = at;
}

void TestTestScrn::preGradingPrompt()
{
    writeQuiz("Check First.vdr2", {kCapital, kPlanet}, [](vdrQuiz &q) {
        q.setBooleanParams(1, true);
        q.setBooleanParams(2, true);
    });
    testScrn *w = open("Check First.vdr2");
    begin(w);
    MultCtr *mult = w->testMultCtr();
    // The first question is passed over unanswered.
    click(w->nextQBtn());
    click(mult->ansBtn(1));
    bool shownWithWarning = false;
    expectModal("preGradeRevScrn", [&](QWidget *p) {
        auto *prompt = static_cast<preGradeRevScrn *>(p);
        QCOMPARE(prompt->windowTitle(), QString("Review/Grade Test"));
        QCOMPARE(prompt->studentNameFld()->text(), QString("Ann Lee"));
        QCOMPARE(prompt->testFld()->text(), QString("Check First"));
        QCOMPARE(
            prompt->warnNoAnsLbl()->text(),
            QString("There is 1 unanswered question in this quiz.\nYou MUST answer all questions before grading."));
        QVERIFY(prompt->gradeBtn()->isHidden());
        QVERIFY(prompt->unansRevBtn()->isVisible());
        QVERIFY(prompt->unansRevBtn()->y() < prompt->allRevBtn()->y());
        screenshot(prompt, "preGradeRevScrn_unanswered");
        // No grading while questions are unanswered: Return, Enter and the close do nothing.
        QTest::keyClick(prompt, Qt::Key_Return);
        QTest::keyClick(prompt, Qt::Key_Enter);
        prompt->close();
        QVERIFY(prompt->isVisible());
        shownWithWarning = true;
        click(prompt->unansRevBtn());
    });
    click(mult->enterBtn());
    QVERIFY(waitForEvent([&] { return shownWithWarning; }));
    // The unanswered pass shows the first question, without arrows.
    QCOMPARE(w->revStatus, quint8(4));
    QCOMPARE(gCurQuiz->takeCurNum, 0);
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Capital of France?"));
    QVERIFY(!w->prevQBtn()->isVisible() && !w->nextQBtn()->isVisible());

    // Answered, the pass ends back at the prompt, which now offers grading.
    bool shownClear = false;
    expectModal("preGradeRevScrn", [&](QWidget *p) {
        auto *prompt = static_cast<preGradeRevScrn *>(p);
        QCOMPARE(prompt->warnNoAnsLbl()->text(), QString());
        QVERIFY(prompt->gradeBtn()->isVisible() && prompt->allRevBtn()->isVisible());
        QVERIFY(prompt->unansRevBtn()->isHidden());
        screenshot(prompt, "preGradeRevScrn_allAnswered");
        shownClear = true;
        QTest::keyClick(prompt, Qt::Key_Return);
    });
    closeResultsWhenShown();
    click(mult->ansBtn(1));
    click(mult->enterBtn());
    QPointer<testScrn> guard = w;
    QVERIFY(closedBackToStart(guard));
    QVERIFY(shownClear);
    QCOMPARE(gCurTester->getPtsEarned(), 2);
}

void TestTestScrn::reviewAllBeforeGrading()
{
    writeQuiz("Look Again.vdr2", {kCapital, kPlanet}, [](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setBooleanParams(2, true);
    });
    testScrn *w = open("Look Again.vdr2");
    begin(w);
    MultCtr *mult = w->testMultCtr();
    click(mult->ansBtn(0));
    click(mult->enterBtn());
    click(mult->ansBtn(1));
    // Tab reviews every answer from the first question, each shown with its answer.
    expectModal("preGradeRevScrn", [](QWidget *p) { QTest::keyClick(p, Qt::Key_Tab); });
    click(mult->enterBtn());
    QVERIFY(waitForEvent([&] { return w->revStatus == 2; }));
    QCOMPARE(gCurQuiz->takeCurNum, 0);
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Capital of France?"));
    // The answer is changed on the way; the end of the pass asks again, and Return grades.
    click(mult->ansBtn(1));
    click(mult->enterBtn());
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Largest planet?"));
    expectModal("preGradeRevScrn", [](QWidget *p) { QTest::keyClick(p, Qt::Key_Return); });
    closeResultsWhenShown();
    click(mult->enterBtn());
    QPointer<testScrn> guard = w;
    QVERIFY(closedBackToStart(guard));
    QCOMPARE(gCurTester->getPtsEarned(), 2);
}

void TestTestScrn::pauseSavesEveryAnswer()
{
    const QString name = "Pausing.vdr2";
    writeQuiz(name, {kCapital, kPlanet, kOcean, kRiver}, [](vdrQuiz &q) { q.setBooleanParams(1, true); });
    QPointer<testScrn> w = open(name);
    begin(w);
    MultCtr *mult = w->testMultCtr();
    for (int answer : {1, 1, 0}) {
        click(mult->ansBtn(answer));
        click(mult->enterBtn());
    }
    // Back at question 3 the take is saved, with the answer given there.
    click(w->prevQBtn());
    QCOMPARE(gCurQuiz->takeCurNum, 2);
    QCOMPARE(w->beginTestBtn()->myCaption, QString("Pause Test"));
    env->prompter.queueAnswer(Prompter::Cancel, kPauseQuestion);
    click(w->beginTestBtn());
    QVERIFY(w && w->testInProgress);
    env->prompter.queueAnswer(Prompter::Action, kPauseQuestion);
    click(w->beginTestBtn());
    QVERIFY(closedBackToStart(w));
    QCOMPARE(env->prompter.shown().last().explanation, QString("If you don't save, your previous work will be lost. "));
    QVERIFY(DBCtrl::hasSavedTestInProg(m_ann, name));

    env->prompter.queueAnswer(Prompter::Action);
    w = open(name);
    QVERIFY(w->isResumedTake);
    begin(w);
    QCOMPARE(gCurQuiz->takeCurNum, 2);
    QCOMPARE(mult = w->testMultCtr(), w->testMultCtr());
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Largest ocean?"));
    const qint64 at = gCurQuiz->curQNum;
    QCOMPARE(stored(0), QString("1"));
    QCOMPARE(stored(1), QString("1"));
    QCOMPARE(stored(2), QString("0"));
    QCOMPARE(stored(3), QString());
    gCurQuiz->curQNum = at;
    // Stop/No Save keeps the saved take.
    env->prompter.queueAnswer(Prompter::Alternate, kPauseQuestion);
    click(w->beginTestBtn());
    QVERIFY(closedBackToStart(w));
    QVERIFY(DBCtrl::hasSavedTestInProg(m_ann, name));
}

namespace {
// Where the text drawn in a field lies: the box around its dark pixels, in the viewport.
QRect inkOf(QTextEdit *field)
{
    const QImage shown = field->viewport()->grab().toImage();
    QRect ink;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}
} // namespace

// A paused take resumed at its second question shows that question as a fresh take shows it
// there: the question and its answers drawn in the same style, on a quiz whose texts carry
// no style of their own (as one made on another platform has its styling removed).
void TestTestScrn::resumedTakeLooksLikeAFreshOne()
{
    const QString name = "Resumed.vdr2";
    writeQuiz(name, {kCapital, kPlanet, kOcean}, [](vdrQuiz &q) { q.setBooleanParams(1, true); });
    QPointer<testScrn> w = open(name);
    begin(w);
    click(w->testMultCtr()->ansBtn(1));
    click(w->testMultCtr()->enterBtn());
    QCOMPARE(w->testMultCtr()->quizFld(0)->toPlainText(), QString("Largest planet?"));
    const QRect freshQuestion = inkOf(w->testMultCtr()->quizFld(0));
    const QRect freshAnswer = inkOf(w->testMultCtr()->quizFld(1));
    QVERIFY(freshQuestion.height() > 8);
    screenshot(w, "testScrn_freshSecondQuestion");
    env->prompter.queueAnswer(Prompter::Action, kPauseQuestion);
    click(w->beginTestBtn());
    QVERIFY(closedBackToStart(w));

    env->prompter.queueAnswer(Prompter::Action); // "Resume"
    w = open(name);
    QVERIFY(w && w->isResumedTake);
    begin(w);
    QCOMPARE(w->testMultCtr()->quizFld(0)->toPlainText(), QString("Largest planet?"));
    screenshot(w, "testScrn_resumedSecondQuestion");
    QCOMPARE(inkOf(w->testMultCtr()->quizFld(0)).size(), freshQuestion.size());
    QCOMPARE(inkOf(w->testMultCtr()->quizFld(1)).size(), freshAnswer.size());
}

void TestTestScrn::timeOutChime_data()
{
    QTest::addColumn<bool>("quizLimit");
    QTest::addColumn<bool>("muted");
    QTest::newRow("question time-out") << false << false;
    QTest::newRow("question time-out, muted") << false << true;
    QTest::newRow("quiz time-out") << true << false;
    QTest::newRow("quiz time-out, muted") << true << true;
}

// A time-out chimes "Ding" (the ten-second warning keeps the beep); muted, neither sounds.
void TestTestScrn::timeOutChime()
{
    QFETCH(bool, quizLimit);
    QFETCH(bool, muted);
    writeQuiz("Chime.vdr2", {kCapital, kPlanet}, [&](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setBooleanParams(2, false);
        quizLimit ? q.setQuizTime(20) : q.setQuesTime(20);
    });
    gPrefs->prMuteSound = muted;
    QPointer<testScrn> w = open("Chime.vdr2");
    begin(w);
    const char *action = quizLimit ? "perQuizTimer_Action" : "perQuesTimer_Action";
    SoundCues::clearPlayed();
    tick(w, action, 10'000);
    QVERIFY(w->timeWarnFld()->isVisible());
    QCOMPARE(env->prompter.beeps(), muted ? 0 : 1);
    if (quizLimit)
        closeResultsWhenShown();
    tick(w, action, 10'000);
    QCOMPARE(SoundCues::played(), muted ? QStringList() : QStringList{"Ding"});
    QCOMPARE(env->prompter.beeps(), muted ? 0 : 1);
    // The chime is one of the program's own sounds.
    QVERIFY(QFile::exists(":/sounds/Ding.wav"));
    if (!quizLimit) {
        QCOMPARE(gCurQuiz->takeCurNum, 1);
        click(w->testMultCtr()->ansBtn(1));
        closeResultsWhenShown();
        click(w->testMultCtr()->enterBtn());
    }
    QVERIFY(closedBackToStart(w));
}

namespace {
// Records what the question countdown holds when the window first paints anything once the
// take is at the position armed for: what that paint puts on screen.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(testScrn *w) : m_w(w) { qApp->installEventFilter(this); }
    void arm(qint64 position)
    {
        m_position = position;
        painted = false;
    }
    bool painted = true;
    int bar = -1;
    QString minutes, seconds;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (e->type() == QEvent::Paint && !painted && widget && widget->window() == m_w &&
            gCurQuiz->takeCurNum == m_position) {
            painted = true;
            bar = m_w->quesTimeCtDown()->value();
            minutes = m_w->quesMinFld()->text();
            seconds = m_w->quesSecFld()->text();
        }
        return QObject::eventFilter(watched, e);
    }

private:
    testScrn *m_w;
    qint64 m_position = 0;
};
} // namespace

// After a time-out the next question shows its whole limit from its first paint.
void TestTestScrn::newQuestionStartsAtItsWholeTime()
{
    writeQuiz("Twenty.vdr2", {kCapital, kPlanet, kOcean}, [](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setQuesTime(20);
    });
    QPointer<testScrn> w = open("Twenty.vdr2");
    begin(w);
    tick(w, "perQuesTimer_Action", 15'000);
    QCOMPARE(w->quesSecFld()->text(), QString("5"));
    FirstPaint first(w);
    first.arm(1);
    tick(w, "perQuesTimer_Action", 5'000);
    QCOMPARE(gCurQuiz->takeCurNum, 1);
    VTRY_VERIFY(first.painted);
    QCOMPARE(first.minutes, QString("0"));
    QCOMPARE(first.seconds, QString("20"));
    QCOMPARE(first.bar, 100);
    screenshot(w, "testScrn_newQuestionAfterTimeOut");
    // The count then runs down from there.
    tick(w, "perQuesTimer_Action", 1'000);
    QCOMPARE(w->quesSecFld()->text(), QString("19"));
    QCOMPARE(w->quesTimeCtDown()->value(), 95);
}

// The limits count on the steady clock: the date and time set a day on, then back, is no
// time passing for the take, and nothing times out.
void TestTestScrn::settingTheComputersClockMovesNoCount()
{
    writeQuiz("Steady.vdr2", {kCapital, kPlanet, kOcean}, [](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setQuesTime(20);
        q.setQuizTime(60);
    });
    QPointer<testScrn> w = open("Steady.vdr2");
    begin(w);
    tick(w, "perQuesTimer_Action", 5'000);
    tick(w, "perQuizTimer_Action", 0);
    const auto counts = [&] {
        return QStringList{w->quesSecFld()->text(), w->quizMinFld()->text(), w->quizSecFld()->text()};
    };
    QCOMPARE(counts(), (QStringList{"15", "0", "55"}));
    for (const int days : {1, -2}) {
        s_clock->setDate(s_clock->now().addDays(days));
        tick(w, "perQuesTimer_Action", 0);
        tick(w, "perQuizTimer_Action", 0);
        QCOMPARE(counts(), (QStringList{"15", "0", "55"}));
        QCOMPARE(gCurQuiz->takeCurNum, 0);
        QVERIFY(w->testInProgress);
    }
    tick(w, "perQuesTimer_Action", 1'000);
    tick(w, "perQuizTimer_Action", 0);
    QCOMPARE(counts(), (QStringList{"14", "0", "54"}));
}

void TestTestScrn::timeWarningSecondBySecond_data()
{
    // steps: '>' the begin button is clicked, 't' a second passes, 'T' two seconds pass before
    // the clocks tick (a busy moment), 'a' the student answers the question on screen.
    // seen: the begin screen, then what each step leaves: '.' no warning, 'W' "Time Warning"
    // shown, 'B' a beep just sounded and "Time Warning" is shown.
    QTest::addColumn<int>("quesLimit");
    QTest::addColumn<int>("quizLimit");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("seen");
    const QString ten(10, 't');
    QTest::newRow("10 s a question") << 10 << 0 << ">" + ten + ten + ten << "B." + QString(30, '.');
    QTest::newRow("9 s a question") << 9 << 0 << ">" + QString(27, 't') << ".." + QString(27, '.');
    QTest::newRow("10 s a quiz") << 0 << 10 << ">" + ten << "B." + QString(10, '.');
    const QString question15 = "....BWWWWWWWWW.";
    QTest::newRow("15 s a question, three questions")
        << 15 << 0 << ">" + QString(45, 't') << ".." + question15 + question15 + question15;
    QTest::newRow("15 s a question, a second skipped at the mark")
        << 15 << 0 << ">ttttT" + QString(9, 't') << ".." + QString("....BWWWWWWWW.");
    // The quiz warns on the second question; the third one's layout hides it for good.
    QTest::newRow("15 s a quiz, three questions") << 0 << 15 << ">ttt" + QString("a") + "tttt" + "a" + "tttttttt"
                                                  << ".." + QString("...") + "." + ".BWW" + "." + "........";
}

// The ten-second warning of each countdown, watched second by second through whole takes: it
// beeps once when the count goes from above 10 to 10 or below and stays until the next
// question is laid out; a limit of 10 warns on the begin screen only, one below 10 never.
void TestTestScrn::timeWarningSecondBySecond()
{
    QFETCH(int, quesLimit);
    QFETCH(int, quizLimit);
    QFETCH(QString, steps);
    QFETCH(QString, seen);
    writeQuiz("Warned.vdr2", {kCapital, kPlanet, kOcean}, [&](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setQuesTime(quesLimit);
        q.setQuizTime(quizLimit);
    });
    QPointer<testScrn> w = open("Warned.vdr2");
    QVERIFY(ready(w));
    int beeps = 0;
    auto look = [&] {
        const bool beeped = env->prompter.beeps() > beeps;
        beeps = env->prompter.beeps();
        const bool shown = w && w->timeWarnFld()->isVisible();
        if (beeped && !shown)
            return QChar('?'); // a beep with nothing shown
        if (shown && w->timeWarnFld()->text() != "Time Warning")
            return QChar('!');
        return beeped ? QChar('B') : shown ? QChar('W') : QChar('.');
    };
    QString watched(look());
    for (const QChar step : steps) {
        if (step == '>') {
            begin(w);
        } else if (step == 'a') {
            click(w->testMultCtr()->ansBtn(0));
            click(w->testMultCtr()->enterBtn());
        } else {
            s_clock->advance(step == 'T' ? 2'000 : 1'000);
            if (quesLimit > 0 && w->testInProgress)
                QVERIFY(QMetaObject::invokeMethod(w, "perQuesTimer_Action"));
            if (quizLimit > 0 && w->testInProgress)
                QVERIFY(QMetaObject::invokeMethod(w, "perQuizTimer_Action"));
        }
        watched += look();
    }
    QCOMPARE(watched, seen);
    if (!w->testInProgress) {
        closeResultsWhenShown();
        QVERIFY(closedBackToStart(w));
    }
}

void TestTestScrn::questionTimeOutWaitsBehindThePauseDialog_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Save My Test") << int(Prompter::Action);
    QTest::newRow("Continue") << int(Prompter::Cancel);
}

// The pause dialog is left open past the question's time-out: the clock went on counting,
// but the take stays at the question paused at until the dialog's answer.
void TestTestScrn::questionTimeOutWaitsBehindThePauseDialog()
{
    QFETCH(int, answer);
    const QString name = "Held.vdr2";
    writeQuiz(name, {kCapital, kPlanet, kOcean}, [](vdrQuiz &q) {
        q.setBooleanParams(1, true);
        q.setQuesTime(20);
    });
    QPointer<testScrn> w = open(name);
    begin(w);
    MultCtr *mult = w->testMultCtr();
    click(mult->ansBtn(1));
    click(mult->enterBtn());
    QCOMPARE(gCurQuiz->takeCurNum, 1);
    tick(w, "perQuesTimer_Action", 5'000);
    bool heldOpen = false;
    env->prompter.queueAnswer(Prompter::Answer(answer), kPauseQuestion, [&] {
        SoundCues::clearPlayed();
        tick(w, "perQuesTimer_Action", 20'000);
        tick(w, "perQuesTimer_Action", 1'000);
        // Counted down to nothing, yet nothing moved.
        QCOMPARE(w->quesSecFld()->text(), QString("0"));
        QCOMPARE(gCurQuiz->takeCurNum, 1);
        QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Largest planet?"));
        QVERIFY(SoundCues::played().isEmpty());
        heldOpen = true;
    });
    click(w->beginTestBtn());
    QVERIFY(heldOpen);
    if (answer == Prompter::Action) {
        QVERIFY(closedBackToStart(w));
        QVERIFY(DBCtrl::hasSavedTestInProg(m_ann, name));
        // Resumed, the take is back at the question paused at, with the answers given before it.
        env->prompter.queueAnswer(Prompter::Action);
        w = open(name);
        QVERIFY(w && w->isResumedTake);
        begin(w);
        QCOMPARE(gCurQuiz->takeCurNum, 1);
        QCOMPARE(w->testMultCtr()->quizFld(0)->toPlainText(), QString("Largest planet?"));
        const qint64 at = gCurQuiz->curQNum;
        QCOMPARE(stored(0), QString("1"));
        QCOMPARE(stored(1), QString());
        gCurQuiz->curQNum = at;
        env->prompter.queueAnswer(Prompter::Alternate, kPauseQuestion);
        click(w->beginTestBtn());
        QVERIFY(closedBackToStart(w));
        return;
    }
    // Going on applies the time-out now: "*Time" for the empty answer, then the next question.
    QVERIFY(w && w->testInProgress);
    QCOMPARE(SoundCues::played(), QStringList{"Ding"});
    QCOMPARE(gCurQuiz->takeCurNum, 2);
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Largest ocean?"));
    QCOMPARE(w->quesSecFld()->text(), QString("20"));
    const qint64 at = gCurQuiz->curQNum;
    QCOMPARE(stored(1), QString("*Time"));
    gCurQuiz->curQNum = at;
    QVERIFY(!DBCtrl::hasSavedTestInProg(m_ann, name));
}

// The quiz time runs out while the pause dialog is open: when it closes the take ends and is
// graded, even after "Save My Test", and nothing is kept as a paused take.
void TestTestScrn::quizTimeOutBehindThePauseDialogGrades()
{
    const QString name = "Held Quiz.vdr2";
    writeQuiz(name, {kCapital, kPlanet, kOcean}, [](vdrQuiz &q) {
        q.setBooleanParams(1, true);
        q.setBooleanParams(2, false);
        q.setQuizTime(30);
    });
    QPointer<testScrn> w = open(name);
    begin(w);
    MultCtr *mult = w->testMultCtr();
    click(mult->ansBtn(1));
    click(mult->enterBtn());
    click(mult->ansBtn(1));
    click(mult->enterBtn());
    bool heldOpen = false;
    env->prompter.queueAnswer(Prompter::Action, kPauseQuestion, [&] {
        tick(w, "perQuizTimer_Action", 31'000);
        QVERIFY(w->testInProgress);
        QCOMPARE(gCurQuiz->takeCurNum, 2);
        heldOpen = true;
    });
    closeResultsWhenShown();
    click(w->beginTestBtn());
    QVERIFY(heldOpen);
    QVERIFY(closedBackToStart(w));
    QVERIFY(!DBCtrl::hasSavedTestInProg(m_ann, name));
    QCOMPARE(stored(0), QString("1"));
    QCOMPARE(stored(1), QString("1"));
    QCOMPARE(stored(2), QString("*Time"));
    QCOMPARE(DbFixture::sqlite("SELECT QName, rawScore FROM ScoreData"), QString("Held Quiz|2 of 3"));
}

// The question-number prompt holds a time-out as the pause dialog does; once it closes the
// time-out moves the take on, and the move asked for in the prompt is not made.
void TestTestScrn::questionTimeOutWaitsBehindTheNumberPrompt()
{
    writeQuiz("Held Prompt.vdr2", {kCapital, kPlanet, kOcean, kRiver}, [](vdrQuiz &q) {
        q.setBooleanParams(1, true);
        q.setQuesTime(20);
    });
    QPointer<testScrn> w = open("Held Prompt.vdr2");
    begin(w);
    bool heldOpen = false;
    expectModal("getCountScrn", [&](QWidget *p) {
        tick(w, "perQuesTimer_Action", 21'000);
        QCOMPARE(gCurQuiz->takeCurNum, 0);
        auto *field = find<QLineEdit>(p, "numfld");
        field->selectAll();
        QTest::keyClicks(field, "4");
        QTest::keyClick(field, Qt::Key_Return);
        heldOpen = true;
    });
    click(w->nextQBtn(), Qt::AltModifier);
    QVERIFY(heldOpen);
    QCOMPARE(gCurQuiz->takeCurNum, 1);
    QCOMPARE(w->testMultCtr()->quizFld(0)->toPlainText(), QString("Largest planet?"));
    const qint64 at = gCurQuiz->curQNum;
    QCOMPARE(stored(0), QString("*Time"));
    gCurQuiz->curQNum = at;
}

void TestTestScrn::quitCloseAndHelp()
{
    writeQuiz("Strict.vdr2", {kCapital}, [](vdrQuiz &q) { q.setBooleanParams(1, false); });
    QPointer<testScrn> w = open("Strict.vdr2");
    begin(w);
    QVERIFY(!menuEnabled(w, "FileClose"));
    chooseMenu(w, "FileQuit");
    QCOMPARE(env->prompter.messages(), QStringList{"You must finish the test before quitting"});
    QVERIFY(w && w->isVisible() && w->testInProgress);
    QCOMPARE(programEnds, 0);
    chooseMenu(w, "HelpHelp");
    QVERIFY(waitForEvent([] { return topWindow("helpScrn2") != nullptr; }));
    QVERIFY(w->testInProgress);
    if (auto *help = qobject_cast<helpScrn2 *>(topWindow("helpScrn2"))) {
        // The page of "Speaking the Quiz", loaded, or named by the error of a server out of reach.
        VTRY_VERIFY(help->curDocName == u"B_03.html" || help->errLbl()->text().contains(u"\"B_03.html\""));
        help->close();
    }
    closeResultsWhenShown();
    click(w->testMultCtr()->ansBtn(1));
    click(w->testMultCtr()->enterBtn());
    QVERIFY(closedBackToStart(w));

    writeQuiz("Free.vdr2", {kCapital}, [](vdrQuiz &q) { q.setBooleanParams(1, true); });
    w = open("Free.vdr2");
    begin(w);
    QVERIFY(menuEnabled(w, "FileClose"));
    chooseMenu(w, "FileClose");
    QVERIFY(closedBackToStart(w));
    // As in the program, the start window is away during the take; Quit ends the program once it is back.
    topWindow("StartScrn")->hide();
    w = open("Free.vdr2");
    begin(w);
    chooseMenu(w, "FileQuit");
    QVERIFY(waitForEvent([&] { return programEnds == 1; }));
    QVERIFY(!w || w->isClosing());
}

void TestTestScrn::reviewsAfterGradingAndTheStoredRows()
{
    const QString name = "Review.vdr2";
    writeQuiz(name,
              {kCapital,
               {5, {"Write about spring."}, ""},
               {7, {"School is fun."}, ""},
               kPlanet,
               kOcean,
               {8, {"Which do you like?", "Maths", "Art", "Music"}, ""}},
              [](vdrQuiz &q) {
                  q.setBooleanParams(1, false);
                  q.setBooleanParams(2, false);
                  q.setBooleanParams(3, true);
              });
    testScrn *w = open(name);
    begin(w);
    MultCtr *mult = w->testMultCtr();
    SurveyCtr *survey = w->testSurvCtr();
    click(mult->ansBtn(0)); // missed
    click(mult->enterBtn());
    QTest::keyClicks(mult->essayFld(), "Warm days.");
    click(mult->enterBtn());
    WindowTest::clickAt(survey->respBtn(3), QPoint(5, 10));
    click(survey->enterBtn());
    click(mult->ansBtn(2)); // missed
    click(mult->enterBtn());
    click(mult->ansBtn(0)); // right
    click(mult->enterBtn());
    survey->respChk(1)->click();
    expectModal("resultsScrn", [](QWidget *r) { click(static_cast<resultsScrn *>(r)->revAllQsBtn()); });
    click(survey->enterBtn());
    QVERIFY(waitForEvent([&] { return w->revStatus == 13; }));

    // Walks the review with the panel's next button; the questions shown on the way.
    auto walk = [&](int steps) {
        QStringList seen;
        for (int n = 0; n < steps; ++n) {
            const bool choicePanel = mult->isVisible() && !survey->isVisible() && !mult->essayFld()->isVisible();
            seen << (choicePanel ? mult->quizFld(0)->toPlainText() : QString("not the choice panel"));
            click(mult->myRevActionCtr()->nextRevBtn());
        }
        return seen;
    };
    screenshot(w, "testScrn_reviewAll");
    // All questions, passing over the essay and the surveys; then back to the results.
    expectModal("resultsScrn", [](QWidget *r) { click(static_cast<resultsScrn *>(r)->reviewBtn()); });
    QCOMPARE(walk(3), (QStringList{"Capital of France?", "Largest planet?", "Largest ocean?"}));
    QVERIFY(waitForEvent([&] { return w->revStatus == 12; }));
    // The misses; the first has no way back but End Review, which returns to the results.
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Capital of France?"));
    click(mult->myRevActionCtr()->nextRevBtn());
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Largest planet?"));
    click(mult->myRevActionCtr()->prevRevBtn());
    QCOMPARE(mult->quizFld(0)->toPlainText(), QString("Capital of France?"));
    QVERIFY(!mult->myRevActionCtr()->prevRevBtn()->isVisible());
    closeResultsWhenShown();
    click(mult->myRevActionCtr()->endRevBtn());
    QPointer<testScrn> guard = w;
    QVERIFY(closedBackToStart(guard));

    // One score row, stored once although the results were shown three times, and the survey answers.
    QCOMPARE(DbFixture::sqlite("SELECT QName, TotQs, rawScore, missList FROM ScoreData"),
             QString("Review|5|1 of 6|1, 2, 4"));
    QCOMPARE(DbFixture::sqlite("SELECT testNm, QNum, AnsMade FROM SurveyData ORDER BY QNum"),
             QString("Review.vdr2|2|3\nReview.vdr2|5|1^"));
}

VENDREL_WINDOW_TEST_MAIN(TestTestScrn)
#include "tst_testScrn.moc"
