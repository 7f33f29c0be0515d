// ctest: waits cost 8
// One copy of the program per data folder: two copies in this process, a lock left by a
// copy that is gone, and the real program started a second time on the same folders.

#include "platform/SingleInstance.h"
#include "support/EventLimit.h"
#include "support/ProgramCopy.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <optional>

#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // The permission bits of the file at path.
    static int modeOf(const QString &path)
    {
        struct stat st
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }
    // The first socket in folder; empty when there is none.
    static QString socketIn(const QString &folder)
    {
        for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::System | QDir::Hidden | QDir::Files)) {
            struct stat st
            {
            };
            if (::stat(QFile::encodeName(entry.filePath()).constData(), &st) == 0 && S_ISSOCK(st.st_mode))
                return entry.filePath();
        }
        return QString();
    }

    QString dataFolder() const { return m_home.filePath(QStringLiteral("data/NWS/VDR_Data")); }

    // While it lives, this process has no runtime folder (Qt's own fallback in the temporary
    // folder made unusable: a file in its place), and its temporary folder is temp.
    struct NoRuntimeFolder
    {
        QTemporaryDir temp;
        QString fallback;
        const QByteArray keptRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray keptTemp = qgetenv("TMPDIR");
        NoRuntimeFolder()
        {
            qputenv("TMPDIR", QFile::encodeName(temp.path()));
            qunsetenv("XDG_RUNTIME_DIR");
            fallback = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
            QDir(fallback).removeRecursively();
            QFile blocker(fallback);
            if (blocker.open(QIODevice::WriteOnly))
                blocker.close();
        }
        ~NoRuntimeFolder()
        {
            qputenv("XDG_RUNTIME_DIR", keptRuntime);
            if (keptTemp.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", keptTemp);
        }
    };

    // What the server at path says to a connection that sends nothing; empty when none answers.
    static QByteArray answerAt(const QString &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(path);
        std::memcpy(address.sun_path, bytes.constData(), size_t(qMin<qsizetype>(bytes.size(), 107)));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QByteArray answer;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            ::shutdown(fd, SHUT_WR);
            pollfd p{fd, POLLIN, 0};
            char buffer[64];
            ssize_t n;
            while (::poll(&p, 1, 2000) > 0 && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                answer.append(buffer, n);
        }
        ::close(fd);
        return answer;
    }

    // Hands documents over from another thread, as a later copy does from its own process,
    // while this thread serves the first copy, which answers once it has them: true when
    // handOver said the first copy took them and the first copy told of them.
    static bool handedOver(SingleInstance &later, QSignalSpy &handed, const QStringList &documents)
    {
        std::future<bool> took = std::async(std::launch::async, [&] { return later.handOver(documents); });
        const bool told = handed.wait(5000);
        return took.get() && told;
    }

    // A later copy on the folder finds that first holds it and hands it quiz.
    void laterCopyDefers(SingleInstance &first, const QString &quiz)
    {
        QSignalSpy handed(&first, &SingleInstance::documentsHandedOver);
        SingleInstance later(dataFolder());
        QVERIFY(!later.claim());
        QVERIFY(handedOver(later, handed, {quiz}));
        QCOMPARE(handed.takeFirst().first().toStringList(), QStringList{quiz});
    }

    // The surroundings of a real copy: this test's home, no keyring, no server, on the X server.
    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = ProgramCopy::environment(m_home);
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

    // The first visible window of the process, waited for within the suite's limit; empty when
    // none came or the process ended first (a copy that could not start is not waited on).
    static QString windowOf(const QProcess &process)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < eventLimitMs() && process.state() == QProcess::Running) {
            const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(process.processId())});
            if (!found.isEmpty())
                return found.split(u'\n').first();
            QTest::qWait(200);
        }
        return QString();
    }

    // A property of the root window, as xprop prints it.
    static QString rootProperty(const char *name)
    {
        QProcess p;
        p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(name)});
        p.waitForFinished(10000);
        return QString::fromLatin1(p.readAllStandardOutput());
    }

    // The managed windows, bottom to top, as the window manager stacks them (_NET_CLIENT_LIST_STACKING).
    static QList<quint32> stacking()
    {
        const QString out = rootProperty("_NET_CLIENT_LIST_STACKING");
        QList<quint32> windows;
        const qsizetype hash = out.indexOf(u'#');
        if (hash >= 0)
            for (const QString &id : out.mid(hash + 1).split(u',', Qt::SkipEmptyParts))
                windows << id.trimmed().toUInt(nullptr, 0);
        return windows;
    }

    // The windows of process that the window manager stacks above window; empty when none is.
    static QStringList above(const QString &window, const QProcess &process)
    {
        const QList<quint32> order = stacking();
        const qsizetype at = order.indexOf(window.toUInt());
        QStringList found;
        for (const QString &own :
             xdotool({QStringLiteral("search"), QStringLiteral("--pid"), QString::number(process.processId())})
                 .split(u'\n', Qt::SkipEmptyParts))
            if (order.indexOf(own.toUInt()) > at)
                found << own;
        return found;
    }

    // Starts a second copy with arguments; checks it shows a window of its own (the message),
    // runs whileShown with that window, answers it with Return and checks that the copy then
    // ends with status 0.
    void secondCopyAnswered(const QString &program, const QStringList &arguments,
                            const std::function<void(const QString &box)> &whileShown = {})
    {
        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(program, arguments);
        QVERIFY(second.waitForStarted());
        const QString box = windowOf(second);
        QVERIFY2(!box.isEmpty(), "the second copy showed no message");
        QVERIFY(second.state() == QProcess::Running); // waiting on its message
        if (whileShown)
            whileShown(box);
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        if (!second.waitForFinished(5000))
            xdotool({QStringLiteral("key"), QStringLiteral("--window"), box, QStringLiteral("Return")});
        QVERIFY2(second.state() == QProcess::NotRunning || second.waitForFinished(30000),
                 "the second copy did not end after its message");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }

    // Checks for a few seconds that no window of first comes above the message box.
    static void staysAbove(const QString &box, const QProcess &first)
    {
        // Stacked once the window manager has framed it.
        VTRY_VERIFY(stacking().contains(box.toUInt()));
        QElapsedTimer watched;
        watched.start();
        while (watched.elapsed() < 3000) {
            const QStringList over = above(box, first);
            QVERIFY2(
                over.isEmpty(),
                qPrintable(QStringLiteral("the first copy's window %1 is above the message").arg(over.join(u' '))));
            QTest::qWait(100);
        }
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
        const QString lockPath = dataFolder() + u'/' + SingleInstance::lockFileName();
        QFile::remove(lockPath);
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        QVERIFY(first.claim()); // held already
        // In the private data folder, the user's alone from its creation.
        QCOMPARE(modeOf(lockPath), 0600);
        QSignalSpy handed(&first, &SingleInstance::documentsHandedOver);

        SingleInstance second(dataFolder());
        QVERIFY(!second.claim());
        QVERIFY(
            handedOver(second, handed, {QStringLiteral("/quizzes/Unit 1.vdr2"), QStringLiteral("relative é.vdr2")}));
        QCOMPARE(handed.takeFirst().first().toStringList(),
                 (QStringList{QStringLiteral("/quizzes/Unit 1.vdr2"), QDir::current().filePath("relative é.vdr2")}));
        // Started without a document: the first copy only comes forward.
        QVERIFY(handedOver(second, handed, {}));
        QCOMPARE(handed.takeFirst().first().toStringList(), QStringList());

        // Another data folder is another copy's.
        const QString other = m_home.filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(other));
        SingleInstance elsewhere(other);
        QVERIFY(elsewhere.claim());
    }

    // The lock's holder listens a moment after it took the lock: a later copy that finds the
    // folder held and nobody listening yet tries again, and its documents arrive; when nobody
    // comes to listen within its wait, it gives up.
    void laterCopyWaitsForTheHolderToListen()
    {
        const QString lockPath = dataFolder() + u'/' + SingleInstance::lockFileName();
        QFile::remove(lockPath);
        QLockFile older(lockPath); // the lock as a copy holds it before its server is up
        QVERIFY(older.tryLock(0));
        SingleInstance second(dataFolder());
        QVERIFY(!second.claim());
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!second.handOver({QStringLiteral("/quizzes/Never.vdr2")}));
        QVERIFY2(waited.elapsed() < 6000, "a later copy waited far past its 3 s for a server");

        std::future<bool> took = std::async(
            std::launch::async, [&second] { return second.handOver({QStringLiteral("/quizzes/Late.vdr2")}); });
        QTest::qWait(200);
        QCOMPARE(took.wait_for(std::chrono::seconds(0)), std::future_status::timeout); // still trying
        older.unlock();
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        QSignalSpy handed(&first, &SingleInstance::documentsHandedOver);
        QVERIFY(handed.wait(5000));
        QVERIFY(took.get());
        QCOMPARE(handed.takeFirst().first().toStringList(), QStringList{QStringLiteral("/quizzes/Late.vdr2")});
    }

    // The lock decides which copy runs: a program that is not Vendrel listening at the
    // server's path is no copy of it. The lock's holder runs, puts its server in that
    // place, in the runtime folder or the temporary folder, and later copies reach it.
    void listenerThatIsNotVendrel_data()
    {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("runtime folder") << true;
        QTest::newRow("temporary folder") << false;
    }

    void listenerThatIsNotVendrel()
    {
        QFETCH(bool, runtimeFolder);
        std::optional<NoRuntimeFolder> none;
        if (!runtimeFolder)
            none.emplace();
        QString socket;
        {
            SingleInstance probe(dataFolder());
            QVERIFY(probe.claim());
            socket = socketIn(runtimeFolder ? m_home.filePath(QStringLiteral("run")) : none->temp.path());
        }
        QVERIFY(!socket.isEmpty());
        QVERIFY(!QFileInfo::exists(socket)); // gone with the copy that served it
        QProcess other;
        other.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral(
                         "import socket, sys\ns = socket.socket(socket.AF_UNIX)\ns.bind(sys.argv[1])\n"
                         "s.listen(4)\nprint('ready', flush=True)\nwhile True:\n"
                         "    c, _ = s.accept()\n    try:\n        c.sendall(b'other program')\n    except OSError:\n"
                         "        pass\n    c.close()"),
                     socket});
        QVERIFY(other.waitForReadyRead(30000));
        QCOMPARE(answerAt(socket), QByteArray("other program"));
        {
            SingleInstance first(dataFolder());
            QVERIFY(first.claim());
            QCOMPARE(answerAt(socket), QByteArray());
            laterCopyDefers(first, QStringLiteral("/quizzes/Unit 6.vdr2"));
        }
        QVERIFY(!QFileInfo::exists(socket));
        other.kill();
        other.waitForFinished(10000);
    }

    // A connection that never hands over a whole list, or never closes, is dropped after a
    // moment; a later copy's hand-over after it is taken as ever.
    void connectionDroppedAfterAMoment()
    {
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        const QString socket = socketIn(m_home.filePath(QStringLiteral("run")));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(socket);
        std::memcpy(address.sun_path, bytes.constData(), size_t(qMin<qsizetype>(bytes.size(), 107)));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::send(fd, "/quizzes/Half", 13, MSG_NOSIGNAL), ssize_t(13));
        char byte;
        VTRY_COMPARE(::recv(fd, &byte, 1, 0), ssize_t(0));
        ::close(fd);
        laterCopyDefers(first, QStringLiteral("/quizzes/Unit 7.vdr2"));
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
        VTRY_VERIFY(SingleInstance(dataFolder()).claim());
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
            laterCopyDefers(first, QStringLiteral("/quizzes/Unit 2.vdr2"));
        }
        SingleInstance next(dataFolder());
        QVERIFY(next.claim());
    }

    // Where there is no runtime folder either, the copies find each other by the server
    // alone, and nothing of theirs but the server is made in the shared temporary folder.
    void withoutFileLocksOrRuntimeFolder()
    {
        if (!qEnvironmentVariableIsSet("VENDREL_NO_FILE_LOCKS"))
            QSKIP("runs as platform/tst_singleInstance_nolocks, where no file can be locked");
        const NoRuntimeFolder none;
        QVERIFY(none.fallback.startsWith(none.temp.path()));
        QVERIFY(QFileInfo(none.fallback).isFile());
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty());
        SingleInstance first(dataFolder());
        QVERIFY(first.claim());
        laterCopyDefers(first, QStringLiteral("/quizzes/Unit 5.vdr2"));
        QCOMPARE(QDir(none.temp.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                 (QStringList{QFileInfo(none.fallback).fileName(), QFileInfo(socketIn(none.temp.path())).fileName()}));
    }

    // No lock can be had anywhere (run as platform/tst_singleInstance_nolocksatall): the copy
    // that answers on the server holds the folder. A later copy defers to it and leaves it
    // answering; only a socket nobody answers on, a copy's that ended unannounced, is taken.
    void withoutAnyLock()
    {
        if (!qEnvironmentVariableIsSet("VENDREL_NO_LOCKS_AT_ALL"))
            QSKIP("runs as platform/tst_singleInstance_nolocksatall, where no file can be locked");
        QFile probe(m_home.filePath(QStringLiteral("run/probe.lock")));
        QVERIFY(probe.open(QIODevice::WriteOnly));
        QVERIFY2(::flock(probe.handle(), LOCK_EX | LOCK_NB) != 0, "a file can be locked here after all");
        QString socket;
        {
            SingleInstance first(dataFolder());
            QVERIFY(first.claim());
            socket = socketIn(m_home.filePath(QStringLiteral("run")));
            QVERIFY(!socket.isEmpty());
            // The first still answers after a later copy came and went.
            laterCopyDefers(first, QStringLiteral("/quizzes/Unit 3.vdr2"));
            laterCopyDefers(first, QStringLiteral("/quizzes/Unit 4.vdr2"));
        }
        // A copy that ended without closing its server leaves the socket behind.
        QVERIFY(!QFileInfo::exists(socket));
        QProcess gone;
        gone.start(QStringLiteral("python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import socket, sys\ns = socket.socket(socket.AF_UNIX)\ns.bind(sys.argv[1])\n"
                                   "s.listen(1)"),
                    socket});
        QVERIFY(gone.waitForFinished(30000));
        QVERIFY(QFileInfo::exists(socket));
        SingleInstance next(dataFolder());
        QVERIFY(next.claim());
        QVERIFY(!SingleInstance(dataFolder()).claim());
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
        QVERIFY2(!windowOf(gone).isEmpty(), "the first copy showed no window");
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

    // A second copy's message is shown above the first copy's window: the first copy brings
    // its window forward before it answers, and the second copy shows its message after the
    // answer. A first copy that gets to the hand-over only once the second copy has given up
    // (it was stopped, and is continued over the "could not be reached" message) does not
    // come forward over that message. Run under openbox (platform/tst_singleInstance_x11).
    void secondCopysMessageStaysInFront()
    {
        const QString program = qEnvironmentVariable("VENDREL_PROGRAM");
        if (program.isEmpty() || qEnvironmentVariable("DISPLAY").isEmpty())
            QSKIP("runs as platform/tst_singleInstance_x11, with the program and an X server");
        for (const char *tool : {"xdotool", "xprop", "openbox"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("xdotool, xprop or openbox is not installed: run scripts/setup");
        QProcess wm;
        wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(wm.waitForStarted());
        const auto stopWm = qScopeGuard([&wm] {
            wm.terminate();
            if (!wm.waitForFinished(10000))
                wm.kill();
        });
        // Up once it names its own window on the root window.
        VTRY_VERIFY(rootProperty("_NET_SUPPORTING_WM_CHECK").contains("window id"));

        QProcess first;
        first.setProcessEnvironment(programEnvironment());
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(program, QStringList());
        QVERIFY(first.waitForStarted());
        const auto endFirst = qScopeGuard([&first] {
            ::kill(pid_t(first.processId()), SIGCONT);
            first.kill();
            first.waitForFinished(10000);
        });
        QVERIFY2(!windowOf(first).isEmpty(), "the first copy showed no window");
        const QStringList quiz{m_home.filePath(QStringLiteral("Unit 9.vdr2"))};
        // The first copy answers: "Its window has been brought to the front."
        secondCopyAnswered(program, quiz, [&first](const QString &box) { staysAbove(box, first); });
        if (QTest::currentTestFailed())
            return;
        // Stopped, it answers nothing: the second copy gives up and says so; then it is continued.
        ::kill(pid_t(first.processId()), SIGSTOP);
        secondCopyAnswered(program, quiz, [&first](const QString &box) {
            ::kill(pid_t(first.processId()), SIGCONT);
            staysAbove(box, first);
        });
    }
};

VENDREL_TEST_MAIN(TestSingleInstance, QCoreApplication)
#include "tst_singleInstance.moc"
