// ctest: waits cost 35 full-stacks
#include "support/EventLimit.h"
#include "support/SoundServer.h"
#include "support/TestClock.h"
#include "support/WindowTest.h"

#include "../panels/MediaFixture.h"
#include "start/SelectionSteps.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "countdown/AnsFld.h"
#include "countdown/CountdownClock.h"
#include "countdown/countdownScrn.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MultCtr.h"
#include "platform/SoundCues.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "taking/QuizFiles.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

using namespace Globals;

namespace {
// The time limit of each question: the warning comes 2 s into it, the time-out 10 s later.
constexpr int kQuesLimit = 12;
// Longer than the beep (160 ms), shorter than the chime (600 ms).
constexpr qint64 kChimeAtLeastMs = 350;

// Calls fired when the timer's time comes, before the timer's own receivers are told.
class TimerWatch : public QObject
{
public:
    TimerWatch(QTimer *timer, std::function<void()> fired) : m_fired(std::move(fired))
    {
        if (timer->isActive())
            timer->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Timer && m_fired) {
            m_fired();
            m_fired = {};
        }
        return false;
    }

private:
    std::function<void()> m_fired;
};

QuizFiles::Ques numbered(int n)
{
    return {0, {QStringLiteral("Question %1?").arg(n), "red", "green", "blue"}, "1,0,0,x,x,x,x"};
}
} // namespace

// The take's sound cues as heard at a sound server of this test's own: the beep of the
// time warning and the chime of every time-out, after a countdown game has played its
// own chimes and on a question whose own sound was played; and the begin screen, which
// waits for a click to be played, comes at once.
class TestTakeCuesHeard : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_sound.start(false), qPrintable(m_sound.error())); }
    void everyTimeOutChimesAfterACountdownGame();
    void mutedTimeOutsAreSilent();
    void beginScreenAtOnceAfterACountdownGame();
    void modifierAloneIsSilent_data();
    void modifierAloneIsSilent();

protected:
    void setUpTest() override
    {
        QVERIFY(DBCtrl::insertClass(QStringLiteral("Math")));
        m_ann = DBCtrl::insertName("Ann", "Lee", "A-7", "", "Math", QImage());
        SoundCues::setRecording(false);
        env->prompter.setBeepsHeard(true);
        gPrefs->prNoShowCDCInstr = true;
        m_clock = &TestClock::install();
    }
    void tearDownTest() override { TestClock::uninstall(); }

private:
    // A game of three questions with its chimes and doors heard: right, no pick, right.
    void playCountdownGame();
    // Opens the take of name and waits for its begin screen.
    QPointer<testScrn> openTake(const QString &name);
    // Moves the clock on and runs the timer's action; what it played, if anything,
    // heard from then until a quiet spell.
    QList<SoundServer::Run> tick(testScrn *w, const char *timerAction, qint64 advanceMs);
    void expectCue(testScrn *w, const char *timerAction, qint64 advanceMs, bool chime, const QString &when);

    TestClock *m_clock = nullptr;
    SoundServer m_sound;
    qint64 m_ann = 0;
};

void TestTakeCuesHeard::playCountdownGame()
{
    gCurTester = std::make_shared<tester>(m_ann, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                          QStringLiteral("A-7"), QStringLiteral("Game.vdr2"));
    gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Game.vdr2"));
    gCurQuiz->setParamsDefault();
    for (int n = 1; n <= 3; ++n) {
        qData d(0);
        const QuizFiles::Ques q = numbered(n);
        for (int i = 0; i < q.texts.size(); ++i)
            d.setCurrentText(i, q.texts.at(i));
        d.setCorAns(q.key);
        gCurQuiz->getMyData().append(d);
    }
    QPointer<countdownScrn> game = countdownScrn::play();
    QVERIFY(game && QTest::qWaitForWindowExposed(game.data(), eventLimitMs()));
    for (int q = 0; q < 3; ++q) {
        if (q > 0)
            click(game->CDCActionBtn()); // Next Question
        click(game->CDCActionBtn());     // Start Timer
        m_clock->advance(1500);
        game->clock()->advance();
        if (q != 1)
            click(game->ansFld(int(game->corAns))->viewport());
        const qint64 ended = m_sound.now();
        click(game->CDCActionBtn()); // the question ends: a chime or the loser's sound
        QVERIFY2(m_sound.waitForSound(ended) >= 0, "the game's own sound was not heard");
        m_sound.waitForSilence(300);
    }
    expectModal(QStringLiteral("CDCResultsScrn"),
                [](QWidget *results) { click(find<newCnvBtn>(results, QStringLiteral("closeBtn"))); });
    click(game->CDCActionBtn()); // End Test
    VTRY_VERIFY(!game);
}

QPointer<testScrn> TestTakeCuesHeard::openTake(const QString &name)
{
    gCurTester =
        std::make_shared<tester>(m_ann, QStringLiteral("Ann Lee"), QStringLiteral("Math"), QStringLiteral("A-7"), name);
    QPointer<testScrn> w = testScrn::openTake(QuizFolderTag::topLevel());
    if (!w || !QTest::qWaitForWindowExposed(w.data(), eventLimitMs()) ||
        !waitForEvent([&] { return w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden(); }))
        return nullptr;
    return w;
}

QList<SoundServer::Run> TestTakeCuesHeard::tick(testScrn *w, const char *timerAction, qint64 advanceMs)
{
    m_sound.waitForSilence(150);
    const qint64 from = m_sound.now();
    m_clock->advance(advanceMs);
    QMetaObject::invokeMethod(w, timerAction);
    // A cue is due within the second (expectCue measures it), and a tick without one is
    // silent for that second.
    if (m_sound.waitForSound(from, 1000) >= 0)
        m_sound.waitForSilence(150);
    return m_sound.runs(from, 100);
}

void TestTakeCuesHeard::expectCue(testScrn *w, const char *timerAction, qint64 advanceMs, bool chime,
                                  const QString &when)
{
    const qint64 from = m_sound.now();
    const QList<SoundServer::Run> heard = tick(w, timerAction, advanceMs);
    const QString what = chime ? QStringLiteral("the chime") : QStringLiteral("the beep");
    QVERIFY2(heard.size() == 1,
             qPrintable(QStringLiteral("%1 %2: %3 sounds heard, not one").arg(what, when).arg(heard.size())));
    const SoundServer::Run cue = heard.first();
    qInfo("%s %s: heard %lld ms after it was due, %lld ms long", qPrintable(what), qPrintable(when), cue.start - from,
          cue.length());
    QVERIFY2((cue.length() >= kChimeAtLeastMs) == chime,
             qPrintable(QStringLiteral("%1 %2: a sound of %3 ms").arg(what, when).arg(cue.length())));
    // Heard within the second it is waited for: a sound server on a loaded machine has been
    // seen to take 700 ms to start a stream, and a cue that never plays is what this catches.
    QVERIFY2(cue.start - from < 1000,
             qPrintable(QStringLiteral("%1 %2: heard after %3 ms").arg(what, when).arg(cue.start - from)));
}

// Ten time-outs in a row: nine of a question, the last the quiz's. Every warning beeps
// and every time-out chimes, after the countdown game's chimes and after the fourth
// question's own sound.
void TestTakeCuesHeard::everyTimeOutChimesAfterACountdownGame()
{
    playCountdownGame();
    MediaFixture::writeWav(QStringLiteral("Tone.wav"));
    QList<QuizFiles::Ques> questions;
    for (int n = 1; n <= 10; ++n)
        questions << numbered(n);
    // The quiz runs out 5 s into the tenth question, 3 s after its warning.
    constexpr int quizLimit = 9 * kQuesLimit + 5;
    QuizFiles::writeQuiz(QStringLiteral("Timed.vdr2"), questions, [](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setQuesTime(kQuesLimit);
        q.setQuizTime(quizLimit);
        q.curQNum = 3;
        q.setMediaNames(QStringLiteral("Tone.wav"));
    });
    QPointer<testScrn> w = openTake(QStringLiteral("Timed.vdr2"));
    QVERIFY(w);
    click(w->beginTestBtn());
    QVERIFY(w->testInProgress);
    for (int q = 0; q < 9; ++q) {
        const QString at = QStringLiteral("of question %1").arg(q + 1);
        QCOMPARE(gCurQuiz->takeCurNum, q);
        if (q == 3) {
            QVERIFY(w->testMultCtr()->playSndBtn()->isVisible());
            const qint64 played = m_sound.now();
            click(w->testMultCtr()->playSndBtn());
            QVERIFY2(m_sound.waitForSound(played) >= 0, "the question's own sound was not heard");
            m_sound.waitForSilence(300);
        }
        expectCue(w, "perQuesTimer_Action", 2'000, false, QStringLiteral("warning ") + at);
        if (q == 8) // 103 s into the quiz
            expectCue(w, "perQuizTimer_Action", 5'000, false, QStringLiteral("warning of the quiz"));
        expectCue(w, "perQuesTimer_Action", q == 8 ? 5'000 : 10'000, true, QStringLiteral("time-out ") + at);
    }
    QCOMPARE(gCurQuiz->takeCurNum, 9);
    expectCue(w, "perQuesTimer_Action", 2'000, false, QStringLiteral("warning of question 10"));
    bool graded = false;
    expectModal(QStringLiteral("resultsScrn"), [&](QWidget *r) {
        graded = true;
        click(static_cast<resultsScrn *>(r)->closeBtn());
    });
    expectCue(w, "perQuizTimer_Action", 3'000, true, QStringLiteral("time-out of the quiz"));
    QVERIFY(waitForEvent([&] { return graded; }));
    VTRY_VERIFY(!w || w->isClosing());
}

void TestTakeCuesHeard::mutedTimeOutsAreSilent()
{
    gPrefs->prMuteSound = true;
    QuizFiles::writeQuiz(QStringLiteral("Muted.vdr2"), {numbered(1), numbered(2)}, [](vdrQuiz &q) {
        q.setBooleanParams(1, false);
        q.setQuesTime(kQuesLimit);
    });
    QPointer<testScrn> w = openTake(QStringLiteral("Muted.vdr2"));
    QVERIFY(w);
    click(w->beginTestBtn());
    QVERIFY(tick(w, "perQuesTimer_Action", 2'000).isEmpty());
    QVERIFY(w->timeWarnFld()->isVisible());
    QVERIFY(tick(w, "perQuesTimer_Action", 10'000).isEmpty());
    QCOMPARE(gCurQuiz->takeCurNum, 1);
}

// From the test selection's "Begin" to the begin screen: the window, its opening pause, then
// the click played and waited for, which must not hold the screen after a countdown game,
// take after take, each with a choice clicked.
void TestTakeCuesHeard::beginScreenAtOnceAfterACountdownGame()
{
    playCountdownGame();
    QuizFiles::writeQuiz(QStringLiteral("Begin.vdr2"), {numbered(1), numbered(2)});
    for (int take = 1; take <= 4; ++take) {
        VTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));
        testSelectionScrn *select = SelectionSteps::toTheTests();
        QVERIFY(select);
        QTreeWidget *tests = select->selCtr3()->testLB();
        QTreeWidgetItem *row = nullptr;
        for (int i = 0; i < tests->topLevelItemCount(); ++i)
            if (tests->topLevelItem(i)->text(0).startsWith(QStringLiteral("Begin")))
                row = tests->topLevelItem(i);
        QVERIFY(row);
        clickAt(tests->viewport(), tests->visualItemRect(row).center());
        QElapsedTimer clock;
        clock.start();
        click(select->RArrow()); // Begin
        QPointer<testScrn> w = qobject_cast<testScrn *>(topWindow(QStringLiteral("testScrn")));
        QVERIFY(w);
        // When the opening pause ends, before the window handles it; had it ended already,
        // the end of the click stands in.
        qint64 paused = clock.elapsed();
        TimerWatch watch(w->openTimer(), [&] { paused = clock.elapsed(); });
        QVERIFY(waitForEvent([&] { return w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden(); }));
        const qint64 shown = clock.elapsed();
        qInfo("take %d: the begin screen came %lld ms after Begin, %lld ms after the opening pause", take, shown,
              shown - paused);
        // The pause is 200 ms; what follows it, the click played and waited for among it,
        // leaves the screen within 500 ms of Begin. (The making of the window, slow in this
        // build, is the benchmark's to measure.)
        QVERIFY2(shown - paused <= 300, qPrintable(QStringLiteral("take %1: the begin screen came %2 ms after the "
                                                                  "opening pause")
                                                       .arg(take)
                                                       .arg(shown - paused)));
        if (take == 1)
            screenshot(w, QStringLiteral("testScrn_beginAfterCountdownGame"));
        click(w->beginTestBtn());
        click(w->testMultCtr()->ansBtn(1));
        chooseMenu(w, QStringLiteral("FileClose"));
        VTRY_VERIFY(!w || w->isClosing());
    }
}

void TestTakeCuesHeard::modifierAloneIsSilent_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("keys");
    const QList<int> modifiers{Qt::Key_Control, Qt::Key_Meta, Qt::Key_Shift};
    const QList<int> locks{Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_ScrollLock};
    for (int kind : {0, 1}) {
        QTest::addRow("kind %d, Control, Meta and Shift", kind) << kind << modifiers;
        QTest::addRow("kind %d, Caps Lock, Num Lock and Scroll Lock", kind) << kind << locks;
    }
}

// A modifier or a lock key pressed alone in a choice question is no key: Ctrl+Q (the quit
// refused, as the quiz is taken once) and the keys of the row alone play nothing, and
// Shift+B plays only the click of B chosen; a letter that is no answer still beeps. (Alt
// alone, let go, hands the keys to the menu bar, as the toolkit does everywhere.)
void TestTakeCuesHeard::modifierAloneIsSilent()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, keys);
    const QuizFiles::Ques question = kind == 0 ? numbered(1) : QuizFiles::kEveryKind.at(1);
    QuizFiles::writeQuiz(QStringLiteral("Keys.vdr2"), {question, question},
                         [](vdrQuiz &q) { q.setBooleanParams(1, false); });
    QPointer<testScrn> w = openTake(QStringLiteral("Keys.vdr2"));
    QVERIFY(w);
    click(w->beginTestBtn());
    QVERIFY(w->testInProgress);
    QWindow *window = w->windowHandle();
    // What the keys played, heard from the first until a quiet spell. A sound that is to
    // come is waited for; where none is to come, a beep comes within 20 ms of its key, so
    // a second with nothing heard is none.
    const auto heardAfter = [&](bool soundComes, const std::function<void()> &pressKeys) {
        m_sound.waitForSilence(300, eventLimitMs());
        const qint64 from = m_sound.now();
        pressKeys();
        if (m_sound.waitForSound(from, soundComes ? eventLimitMs() : 1000) >= 0)
            m_sound.waitForSilence(150, eventLimitMs());
        return m_sound.runs(from, 100);
    };
    const QList<SoundServer::Run> none = heardAfter(false, [&] {
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        for (int key : keys)
            QTest::keyClick(window, Qt::Key(key));
    });
    if (!none.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1 ms of sound for keys alone").arg(none.last().end - none.first().start)));
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("You must finish the test before quitting")});

    const QList<SoundServer::Run> beep = heardAfter(true, [&] { QTest::keyClick(window, Qt::Key_Z); });
    QCOMPARE(beep.size(), 1);
    const QList<SoundServer::Run> chosen =
        heardAfter(true, [&] { QTest::keyClick(window, Qt::Key_B, Qt::ShiftModifier); });
    QVERIFY(w->testMultCtr()->btnValue(1) != 0);
    QCOMPARE(chosen.size(), 1);
    qInfo("the beep %lld ms, the click of Shift+B %lld ms", beep.first().length(), chosen.first().length());
    QVERIFY2(chosen.first().length() * 2 < beep.first().length(), "Shift+B beeped before its click");
    QCOMPARE(gCurQuiz->takeCurNum, 0);
}

VENDREL_WINDOW_TEST_MAIN(TestTakeCuesHeard)
#include "tst_takeCuesHeard.moc"
