#include "platform/Prompter.h"

#include <QtGlobal>

namespace {
Prompter *g_installed = nullptr;
}

Prompter::~Prompter() = default;

Prompter::Answer Prompter::Question::escapeAnswer() const
{
    if (escape == Alternate && !alternate.isEmpty())
        return Alternate;
    if (escape != Action && !cancel.isEmpty())
        return Cancel;
    return Action;
}

Prompter &Prompter::instance()
{
    // Checked in every build: a dialog asked for with no prompter installed is a fault of
    // the program's start, end or set-up, never something to answer by default.
    if (!g_installed)
        qFatal("Prompter::instance: no prompter is installed");
    return *g_installed;
}

Prompter *Prompter::install(Prompter *p)
{
    Prompter *old = g_installed;
    g_installed = p;
    return old;
}
