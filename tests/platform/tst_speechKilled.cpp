// ctest: waits
// speech-dispatcher killed (SIGKILL, as one that crashes goes) while it reads a phrase, and
// started again, over and over: the speaking process lives through each kill, the next phrase
// is heard whole from the new server, and nothing the old connections held stays behind.
//
// The speaking side is this test run again in a process of its own, with a real
// speech-dispatcher and espeak-ng at the test's own sound server, whose null sink is recorded.
// A process of its own, because a write to a socket whose server has gone raises SIGPIPE,
// which ends a process at its default disposition, as it ends the program; Qt sets SIGPIPE to
// be ignored for the whole process at its first write to a socket or to a child's input, and
// the test's side writes to the speaking side's input. The speaking side says that SIGPIPE is
// still at its default as it is given its first phrase.

#include "platform/Speaker.h"
#include "support/EventLimit.h"
#include "support/SoundServer.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Set in the copy of this test that speaks.
const char *const kRole = "VENDREL_TEST_SPEAKING_SIDE";

const QString kPause = QStringLiteral(". ") + QChar(u'\n');

// A question read out as the test window reads it, far longer than the wait before the kill.
QString longQuestion()
{
    QString text = QStringLiteral("Question number 1") + kPause;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("This is a long sentence of the question that goes on about many things") + kPause;
    return text;
}

const QString kNext = QStringLiteral("Question 2") + kPause + QStringLiteral("Rome") + kPause;

// The speaking side: reads a command a line from standard input, "long" or "next" to say that
// phrase after what is being said (as a question's answer is queued), "quit" to end; says
// "idle <n>" once the speaker has nothing more to say after its n-th phrase.
int speakingSide(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Speaker &speaker = Speaker::instance();
    speaker.setRecording(false);
    int phrases = 0;
    QTimer idle;
    idle.setInterval(10);
    QObject::connect(&idle, &QTimer::timeout, &app, [&] {
        if (!speaker.isSpeaking()) {
            idle.stop();
            std::printf("idle %d\n", phrases);
            std::fflush(stdout);
        }
    });
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char bytes[256];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(bytes, n);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray command = pending.left(end);
            pending.remove(0, end + 1);
            if (command == "quit") {
                QCoreApplication::quit();
                return;
            }
            if (++phrases == 1) {
                std::printf("sigpipe %s\n", SoundServer::sigpipeDisposition());
                std::fflush(stdout);
            }
            speaker.say(command == "long" ? longQuestion() : kNext);
            idle.start();
        }
    });
    return endTestProcess(QCoreApplication::exec());
}

} // namespace

class TestSpeechKilled : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_sound.start(true), qPrintable(m_sound.error())); }
    void speechComesBackAfterEachKill();

private:
    static constexpr int kQuiet = 700; // longer than any pause within a phrase
    static constexpr int kKills = 5;

    // Tells the speaking side to say a phrase after what it says now.
    void say(const QByteArray &phrase)
    {
        ++m_phrases;
        m_speaking.write(phrase + '\n');
    }
    // Says a phrase and waits until the speaking side has said it and all before it, true when it has.
    bool sayAndWaitUntilIdle(const QByteArray &phrase)
    {
        say(phrase);
        const QByteArray idle = "idle " + QByteArray::number(m_phrases) + '\n';
        return waitForEvent([&] { return m_said.contains(idle) || !speakingAlive(); }) && speakingAlive();
    }
    bool speakingAlive() const { return m_speaking.state() == QProcess::Running; }
    QString howItEnded() const
    {
        if (speakingAlive())
            return QStringLiteral("it runs");
        if (m_speaking.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("the speaking process ended by signal %1 (%2)")
                .arg(m_speaking.exitCode())
                .arg(QString::fromLatin1(strsignal(m_speaking.exitCode())));
        return QStringLiteral("the speaking process ended with status %1").arg(m_speaking.exitCode());
    }
    // The sound heard since from, on the recording's own clock: its runs and the silences between them.
    qint64 heardMs(qint64 from) const
    {
        const QList<SoundServer::Run> runs = m_sound.runs(from, kQuiet);
        qint64 ms = 0;
        for (qsizetype i = 0; i < runs.size(); ++i)
            ms += runs[i].length() + (i > 0 ? runs[i].silenceBeforeMs : 0);
        return ms;
    }

    SoundServer m_sound;
    QProcess m_speaking;
    QByteArray m_said;
    int m_phrases = 0;
};

void TestSpeechKilled::speechComesBackAfterEachKill()
{
    m_speaking.setProgram(QCoreApplication::applicationFilePath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kRole), QStringLiteral("1"));
    m_speaking.setProcessEnvironment(env);
    m_speaking.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_speaking.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    connect(&m_speaking, &QProcess::readyReadStandardOutput, this,
            [this] { m_said += m_speaking.readAllStandardOutput(); });
    m_speaking.start();
    QVERIFY(m_speaking.waitForStarted(eventLimitMs()));
    const qint64 pid = m_speaking.processId();

    // The phrase that follows each kill, heard undisturbed, and the process as it is once it
    // has spoken: what the first phrase made to stay (its connection) counts as it.
    qint64 asked = m_sound.now();
    QVERIFY2(sayAndWaitUntilIdle("next"), qPrintable(howItEnded()));
    QVERIFY2(m_said.startsWith("sigpipe default\n"), m_said.constData());
    QVERIFY2(m_sound.waitForSound(asked, eventLimitMs()) >= 0, "speech-dispatcher spoke nothing into the null sink");
    m_sound.waitForSilence(kQuiet, eventLimitMs());
    const qint64 whole = heardMs(asked);
    const QStringList descriptors = SoundServer::openDescriptors(pid);
    const QStringList threads = SoundServer::threads(pid);
    qInfo("the phrase heard undisturbed: %lld ms; %lld descriptors, %lld threads", whole, qint64(descriptors.size()),
          qint64(threads.size()));

    for (int kill = 1; kill <= kKills; ++kill) {
        asked = m_sound.now();
        say("long");
        // Well into the question, so that speech-dispatcher goes in the middle of a phrase.
        QVERIFY2(SoundServer::waitFor([&] { return heardMs(asked) >= 1000 || !speakingAlive(); }, eventLimitMs()),
                 qPrintable(QStringLiteral("before kill %1: %2 ms of the question heard; %3")
                                .arg(kill)
                                .arg(heardMs(asked))
                                .arg(howItEnded())));
        m_sound.killSpeech();
        m_sound.waitForSilence(kQuiet, eventLimitMs());
        QVERIFY2(m_sound.startSpeech(), qPrintable(m_sound.error()));

        asked = m_sound.now();
        QVERIFY2(sayAndWaitUntilIdle("next"),
                 qPrintable(QStringLiteral("after kill %1: %2").arg(kill).arg(howItEnded())));
        m_sound.waitForSilence(kQuiet, eventLimitMs());
        const qint64 heard = heardMs(asked);
        qInfo("after kill %d: %lld ms of the %lld ms phrase heard", kill, heard, whole);
        // Whole, neither cut short nor run into another phrase.
        QVERIFY2(
            heard > whole * 3 / 4 && heard < whole * 5 / 4,
            qPrintable(QStringLiteral("after kill %1: %2 ms of a %3 ms phrase heard").arg(kill).arg(heard).arg(whole)));
    }

    QVERIFY2(speakingAlive(), qPrintable(howItEnded()));
    QCOMPARE(SoundServer::openDescriptors(pid), descriptors);
    QCOMPARE(SoundServer::threads(pid), threads);
    m_speaking.write("quit\n");
    QVERIFY(waitForEvent([&] { return !speakingAlive(); }));
    QCOMPARE(m_speaking.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_speaking.exitCode(), 0);
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty(kRole))
        return speakingSide(argc, argv);
    prepareTestProcess();
    QCoreApplication app(argc, argv);
    TestSpeechKilled test;
    return endTestProcess(QTest::qExec(&test, argc, argv));
}

#include "tst_speechKilled.moc"
