#include "shell/Launcher.h"
#include "app/App.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/widgets/Application.h"
#include "controls/MsgBoxPrompter.h"
#include "maintenance/expReporterScrn.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"
#include "testing/StartScrn.h"

#include <QTimer>

int runVendrel(int &argc, char **argv, const std::function<void(QApplication &)> &beforeRun)
{
    // High-resolution drawing is always on in Qt 6.
    FileTypes1::_Initialize();
    Application application(argc, argv);
    QApplication::setFont(Fonts::sized(QApplication::font(), Fonts::kSystemSize));

    MsgBoxPrompter prompter;
    Prompter *previous = Prompter::install(&prompter);

    App &app = App::instance();
    // An exception nothing handled opens the error report window over everything.
    app.showErrorReport = [](const QString &report) { expReporterScrn::showReport(report); };
    // A document opened from the desktop arrives as a path on the command line.
    const QStringList args = application.arguments();
    for (int i = 1; i < args.size(); ++i)
        if (!args[i].startsWith(u'-'))
            app.Event_OpenDocument(args[i]);

    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, [&app] {
        if (!app.Event_CancelClose())
            app.Event_Close();
    });

    QTimer::singleShot(0, &app, [&app] {
        app.Event_Open();
        // Everything the start window uses is ready: it becomes the first window.
        StartScrn::makeHub();
        StartScrn::instance();
    });
    if (beforeRun)
        beforeRun(application);
    const int status = application.exec();
    Prompter::install(previous);
    return status;
}
