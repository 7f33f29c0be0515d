// ctest: waits cost 8
#include "support/EventLimit.h"
#include "support/TestClock.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ExpandingLabel.h"
#include "controls/Prev_NextCtr.h"
#include "controls/menus/NamedMenuBar.h"
#include "controls/newCnvBtn.h"
#include "countdown/AnsFld.h"
#include "countdown/CDCResultsScrn.h"
#include "countdown/CDC_player.h"
#include "countdown/CountdownClock.h"
#include "countdown/blockedAnsMgr.h"
#include "countdown/blockingCnv.h"
#include "countdown/countdownScrn.h"
#include "countdown/gameExplScrn.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/thumbNailCtr.h"
#include "platform/SoundCues.h"
#include "platform/widgets/Canvas.h"
#include "taking/testScrn.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

using namespace Globals;

namespace {

struct Ques
{
    quint8 kind = 0;
    QStringList texts; // the question, then its answers
    QString key;
};

// A single-answer question with four answers, the right one at position right.
Ques fourAnswers(int n, int right)
{
    QStringList key{"0", "0", "0", "0", "x", "x", "x"};
    key[right] = "1";
    return {0, {QStringLiteral("Question %1?").arg(n), "red", "green", "blue", "white"}, key.join(',')};
}

vdrQuiz makeQuiz(const QString &name, const QList<Ques> &questions)
{
    vdrQuiz quiz(name);
    quiz.setParamsDefault();
    for (const Ques &q : questions) {
        qData d(q.kind);
        for (int n = 0; n < q.texts.size(); ++n)
            d.setCurrentText(n, q.texts.at(n));
        d.setCorAns(q.key);
        quiz.getMyData().append(d);
    }
    quiz.myParams.seqLo = 0;
    quiz.myParams.seqHi = quint16(qMax<qsizetype>(questions.size() - 1, 0));
    return quiz;
}

} // namespace

// The countdown game on real windows: the doors, the falling points, the
// captions and keys, a whole game to its result, the instructions sheet, the
// offer in the test window, with a settable clock and a seeded generator.
class TestCountdown : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void doorsByAnswerCount_data();
    void doorsByAnswerCount();
    void pointsFallAndDoorsShut();
    void captionsAndKeys();
    void altAloneLeavesTheKeysToTheGame();
    void wholeGameToTheResult_data();
    void wholeGameToTheResult();
    void noPickIsNoAnswer();
    void resultFigures_data();
    void resultFigures();
    void instructionsSheet();
    void offerInTheTestWindow_data();
    void offerInTheTestWindow();
    void doorsFollowTheWindowWidth();
    void mediaCorner();

protected:
    void setUpTest() override
    {
        m_clock = &TestClock::install();
        r = std::make_shared<QRandomGenerator>(42u);
        gPrefs->prNoShowCDCInstr = true;
        gCurTester = std::make_shared<tester>(7, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                              QStringLiteral("A-7"), QStringLiteral("Colours.vdr2"));
    }
    void tearDownTest() override { TestClock::uninstall(); }

private:
    TestClock *m_clock = nullptr;

    countdownScrn *open(const QList<Ques> &questions)
    {
        gCurQuiz = std::make_shared<vdrQuiz>(makeQuiz("Colours.vdr2", questions));
        countdownScrn *w = countdownScrn::play();
        if (w && !QTest::qWaitForWindowExposed(w, eventLimitMs()))
            return nullptr;
        return w;
    }
    // Moves the clock on and has the game take what fell due.
    void advance(countdownScrn *w, qint64 ms)
    {
        m_clock->advance(ms);
        w->clock()->advance();
    }
    static QString caption(countdownScrn *w) { return w->CDCActionBtn()->myCaption; }
    static void press(countdownScrn *w, int key) { QTest::keyClick(w->stlFocus(), Qt::Key(key)); }
    // The rows whose doors are shut, top first.
    static QList<qint64> shutRows(countdownScrn *w)
    {
        QList<qint64> rows;
        for (int i = 0; i < 7; ++i)
            if (w->door(i)->isShut())
                rows << i;
        return rows;
    }
    static QStringList cues()
    {
        QStringList out;
        for (const QString &c : SoundCues::played())
            if (c != u"DoorSlam")
                out << c;
        return out;
    }
};

void TestCountdown::doorsByAnswerCount_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("correct");
    QTest::addColumn<QList<int>>("shutAt"); // the doors that shut: 1 at 700, 2 at 450, 3 at 200
    QTest::newRow("2 answers") << 2 << 0 << QList<int>{};
    QTest::newRow("3 answers") << 3 << 2 << QList<int>{3};
    QTest::newRow("4 answers") << 4 << 2 << QList<int>{2, 3};
    QTest::newRow("5 answers") << 5 << 4 << QList<int>{1, 2, 3};
    QTest::newRow("6 answers") << 6 << 0 << QList<int>{1, 2, 3};
    QTest::newRow("7 answers") << 7 << 3 << QList<int>{1, 2, 3};
    QTest::newRow("no answers") << 0 << 0 << QList<int>{};
}

void TestCountdown::doorsByAnswerCount()
{
    QFETCH(int, answers);
    QFETCH(int, correct);
    QFETCH(QList<int>, shutAt);
    // Many seeds: the correct row is never shut and no row is shut twice.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        r = std::make_shared<QRandomGenerator>(seed);
        blockedAnsMgr doors;
        doors.setTotAns(answers);
        QList<int> shut;
        QList<qint64> rows;
        for (int door = 1; door <= 3; ++door) {
            const qint64 row = doors.getDoorToClose(door, correct);
            if (row < 0)
                continue;
            shut << door;
            QVERIFY(row >= 0 && row < answers);
            QVERIFY(row != correct);
            QVERIFY(!rows.contains(row));
            QVERIFY(doors.isBlocked(row));
            rows << row;
        }
        QCOMPARE(shut, shutAt);
        QCOMPARE(doors.blockedList(), rows);
        doors.reinit();
        for (qint64 row : rows)
            QVERIFY(!doors.isBlocked(row));
    }
}

void TestCountdown::pointsFallAndDoorsShut()
{
    countdownScrn *w =
        open({fourAnswers(1, 2), fourAnswers(2, 0), fourAnswers(3, 1), fourAnswers(4, 3), fourAnswers(5, 2)});
    QVERIFY(w);
    QCOMPARE(w->curPtTotal, 0);
    click(w->CDCActionBtn());
    QCOMPARE(w->curPtTotal, 1000);
    QCOMPARE(w->corAns, 2);
    // The pause: three seconds at 1000.
    advance(w, 2999);
    QCOMPARE(w->curPtTotal, 1000);
    // The computer's clock set an hour on is no time passing for the game.
    m_clock->setDate(m_clock->now().addSecs(3600));
    advance(w, 0);
    QVERIFY(w->clock()->pauseActive());
    advance(w, 1);
    QCOMPARE(w->curPtTotal, 1000);
    QList<qint64> seen;
    for (int tick = 1; tick <= 40; ++tick) {
        advance(w, 499);
        QCOMPARE(w->curPtTotal, 1000 - 25 * (tick - 1));
        advance(w, 1);
        QCOMPARE(w->curPtTotal, 1000 - 25 * tick);
        if (w->curPtTotal == 700)
            QVERIFY(shutRows(w).isEmpty()); // four answers: door 1 stays open
        if (w->curPtTotal == 450 || w->curPtTotal == 200)
            seen << shutRows(w).size();
    }
    QCOMPARE(seen, (QList<qint64>{1, 2}));
    QVERIFY(!shutRows(w).contains(w->corAns));
    // At 0 the question ends by itself and no tick follows.
    QCOMPARE(caption(w), QString("Next Question"));
    advance(w, 5000);
    QCOMPARE(w->curPtTotal, 0);
    // A shut door slides over the whole row.
    blockingCnv *shut = w->door(int(shutRows(w).first()));
    VTRY_VERIFY(shut->width() >= w->ansFld(shut->index)->geometry().right() + 1 - shut->x());
}

void TestCountdown::captionsAndKeys()
{
    countdownScrn *w =
        open({fourAnswers(1, 0), fourAnswers(2, 1), fourAnswers(3, 2), fourAnswers(4, 3), fourAnswers(5, 0)});
    QVERIFY(w);
    // Keys reach the hidden field below the window, and nothing is typed into it.
    QVERIFY(w->stlFocus()->hasFocus());
    QVERIFY(w->stlFocus()->y() >= w->content()->height());
    QCOMPARE(caption(w), QString("Start Timer"));
    QCOMPARE(w->quesNumFld()->text(), QString("Question #1 of 5"));
    // Before the clock runs a letter picks nothing.
    press(w, Qt::Key_A);
    QCOMPARE(w->myCDCPlayer().ansMade, -1);
    press(w, Qt::Key_Return);
    QCOMPARE(caption(w), QString("All Or Nothing"));
    QCOMPARE(w->ansFld(3)->toPlainText(), QString("white"));
    QVERIFY(w->ansFld(3)->isVisible() && w->ansFld(4)->isHidden());

    struct Key
    {
        int key;
        qint64 picked; // the pick afterwards
        int beeps;     // beeps so far
    };
    // A modifier or a lock key alone is no key: it picks nothing and beeps nothing.
    const QList<Key> keys{{Qt::Key_B, 1, 0},       {Qt::Key_D, 3, 0},          {Qt::Key_E, 3, 1},
                          {Qt::Key_G, 3, 2},       {Qt::Key_H, 3, 2},          {Qt::Key_1, 3, 2},
                          {Qt::Key_Tab, 3, 2},     {Qt::Key_Shift, 3, 2},      {Qt::Key_CapsLock, 3, 2},
                          {Qt::Key_NumLock, 3, 2}, {Qt::Key_ScrollLock, 3, 2}, {Qt::Key_C, 2, 2}};
    for (const Key &k : keys) {
        press(w, k.key);
        QCOMPARE(w->myCDCPlayer().ansMade, k.picked);
        QCOMPARE(env->prompter.beeps(), k.beeps);
    }
    // A capital letter acts as the small one; the earlier pick turns white again.
    QTest::keyClick(w->stlFocus(), Qt::Key_A, Qt::ShiftModifier);
    QCOMPARE(w->myCDCPlayer().ansMade, 0);
    QVERIFY(w->ansFld(0)->picked() && !w->ansFld(2)->picked());
    QVERIFY(w->stlFocus()->text().isEmpty());
    QVERIFY(w->stlFocus()->hasFocus());
    // A click picks too.
    click(w->ansFld(1)->viewport());
    QCOMPARE(w->myCDCPlayer().ansMade, 1);
    click(w->ansFld(0)->viewport());

    press(w, Qt::Key_Enter);
    QCOMPARE(caption(w), QString("Next Question"));
    // Once the question has ended its pick is settled.
    press(w, Qt::Key_B);
    QCOMPARE(w->myCDCPlayer().ansMade, 0);
    click(w->ansFld(2)->viewport());
    QCOMPARE(w->myCDCPlayer().ansMade, 0);
    QCOMPARE(w->myCDCPlayer().runningPtTotal, 1000);
    // The next question starts with no pick.
    press(w, Qt::Key_Return);
    QCOMPARE(caption(w), QString("Start Timer"));
    QCOMPARE(w->quesNumFld()->text(), QString("Question #2 of 5"));
    QCOMPARE(w->myCDCPlayer().ansMade, -1);
    QVERIFY(!w->ansFld(0)->picked());
    for (int q = 2; q <= 5; ++q) {
        press(w, Qt::Key_Return);
        press(w, Qt::Key_Return);
        QCOMPARE(caption(w), q < 5 ? QString("Next Question") : QString("End Test"));
        if (q < 5)
            press(w, Qt::Key_Return);
    }
    QVERIFY(w->gameOver && !w->countdownInProg);
}

// Alt pressed and released alone hands the keyboard to no menu: the letter and the Return
// after it play the game, and never reach File's first items.
void TestCountdown::altAloneLeavesTheKeysToTheGame()
{
    QPointer<countdownScrn> w = open({fourAnswers(1, 0), fourAnswers(2, 1)});
    QVERIFY(w);
    // The bar keeps the program's own style (its drawn icons and colours), which answers it about Alt.
    QCOMPARE(w->bar()->style(), qApp->style());
    struct Step
    {
        Qt::Key key;
        const char *caption; // the action button's afterwards
        qint64 picked;       // the pick afterwards
    };
    const QList<Step> steps{
        {Qt::Key_Alt, "Start Timer", -1},  {Qt::Key_Return, "All Or Nothing", -1}, {Qt::Key_Alt, "All Or Nothing", -1},
        {Qt::Key_B, "All Or Nothing", 1},  {Qt::Key_Alt, "All Or Nothing", 1},     {Qt::Key_Return, "Next Question", 1},
        {Qt::Key_Alt, "Next Question", 1}, {Qt::Key_Return, "Start Timer", -1},
    };
    for (const Step &s : steps) {
        QTest::keyClick(w->windowHandle(), s.key);
        QVERIFY2(w && !w->isClosing(), "the game was closed");
        if (QAction *highlighted = w->bar()->activeAction())
            QFAIL(qPrintable(QStringLiteral("the menu \"%1\" is highlighted").arg(highlighted->text())));
        QVERIFY2(w->stlFocus()->hasFocus(),
                 qPrintable(QStringLiteral("the focus is on ") + describe(QApplication::focusWidget())));
        QCOMPARE(caption(w), QString::fromLatin1(s.caption));
        QCOMPARE(w->myCDCPlayer().ansMade, s.picked);
    }
    QCOMPARE(w->quesNumFld()->text(), QString("Question #2 of 2"));
    QVERIFY(env->prompter.messages().isEmpty());
}

void TestCountdown::wholeGameToTheResult_data()
{
    QTest::addColumn<bool>("muted");
    QTest::newRow("sounds on") << false;
    QTest::newRow("muted") << true;
}

void TestCountdown::wholeGameToTheResult()
{
    QFETCH(bool, muted);
    gPrefs->prMuteSound = muted;
    QWidget *start = topWindow("StartScrn");
    if (start)
        start->hide();
    countdownScrn *w =
        open({fourAnswers(1, 2), fourAnswers(2, 0), fourAnswers(3, 1), fourAnswers(4, 3), fourAnswers(5, 2)});
    QVERIFY(w);
    QPointer<countdownScrn> game(w);
    QCOMPARE(w->quizNameFld()->text(), QString("Colours"));
    QCOMPARE(w->studNameFld()->text(), QString("Ann Lee"));

    // The first question: a wrong pick in the pause, left until the clock runs out.
    click(w->CDCActionBtn());
    const qint64 wrong = (w->corAns + 1) % 4;
    click(w->ansFld(int(wrong))->viewport());
    QCOMPARE(w->myCDCPlayer().ptsThisQ, 1000);
    advance(w, 3000);
    QList<qint64> doorsAt;
    while (caption(w) == u"All Or Nothing") {
        const qsizetype before = shutRows(w).size();
        advance(w, 500);
        if (shutRows(w).size() > before)
            doorsAt << w->curPtTotal;
        if (w->curPtTotal == 200) {
            VTRY_VERIFY(w->door(int(shutRows(w).last()))->width() > 600);
            screenshot(w, "countdown_doorClosed");
        }
    }
    QCOMPARE(doorsAt, (QList<qint64>{450, 200}));
    QCOMPARE(w->myCDCPlayer().runningPtTotal, 0);
    QCOMPARE(w->myCDCPlayer().ptsThisQ, 0);
    // The check mark stands beside the right row.
    QCOMPARE(w->showCorrectCnv()->y(), int(146 + 70 * w->corAns));

    // Four right answers picked during the pause, then "All Or Nothing".
    for (int q = 2; q <= 5; ++q) {
        click(w->CDCActionBtn()); // Next Question
        QCOMPARE(caption(w), QString("Start Timer"));
        click(w->CDCActionBtn());
        advance(w, 1500);
        click(w->ansFld(int(w->corAns))->viewport());
        click(w->CDCActionBtn());
        QCOMPARE(w->myCDCPlayer().runningPtTotal, 1000 * (q - 1));
    }
    QCOMPARE(caption(w), QString("End Test"));
    const QStringList heard = muted ? QStringList() : QStringList({"Loser", "Ding", "Ding", "Ding", "Ding"});
    QCOMPARE(cues(), heard);

    bool shown = false;
    expectModal("CDCResultsScrn", [&](QWidget *results) {
        shown = true;
        QCOMPARE(find<QLabel>(results, "plNameFld")->text(), QString("Ann Lee"));
        QCOMPARE(find<QLabel>(results, "resultsFld")->text(), QString("4000 OF 5000 POINTS"));
        QCOMPARE(find<QLabel>(results, "avgFld")->text(), QString("80.00% (Grade: B)"));
        screenshot(results, "countdown_results");
        // Escape leaves the result up; Finish closes it.
        QTest::keyClick(results, Qt::Key_Escape);
        QVERIFY(results->isVisible());
        click(find<newCnvBtn>(results, "closeBtn"));
    });
    click(w->CDCActionBtn());
    QVERIFY(shown);
    // The game window goes and the start window is back.
    VTRY_VERIFY(!game);
    QVERIFY(topWindow("StartScrn"));
}

void TestCountdown::noPickIsNoAnswer()
{
    // The right answer is the top row: a question left without a pick earns nothing.
    countdownScrn *w =
        open({fourAnswers(1, 0), fourAnswers(2, 0), fourAnswers(3, 0), fourAnswers(4, 0), fourAnswers(5, 0)});
    QVERIFY(w);
    click(w->CDCActionBtn());
    click(w->CDCActionBtn());
    QCOMPARE(w->myCDCPlayer().runningPtTotal, 0);
    QCOMPARE(cues(), QStringList{"Loser"});
    // A pick that a door then shuts over stays the pick, and is wrong.
    click(w->CDCActionBtn());
    click(w->CDCActionBtn());
    advance(w, 3000);
    QTest::keyClick(w->stlFocus(), Qt::Key_D);
    while (!w->myBlockedAnsMgr().isBlocked(3) && w->curPtTotal > 0)
        advance(w, 500);
    if (w->myBlockedAnsMgr().isBlocked(3)) {
        QTest::keyClick(w->stlFocus(), Qt::Key_D); // a shut row cannot be picked again
        QCOMPARE(w->myCDCPlayer().ansMade, 3);
        QVERIFY(w->ansFld(3)->picked());
    }
    // A right pick made at 450 and kept earns 450; moving away and back at 300 earns 300.
    while (caption(w) == u"All Or Nothing")
        advance(w, 500);
    click(w->CDCActionBtn());
    click(w->CDCActionBtn());
    advance(w, 3000);
    while (w->curPtTotal > 450)
        advance(w, 500);
    click(w->ansFld(0)->viewport());
    QCOMPARE(w->myCDCPlayer().ptsThisQ, 450);
    while (w->curPtTotal > 300)
        advance(w, 500);
    const qint64 other = w->myBlockedAnsMgr().isBlocked(1) ? (w->myBlockedAnsMgr().isBlocked(2) ? 3 : 2) : 1;
    click(w->ansFld(int(other))->viewport());
    click(w->ansFld(0)->viewport());
    QCOMPARE(w->myCDCPlayer().ptsThisQ, 300);
    while (caption(w) == u"All Or Nothing")
        advance(w, 500);
    QCOMPARE(w->myCDCPlayer().runningPtTotal, 300);
}

void TestCountdown::resultFigures_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("shown");
    QTest::newRow("all") << 1.0 << "100.00% (Grade: A)";
    QTest::newRow("none") << 0.0 << "00.00% (Grade: F)";
    QTest::newRow("a twentieth") << 0.05 << "05.00% (Grade: F)";
    QTest::newRow("graded as shown") << 0.89996 << "90.00% (Grade: A)";
    QTest::newRow("just below as shown") << 0.89994 << "89.99% (Grade: B)";
    QTest::newRow("on a bound") << 0.8 << "80.00% (Grade: B)";
    QTest::newRow("C") << 0.78333 << "78.33% (Grade: C)";
}

void TestCountdown::resultFigures()
{
    QFETCH(double, fraction);
    QTEST(CDCResultsScrn::averageText(fraction), "shown");
    // The player's text: the total, " OF " and a thousand a question.
    CDC_player player(*gCurTester);
    player.runningPtTotal = 3450;
    QCOMPARE(player.resultText(5), QString("3450 OF 5000"));
    QCOMPARE(player.name, QString("Ann Lee"));
}

void TestCountdown::instructionsSheet()
{
    gPrefs->prNoShowCDCInstr = false;
    gPrefs->prefFileDirty = false;
    QList<Ques> five;
    for (int n = 1; n <= 5; ++n)
        five << fourAnswers(n, 1);
    bool opened = false;
    countdownScrn *game = nullptr;
    expectModal("gameExplScrn", [&](QWidget *sheet) {
        opened = true;
        auto *box = find<QCheckBox>(sheet, "NoShowCheck");
        QCOMPARE(box->text(), QString("Do Not Show This Screen"));
        QVERIFY(!box->isChecked());
        QCOMPARE(find<newCnvBtn>(sheet, "ContBtn")->myCaption, QString("Begin"));
        QVERIFY(find<QTextEdit>(sheet, "TextArea1")->toPlainText().endsWith("GOOD LUCK!!"));
        // The game's clock stands still while the sheet is up.
        if (game) {
            QVERIFY(game->clock()->held());
        }
        screenshot(sheet, "countdown_instructions");
        box->setChecked(true);
        click(find<newCnvBtn>(sheet, "ContBtn"));
    });
    countdownScrn *w = open(five);
    QVERIFY(w);
    game = w;
    click(w->CDCActionBtn()); // the clock runs when the sheet comes
    VTRY_VERIFY(opened);
    QVERIFY(!w->clock()->held());
    QVERIFY(gPrefs->prNoShowCDCInstr);
    QVERIFY(gPrefs->prefFileDirty);
    // The time the sheet stood over the game was not counted.
    advance(w, 2999);
    QCOMPARE(w->curPtTotal, 1000);

    // The help icon shows the sheet with "OK" and the box as kept; clearing it brings the sheet back.
    opened = false;
    expectModal("gameExplScrn", [&](QWidget *sheet) {
        opened = true;
        auto *box = find<QCheckBox>(sheet, "NoShowCheck");
        QVERIFY(box->isChecked());
        QCOMPARE(find<newCnvBtn>(sheet, "ContBtn")->myCaption, QString("OK"));
        box->setChecked(false);
        click(find<newCnvBtn>(sheet, "ContBtn"));
    });
    click(w->helpCnv());
    QVERIFY(opened);
    QVERIFY(!gPrefs->prNoShowCDCInstr);
    // The choice reaches the settings file and comes back from it.
    gPrefs->prNoShowCDCInstr = true;
    gPrefs->saveLocalSettingsFile();
    auto reread = std::make_shared<vdrPrefs>();
    QVERIFY(reread->prNoShowCDCInstr);
}

void TestCountdown::offerInTheTestWindow_data()
{
    QTest::addColumn<bool>("practice");
    QTest::addColumn<int>("seqHi");    // the last question of the sequential range
    QTest::addColumn<bool>("offered"); // the game is offered
    QTest::addColumn<bool>("play");    // the answer: Play Countdown or Regular 'Take'
    QTest::addColumn<int>("played");   // the questions of the game
    // Six single-answer questions after six short answers: the whole quiz holds six
    // (and one whose right answer is on no row), a range over the first nine three, a
    // range over the first six none.
    QTest::newRow("practice off") << false << 12 << false << false << 0;
    QTest::newRow("whole quiz, Play Countdown") << true << 12 << true << true << 6;
    QTest::newRow("whole quiz, Regular 'Take'") << true << 12 << true << false << 0;
    // The quiz holds seven, the take three: a game of those three.
    QTest::newRow("range holding three, Play Countdown") << true << 8 << true << true << 3;
    // A take without one would be a game with nothing to ask.
    QTest::newRow("range holding none") << true << 5 << false << false << 0;
}

void TestCountdown::offerInTheTestWindow()
{
    QFETCH(bool, practice);
    QFETCH(int, seqHi);
    QFETCH(bool, offered);
    QFETCH(bool, play);
    QFETCH(int, played);
    gPracticeMode = practice;
    QList<Ques> questions;
    for (int n = 0; n < 6; ++n)
        questions << Ques{3, {"Pet?", "cat"}, "x"};
    for (int n = 1; n <= 6; ++n)
        questions << fourAnswers(n, n % 4);
    // A single-answer question whose right answer is on no row is not the game's.
    questions << Ques{0, {"Broken?", "yes", "no"}, "0,0,1,x,x,x,x"};
    vdrQuiz quiz = makeQuiz("Mixed.vdr2", questions);
    quiz.myParams.seqHi = quint16(seqHi);
    QDir().mkpath(gPrefs->getDefaultLocations(0));
    QVERIFY(quiz.writeFile(gPrefs->getDefaultLocations(0) + "/Mixed.vdr2"));
    QVERIFY(DBCtrl::insertClass(QStringLiteral("Math")));
    const qint64 ann = DBCtrl::insertName("Ann", "Lee", "A-7", "", "Math", QImage());
    gCurTester = std::make_shared<tester>(ann, QStringLiteral("Ann Lee"), QStringLiteral("Math"), QStringLiteral("A-7"),
                                          QStringLiteral("Mixed.vdr2"));
    if (offered)
        env->prompter.queueAnswer(play ? Prompter::Action : Prompter::Cancel,
                                  "Would you like to practice this test using the Countdown Challenge Game instead?");
    QWidget *start = topWindow("StartScrn");
    if (start)
        start->hide();
    QPointer<testScrn> take = testScrn::openTake(QuizFolderTag::topLevel());
    QVERIFY(take);
    // The opening checks, run at once, and what they leave to the event loop.
    fireTimer(take.data(), QStringLiteral("openTimer"));
    QTest::qWait(0);
    // Nothing is offered that cannot be played: the offer is the only box shown, if any.
    QCOMPARE(env->prompter.shown().size(), offered ? 1 : 0);
    if (offered) {
        const ScriptedPrompter::Shown &asked = env->prompter.shown().last();
        QCOMPARE(asked.explanation,
                 QString("The game will use ONLY the single answer Multiple Choice questions from this test"));
    }
    auto *game = static_cast<countdownScrn *>(topWindow("countdownScrn"));
    if (offered && play) {
        QVERIFY(game);
        // The test window went without bringing back the start window.
        VTRY_VERIFY(!take);
        QVERIFY(!topWindow("StartScrn"));
        // Only the playable single-answer questions of the take.
        QCOMPARE(game->questionCount(), played);
        QCOMPARE(game->quesNumFld()->text(), QStringLiteral("Question #1 of %1").arg(played));
        QCOMPARE(game->QuizFld()->toPlainText(), QString("Question 1?"));
        // Quit during a countdown: the game goes, the start window comes back and the program ends.
        click(game->CDCActionBtn());
        chooseMenu(game, "FileQuit");
        VTRY_VERIFY(topWindow("StartScrn"));
        QVERIFY(!topWindow("countdownScrn"));
        VTRY_VERIFY(programEnds > 0);
    } else {
        QVERIFY(!game);
        QVERIFY(take && take->beginTestBtn()->isVisible());
        QCOMPARE(take->beginTestBtn()->myCaption, QString("Begin The Quiz"));
    }
}

void TestCountdown::doorsFollowTheWindowWidth()
{
    countdownScrn *w =
        open({fourAnswers(1, 0), fourAnswers(2, 0), fourAnswers(3, 0), fourAnswers(4, 0), fourAnswers(5, 0)});
    QVERIFY(w);
    click(w->CDCActionBtn());
    advance(w, 3000);
    while (w->curPtTotal > 450)
        advance(w, 500);
    const int row = int(shutRows(w).first());
    blockingCnv *shut = w->door(row);
    VTRY_VERIFY(!shut->exTimer.isActive());
    QVERIFY(shut->geometry().right() >= w->ansFld(row)->geometry().right());
    w->resize(1300, w->height());
    VTRY_COMPARE(w->ansFld(row)->width(), 646 + 340);
    QVERIFY(shut->geometry().right() >= w->ansFld(row)->geometry().right());
    // The right-hand column stays where it was; the category moves with the right edge.
    QCOMPARE(w->CDCActionBtn()->x(), 780);
    QCOMPARE(w->QCatFld()->x(), 756 + 340);
}

void TestCountdown::mediaCorner()
{
    // One picture: the thumbnail with its notice; a missing file: the red notice; none: nothing.
    QImage pic(40, 30, QImage::Format_RGB32);
    pic.fill(Qt::darkGreen);
    QVERIFY(pic.save(gPrefs->getDefaultLocations(1) + "/leaf.png"));
    QList<Ques> questions;
    for (int n = 1; n <= 5; ++n)
        questions << fourAnswers(n, 1);
    gCurQuiz = std::make_shared<vdrQuiz>(makeQuiz("Colours.vdr2", questions));
    gCurQuiz->getMyData(0).setMediaAsArray("leaf.png");
    gCurQuiz->getMyData(1).setMediaAsArray("gone.png");
    countdownScrn *w = countdownScrn::play();
    QVERIFY(w && QTest::qWaitForWindowExposed(w, eventLimitMs()));
    QVERIFY(w->myThumbCtr()->isVisible() && w->clickNoticeLbl()->isVisible());
    QVERIFY(!w->CDC_PrevNextCtr()->isVisible());
    click(w->CDCActionBtn());
    click(w->CDCActionBtn());
    click(w->CDCActionBtn());
    QVERIFY(w->notFoundTxt()->isVisible());
    QCOMPARE(w->notFoundTxt()->text(), QString("Media Item Not Found"));
    click(w->CDCActionBtn());
    click(w->CDCActionBtn());
    click(w->CDCActionBtn());
    QVERIFY(!w->notFoundTxt()->isVisible());
    QVERIFY(!w->myThumbCtr()->isVisible() && !w->clickNoticeLbl()->isVisible());
}

VENDREL_WINDOW_TEST_MAIN(TestCountdown)
#include "tst_countdown.moc"
