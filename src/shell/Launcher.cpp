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
#include <QStandardPaths>
#include <QTimer>

namespace {

// Another copy holds the data folder: it gets the documents and comes forward; this one says so.
void handToTheRunningCopy(SingleInstance &instance, const QStringList &documents)
{
    instance.handOver(documents);
    Globals::gShowMsg(true, QStringLiteral("Vendrel is already running."),
                      QStringLiteral("Its window has been brought to the front."));
}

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
    // High-resolution drawing is always on in Qt 6.
    FileTypes1::_Initialize();
    // Given to Qt for its start only: the programs this one starts (a browser, a
    // mail client) choose their own platform.
    const QByteArray platform = choosePlatform(argc, argv);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    Application application(argc, argv);
    if (!platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    // Read beside the application's own start, fontconfig slowed it (the windowing
    // plugin maps its libraries while the reader faults in its files) by more than
    // it gained; started here it overlaps the single-copy claim and the database.
    Fonts::WarmUp fonts;
    QApplication::setFont(Fonts::sized(QApplication::font(), Fonts::kSystemSize));

    MsgBoxPrompter prompter;
    Prompter *previous = Prompter::install(&prompter);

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
        Prompter::install(previous);
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::documentsHandedOver, &app, [&app](const QStringList &paths) {
        for (const QString &path : paths)
            app.Event_OpenDocument(path);
        VendrelWindow::raiseFrontWindow();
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
        app.Event_Open();
        // A data folder that could not be made leaves this copy to run alone, as before.
        if (QFileInfo(dataFolder).isDir() && !instance.claim()) {
            // Two first launches at once: the other one got there first.
            Globals::gPrefs->prefFileDirty = false;
            handToTheRunningCopy(instance, documents);
            QCoreApplication::exit(0);
            return;
        }
        // Everything the start window uses is ready: it becomes the first window.
        fonts.wait();
        StartScrn::makeHub();
        StartScrn::instance();
    });
    if (beforeRun)
        beforeRun(application);
    const int status = application.exec();
    Prompter::install(previous);
    return status;
}
