// ctest: busy
// The program's own start, run in this process as the program runs it (runVendrel):
// what comes before the start window first shows, and a password hashed by the program
// as it is linked. The test functions run inside the program's event loop.

#include "support/EventLimit.h"

#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/StudentPassword.h"
#include "controls/nwsMsgBox.h"
#include "shell/Launcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// What this run saw when the start window was shown, before its first paint.
struct AtShow
{
    bool seen = false;
    int messagesBefore = -1; // the message boxes read by then
};

// The program's message boxes, read and answered as they come, with the state at their coming.
struct Messages
{
    QStringList texts;
    bool startWindowShownFirst = false;
};

} // namespace

class TestProgramStart : public QObject
{
    Q_OBJECT
public:
    AtShow shown;
    Messages messages;

private Q_SLOTS:
    // The database is opened before the start window, so a database that cannot be opened
    // says so before that window shows.
    void databaseBeforeTheStartWindow()
    {
        VTRY_VERIFY(shown.seen);
        QCOMPARE(shown.messagesBefore, 1);
        QVERIFY2(messages.texts.first().startsWith(QStringLiteral("Database Error: 26")),
                 qPrintable(messages.texts.first()));
        QVERIFY(!messages.startWindowShownFirst);
    }

    // A password hashed by the program as it is linked (OpenSSL's libcrypto) checks against
    // itself alone.
    void passwordHashChecks()
    {
        const QString stored = StudentPassword::hash(QStringLiteral("correct horse"));
        QVERIFY(StudentPassword::matches(stored, QStringLiteral("correct horse")));
        QVERIFY(!StudentPassword::matches(stored, QStringLiteral("Correct horse")));
    }
};

int main(int argc, char **argv)
{
    // A home of the test's own, a desktop's screen, no session bus and no web server.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QString data = home.filePath(QStringLiteral("data"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("run"))));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("VENDREL_SERVER_URL", "http://127.0.0.1:9");
    const QString screen = home.filePath(QStringLiteral("screen.json"));
    {
        QFile f(screen);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1600, "height": 1000,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", QFile::encodeName(QStringLiteral("offscreen:configfile=") + screen));
    // A database file that is no database: its message, then the start window.
    const QString folder = data + QStringLiteral("/NWS/VDR_Data");
    QDir().mkpath(folder);
    {
        QFile db(folder + QStringLiteral("/VDRData.rdb"));
        if (!db.open(QIODevice::WriteOnly))
            return 1;
        db.write(QByteArray(4096, 'x'));
    }

    TestProgramStart test;
    int status = 1;
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    int programArgc = 1;
    runVendrel(programArgc, argv, [&](QApplication &app) {
        app.setQuitOnLastWindowClosed(false);
        // The start window shown, seen before the program's own work after it.
        struct Probe : QObject
        {
            AtShow *at;
            const Messages *messages;
            std::function<void()> shown;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Show && !at->seen && o->objectName() == QLatin1String("StartScrn")) {
                    at->seen = true;
                    at->messagesBefore = int(messages->texts.size());
                    shown();
                }
                return false;
            }
        };
        auto *probe = new Probe;
        probe->setParent(&app);
        probe->at = &test.shown;
        probe->messages = &test.messages;
        app.installEventFilter(probe);
        // Every message box is read and answered as it comes.
        auto *watch = new QTimer(&app);
        QObject::connect(watch, &QTimer::timeout, [&test] {
            if (auto *box = qobject_cast<nwsMsgBox *>(QApplication::activeModalWidget())) {
                test.messages.startWindowShownFirst = test.shown.seen;
                test.messages.texts << box->alertFld()->text();
                box->close();
            }
        });
        watch->start(20);
        // The test functions run once the start window shows (or should it never come, after
        // a minute): started from within a message box of the start-up, they would hold it open.
        auto *tests = new QTimer(&app);
        tests->setSingleShot(true);
        QObject::connect(tests, &QTimer::timeout, [&] {
            status = QTest::qExec(&test, arguments);
            QCoreApplication::exit(0);
        });
        probe->shown = [tests] { tests->start(0); };
        tests->start(60000);
    });
    return status;
}

#include "tst_programStart.moc"
