/*
 * Runs the program's start-up and shut-down and keeps the state that goes with them: the start-up
 * message, the document opened from the system, the version text and the report of unhandled
 * exceptions. Start-up has a fixed order, since the first step creates the preferences that the
 * database step then uses, and the last step runs once per start-up. Shared objects such as the
 * preferences and the random generator live in Globals, so other code finds them there once these
 * steps have run.
 */
#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

using namespace Globals;

App &App::instance()
{
    static App *app = new App; // lives until the program ends
    return *app;
}

App::App()
{
    showErrorReport = [](const QString &report) { gShowMsg(true, report, QString()); };
}

void App::Event_Open()
{
    openForFirstWindow();
    openDatabase();
    finishOpening();
}

void App::openForFirstWindow()
{
    // Cleared here so that finishOpening does its work again when a new start-up follows an
    // earlier one.
    m_finished = false; // a start-up begins
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        gui->setQuitOnLastWindowClosed(true);
    isNewLaunch = true;
    renewToday();
    gPrefs = std::make_shared<vdrPrefs>();
    SetDefaultScrnSize();
}

void App::openDatabase()
{
    DBCtrl::check4Database();
    // Also the files of earlier versions, and the database just made.
    gPrefs->protectDataFiles();
}

void App::finishOpening()
{
    if (m_finished)
        return;
    // Set before the work, so a call that arrives while the pictures are being made returns at
    // once.
    m_finished = true;
    // Made once the first window shows, as none of it is needed for that: until then a
    // shuffle draws on the system's generator and a button reads its own picture.
    r = std::make_shared<QRandomGenerator>(QRandomGenerator::securelySeeded());
    initPicts();
}

void App::Event_Close()
{
    // Closing can come before openForFirstWindow has made the preferences, hence the null test.
    if (gPrefs && gPrefs->prefFileDirty)
        gPrefs->saveLocalSettingsFile();
    QCoreApplication::quit();
}

void App::Event_OpenDocument(const QString &path)
{
    // A path that ends in a slash has an empty file name and is ignored too.
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name == QLatin1String("vdrProxyIcon.png"))
        return;
    myClickedFile = path;
}

// A null e still gives a report, with an empty kind and no stack lines.
QString App::buildReport(const std::exception *e)
{
    const QString kind = e ? modErrors::TypeOfException(*e) : QString();
    const QStringList stack = e ? StackCleaner::CleanStack(*e) : QStringList();
    return QStringLiteral("Error: ") + kind + EOL + stack.join(EOL);
}

bool App::Event_UnhandledException(const std::exception *e)
{
    try {
        const QString report = buildReport(e);
        if (showErrorReport)
            showErrorReport(report);
        return true;
    } catch (...) {
        // A failure while building or showing the report must not escape as a second exception;
        // false tells the caller that nothing was handled.
        return false;
    }
}

void App::SetStartUpMsg(const QString &msg, bool clear)
{
    if (clear) {
        m_startUpMsg.clear();
        return;
    }
    if (!msg.isEmpty())
        m_startUpMsg += msg + EOL;
}

QString App::formattedVersion() const
{
    // 20191 splits into 2019 and 1, giving "2019.1"; 191 would be padded to "0019.1".
    const int whole = curAppVersion / 10, tenth = curAppVersion % 10;
    return QStringLiteral("%1.%2").arg(whole, 4, 10, QLatin1Char('0')).arg(tenth);
}

QString App::getShortVers() const
{
    return QStringLiteral("v. ") + formattedVersion();
}

QString App::getLongVers() const
{
    return QStringLiteral("Vendrel v. ") + formattedVersion();
}

void App::SetDefaultScrnSize()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the standard sizes keep their earlier values and no caution appears.
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    SetDefaultScrnSize(avail.width(), avail.height());
}

void App::SetDefaultScrnSize(int availWidth, int availHeight)
{
    // The conversion cuts off the fraction: a height of 711 gives 639 and brings the caution, 712
    // gives 640 and passes.
    gStrdScrnHgt = int(availHeight * 0.9);
    gStrdScrnWdt = int(availWidth * 0.9);
    if (gStrdScrnHgt < 640 || gStrdScrnWdt < 1080)
        gShowMsg(true, QStringLiteral("Your main screen is not large enough to support ") + getLongVers(),
                 QStringLiteral("You may be able ro adjust the screen resolution."));
}
