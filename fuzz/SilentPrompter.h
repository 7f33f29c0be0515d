#pragma once

#include "platform/Prompter.h"

// Messages go nowhere: a fuzzing run shows no dialogs and keeps no record of them.
class SilentPrompter : public Prompter
{
public:
    void showMessage(bool, const QString &, const QString &) override {}
    Answer ask(const Question &) override { return Cancel; }
    void alert(const QString &) override {}
    QString openFile(const QString &, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFile(const QString &, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseFolder(const QString &, const QString &, const QString &, const QString & = QString()) override
    {
        return {};
    }
    std::optional<QColor> chooseColor(const QString &, const QColor &) override { return std::nullopt; }
    std::unique_ptr<PrintJob> print(const QString &, const QString &, bool) override { return nullptr; }
    bool pageSetup(QString &) override { return false; }
    void beep() override {}

    // Installs one silent prompter for the whole run; call at the start of every input.
    static void installOnce()
    {
        static SilentPrompter silent;
        static const bool installed = (Prompter::install(&silent), true);
        (void)installed;
    }
};
