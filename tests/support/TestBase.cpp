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
    // A test that failed already may well have left its script half used.
    if (!QTest::currentTestFailed())
        checkNoUnexpectedDialogs();
    Prompter::install(m_previous);
}

void TestEnvironment::checkNoUnexpectedDialogs()
{
    const QStringList u = prompter.unexpected();
    const QStringList left = prompter.leftOver();
    prompter.clear();
    QStringList faults;
    if (!u.isEmpty())
        faults << QStringLiteral("unexpected dialogs: ") + u.join(QStringLiteral("; "));
    if (!left.isEmpty())
        faults << QStringLiteral("answers queued and never used: ") + left.join(QStringLiteral("; "));
    if (!faults.isEmpty())
        QTest::qFail(qPrintable(faults.join(QStringLiteral("; "))), __FILE__, __LINE__);
}
