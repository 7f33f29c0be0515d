// A timed take of many short questions with "Speak The Text" on and the sound cues
// playing, as a student on a small machine has it: the test window's own take, every
// question timed out (its chime), every new question read aloud (speech-dispatcher
// with espeak-ng), at the tests' sound server of the driver's own (a PulseAudio null
// sink with a recorder on it, as a sound card would take the sound). The driver, the
// sound server, speech-dispatcher and every take share two cores with busy loops
// (the first two this process may run on; `taskset -c A,B` chooses them). Each take
// is a process of its own; the driver counts those that end in a crash (SIGSEGV or
// another signal), those that end otherwise than cleanly, and the clean ones.
//
//   bench_takesound [--runs 7] [--questions 200] [--seconds 2] [--speed 1] [--busy 2]
//                   [--no-speech] [--no-cues] [--stalls]
//
// --stalls takes the processor from each take, and from the sound server, now and then,
// 120 to 300 ms at a time, each at its own moments (tests/support/Stalls.h), as a
// machine loaded more heavily than the busy loops load it does.
// --speed runs the take's clock that many times as fast, its timers ticking as often:
// every question is shown, spoken and timed out as in a take, only sooner. A core file
// of a crashed take lands in the driver's working folder as the system's core_pattern
// says (ulimit -c unlimited first). It checks nothing; it prints the counts.
#include "../BenchEnvironment.h"
#include "../BenchQuiz.h"
#include "controls/newCnvBtn.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "platform/SoundCues.h"
#include "support/FastClock.h"
#include "support/SoundServer.h"
#include "support/Stalls.h"
#include "taking/testScrn.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <sched.h>
#include <sys/prctl.h>

namespace {

const char *const kQuizName = "Timed.vdr2";
const char *const kTakeOption = "--take";
const char *const kBusyOption = "--busy-loop";

struct Options
{
    int runs = 7;
    int questions = 200;
    int seconds = 2;
    int speed = 1;
    int busy = 2;
    bool speech = true;
    bool cues = true;
    bool stalls = false;
};

Options parse(const QStringList &args)
{
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const int value = args.value(i + 1).toInt();
        if (a == QLatin1String("--runs"))
            o.runs = value, ++i;
        else if (a == QLatin1String("--questions"))
            o.questions = value, ++i;
        else if (a == QLatin1String("--seconds"))
            o.seconds = value, ++i;
        else if (a == QLatin1String("--speed"))
            o.speed = qMax(1, value), ++i;
        else if (a == QLatin1String("--busy"))
            o.busy = value, ++i;
        else if (a == QLatin1String("--no-speech"))
            o.speech = false;
        else if (a == QLatin1String("--no-cues"))
            o.cues = false;
        else if (a == QLatin1String("--stalls"))
            o.stalls = true;
    }
    return o;
}

// The take's part, in a process of its own: a quiz of choice questions, each with the
// time limit given, taken to its end with speech on; a line for each question reached.
int take(Bench::Environment<QApplication> &env, const Options &o)
{
    const QString quizzes = Bench::surroundingsOfATake();
    if (quizzes.isEmpty() || !Bench::writeChoiceQuiz(quizzes + QLatin1Char('/') + QString::fromLatin1(kQuizName),
                                                     QString::fromLatin1(kQuizName), o.questions, [&o](vdrQuiz &quiz) {
                                                         quiz.setBooleanParams(2, false);
                                                         quiz.setQuesTime(o.seconds);
                                                     }))
        return 1;

    Globals::gSpeechOn = o.speech;
    SoundCues::setMuted(!o.cues);
    QElapsedTimer real;
    real.start();
    const FastClock fast(o.speed);
    if (o.speed > 1)
        Clock::install(&fast);
    Globals::gCurTester = std::make_shared<tester>(7, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                                   QStringLiteral("A-7"), QString::fromLatin1(kQuizName));
    QPointer<testScrn> w = testScrn::openTake(QuizFolderTag::topLevel());
    if (!w ||
        !SoundServer::waitFor([&] { return w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden(); }, 20000)) {
        std::printf("the begin screen did not come\n");
        return 1;
    }
    w->perQuesTimer()->setInterval(1000 / o.speed);
    QMetaObject::invokeMethod(w->beginTestBtn(), "MouseUp", Qt::DirectConnection, Q_ARG(int, 0), Q_ARG(int, 0));
    if (!w->testInProgress) {
        std::printf("the take did not begin\n");
        return 1;
    }
    qint64 reached = -1;
    const qint64 limitMs = qint64(o.questions) * o.seconds * 1000 / o.speed * 2 + 30000;
    while (w && w->testInProgress && real.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (Globals::gCurQuiz && Globals::gCurQuiz->takeCurNum != reached) {
            reached = Globals::gCurQuiz->takeCurNum;
            std::printf("at %lld\n", reached + 1);
        }
    }
    if (!w || w->testInProgress) {
        std::printf("the take did not end\n");
        return 1;
    }
    // Grading and the results are not what this drives.
    w->hndlResultsTimer()->stop();
    delete w;
    Clock::install(nullptr);
    std::printf("ended\n");
    return 0;
}

// Restricts this process, and so every process it starts, to the first two cores it may run on.
QString pinToTwoCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t two;
    CPU_ZERO(&two);
    QStringList names;
    for (int c = 0; c < CPU_SETSIZE && names.size() < 2; ++c)
        if (CPU_ISSET(c, &allowed)) {
            CPU_SET(c, &two);
            names << QString::number(c);
        }
    sched_setaffinity(0, sizeof two, &two);
    return names.join(u',');
}

// A process of this program, ended with the driver should the driver die.
QProcess *child(const QStringList &args)
{
    auto *p = new QProcess;
    p->setProgram(QCoreApplication::applicationFilePath());
    p->setArguments(args);
    p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    return p;
}

struct Outcome
{
    bool clean = false;
    int signal = 0;     // the signal that ended it, 0 when none did
    QString how;        // otherwise, what it said
    qint64 reached = 0; // the last question it reached
};

Outcome runTake(const Options &o, const QStringList &args, qint64 soundServer)
{
    std::unique_ptr<QProcess> p(child(QStringList{QString::fromLatin1(kTakeOption)} + args));
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    std::unique_ptr<Stalls> stalls, serverStalls;
    if (o.stalls && p->waitForStarted()) {
        stalls = std::make_unique<Stalls>(p->processId());
        serverStalls = std::make_unique<Stalls>(soundServer);
    }
    Outcome out;
    const int limitMs = int(qint64(o.questions) * o.seconds * 1000 / o.speed * 2 + 90000);
    if (!p->waitForFinished(limitMs)) {
        p->kill();
        p->waitForFinished(5000);
        out.how = QStringLiteral("hung");
    }
    stalls.reset();
    serverStalls.reset();
    const QList<QByteArray> lines = p->readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("at "))
            out.reached = line.mid(3).toLongLong();
    if (p->exitStatus() == QProcess::CrashExit && out.how.isEmpty())
        out.signal = p->exitCode();
    else if (p->exitCode() == 0 && lines.contains("ended"))
        out.clean = true;
    else if (out.how.isEmpty())
        out.how = QStringLiteral("exit code %1").arg(p->exitCode());
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kBusyOption) == 0) {
        for (volatile unsigned long n = 0;; n = n + 1) {
        }
    }
    if (argc > 1 && qstrcmp(argv[1], kTakeOption) == 0) {
        Bench::Environment<QApplication> env(argc, argv);
        return take(env, parse(QCoreApplication::arguments()));
    }
    const QString cores = pinToTwoCores();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const Options o = parse(QCoreApplication::arguments());
    SoundServer sound;
    if (!sound.start(o.speech)) {
        std::printf("no sound server: %s\n", qPrintable(sound.error()));
        return 1;
    }
    std::vector<std::unique_ptr<QProcess>> loops;
    for (int i = 0; i < o.busy; ++i) {
        loops.emplace_back(child({QString::fromLatin1(kBusyOption)}));
        loops.back()->start();
    }
    std::printf("takes of %d questions, %d s each, the clock %d times as fast; speech %s, cues %s; on cores %s "
                "with %d busy loops%s\n",
                o.questions, o.seconds, o.speed, o.speech ? "on" : "off", o.cues ? "on" : "off", qPrintable(cores),
                o.busy, o.stalls ? " and stalls" : "");
    int crashed = 0, failed = 0, clean = 0;
    for (int run = 1; run <= o.runs; ++run) {
        QElapsedTimer t;
        t.start();
        const qint64 from = sound.now();
        const Outcome out = runTake(o, args, sound.serverPid());
        qint64 heardMs = 0;
        for (const SoundServer::Run &r : sound.runs(from, 100))
            heardMs += r.length();
        if (out.clean)
            ++clean;
        else if (out.signal)
            ++crashed;
        else
            ++failed;
        std::printf("run %d: %s after question %lld of %d (%.0f s, %.0f s of sound heard)\n", run,
                    out.clean    ? "clean"
                    : out.signal ? qPrintable(QStringLiteral("CRASHED, signal %1 (%2)")
                                                  .arg(out.signal)
                                                  .arg(QString::fromLatin1(strsignal(out.signal))))
                                 : qPrintable(QStringLiteral("FAILED, ") + out.how),
                    qMin<qint64>(out.reached, o.questions), o.questions, t.elapsed() / 1000.0, heardMs / 1000.0);
    }
    for (auto &p : loops) {
        p->kill();
        p->waitForFinished(5000);
    }
    std::printf("%d runs: %d crashed, %d failed otherwise, %d clean\n", o.runs, crashed, failed, clean);
    return 0;
}
