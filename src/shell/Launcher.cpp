#include "shell/Launcher.h"
#include "app/App.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "app/widgets/Application.h"
#include "controls/MsgBoxPrompter.h"
#include "controls/VendrelWindow.h"
#include "maintenance/expReporterScrn.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"
#include "platform/SingleInstance.h"
#include "start/StartScrn.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// Another copy holds the data folder: it gets the documents and comes forward, and this one
// says so; or it did not answer (stopped, or busy past the wait), and this one says that.
void handToTheRunningCopy(SingleInstance &instance, const QStringList &documents)
{
    if (instance.handOver(documents))
        Globals::gShowMsg(true, QStringLiteral("Vendrel is already running."),
                          QStringLiteral("Its window has been brought to the front."));
    else
        Globals::gShowMsg(true, QStringLiteral("Vendrel is already running, but it could not be reached."),
                          QStringLiteral("Nothing was handed to it. Switch to its window, or close it and try again."));
}

// Runs its work once, after the window's first picture is on screen: queued from the
// window's first paint, so that the whole repaint is done and shown before it; or, should
// no paint come (a desktop that keeps the window unmapped, a window closed at once), a
// moment after the window was made. It lives with the application, not the window.
class AfterFirstPaint : public QObject
{
public:
    static constexpr int kLatestMs = 300;

    AfterFirstPaint(QWidget *window, std::function<void()> work)
        : QObject(QCoreApplication::instance()), m_window(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
        QTimer::singleShot(kLatestMs, this, [this] { run(); });
    }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && m_work) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { run(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void run()
    {
        if (!m_work)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        const std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        work();
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_work;
};

// A Wayland compositor keeps a program from placing its windows, so every place the
// program gives a window (centred on the screen, over another window, beside the
// media viewer) would be lost there. Where the session offers X11 as well (through
// XWayland) and the user chose no platform, the program runs on X11, where the
// places hold; on Wayland alone it runs on Wayland. Returns the platform chosen, or
// an empty text where the choice is Qt's or the user's.
QByteArray choosePlatform(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            return {};
    return QByteArrayLiteral("xcb");
}

} // namespace

int runVendrel(int &argc, char **argv, const std::function<void(QApplication &)> &beforeRun)
{
    // The font configuration is read on a thread of its own from the first moment,
    // while the application object is made.
    Fonts::ConfigurationReader fonts;
    // High-resolution drawing is always on in Qt 6.
    FileTypes1::_Initialize();
    // Given to Qt alone, as its -platform option: the programs this one starts (a browser,
    // a mail client) choose their own platform, and the environment is never changed.
    QByteArray platform = choosePlatform(argc, argv);
    char platformOption[] = "-platform";
    std::vector<char *> qtArguments(argv, argv + argc);
    if (!platform.isEmpty())
        qtArguments.insert(qtArguments.begin() + qMin<qsizetype>(1, argc), {platformOption, platform.data()});
    int qtArgumentCount = int(qtArguments.size());
    qtArguments.push_back(nullptr);
    Application application(qtArgumentCount, qtArguments.data());
    QApplication::setFont(Fonts::sized(QApplication::font(), Fonts::kSystemSize));

    // Installed until everything made below has ended, the single-copy lock included.
    MsgBoxPrompter prompter;
    const auto uninstall = qScopeGuard([previous = Prompter::install(&prompter)] { Prompter::install(previous); });

    // A document opened from the desktop arrives as a path on the command line.
    QStringList documents;
    const QStringList args = application.arguments();
    for (int i = 1; i < args.size(); ++i)
        if (!args[i].startsWith(u'-'))
            documents << args[i];

    // One copy per data folder. On a first launch the folder is made by the start-up
    // below and claimed right after it.
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/NWS/VDR_Data");
    SingleInstance instance(dataFolder);
    App &app = App::instance();
    if (QFileInfo(dataFolder).isDir() && !instance.claim()) {
        handToTheRunningCopy(instance, documents);
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::documentsHandedOver, &app, [&app](const QStringList &paths) {
        for (const QString &path : paths)
            app.Event_OpenDocument(path);
        // Forward, and carried out by the window system, before the later copy is answered:
        // the message it then shows comes above this window.
        VendrelWindow::raiseFrontWindow();
        QGuiApplication::sync();
    });

    // An exception nothing handled opens the error report window over everything.
    app.showErrorReport = [](const QString &report) { expReporterScrn::showReport(report); };
    for (const QString &path : documents)
        app.Event_OpenDocument(path);

    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, [&app] {
        if (!app.Event_CancelClose())
            app.Event_Close();
    });

    QTimer::singleShot(0, &app, [&app, &instance, &documents, &fonts, dataFolder] {
        // The start-up up to the database before the first window: a message it shows comes
        // first. What the window does not need is made once it shows.
        app.openForFirstWindow();
        // A data folder that could not be made leaves this copy to run alone, as before.
        if (QFileInfo(dataFolder).isDir() && !instance.claim()) {
            // Two first launches at once: the other one got there first.
            Globals::gPrefs->prefFileDirty = false;
            handToTheRunningCopy(instance, documents);
            QCoreApplication::exit(0);
            return;
        }
        app.openDatabase();
        fonts.wait();
        StartScrn::makeHub();
        new AfterFirstPaint(StartScrn::instance(), [&app] { app.finishOpening(); });
    });
    if (beforeRun)
        beforeRun(application);
    return application.exec();
}
