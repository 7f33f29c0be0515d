// Times the test window's way from "Begin" to its begin screen (the window, its
// opening pause of 200 ms, the checks, the click played and waited for) with a
// real sound server: the tests' PulseAudio server of the benchmark's own, one
// null sink, so that every cue plays as on a desktop. The first opening after a
// first launch, each in a process and a home of its own (the program's start-up
// makes its folders, settings and database there and shows the start window),
// then, in this process, its first opening and openings after a countdown game
// has played its chimes, doors and loser's sound. The floor is the same opening
// with the sound cues off, measured in the same run: what the wait for the click
// adds is the difference. Each opening is also told in its three stretches: the
// window made and shown, the opening pause, the checks with the click and the
// begin screen. Prints the figures; it checks nothing.
#include "../BenchEnvironment.h"
#include "../BenchQuiz.h"
#include "app/App.h"
#include "controls/newCnvBtn.h"
#include "countdown/CountdownClock.h"
#include "countdown/countdownScrn.h"
#include "model/QuizFolderTag.h"
#include "model/qData.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "platform/SoundCues.h"
#include "start/StartScrn.h"
#include "support/SoundServer.h"
#include "support/TestClock.h"
#include "taking/testScrn.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kTaker = 7;
const char *const kQuizName = "Begin.vdr2";

void writeQuiz(const QString &path, int questions)
{
    Bench::writeChoiceQuiz(path, QString::fromLatin1(kQuizName), questions);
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
    TestClock &clock = TestClock::install();
    QPointer<countdownScrn> game = countdownScrn::play();
    if (!game) {
        std::printf("the countdown game did not open\n");
        return;
    }
    for (int q = 0; q < 5; ++q) {
        if (q > 0)
            game->HndlActionBtn(game->CDCActionBtn()->myCaption); // Next Question
        game->HndlActionBtn(game->CDCActionBtn()->myCaption);     // Start Timer
        clock.advance(1500);
        game->clock()->advance();
        if (q != 2)
            game->hndlFieldSelection(game->corAns);
        game->HndlActionBtn(game->CDCActionBtn()->myCaption); // the chime or the loser's sound
        pause(900);
    }
    delete game;
    TestClock::uninstall();
}

// One opening, in milliseconds from "Begin": the window made and shown, the opening
// pause ended (its timer due, before the window acts on it), the begin screen shown.
// Its total is -1 when the begin screen never came.
struct Opening
{
    double made = 0;
    double paused = 0;
    double total = -1;
};

// Tells when a timer's time has come, before its own receivers hear of it.
class TimerDue : public QObject
{
public:
    TimerDue(QTimer *timer, QElapsedTimer &clock, double &at) : m_clock(clock), m_at(at)
    {
        timer->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Timer && m_at == 0)
            m_at = m_clock.nsecsElapsed() / 1e6;
        return false;
    }

private:
    QElapsedTimer &m_clock;
    double &m_at;
};

// From "Begin" to the begin screen.
Opening beginToBeginScreen()
{
    Globals::gCurTester = std::make_shared<tester>(kTaker, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                                   QStringLiteral("A-7"), QString::fromLatin1(kQuizName));
    Opening o;
    QElapsedTimer t;
    t.start();
    QPointer<testScrn> w = testScrn::openTake(QuizFolderTag::topLevel());
    o.made = t.nsecsElapsed() / 1e6;
    std::unique_ptr<TimerDue> due;
    if (w)
        due = std::make_unique<TimerDue>(w->openTimer(), t, o.paused);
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
    due.reset();
    delete w;
    pause(300);
    if (shown)
        o.total = ms;
    return o;
}

std::vector<Opening> openings(int runs)
{
    std::vector<Opening> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(beginToBeginScreen());
    return times;
}

std::vector<double> totals(const std::vector<Opening> &times)
{
    std::vector<double> out;
    for (const Opening &o : times)
        out.push_back(o.total);
    return out;
}

// The median opening's three stretches, on one line.
void tellStretches(const char *what, std::vector<Opening> times)
{
    std::sort(times.begin(), times.end(), [](const Opening &a, const Opening &b) { return a.total < b.total; });
    const Opening &o = times.at(times.size() / 2);
    std::printf("  %-42s the window made and shown %6.1f ms, the opening pause %6.1f ms, the checks, the click and "
                "the begin screen %6.1f ms\n",
                what, o.made, o.paused - o.made, o.total - o.paused);
}

const char *const kFirstLaunchOption = "--first-launch";

// The child's part: a first launch in this process's own home (the program's start-up and
// its start window, shown and given a moment, as a teacher sees it before a student
// comes), then the first opening, written as one line on standard output.
int firstLaunchThenBegin(Bench::Environment<QApplication> &env)
{
    env.startProgram();
    Globals::gStrdScrnWdt = 1440;
    Globals::gStrdScrnHgt = 900;
    StartScrn::targets() = StartScrn::Targets{}; // nothing opens over it: no welcome, no update check
    StartScrn::makeHub();
    StartScrn::instance()->show();
    pause(500);
    const QString quizzes = Globals::gPrefs->getDefaultLocations(0);
    QDir().mkpath(quizzes);
    writeQuiz(quizzes + QLatin1Char('/') + QString::fromLatin1(kQuizName), 10);
    const Opening o = beginToBeginScreen();
    std::printf("%s %f %f %f\n", kFirstLaunchOption, o.made, o.paused, o.total);
    return 0;
}

// Runs this program as a first launch, in a home of its own; the opening it timed.
Opening firstOpeningOfAFirstLaunch(const QString &program)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QString::fromLatin1(kFirstLaunchOption)});
    Opening o;
    if (!child.waitForFinished(60000))
        return o;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 4 && parts.at(0) == kFirstLaunchOption) {
            o.made = parts.at(1).toDouble();
            o.paused = parts.at(2).toDouble();
            o.total = parts.at(3).toDouble();
        }
    }
    return o;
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
    const bool child = argc > 1 && qstrcmp(argv[1], kFirstLaunchOption) == 0;
    Bench::Environment<QApplication> env(argc, argv);
    Globals::gPrefs->prNoShowCDCInstr = true;
    if (child)
        return firstLaunchThenBegin(env);
    // The tests' sound server: its recorder listens on the sink as a sound card would (a
    // null sink that nobody hears keeps a long latency and holds a new stream back). The
    // first launches play into it too.
    SoundServer sound;
    if (!sound.start(false)) {
        std::printf("no sound server: %s\n", qPrintable(sound.error()));
        return 1;
    }
    // Each first launch starts a sound server's stream of its own; the first stream of
    // the server's run, slower to start, is not what they measure.
    std::vector<Opening> firstLaunches;
    for (int i = 0; i < 6; ++i)
        firstLaunches.push_back(firstOpeningOfAFirstLaunch(QCoreApplication::applicationFilePath()));
    firstLaunches.erase(firstLaunches.begin());

    const QString quizzes = Bench::surroundingsOfATake();
    if (quizzes.isEmpty())
        return 1;
    writeQuiz(quizzes + QLatin1Char('/') + QString::fromLatin1(kQuizName), 10);

    const Opening first = beginToBeginScreen();
    playCountdownGame(quizzes);
    const std::vector<Opening> afterGame = openings(7);
    SoundCues::setMuted(true);
    const std::vector<Opening> muted = openings(7);
    SoundCues::setMuted(false);

    const std::vector<double> launched = totals(firstLaunches);
    const std::vector<double> later = totals(afterGame);
    const double floor = Bench::median(totals(muted));
    std::printf("from \"Begin\" to the begin screen, a real sound server; the floor: the same with the cues off\n");
    // The goal is the time a student waits after a click, which the cue's own playing
    // fills whatever the processor: no ratio to the floor would stand for it.
    const char *const why = "a student's wait after a click";
    Bench::reportPerceived("after a first launch (median of 5)", Bench::median(launched), floor, 500, why);
    Bench::reportPerceived("after a first launch (slowest of 5)", *std::max_element(launched.begin(), launched.end()),
                           floor, 500, why);
    Bench::reportPerceived("the first opening of the run", first.total, floor, 500, why);
    Bench::reportPerceived("after a countdown game (median of 7)", Bench::median(later), floor, 500, why);
    Bench::reportPerceived("after a countdown game (slowest of 7)", *std::max_element(later.begin(), later.end()),
                           floor, 500, why);
    std::printf("where the time goes (the median opening):\n");
    tellStretches("after a first launch", firstLaunches);
    tellStretches("after a countdown game", afterGame);
    tellStretches("the floor, with the cues off", muted);
    return 0;
}
