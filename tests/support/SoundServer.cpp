#include "support/SoundServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>

#include <pthread.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr int kRate = 22050;
constexpr int kWindow = kRate / 50; // 20 ms of samples
constexpr int kWindowMs = 20;
constexpr double kLoud = 200; // RMS of a window with sound in it; the null sink's silence is 0

// Whether a server takes connections at the unix socket path. speech-dispatcher makes its
// socket's file a moment before it listens on it, and a client that comes in between is
// refused (and waits its retry interval before it tries again). A plain connect: this
// library has no Qt Network.
bool listensAt(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool listens = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return listens;
}
} // namespace

SoundServer::SoundServer()
{
    m_clock.start();
}

SoundServer::~SoundServer()
{
    if (m_recorder)
        stopRecorder();
    m_recorderThread.quit();
    m_recorderThread.wait();
    // Then speech-dispatcher. The sound server
    // stays until the process ends, as a desktop's does: the process's own connections
    // to it (Qt's list of audio devices, a cue's or a player's stream) close only at its
    // exit, and a server gone before them leaves libpulse's requests under way unfreed.
    if (!m_daemons.isEmpty()) {
        // Stopped by the signal set when it started; kept where the leak check finds it.
        static auto *lingering = new QList<QProcess *>;
        *lingering << m_daemons.takeFirst();
    }
    for (auto it = m_daemons.rbegin(); it != m_daemons.rend(); ++it) {
        QProcess *p = *it;
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(eventLimitMs())) {
                p->kill();
                p->waitForFinished(eventLimitMs());
            }
        }
        delete p;
    }
}

qint64 SoundServer::serverPid() const
{
    return m_daemons.isEmpty() ? 0 : m_daemons.first()->processId();
}

QList<qint64> SoundServer::processIds() const
{
    QList<qint64> pids;
    for (const QProcess *p : m_daemons)
        if (p->processId() > 0)
            pids << p->processId();
    if (m_recorder && m_recorder->processId() > 0)
        pids << m_recorder->processId();
    return pids;
}

bool SoundServer::waitFor(const std::function<bool()> &ready, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!ready()) {
        if (t.elapsed() > ms)
            return ready();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

QStringList SoundServer::openDescriptors(qint64 pid)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    QStringList named;
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        // A socket or a pipe by its kind: its number is new with each connection.
        if (n > 0)
            named << QString::fromUtf8(target, n).remove(QRegularExpression(QStringLiteral(":\\[[0-9]+\\]$")));
    }
    named.sort();
    return named;
}

const char *SoundServer::sigpipeDisposition()
{
    struct sigaction action = {};
    sigset_t blocked;
    sigemptyset(&blocked);
    if (sigaction(SIGPIPE, nullptr, &action) != 0 || pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0)
        return "unknown";
    if (sigismember(&blocked, SIGPIPE))
        return "blocked";
    if ((action.sa_flags & SA_SIGINFO) || action.sa_handler != SIG_DFL)
        return action.sa_handler == SIG_IGN ? "ignored" : "handled";
    return "default";
}

QStringList SoundServer::threads(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    QStringList named;
    for (const QFileInfo &task : tasks.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(task.filePath() + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            named << QString::fromUtf8(comm.readAll().trimmed());
    }
    named.sort();
    return named;
}

QProcess *SoundServer::newDaemon(const QString &program, const QStringList &args, bool quiet)
{
    auto *p = new QProcess;
    p->setProgram(program);
    p->setArguments(args);
    p->setProcessEnvironment(m_env);
    p->setProcessChannelMode(quiet ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    if (quiet)
        p->setStandardErrorFile(QProcess::nullDevice());
    // A test that dies never leaves its daemons behind (they would keep CTest waiting on
    // the output they share). The signal comes when the thread that started it ends; it is
    // SIGKILL, which a stopped server (Stalls) or a speech-dispatcher waiting on it cannot
    // leave pending.
    p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    return p;
}

QProcess *SoundServer::startDaemon(const QString &program, const QStringList &args, bool quiet)
{
    QProcess *p = newDaemon(program, args, quiet);
    p->start();
    m_daemons << p;
    return p;
}

bool SoundServer::start(bool withSpeech)
{
    if (!toolsInstalled({"pulseaudio", "pactl", "parec"}, withSpeech))
        return false;
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString d = m_dir.path();
    QDir().mkpath(d + QStringLiteral("/home"));
    QDir().mkpath(d + QStringLiteral("/runtime"));
    QFile::setPermissions(d + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("HOME"), d + QStringLiteral("/home"));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d + QStringLiteral("/runtime"));
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), d + QStringLiteral("/home/.config"));
    const QString pulse = QStringLiteral("unix:") + d + QStringLiteral("/pulse.sock");
    m_env.insert(QStringLiteral("PULSE_SERVER"), pulse);
    m_env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); // the sound server registers nowhere

    if (startServer() < 0)
        return false;
    // This process plays into it too, and speaks to none but its speech-dispatcher.
    qputenv("PULSE_SERVER", pulse.toUtf8());
    qputenv("SPEECHD_ADDRESS", (QStringLiteral("unix_socket:") + speechSocket()).toUtf8());
    if (withSpeech && !startSpeech())
        return false;

    // The recorder reads on a thread of its own, so that a sound is dated when it came
    // even while this thread is busy (the program under test blocks it now and then).
    m_recorderThread.setObjectName(QStringLiteral("recorder"));
    m_recorderThread.start();
    return startRecorder();
}

qint64 SoundServer::startServer()
{
    // The sound server, with one null sink and no other output.
    const QString socket = m_dir.path() + QStringLiteral("/pulse.sock");
    QProcess *server = newDaemon(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
         QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-level=error"),
         QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    server->start();
    // It is the first daemon: the one the others need, and the last to go.
    m_daemons.prepend(server);
    const auto pactl = [this](const QStringList &args) {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral("pactl"), args);
        return p.waitForFinished(eventLimitMs()) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    if (!waitFor([&] { return pactl({QStringLiteral("info")}); })) {
        m_error = QStringLiteral("the sound server did not start");
        return -1;
    }
    const qint64 answered = now();
    // A sink that rewinds, to mix a new sound into what it has rendered ahead, loses that
    // sound for its monitor now and then (the server reports it played): the recorder
    // would hear nothing of a cue that sounded. Without rewinds a new sound waits for the
    // sink's next render, 20 ms at most at the recorder's latency.
    if (!pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                QStringLiteral("sink_name=vendrel_test"), QStringLiteral("rate=22050"), QStringLiteral("channels=1"),
                QStringLiteral("norewinds=1")}) ||
        !pactl({QStringLiteral("set-default-sink"), QStringLiteral("vendrel_test")})) {
        m_error = QStringLiteral("the null sink could not be made");
        return -1;
    }
    return answered;
}

bool SoundServer::startRecorder()
{
    const qint64 before = m_received;
    bool started = false;
    m_recorder = newDaemon(QStringLiteral("parec"),
                           {QStringLiteral("--device=vendrel_test.monitor"), QStringLiteral("--format=s16le"),
                            QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"), QStringLiteral("--raw"),
                            QStringLiteral("--latency-msec=20")});
    m_recorder->moveToThread(&m_recorderThread);
    QMetaObject::invokeMethod(
        m_recorder,
        [&] {
            connect(m_recorder, &QProcess::readyReadStandardOutput, m_recorder, [this] { readSound(); });
            m_recorder->start();
            started = m_recorder->waitForStarted(eventLimitMs());
        },
        Qt::BlockingQueuedConnection);
    if (!started || !waitFor([&] { return m_received > before; })) {
        m_error = QStringLiteral("the recorder heard nothing");
        return false;
    }
    return true;
}

void SoundServer::stopRecorder()
{
    QMetaObject::invokeMethod(
        m_recorder,
        [this] {
            m_recorder->terminate();
            m_recorder->waitForFinished(eventLimitMs());
            delete m_recorder;
        },
        Qt::BlockingQueuedConnection);
    m_recorder = nullptr;
}

qint64 SoundServer::restartServer()
{
    if (m_daemons.isEmpty() || !m_recorder) {
        m_error = QStringLiteral("the sound server was not started");
        return -1;
    }
    // The recorder first, so that it does not report its server's end; half a window it
    // left is no sound.
    stopRecorder();
    {
        QMutexLocker lock(&m_mutex);
        m_pending.clear();
    }
    // Killed, as a server that crashes goes: no client is told before its connection breaks.
    QProcess *old = m_daemons.takeFirst();
    old->kill();
    old->waitForFinished(eventLimitMs());
    delete old;
    const qint64 answered = startServer();
    if (answered < 0 || !startRecorder())
        return -1;
    return answered;
}

bool SoundServer::toolsInstalled(const QStringList &tools, bool withSpeech)
{
    QStringList missing;
    for (const QString &tool : tools + (withSpeech ? QStringList{"speech-dispatcher"} : QStringList()))
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    if (withSpeech && !QFile::exists(QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_espeak-ng")))
        missing << QStringLiteral("sd_espeak-ng");
    if (missing.isEmpty())
        return true;
    m_error = QStringLiteral("not installed (scripts/setup installs them): ") + missing.join(QStringLiteral(", "));
    return false;
}

void SoundServer::killSpeech()
{
    if (!m_speech)
        return;
    m_speech->kill();
    m_speech->waitForFinished(eventLimitMs());
    m_daemons.removeOne(m_speech);
    delete m_speech;
    m_speech = nullptr;
    // The next one takes its place.
    QFile::remove(speechSocket());
}

bool SoundServer::startSpeech()
{
    if (!toolsInstalled({}, true))
        return false;
    // speech-dispatcher with espeak-ng only, its configuration, socket and log here.
    const QString d = m_dir.path();
    QDir().mkpath(d + QStringLiteral("/speechd/modules"));
    QDir().mkpath(d + QStringLiteral("/speechd-log"));
    QFile conf(d + QStringLiteral("/speechd/speechd.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    conf.write("LogLevel 1\n"
               "AudioOutputMethod \"pulse\"\n"
               "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
               "DefaultModule espeak-ng\n"
               "DefaultLanguage \"en\"\n"
               // Quicker than the default, so each case takes fewer seconds; a pause keeps its length.
               "DefaultRate 60\n");
    conf.close();
    QFile module(d + QStringLiteral("/speechd/modules/espeak-ng.conf"));
    if (!module.open(QIODevice::WriteOnly))
        return false;
    module.close();
    const QString socket = speechSocket();
    // It lists every voice on its error channel as it starts.
    m_speech = startDaemon(
        QStringLiteral("speech-dispatcher"),
        {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
         QStringLiteral("--communication-method"), QStringLiteral("unix_socket"), QStringLiteral("--socket-path"),
         socket, QStringLiteral("--config-dir"), d + QStringLiteral("/speechd"), QStringLiteral("--log-dir"),
         d + QStringLiteral("/speechd-log"), QStringLiteral("--pid-file"), d + QStringLiteral("/speechd.pid")},
        true);
    if (!waitFor([&] { return listensAt(socket); })) {
        m_error = QStringLiteral("speech-dispatcher did not start");
        return false;
    }
    return true;
}

void SoundServer::readSound()
{
    const QByteArray got = m_recorder->readAllStandardOutput();
    const qint64 arrived = now();
    QMutexLocker lock(&m_mutex);
    m_received += got.size();
    m_pending += got;
    const int bytes = kWindow * 2;
    int at = 0;
    for (; at + bytes <= m_pending.size(); at += bytes) {
        double sum = 0;
        for (int i = 0; i < kWindow; ++i) {
            qint16 s;
            std::memcpy(&s, m_pending.constData() + at + 2 * i, 2);
            sum += double(s) * s;
        }
        // A window is dated when it arrives: a little after it sounded, never before.
        const bool loud = std::sqrt(sum / kWindow) > kLoud;
        if (loud)
            m_lastLoud = arrived;
        m_arrived << arrived;
        m_loud << loud;
    }
    m_pending.remove(0, at);
}

qint64 SoundServer::waitForSound(qint64 from, int ms)
{
    return waitFor([&] { return m_lastLoud > from; }, ms) ? m_lastLoud.load() : -1;
}

qint64 SoundServer::waitForSilence(int quietMs, int ms)
{
    waitFor([&] { return now() - m_lastLoud >= quietMs; }, ms);
    return m_lastLoud;
}

QList<SoundServer::Run> SoundServer::runs(qint64 from, int gapMs) const
{
    QMutexLocker lock(&m_mutex);
    QList<Run> found;
    int quiet = 0; // windows without sound since the last loud one
    bool inRun = false;
    for (qsizetype i = 0; i < m_loud.size(); ++i) {
        if (m_arrived[i] < from)
            continue;
        if (!m_loud[i]) {
            ++quiet;
            continue;
        }
        // Silence is measured on the recording's own clock, 20 ms a window.
        if (inRun && quiet * kWindowMs < gapMs) {
            found.last().end = m_arrived[i];
            found.last().lengthMs += (quiet + 1) * kWindowMs;
        } else {
            found.append({m_arrived[i], m_arrived[i], inRun ? quiet * kWindowMs : -1, kWindowMs});
            inRun = true;
        }
        quiet = 0;
    }
    return found;
}
