// Times the test window's way from "Begin" to its begin screen (the window, its
// opening pause of 200 ms, the checks, the click played and waited for) with a
// real sound server: the tests' PulseAudio server of the benchmark's own, one
// null sink, so that every cue plays as on a desktop. The first opening of the
// run, then openings after a countdown game has played its chimes, doors and
// loser's sound. The floor is the same opening with the sound cues off, measured
// in the same run: what the wait for the click adds is the difference. Prints
// the figures; it checks nothing.
#include "../BenchEnvironment.h"
#include "controls/newCnvBtn.h"
#include "countdown/CountdownClock.h"
#include "countdown/countdownScrn.h"
#include "model/QuizFolderTag.h"
#include "model/qData.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "platform/SoundCues.h"
#include "support/SoundServer.h"
#include "taking/testScrn.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kTaker = 7;
const char *const kQuizName = "Begin.vdr2";

void writeQuiz(const QString &path, int questions)
{
    vdrQuiz quiz(QString::fromLatin1(kQuizName));
    quiz.setParamsDefault();
    for (int q = 0; q < questions; ++q) {
        qData d(0);
        d.setCurrentText(0, QStringLiteral("Question %1?").arg(q + 1));
        d.setCurrentText(1, QStringLiteral("red"));
        d.setCurrentText(2, QStringLiteral("green"));
        d.setCurrentText(3, QStringLiteral("blue"));
        d.setCurrentText(4, QStringLiteral("white"));
        d.setCorAns(QStringLiteral("0,1,0,0,x,x,x"));
        quiz.getMyData().append(d);
    }
    quiz.myParams.seqLo = 0;
    quiz.myParams.seqHi = quint16(questions - 1);
    // Taken again and again: no grade stored stops the next opening.
    quiz.setBooleanParams(1, true);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(quiz.fileData());
}

// Keeps events flowing for ms milliseconds.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A countdown game of five questions, played to its last answer as a player does:
// right, right, no pick, right, right; each question's sound heard out.
void playCountdownGame(const QString &quizzes)
{
    Globals::gCurQuiz = std::make_shared<vdrQuiz>(QString::fromLatin1(kQuizName));
    Globals::gCurQuiz->readFile(quizzes + QLatin1Char('/') + QString::fromLatin1(kQuizName), false);
    qint64 now = 0;
    CountdownClock::setTimeSource([&now] { return now; });
    QPointer<countdownScrn> game = countdownScrn::play();
    if (!game) {
        std::printf("the countdown game did not open\n");
        return;
    }
    for (int q = 0; q < 5; ++q) {
        if (q > 0)
            game->HndlActionBtn(game->CDCActionBtn()->myCaption); // Next Question
        game->HndlActionBtn(game->CDCActionBtn()->myCaption);     // Start Timer
        now += 1500;
        game->clock()->advance();
        if (q != 2)
            game->hndlFieldSelection(game->corAns);
        game->HndlActionBtn(game->CDCActionBtn()->myCaption); // the chime or the loser's sound
        pause(900);
    }
    delete game;
    CountdownClock::setTimeSource({});
}

// From "Begin" to the begin screen, in milliseconds; -1 when it never came.
double beginToBeginScreen()
{
    Globals::gCurTester = std::make_shared<tester>(kTaker, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                                   QStringLiteral("A-7"), QString::fromLatin1(kQuizName));
    QElapsedTimer t;
    t.start();
    QPointer<testScrn> w = testScrn::openTake(QuizFolderTag::topLevel());
    QEventLoop wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
        if (!w || (w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden()) || t.elapsed() > 10000)
            wait.quit();
    });
    poll.start(1);
    wait.exec();
    const double ms = t.nsecsElapsed() / 1e6;
    const bool shown = w && w->loadingTxt()->isHidden();
    delete w;
    pause(300);
    return shown ? ms : -1;
}

std::vector<double> openings(int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(beginToBeginScreen());
    return times;
}

// The offscreen platform's notes on window hints say nothing about the figures.
void quietHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietHandler);
    Bench::Environment<QApplication> env(argc, argv);
    // The tests' sound server: its recorder listens on the sink as a sound card would (a
    // null sink that nobody hears keeps a long latency and holds a new stream back).
    SoundServer sound;
    if (!sound.start(false)) {
        std::printf("no sound server: %s\n", qPrintable(sound.error()));
        return 1;
    }
    Globals::gStrdScrnWdt = 1440;
    Globals::gStrdScrnHgt = 900;
    Globals::gPrefs->prNoShowCDCInstr = true;
    if (!Bench::openDatabase())
        return 1;
    const QString quizzes = Globals::gPrefs->getDefaultLocations(0);
    QDir().mkpath(quizzes);
    writeQuiz(quizzes + QLatin1Char('/') + QString::fromLatin1(kQuizName), 10);

    const double first = beginToBeginScreen();
    playCountdownGame(quizzes);
    const std::vector<double> afterGame = openings(7);
    SoundCues::setMuted(true);
    const std::vector<double> muted = openings(7);
    SoundCues::setMuted(false);

    const double floor = Bench::median(muted);
    std::printf("from \"Begin\" to the begin screen, a real sound server; the floor: the same with the cues off\n");
    Bench::reportBesideFloor("the first opening of the run", first, floor, 500);
    Bench::reportBesideFloor("after a countdown game (median of 7)", Bench::median(afterGame), floor, 500);
    Bench::reportBesideFloor("after a countdown game (slowest of 7)",
                             *std::max_element(afterGame.begin(), afterGame.end()), floor, 500);
    return 0;
}
