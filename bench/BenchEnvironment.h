#pragma once

#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "platform/Prompter.h"
#include "platform/ScriptedPrompter.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace Bench {

// What a benchmark of the program's windows runs in: the offscreen platform unless
// another is named, a temporary data home, a prompter that answers every dialog
// with its escape answer, the declared file types and new preferences (gPrefs).
class Environment
{
public:
    Environment(int &argc, char **argv) : m_app((prepare(m_home), argc), argv)
    {
        Prompter::install(&m_prompter);
        FileTypes1::_Initialize();
        Globals::gPrefs = std::make_shared<vdrPrefs>();
    }

private:
    static void prepare(const QTemporaryDir &home)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
    }

    QTemporaryDir m_home;
    QApplication m_app;
    ScriptedPrompter m_prompter{ScriptedPrompter::Lenient};
};

} // namespace Bench
