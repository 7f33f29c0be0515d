// ctest: waits
#include "platform/SoundCues.h"
#include "support/EventLimit.h"
#include "support/SoundServer.h"
#include "support/TestBase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {
// Set in the copy of this test that dies with its sound server.
constexpr char kDyingChild[] = "VENDREL_TEST_DYING_CHILD";
// How long the cues leave a sound server they lost before looking for it again.
constexpr int kRetryMs = 3000;
} // namespace

// The sound cues where no sound server can be reached, and with one that goes and comes
// back; the tests' own sound server.
class TestSoundCues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Without a sound server every cue is silent at once: a cue waited for is not waited
    // for, none holds the caller, and nothing is shown, the first cue of the run or a later one.
    void silentAtOnceWithoutASoundServer()
    {
        TestEnvironment env;
        qputenv("PULSE_SERVER", "unix:/nonexistent/vendrel-test/pulse");
        SoundCues::setRecording(false);
        for (const char *cue : {"btnClick", "beep", "Ding", "btnClick"}) {
            QElapsedTimer t;
            t.start();
            SoundCues::playAndWait(QString::fromLatin1(cue), 70);
            SoundCues::play(QString::fromLatin1(cue));
            // The wait's own limit is 250 ms; a click's sound with the way to the speaker, 220 ms.
            QVERIFY2(t.elapsed() < 150,
                     qPrintable(QStringLiteral("%1 held the caller %2 ms").arg(cue).arg(t.elapsed())));
        }
        SoundCues::setRecording(true);
    }

    // A sound server that goes away and comes back is found again: the cues look for it at
    // most every 3 s, so the first cue asked for later than that after its return is heard.
    void heardAgainOnceTheSoundServerIsBack()
    {
        TestEnvironment env;
        SoundServer sound;
        QVERIFY2(sound.start(false), qPrintable(sound.error()));
        SoundCues::setRecording(false);
        // The cues may have looked for a server just now and found none (a test before this
        // one has none): they look again once the retry interval has passed.
        qint64 asked = sound.now();
        SoundCues::play(QStringLiteral("beep"));
        if (sound.waitForSound(asked, kRetryMs + 500) < 0)
            SoundCues::play(QStringLiteral("beep"));
        QVERIFY2(sound.waitForSound(asked) >= 0, "no cue was heard before the sound server went away");
        sound.waitForSilence(300);

        const qint64 back = sound.restartServer();
        QVERIFY2(back >= 0, qPrintable(sound.error()));
        // The cues wait the retry interval on their own clock, which started when they lost
        // the server, before it came back.
        QVERIFY(waitForEvent([&] { return sound.now() - back > kRetryMs; }));
        asked = sound.now();
        SoundCues::play(QStringLiteral("beep"));
        QVERIFY2(sound.waitForSound(asked) >= 0,
                 qPrintable(QStringLiteral("a cue asked for %1 ms after the sound server came back was not heard")
                                .arg(asked - back)));
        SoundCues::setRecording(true);
    }

    // A test that dies takes the sound server's daemons with it, even the server stopped
    // at that moment (as the stress test's stalls leave it) and speech-dispatcher busy on
    // its way to it: one left behind holds the output CTest reads, and the whole run waits.
    void daemonsEndWithATestThatDies()
    {
        if (qEnvironmentVariableIsSet(kDyingChild)) {
            SoundServer sound;
            QVERIFY2(sound.start(true), qPrintable(sound.error()));
            ::kill(pid_t(sound.serverPid()), SIGSTOP);
            QStringList pids;
            for (qint64 pid : sound.processIds())
                pids << QString::number(pid);
            std::printf("pids: %s\n", qPrintable(pids.join(QLatin1Char(' '))));
            std::fflush(stdout);
            ::raise(SIGKILL);
        }
        // The folders the copy makes, left by its death, go with this one.
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDyingChild), QStringLiteral("1"));
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("daemonsEndWithATestThatDies")});
        QVERIFY(child.waitForFinished(60'000));
        const QByteArray out = child.readAllStandardOutput();
        const qsizetype at = out.indexOf("pids: ");
        QVERIFY2(at >= 0, out.constData());
        QList<pid_t> pids;
        for (const QByteArray &pid : out.mid(at + 6, out.indexOf('\n', at) - at - 6).split(' '))
            pids << pid_t(pid.toInt());
        QCOMPARE(pids.size(), 3);
        // Gone, or dead and waiting for init to collect it.
        const auto gone = [](pid_t pid) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                return true;
            const QByteArray line = stat.readAll();
            return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
        };
        QStringList left;
        for (pid_t pid : pids) {
            if (!waitForEvent([&] { return gone(pid); }))
                left << QString::number(pid);
        }
        // Nothing of it stays, whatever this test says.
        for (pid_t pid : pids) {
            ::kill(pid, SIGKILL);
            ::kill(pid, SIGCONT);
        }
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left running: ") + left.join(QLatin1Char(' '))));
    }
};

VENDREL_TEST_MAIN(TestSoundCues, QGuiApplication)
#include "tst_soundCues.moc"
