// ctest: waits cost 38 full-stacks
#include "support/EventLimit.h"
#include "support/FastClock.h"
#include "support/SoundServer.h"
#include "support/Stalls.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "platform/SoundCues.h"
#include "platform/Speaker.h"
#include "taking/QuizFiles.h"
#include "taking/testScrn.h"

#include <QElapsedTimer>
#include <QLabel>

using namespace Globals;

namespace {
// Each question's limit, on a take clock that runs kSpeedUp times as fast: a time-out,
// its chime and the next question read aloud every 125 ms.
constexpr int kQuesLimit = 2;
constexpr int kSpeedUp = 16;
// More than the take has time for: its quiz limit, 30 s on the test's clock, ends it.
constexpr int kQuestions = 400;
constexpr int kQuizLimit = 30 * kSpeedUp;
// Longer than the beep (160 ms), shorter than the chime (600 ms).
constexpr qint64 kChimeAtLeastMs = 350;
} // namespace

// Qt is not built with the address sanitizer, so a read of freed memory inside Qt goes
// unseen, and the sanitizer leaves what it frees as it was: the test's freed memory is
// filled, so that such a read fails as it would on the system's allocator.
extern "C" const char *__asan_default_options()
{
    return "max_free_fill_size=4096";
}

// A timed take far faster than a student's, with speech on and every cue played at a
// sound server of the test's own: each question times out with its chime while the
// next one is read aloud. The program must come through it, and its cues still be
// heard afterwards, every play after hundreds.
class TestTakeCuesStress : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_sound.start(true), qPrintable(m_sound.error())); }
    void timeOutsEveryFewMomentsWithSpeech();

protected:
    void setUpTest() override
    {
        QVERIFY(DBCtrl::insertClass(QStringLiteral("Math")));
        m_ann = DBCtrl::insertName("Ann", "Lee", "A-7", "", "Math", QImage());
        SoundCues::setRecording(false);
        Speaker::instance().setRecording(false);
        gSpeechOn = true;
        Clock::install(&m_clock);
    }
    void tearDownTest() override
    {
        gSpeechOn = false;
        Speaker::instance().stop();
        Clock::install(nullptr);
    }

private:
    SoundServer m_sound;
    const FastClock m_clock{kSpeedUp};
    qint64 m_ann = 0;
};

void TestTakeCuesStress::timeOutsEveryFewMomentsWithSpeech()
{
    QList<QuizFiles::Ques> questions;
    for (int n = 1; n <= kQuestions; ++n)
        questions << QuizFiles::Ques{
            0, {QStringLiteral("Question %1?").arg(n), "red", "green", "blue"}, "1,0,0,x,x,x,x"};
    QuizFiles::writeQuiz(QStringLiteral("Fast.vdr2"), questions, [](vdrQuiz &q) {
        q.setBooleanParams(1, true);
        q.setQuesTime(kQuesLimit);
        q.setQuizTime(kQuizLimit);
    });
    gCurTester = std::make_shared<tester>(m_ann, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                          QStringLiteral("A-7"), QStringLiteral("Fast.vdr2"));
    QPointer<testScrn> w = testScrn::openTake(QuizFolderTag::topLevel());
    QVERIFY(w && QTest::qWaitForWindowExposed(w.data(), eventLimitMs()));
    QVERIFY(waitForEvent([&] { return w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden(); }));
    w->perQuesTimer()->setInterval(1000 / kSpeedUp);
    w->perQuizTimer()->setInterval(1000 / kSpeedUp);
    click(w->beginTestBtn());
    QVERIFY(w->testInProgress);
    const qint64 began = m_sound.now();
    QElapsedTimer taking;
    taking.start();
    qint64 reached = 0;
    {
        // The machine loaded: the take and the sound server lose the processor now and then,
        // each at its own moments, the cues on their way out among them.
        Stalls takeStalls;
        Stalls serverStalls(m_sound.serverPid());
        // The quiz's own time-out ends the take, 30 s on the real clock: it is waited for
        // with the suite's limit beyond it.
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (w && w->testInProgress)
                    reached = gCurQuiz->takeCurNum;
                return !w || !w->testInProgress;
            },
            kQuizLimit * 1000 / kSpeedUp + eventLimitMs()));
    }
    QVERIFY(w);
    // Grading is not what this drives.
    w->hndlResultsTimer()->stop();
    qInfo("%lld questions timed out in %lld ms", reached, taking.elapsed());
    // The take was not a trickle: a chime and a phrase every few moments.
    QVERIFY2(reached >= 50, qPrintable(QStringLiteral("only %1 questions timed out").arg(reached)));
    QVERIFY2(!m_sound.runs(began, 100).isEmpty(), "nothing was heard during the take");
    delete w;

    // Speech stopped and the sound server quiet, each cue is still heard, in full.
    Speaker::instance().stop();
    m_sound.waitForSilence(300);
    for (const char *cue : {"Ding", "beep"}) {
        const qint64 from = m_sound.now();
        SoundCues::play(QString::fromLatin1(cue));
        QVERIFY2(m_sound.waitForSound(from) >= 0, cue);
        m_sound.waitForSilence(150);
        const QList<SoundServer::Run> heard = m_sound.runs(from, 100);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.first().length() >= kChimeAtLeastMs, qstrcmp(cue, "Ding") == 0);
    }
}

VENDREL_WINDOW_TEST_MAIN(TestTakeCuesStress)
#include "tst_takeCuesStress.moc"
