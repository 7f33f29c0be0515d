// One copy of the program per data folder: two copies in this process, a lock left by a
// copy that is gone, and the real program started a second time on the same folders.

#include "platform/SingleInstance.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <future>

#include <sys/file.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString dataFolder() const { return m_home.filePath(QStringLiteral("data/NWS/VDR_Data")); }

    // The surroundings of a real copy: this test's home, no keyring, no server.
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/vendrel-bus"));
        env.insert(QStringLiteral("VENDREL_SERVER_URL"), QStringLiteral("http://127.0.0.1:9"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // Runs xdotool; its output, trimmed.
    static QString xdotool(const QStringList &arguments, int waitMs = 30000)
    {
        QProcess p;
        p.start(QStringLiteral("xdotool"), arguments);
        p.waitForFinished(waitMs);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The first visible window of the process, waited for up to waitMs; empty when none came
    // or the process ended first (a copy that could not start is not waited on).
    static QString windowOf(const QProcess &process, int waitMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs && process.state() == QProcess::Running) {
            const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(process.processId())});
            if (!found.isEmpty())
                return found.split(u'\n').first();
            QTest::qWait(200);
        }
        return QString();
    }

    // Starts a second copy with arguments; checks it shows a window of its own (the message),
    // answers it with Return and checks that the copy then ends with status 0.
    void secondCopyAnswered(const QString &program, const QStringList &arguments)
    {
        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(program, arguments);
        QVERIFY(second.waitForStarted());
        const QString box = windowOf(second, 60000);
        QVERIFY2(!box.isEmpty(), "the second copy showed no message");
        QVERIFY(second.state() == QProcess::Running); // waiting on its message
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        if (!second.waitForFinished(5000))
            xdotool({QStringLiteral("key"), QStringLiteral("--window"), box, QStringLiteral("Return")});
        QVERIFY2(second.state() == QProcess::NotRunning || second.waitForFinished(30000),
                 "the second copy did not end after its message");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(dataFolder()));
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("run"))));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This process finds the copies' server where they do.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.filePath(QStringLiteral("run"))));
    }

    void twoCopiesOnOneFolder()
    {
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        QVERIFY(first.claim()); // held already
        QVERIFY(QFileInfo::exists(dataFolder() + u'/' + SingleInstance::lockFileName()));
        QSignalSpy handed(&first, &SingleInstance::documentsHandedOver);

        SingleInstance second(dataFolder());
        QVERIFY(!second.claim());
        QVERIFY(second.handOver({QStringLiteral("/quizzes/Unit 1.vdr2"), QStringLiteral("relative é.vdr2")}));
        QVERIFY(handed.wait(5000));
        QCOMPARE(handed.takeFirst().first().toStringList(),
                 (QStringList{QStringLiteral("/quizzes/Unit 1.vdr2"), QDir::current().filePath("relative é.vdr2")}));
        // Started without a document: the first copy only comes forward.
        QVERIFY(second.handOver({}));
        QVERIFY(handed.wait(5000));
        QCOMPARE(handed.takeFirst().first().toStringList(), QStringList());

        // Another data folder is another copy's.
        const QString other = m_home.filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(other));
        SingleInstance elsewhere(other);
        QVERIFY(elsewhere.claim());
    }

    // A copy may hold the folder before it listens (it serves once its window shows): a
    // later copy that finds the folder held waits for the server, and its documents arrive.
    void laterCopyWaitsForTheServer()
    {
        SingleInstance first(dataFolder());
        QVERIFY(first.claim(SingleInstance::Serve::Later));
        QSignalSpy handed(&first, &SingleInstance::documentsHandedOver);
        SingleInstance second(dataFolder());
        QVERIFY(!second.claim());
        std::future<bool> took = std::async(
            std::launch::async, [&second] { return second.handOver({QStringLiteral("/quizzes/Late.vdr2")}); });
        QTest::qWait(200);
        QCOMPARE(took.wait_for(std::chrono::seconds(0)), std::future_status::timeout); // still waiting
        first.serve();
        QVERIFY(handed.wait(5000));
        QVERIFY(took.get());
        QCOMPARE(handed.takeFirst().first().toStringList(), QStringList{QStringLiteral("/quizzes/Late.vdr2")});
    }

    void releasedAndMissingFolders()
    {
        {
            SingleInstance first(dataFolder());
            QVERIFY(first.claim());
        }
        // The first copy ended: the next one claims the folder, and nobody listens before.
        SingleInstance next(dataFolder());
        QVERIFY(!SingleInstance(dataFolder()).handOver({}));
        QVERIFY(next.claim());
        SingleInstance missing(m_home.filePath(QStringLiteral("no such folder")));
        QVERIFY(!missing.claim());
    }

    // The lock is the system's lock on the file: what the file holds does not count, and a
    // lock taken by another process, or by QLockFile as an older copy took it, does.
    void lockHeldOrLeftBehind()
    {
        const QString lockPath = dataFolder() + u'/' + SingleInstance::lockFileName();
        {
            QFile left(lockPath);
            QVERIFY(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
            left.write("4194304\nvendrel\nanother-host\n"); // a copy that is gone, on any machine
        }
        {
            SingleInstance next(dataFolder());
            QVERIFY(next.claim());
        }
        {
            QVERIFY(QFile::remove(lockPath));
            QLockFile older(lockPath);
            QVERIFY(older.tryLock(0));
            QVERIFY(!SingleInstance(dataFolder()).claim());
            older.unlock();
            QVERIFY(SingleInstance(dataFolder()).claim());
        }
        if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
            QSKIP("util-linux's flock is not installed");
        // One process that takes the lock and then only waits: killing it ends the holder.
        QProcess holder;
        holder.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"), QStringLiteral("exec 9>>\"$1\"; flock -n 9 && echo held && exec sleep 60"),
                      QStringLiteral("sh"), lockPath});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
        QVERIFY(!SingleInstance(dataFolder()).claim());
        holder.kill(); // ended however it ends: the lock goes with it
        QVERIFY(holder.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(SingleInstance(dataFolder()).claim(), 5000);
    }

    // The data folder on a file system that keeps no locks (run with every flock on the
    // lock file failing, as platform/tst_singleInstance_nolocks): one copy still holds
    // the folder, by a lock beside its server, and a copy that ended leaves it to the next.
    void withoutFileLocks()
    {
        if (!qEnvironmentVariableIsSet("VENDREL_NO_FILE_LOCKS"))
            QSKIP("runs as platform/tst_singleInstance_nolocks, where no file can be locked");
        QFile probe(m_home.filePath(SingleInstance::lockFileName()));
        QVERIFY(probe.open(QIODevice::WriteOnly));
        QVERIFY2(::flock(probe.handle(), LOCK_EX | LOCK_NB) != 0, "the lock file can be locked here after all");
        {
            SingleInstance first(dataFolder());
            QVERIFY(first.claim());
            QSignalSpy handed(&first, &SingleInstance::documentsHandedOver);
            SingleInstance second(dataFolder());
            QVERIFY(!second.claim());
            QVERIFY(second.handOver({QStringLiteral("/quizzes/Unit 2.vdr2")}));
            QVERIFY(handed.wait(5000));
            QCOMPARE(handed.takeFirst().first().toStringList(), QStringList{QStringLiteral("/quizzes/Unit 2.vdr2")});
        }
        SingleInstance next(dataFolder());
        QVERIFY(next.claim());
    }

    // The real program, started twice on the same folders (run under Xvfb: answered with xdotool).
    void realSecondCopy()
    {
        const QString program = qEnvironmentVariable("VENDREL_PROGRAM");
        if (program.isEmpty() || qEnvironmentVariable("DISPLAY").isEmpty())
            QSKIP("runs as platform/tst_singleInstance_x11, with the program and an X server");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed: run scripts/setup");

        // A first copy that is killed leaves its lock and its socket behind.
        QProcess gone;
        gone.setProcessEnvironment(programEnvironment());
        gone.start(program, QStringList());
        QVERIFY(gone.waitForStarted());
        QVERIFY2(!windowOf(gone, 60000).isEmpty(), "the first copy showed no window");
        QVERIFY(QFileInfo::exists(dataFolder() + u'/' + SingleInstance::lockFileName()));
        // While it runs, a second copy gives way to it.
        secondCopyAnswered(program, {});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(gone.state() == QProcess::Running);
        ::kill(pid_t(gone.processId()), SIGKILL);
        QVERIFY(gone.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(dataFolder() + u'/' + SingleInstance::lockFileName()));

        // The lock of the copy that is gone is taken over; a later copy hands its quiz to the holder.
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        QSignalSpy handed(&first, &SingleInstance::documentsHandedOver);
        const QString quiz = m_home.filePath(QStringLiteral("Unit 4.vdr2"));
        secondCopyAnswered(program, {quiz});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(handed.count() == 1 || handed.wait(5000));
        QCOMPARE(handed.first().first().toStringList(), QStringList{quiz});
    }
};

VENDREL_TEST_MAIN(TestSingleInstance, QCoreApplication)
#include "tst_singleInstance.moc"
