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
//                   [--no-speech] [--no-cues] [--stalls] [--kill-speech 50 [--kill-every 2.5]]
//
// --kill-speech kills speech-dispatcher (SIGKILL, as one that crashes goes) that many times
// in each take, at least --kill-every seconds apart from the take's first phrase, each kill
// while speech is heard, and starts it again at once; it tells after how many restarts
// speech was heard again (within 10 s: the retry interval and two questions), how soon,
// beside a floor: how soon a fresh client (spd-say), speaking the moment speech-dispatcher
// has been started again, is heard. Each take says whether SIGPIPE was at its default before
// its first phrase, as in the program: a write to a server gone would end it there.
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

#include <algorithm>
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
    int kills = 0;
    double killEvery = 2.5; // seconds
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
        else if (a == QLatin1String("--kill-speech"))
            o.kills = value, ++i;
        else if (a == QLatin1String("--kill-every"))
            o.killEvery = args.value(i + 1).toDouble(), ++i;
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

    // As the program finds it before its first phrase: nothing in it has yet written to a socket.
    std::printf("sigpipe %s\n", SoundServer::sigpipeDisposition());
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
    QByteArray sigpipe; // its disposition before the first phrase
    QByteArray said;    // when it failed, the line of its errors that tells how
};

// What the kills of speech-dispatcher during one take found.
struct Kills
{
    int done = 0;
    int duringSpeech = 0;    // made while speech was heard
    QList<qint64> backMs;    // for each restart after which speech was heard before the next kill: how soon
    int descriptors[2] = {}; // the take's open descriptors at its first phrase, and after the last restart
    int threads[2] = {};
    QString error;
};

qint64 median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}

// The first sound heard after from, on now()'s clock, or -1.
qint64 firstSoundAfter(const SoundServer &sound, qint64 from)
{
    const QList<SoundServer::Run> runs = sound.runs(from, 100);
    return runs.isEmpty() ? -1 : runs.first().start;
}

// How long after a restart speech is waited for before the next kill: a phrase said while
// speech-dispatcher was away ends unspoken, the next try comes kSpeechRetryInterval later,
// and then at the next question (two questions, with their time limit of 2 s, and a margin).
constexpr int kBackLimitMs = 10000;

// speech-dispatcher killed and started again, while the take p runs: o.kills times, each
// kill at least o.killEvery seconds after the one before and while speech is heard, so that
// each falls in a phrase: after a restart, the next kill waits for speech to be heard again,
// at most kBackLimitMs (then it comes in the silence, and the restart counts as not heard
// again). The old server's voice may sound on a moment after its kill: the new one is
// started once that has been silent 300 ms, and once it takes connections.
void killDuringTake(SoundServer &sound, const Options &o, const QProcess &p, Kills &k)
{
    const auto running = [&p] { return p.state() == QProcess::Running; };
    const int every = int(o.killEvery * 1000);
    const qint64 begun = sound.now();
    qint64 first = -1;
    SoundServer::waitFor(
        [&] {
            first = sound.waitForSound(begun, 0);
            return first >= 0 || !running();
        },
        120000);
    if (first < 0) {
        k.error = QStringLiteral("no phrase heard");
        return;
    }
    k.descriptors[0] = int(SoundServer::openDescriptors(p.processId()).size());
    k.threads[0] = int(SoundServer::threads(p.processId()).size());
    const auto heardSince = [&](qint64 from) { return sound.waitForSound(from, 0) >= 0; };
    qint64 due = first + every;
    qint64 restarted = -1;
    const auto waitForSpeechBack = [&] {
        SoundServer::waitFor([&] { return heardSince(restarted) || !running(); },
                             int(qMax<qint64>(0, restarted + kBackLimitMs - sound.now())));
        if (const qint64 heard = firstSoundAfter(sound, restarted); heard >= 0)
            k.backMs << heard - restarted;
    };
    while (k.done < o.kills && running()) {
        SoundServer::waitFor([&] { return sound.now() >= due || !running(); }, every + 1000);
        if (restarted >= 0)
            waitForSpeechBack();
        const bool speaking =
            SoundServer::waitFor([&] { return heardSince(sound.now() - 100) || !running(); }, kBackLimitMs);
        if (!running())
            break;
        sound.killSpeech();
        ++k.done;
        if (speaking)
            ++k.duringSpeech;
        due = sound.now() + every;
        sound.waitForSilence(300, 3000);
        if (!sound.startSpeech()) {
            k.error = sound.error();
            return;
        }
        restarted = sound.now();
    }
    if (restarted < 0)
        return;
    waitForSpeechBack();
    if (running()) {
        k.descriptors[1] = int(SoundServer::openDescriptors(p.processId()).size());
        k.threads[1] = int(SoundServer::threads(p.processId()).size());
    }
}

// The floor of a return: how soon a fresh client's phrase, said the moment speech-dispatcher has
// been killed and started again, is heard; the median of five, or -1 when one was not heard.
qint64 freshClientBack(SoundServer &sound)
{
    QList<qint64> back;
    for (int i = 0; i < 5; ++i) {
        sound.killSpeech();
        if (!sound.startSpeech())
            return -1;
        const qint64 restarted = sound.now();
        QProcess say;
        say.start(QStringLiteral("spd-say"), {QStringLiteral("Question 2")});
        const qint64 heard = sound.waitForSound(restarted, 10000);
        say.waitForFinished(5000);
        if (heard < 0)
            return -1;
        back << firstSoundAfter(sound, restarted) - restarted;
        sound.waitForSilence(300, 10000);
    }
    return median(back);
}

Outcome runTake(const Options &o, const QStringList &args, SoundServer &sound, Kills &kills, int run)
{
    std::unique_ptr<QProcess> p(child(QStringList{QString::fromLatin1(kTakeOption)} + args));
    p->setProcessChannelMode(QProcess::SeparateChannels);
    // Beside its core file, should it leave one: what the take said as it failed (a sanitizer's report).
    const QString errors = QStringLiteral("bench_takesound-take%1.err").arg(run);
    p->setStandardErrorFile(errors);
    p->start();
    std::unique_ptr<Stalls> stalls, serverStalls;
    if (o.stalls && p->waitForStarted()) {
        stalls = std::make_unique<Stalls>(p->processId());
        serverStalls = std::make_unique<Stalls>(sound.serverPid());
    }
    if (o.kills > 0 && p->waitForStarted())
        killDuringTake(sound, o, *p, kills);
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
    for (const QByteArray &line : lines) {
        if (line.startsWith("at "))
            out.reached = line.mid(3).toLongLong();
        else if (line.startsWith("sigpipe "))
            out.sigpipe = line.mid(8);
    }
    if (p->exitStatus() == QProcess::CrashExit && out.how.isEmpty())
        out.signal = p->exitCode();
    else if (p->exitCode() == 0 && lines.contains("ended"))
        out.clean = true;
    else if (out.how.isEmpty())
        out.how = QStringLiteral("exit code %1").arg(p->exitCode());
    if (out.clean) {
        QFile::remove(errors);
    } else {
        // The first line a sanitizer's report or the C library's abort begins with, else the last.
        QFile said(errors);
        QByteArrayList lines = said.open(QIODevice::ReadOnly) ? said.readAll().split('\n') : QByteArrayList();
        lines.removeAll(QByteArray());
        const auto report = std::find_if(lines.cbegin(), lines.cend(), [](const QByteArray &l) {
            return l.contains("ERROR: ") || l.contains("runtime error:") || l.contains("Fatal error");
        });
        if (report != lines.cend())
            out.said = *report;
        else if (!lines.isEmpty())
            out.said = lines.last();
    }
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
    const Options o = parse(QCoreApplication::arguments());
    // What is heard is then speech alone: the cues would sound in its place.
    const QStringList args =
        QCoreApplication::arguments().mid(1) + (o.kills > 0 ? QStringList{QStringLiteral("--no-cues")} : QStringList());
    if (o.kills > 0 && !o.speech) {
        std::printf("--kill-speech kills speech-dispatcher during speech: not with --no-speech\n");
        return 1;
    }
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
                o.questions, o.seconds, o.speed, o.speech ? "on" : "off", o.cues && o.kills == 0 ? "on" : "off",
                qPrintable(cores), o.busy, o.stalls ? " and stalls" : "");
    if (o.kills > 0) {
        std::printf("speech-dispatcher killed (SIGKILL) %d times in each take, at least %.1f s apart, each while "
                    "speech is heard (waited for up to %d s after a restart), and started again at once (the cues "
                    "off, so that what is heard is speech)\n",
                    o.kills, o.killEvery, kBackLimitMs / 1000);
        const qint64 floor = freshClientBack(sound);
        std::printf("floor: a fresh client (spd-say) speaking the moment speech-dispatcher is back is heard %s after "
                    "(median of 5)\n",
                    floor < 0 ? "never" : qPrintable(QStringLiteral("%1 s").arg(floor / 1000.0, 0, 'f', 2)));
    }
    int crashed = 0, failed = 0, clean = 0;
    for (int run = 1; run <= o.runs; ++run) {
        QElapsedTimer t;
        t.start();
        const qint64 from = sound.now();
        Kills kills;
        const Outcome out = runTake(o, args, sound, kills, run);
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
        std::printf("  SIGPIPE %s before the first phrase\n",
                    out.sigpipe.isEmpty() ? "not told" : out.sigpipe.constData());
        if (!out.said.isEmpty())
            std::printf("  it said: %s (bench_takesound-take%d.err)\n", out.said.constData(), run);
        if (o.kills > 0) {
            QList<qint64> back = kills.backMs;
            std::sort(back.begin(), back.end());
            std::printf(
                "  %d kills (%d while speech was heard); speech heard again within %d s after %lld of %d restarts",
                kills.done, kills.duringSpeech, kBackLimitMs / 1000, qint64(back.size()), kills.done);
            if (!back.isEmpty())
                std::printf(", %.2f to %.2f s after (median %.2f s)", back.first() / 1000.0, back.last() / 1000.0,
                            median(back) / 1000.0);
            std::printf("; the take's descriptors %d, then %d, its threads %d, then %d%s%s\n", kills.descriptors[0],
                        kills.descriptors[1], kills.threads[0], kills.threads[1], kills.error.isEmpty() ? "" : "; ",
                        qPrintable(kills.error));
        }
    }
    for (auto &p : loops) {
        p->kill();
        p->waitForFinished(5000);
    }
    std::printf("%d runs: %d crashed, %d failed otherwise, %d clean\n", o.runs, crashed, failed, clean);
    return 0;
}
