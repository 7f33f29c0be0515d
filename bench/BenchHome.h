#pragma once

#include "app/App.h"
#include "platform/ScriptedPrompter.h"

#include <QStandardPaths>
#include <QTemporaryDir>

namespace Bench {

// A window benchmark's surroundings: an offscreen screen and a home of its own,
// made before the application object (construct it first, then the application).
struct ProgramHome
{
    QTemporaryDir home;

    ProgramHome()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
        QStandardPaths::setTestModeEnabled(true);
    }
};

// The program's start-up in that home, with prompter answering every dialog (after the application exists).
inline void startProgram(ScriptedPrompter &prompter)
{
    Prompter::install(&prompter);
    App::instance().Event_Open();
}

} // namespace Bench
