#include "platform/Prompter.h"
#include "platform/ScriptedPrompter.h"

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
    if (!g_installed) {
        // A program that forgot to install its prompter must not hang or crash:
        // it answers every dialog with its default and records what was shown.
        static ScriptedPrompter fallback(ScriptedPrompter::Lenient);
        return fallback;
    }
    return *g_installed;
}

Prompter *Prompter::install(Prompter *p)
{
    Prompter *old = g_installed;
    g_installed = p;
    return old;
}
