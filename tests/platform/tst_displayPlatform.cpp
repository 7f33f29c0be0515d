// ctest: busy
#include "support/EventLimit.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The display platform the real program runs on in a desktop session. A Wayland
// compositor does not let a program place its windows, so where the session offers
// X11 too (XWayland, DISPLAY set) the program runs there, unless the user chose a
// platform; on Wayland alone it runs on Wayland. Runs as
// platform/tst_displayPlatform_x11, with the program, an X server and a Wayland
// compositor (weston) started here.
class TestDisplayPlatform : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QProcess m_compositor;
    const QString m_socket = QStringLiteral("vendrel-wayland");

    QString runtimeFolder() const { return m_home.filePath(QStringLiteral("run")); }

    // The surroundings of a real copy: this test's home, no keyring, no server, the
    // Wayland compositor's socket; the displays and the platform as the row gives them.
    QProcessEnvironment programEnvironment(bool x11, const QString &platform) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/vendrel-bus"));
        env.insert(QStringLiteral("VENDREL_SERVER_URL"), QStringLiteral("http://127.0.0.1:9"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        if (!x11)
            env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        return env;
    }

    // The display platform plugin the process has loaded ("xcb", "wayland"), once it has one.
    // Loaded, a plugin's code is mapped executable; Qt also maps every plugin of the folder,
    // read only and for a moment, to read what it is, and a plugin seen so is not loaded.
    static QString platformOf(const QProcess &process)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < eventLimitMs() && process.state() == QProcess::Running) {
            QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
            if (maps.open(QIODevice::ReadOnly)) {
                // address permissions offset device inode path
                for (const QByteArray &line : maps.readAll().split('\n')) {
                    const QList<QByteArray> fields = line.simplified().split(' ');
                    if (fields.size() < 6 || !fields[1].contains('x'))
                        continue;
                    if (fields[5].contains("platforms/libqxcb.so"))
                        return QStringLiteral("xcb");
                    if (fields[5].contains("platforms/libqwayland"))
                        return QStringLiteral("wayland");
                }
            }
            QTest::qWait(100);
        }
        return QString();
    }

    // Whether the process shows a window on the X server of DISPLAY.
    static bool showsXWindow(const QProcess &process)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < eventLimitMs() && process.state() == QProcess::Running) {
            QProcess search;
            search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--pid"), QString::number(process.processId())});
            search.waitForFinished(10000);
            if (!search.readAllStandardOutput().trimmed().isEmpty())
                return true;
            QTest::qWait(200);
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariable("VENDREL_PROGRAM").isEmpty() || qEnvironmentVariable("DISPLAY").isEmpty())
            QSKIP("runs as platform/tst_displayPlatform_x11, with the program and an X server");
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(runtimeFolder()));
        QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty(),
                 "weston is not installed: run scripts/setup");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                 "xdotool is not installed: run scripts/setup");
        // A compositor with no screen of its own, on a socket in this test's runtime folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        m_compositor.setProcessEnvironment(env);
        m_compositor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_compositor.setStandardOutputFile(QProcess::nullDevice());
        m_compositor.start(QStringLiteral("weston"),
                           {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + m_socket,
                            QStringLiteral("--idle-time=0")});
        QVERIFY(m_compositor.waitForStarted());
        QVERIFY2(waitForEvent([&] { return QFile::exists(runtimeFolder() + u'/' + m_socket); }),
                 "weston did not open its socket");
    }

    void cleanupTestCase()
    {
        if (m_compositor.state() == QProcess::NotRunning)
            return;
        m_compositor.terminate();
        if (!m_compositor.waitForFinished(10000))
            m_compositor.kill();
    }

    void runsWhereWindowsCanBePlaced_data()
    {
        QTest::addColumn<bool>("x11");
        QTest::addColumn<QString>("chosen"); // QT_QPA_PLATFORM, empty: none
        QTest::addColumn<QString>("platform");
        QTest::newRow("X11 beside Wayland") << true << QString() << QStringLiteral("xcb");
        QTest::newRow("Wayland alone") << false << QString() << QStringLiteral("wayland");
        QTest::newRow("Wayland chosen by the user") << true << QStringLiteral("wayland") << QStringLiteral("wayland");
    }

    void runsWhereWindowsCanBePlaced()
    {
        QFETCH(bool, x11);
        QFETCH(QString, chosen);
        QFETCH(QString, platform);
        QProcess program;
        program.setProcessEnvironment(programEnvironment(x11, chosen));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(qEnvironmentVariable("VENDREL_PROGRAM"), QStringList());
        QVERIFY(program.waitForStarted());
        const QString loaded = platformOf(program);
        const bool onX = loaded == QLatin1String("xcb") && showsXWindow(program);
        ::kill(pid_t(program.processId()), SIGTERM);
        if (!program.waitForFinished(20000))
            program.kill();
        QCOMPARE(loaded, platform);
        QCOMPARE(onX, platform == QLatin1String("xcb"));
    }
};

VENDREL_TEST_MAIN(TestDisplayPlatform, QCoreApplication)
#include "tst_displayPlatform.moc"
