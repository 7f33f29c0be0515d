#include "platform/Speaker.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

// The speaker over a real speech engine: speech-dispatcher with espeak-ng, on a
// PulseAudio null sink of this test's own whose monitor is recorded, so the test
// hears when speech stops. Every daemon is started here on unix sockets in a
// temporary folder and stopped again; none touches the user's.
class TestSpeech : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void movingOnSilencesTheQuestion_data();
    void movingOnSilencesTheQuestion();

private:
    static constexpr int kRate = 22050;
    static constexpr int kWindow = kRate / 50; // 20 ms of samples
    static constexpr double kLoud = 200;       // RMS of a window with speech in it; the null sink's silence is 0
    static constexpr int kQuiet = 700;         // longer than any pause within a phrase

    bool startDaemons();
    void stopDaemons();
    QProcess *start(const QString &program, const QStringList &args);
    bool waitFor(const std::function<bool()> &ready, int ms);
    void readSound();
    // The time of the first speech heard after from, or -1 when none comes within ms.
    qint64 waitForSound(qint64 from, int ms);
    // Waits until quietMs pass without speech; returns the time of the last speech heard.
    qint64 waitForSilence(int quietMs, int ms);
    qint64 now() const { return m_clock.elapsed(); }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QList<QProcess *> m_daemons;
    QProcess *m_recorder = nullptr;
    QByteArray m_pending;
    qint64 m_received = 0; // bytes of sound read from the recorder
    qint64 m_lastLoud = -1;
    QElapsedTimer m_clock;
    QString m_missing;
    qint64 m_nextLength = 0; // how long the interrupting phrase takes on its own
};

static const QString kPause = QStringLiteral(". ") + QChar(u'\n');

// A question read out as the test window reads it: parts joined by the pause.
static QString longQuestion()
{
    QString text = QStringLiteral("Question number 1") + kPause;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("This is a long sentence of the question that goes on about many things") + kPause;
    return text;
}

static const QString kNext = QStringLiteral("Question 2") + kPause + QStringLiteral("Rome") + kPause;

QProcess *TestSpeech::start(const QString &program, const QStringList &args)
{
    auto *p = new QProcess(this);
    p->setProcessEnvironment(m_env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(program, args);
    return p;
}

bool TestSpeech::waitFor(const std::function<bool()> &ready, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!ready()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(10);
    }
    return true;
}

bool TestSpeech::startDaemons()
{
    const QString d = m_dir.path();
    QDir().mkpath(d + QStringLiteral("/home"));
    QDir().mkpath(d + QStringLiteral("/runtime"));
    QFile::setPermissions(d + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(d + QStringLiteral("/speechd/modules"));
    QDir().mkpath(d + QStringLiteral("/speechd-log"));
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("HOME"), d + QStringLiteral("/home"));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d + QStringLiteral("/runtime"));
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), d + QStringLiteral("/home/.config"));
    m_env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + d + QStringLiteral("/pulse.sock"));
    m_env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); // the sound server registers nowhere

    // The sound server, with one null sink and no other output.
    m_daemons << start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                        QStringLiteral("--log-level=error"),
                        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + d +
                            QStringLiteral("/pulse.sock")});
    const auto pactl = [this](const QStringList &args) {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral("pactl"), args);
        return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    if (!waitFor([&] { return pactl({QStringLiteral("info")}); }, 15000))
        return false;
    if (!pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                QStringLiteral("sink_name=vendrel_speech"), QStringLiteral("rate=22050"),
                QStringLiteral("channels=1")}) ||
        !pactl({QStringLiteral("set-default-sink"), QStringLiteral("vendrel_speech")}))
        return false;

    // speech-dispatcher with espeak-ng only, its configuration, socket and log here.
    QFile conf(d + QStringLiteral("/speechd/speechd.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    conf.write("LogLevel 1\n"
               "AudioOutputMethod \"pulse\"\n"
               "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
               "DefaultModule espeak-ng\n"
               "DefaultLanguage \"en\"\n");
    conf.close();
    QFile module(d + QStringLiteral("/speechd/modules/espeak-ng.conf"));
    if (!module.open(QIODevice::WriteOnly))
        return false;
    module.close();
    const QString socket = d + QStringLiteral("/speechd.sock");
    m_daemons << start(QStringLiteral("speech-dispatcher"),
                       {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
                        QStringLiteral("--communication-method"), QStringLiteral("unix_socket"),
                        QStringLiteral("--socket-path"), socket, QStringLiteral("--config-dir"),
                        d + QStringLiteral("/speechd"), QStringLiteral("--log-dir"), d + QStringLiteral("/speechd-log"),
                        QStringLiteral("--pid-file"), d + QStringLiteral("/speechd.pid")});
    if (!waitFor([&] { return QFile::exists(socket); }, 15000))
        return false;
    // The speaker reaches this speech-dispatcher, and no other.
    qputenv("SPEECHD_ADDRESS", (QStringLiteral("unix_socket:") + socket).toUtf8());

    m_recorder = start(QStringLiteral("parec"),
                       {QStringLiteral("--device=vendrel_speech.monitor"), QStringLiteral("--format=s16le"),
                        QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"), QStringLiteral("--raw"),
                        QStringLiteral("--latency-msec=20")});
    connect(m_recorder, &QProcess::readyReadStandardOutput, this, &TestSpeech::readSound);
    m_daemons << m_recorder;
    return m_recorder->waitForStarted(5000) && waitFor([&] { return m_received > 0; }, 10000);
}

void TestSpeech::stopDaemons()
{
    // Last started, first stopped: the recorder, speech-dispatcher, the sound server.
    for (auto it = m_daemons.rbegin(); it != m_daemons.rend(); ++it) {
        QProcess *p = *it;
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(2000);
            }
        }
        delete p;
    }
    m_daemons.clear();
    m_recorder = nullptr;
}

void TestSpeech::readSound()
{
    const QByteArray got = m_recorder->readAllStandardOutput();
    m_received += got.size();
    m_pending += got;
    const qint64 arrived = now();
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
        if (std::sqrt(sum / kWindow) > kLoud)
            m_lastLoud = arrived;
    }
    m_pending.remove(0, at);
}

qint64 TestSpeech::waitForSound(qint64 from, int ms)
{
    return waitFor([&] { return m_lastLoud > from; }, ms) ? m_lastLoud : -1;
}

qint64 TestSpeech::waitForSilence(int quietMs, int ms)
{
    waitFor([&] { return now() - m_lastLoud >= quietMs; }, ms);
    return m_lastLoud;
}

void TestSpeech::initTestCase()
{
    m_clock.start();
    QStringList missing;
    for (const char *tool : {"pulseaudio", "pactl", "parec", "speech-dispatcher"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    if (!QFile::exists(QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_espeak-ng")))
        missing << QStringLiteral("sd_espeak-ng");
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("not installed (scripts/setup installs them): ") +
                         missing.join(QStringLiteral(", "))));
    QVERIFY(m_dir.isValid());
    QVERIFY2(startDaemons(), "the sound server, speech-dispatcher or the recorder did not start");
    Speaker::instance().setRecording(false);

    // How long the phrase that interrupts takes when nothing is in its way; the
    // engine's first phrase also waits for its start-up.
    Speaker &speaker = Speaker::instance();
    speaker.say(kNext);
    const qint64 first = waitForSound(-1, 20000);
    QVERIFY2(first >= 0, "speech-dispatcher spoke nothing into the null sink");
    m_nextLength = waitForSilence(kQuiet, 10000) - first;
    QVERIFY(waitFor([&] { return !speaker.isSpeaking(); }, 5000));
    QVERIFY(waitFor([&] { return !speaker.isSpeaking(); }, 5000));
}

void TestSpeech::cleanupTestCase()
{
    Speaker::instance().stop();
    stopDaemons();
}

void TestSpeech::movingOnSilencesTheQuestion_data()
{
    // Where the move falls within the question decides whether the engine went
    // on with it, so the next phrase interrupts at two places.
    QTest::addColumn<bool>("interrupt");
    QTest::addColumn<int>("into");
    QTest::newRow("the next question's phrase interrupts") << true << 800;
    QTest::newRow("the next question's phrase interrupts, later") << true << 1700;
    QTest::newRow("the window stops speech") << false << 800;
}

void TestSpeech::movingOnSilencesTheQuestion()
{
    QFETCH(bool, interrupt);
    QFETCH(int, into);
    Speaker &speaker = Speaker::instance();
    const qint64 asked = now();
    speaker.say(longQuestion());
    QVERIFY2(waitForSound(asked, 15000) >= 0, "the question was not read out");
    QTest::qWait(into);

    const qint64 moved = now();
    if (interrupt)
        speaker.interrupt(kNext);
    else
        speaker.stop();
    const qint64 silent = waitForSilence(kQuiet, 20000);
    qInfo("silent %lld ms after the move", silent - moved);
    // Past the move only the next phrase is heard, started at once; after a stop, nothing.
    const qint64 allowed = 1000 + (interrupt ? m_nextLength : 0);
    QVERIFY2(silent - moved < allowed,
             qPrintable(
                 QStringLiteral("speech went on %1 ms after the move (allowed %2)").arg(silent - moved).arg(allowed)));
    if (interrupt)
        QVERIFY2(silent - moved > m_nextLength / 2, "the next question's phrase was not spoken");
    QVERIFY(waitFor([&] { return !speaker.isSpeaking(); }, 3000));

    // A phrase queued after the move, such as the pre-grading prompt, comes at once.
    const qint64 queued = now();
    speaker.say(QStringLiteral("Done."));
    const qint64 heard = waitForSound(queued, 5000);
    QVERIFY(heard >= 0);
    QVERIFY2(heard - queued < 1500,
             qPrintable(QStringLiteral("the queued phrase came %1 ms late").arg(heard - queued)));
    QVERIFY(waitFor([&] { return !speaker.isSpeaking(); }, 5000));
}

VENDREL_TEST_MAIN(TestSpeech, QCoreApplication)
#include "tst_speech.moc"
