// ctest: waits cost 26 full-stacks
#include "support/SoundServer.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "controls/VendrelWindow.h"
#include "controls/newCnvBtn.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MultCtr.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "taking/QuizFiles.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include <QCoreApplication>
#include <QTimer>

using namespace Globals;

namespace {
const QString kPauseQuestion =
    "You may save your test and continue later, or stop the test and re-start. What do you wish to do?";

// A question that takes half a minute to read out.
QuizFiles::Ques longQuestion()
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("This long question goes on about the rivers and the mountains of the world. ");
    return {0, {text + QStringLiteral("Which is longest?"), "Nile", "Thames", "Rhine"}, "1,0,0,x,x,x,x"};
}
} // namespace

// A take read aloud through a real speech engine (speech-dispatcher with espeak-ng)
// on a sound server of this test's own: however the take ends, what it was reading
// stops with it, and so it does when the program quits from the take; a
// speech-dispatcher that crashes during the take is followed by the next one.
class TestTakeSpeechHeard : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_sound.start(true), qPrintable(m_sound.error())); }
    void speechEndsWithTheTake_data();
    void speechEndsWithTheTake();
    void speechComesBackDuringTheTake();
    // Last: it runs the event loop until the program ends, as the program does once.
    void speechEndsWithTheProgram();

protected:
    void setUpTest() override
    {
        QVERIFY(DBCtrl::insertClass(QStringLiteral("Math")));
        m_ann = DBCtrl::insertName("Ann", "Lee", "A-7", "", "Math", QImage());
        Speaker::instance().setRecording(false);
        gSpeechOn = true;
    }

private:
    static constexpr int kQuiet = 700; // longer than any pause within a phrase

    // Opens the take of a quiz that lets the student leave, begins it and waits until
    // its question is being read out.
    QPointer<testScrn> beginReadAloud()
    {
        QuizFiles::writeQuiz(QStringLiteral("Aloud.vdr2"), {longQuestion(), longQuestion()},
                             [](vdrQuiz &q) { q.setBooleanParams(1, true); });
        gCurTester = std::make_shared<tester>(m_ann, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                              QStringLiteral("A-7"), QStringLiteral("Aloud.vdr2"));
        QPointer<testScrn> w = testScrn::openTake(QuizFolderTag::topLevel());
        if (!w || !QTest::qWaitForWindowExposed(w.data(), eventLimitMs()) ||
            !waitForEvent([&] { return w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden(); }))
            return nullptr;
        click(w->beginTestBtn());
        const qint64 begun = m_sound.now();
        if (!w->testInProgress || m_sound.waitForSound(begun) < 0)
            return nullptr;
        // Well into the question.
        QTest::qWait(1000);
        return w;
    }
    // Fails unless the sound stops within a second of ended.
    void heardStopWithin1s(qint64 ended)
    {
        const qint64 silent = m_sound.waitForSilence(kQuiet, 60000);
        qInfo("speech went on %lld ms after the end", qMax<qint64>(silent - ended, 0));
        QVERIFY2(silent - ended < 1000,
                 qPrintable(QStringLiteral("speech went on %1 ms after the end").arg(silent - ended)));
    }

    SoundServer m_sound;
    qint64 m_ann = 0;
};

void TestTakeSpeechHeard::speechEndsWithTheTake_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("Stop/No Save") << "Stop/No Save";
    QTest::newRow("Save My Test") << "Save My Test";
    QTest::newRow("File > Close") << "File > Close";
    QTest::newRow("the results window's Close") << "results";
}

void TestTakeSpeechHeard::speechEndsWithTheTake()
{
    QFETCH(QString, route);
    QPointer<testScrn> w = beginReadAloud();
    QVERIFY(w);
    qint64 ended = 0;
    if (route == "Stop/No Save" || route == "Save My Test") {
        env->prompter.queueAnswer(route == "Stop/No Save" ? Prompter::Alternate : Prompter::Action, kPauseQuestion,
                                  [&] { ended = m_sound.now(); });
        click(w->beginTestBtn());
    } else if (route == "File > Close") {
        ended = m_sound.now();
        chooseMenu(w, QStringLiteral("FileClose"));
    } else {
        // Both questions answered, the take is graded and its results are read out.
        expectModal(QStringLiteral("resultsScrn"), [&](QWidget *r) {
            const qint64 shown = m_sound.now();
            QVERIFY(m_sound.waitForSound(shown) >= 0);
            QTest::qWait(600);
            ended = m_sound.now();
            click(static_cast<resultsScrn *>(r)->closeBtn());
        });
        for (int q = 0; q < 2; ++q) {
            click(w->testMultCtr()->ansBtn(1));
            click(w->testMultCtr()->enterBtn());
        }
        QVERIFY(waitForEvent([&] { return ended > 0; }));
    }
    QVERIFY(waitForEvent([&] { return !w || w->isClosing(); }));
    heardStopWithin1s(ended);
}

// speech-dispatcher ends while the first question is read, as one does when the sound
// server dies under it, and another is started: the student's answer and the next
// question are read by the new one, and the take's end stops it.
void TestTakeSpeechHeard::speechComesBackDuringTheTake()
{
    QPointer<testScrn> w = beginReadAloud();
    QVERIFY(w);
    m_sound.killSpeech();
    m_sound.waitForSilence(kQuiet, 20000);
    QVERIFY2(m_sound.startSpeech(), qPrintable(m_sound.error()));

    const qint64 moved = m_sound.now();
    click(w->testMultCtr()->ansBtn(1));
    click(w->testMultCtr()->enterBtn());
    // The next question takes half a minute: seconds of it heard are the question, not the answer's word.
    const auto heardMs = [&] {
        qint64 ms = 0;
        for (const SoundServer::Run &r : m_sound.runs(moved, kQuiet))
            ms += r.length();
        return ms;
    };
    QVERIFY2(SoundServer::waitFor([&] { return heardMs() >= 4000; }, 30000),
             qPrintable(QStringLiteral("%1 ms heard after the move to the next question").arg(heardMs())));

    const qint64 ended = m_sound.now();
    chooseMenu(w, QStringLiteral("FileClose"));
    QVERIFY(waitForEvent([&] { return !w || w->isClosing(); }));
    heardStopWithin1s(ended);
}

void TestTakeSpeechHeard::speechEndsWithTheProgram()
{
    // As in the program, the start window is away during the take, and its return
    // after File > Quit ends the program.
    VendrelWindow::setEndProgram([] { QCoreApplication::exit(0); });
    QPointer<testScrn> w = beginReadAloud();
    QVERIFY(w);
    if (QWidget *start = topWindow(QStringLiteral("StartScrn")))
        start->hide();
    qint64 quit = 0;
    QTimer::singleShot(0, w, [&] {
        quit = m_sound.now();
        chooseMenu(w, QStringLiteral("FileQuit"));
    });
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    heardStopWithin1s(quit);
}

VENDREL_WINDOW_TEST_MAIN(TestTakeSpeechHeard)
#include "tst_takeSpeechHeard.moc"
