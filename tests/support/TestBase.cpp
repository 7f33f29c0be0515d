#include "support/TestBase.h"

#include "platform/Fonts.h"
#include "platform/SoundCues.h"

#include "platform/Speaker.h"
#include <QGuiApplication>

#include <QStandardPaths>

#include <cstdlib>

void prepareTestProcess()
{
    static QTemporaryDir home; // the whole process's home: nothing touches the real one
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
}

void prepareTestApplication()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setFont(Fonts::sized(QGuiApplication::font(), Fonts::kSystemSize));
}

TestEnvironment::TestEnvironment()
{
    m_previous = Prompter::install(&prompter);
    Speaker::instance().setRecording(true);
    Speaker::instance().clearSpoken();
    SoundCues::setRecording(true);
    SoundCues::clearPlayed();
}

TestEnvironment::~TestEnvironment()
{
    Prompter::install(m_previous);
}

void TestEnvironment::checkNoUnexpectedDialogs()
{
    const QStringList u = prompter.unexpected();
    prompter.clear();
    if (!u.isEmpty())
        QFAIL(qPrintable(QStringLiteral("unexpected dialogs: ") + u.join(QStringLiteral("; "))));
}
