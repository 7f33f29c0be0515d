#pragma once

#include "platform/Prompter.h"

class QWidget;

// The running program's prompter: Qt's dialogs for questions, files and page
// setup, and a plain message dialog until the program's own message box is
// installed over it (a subclass overrides showMessage).
class WidgetPrompter : public Prompter
{
public:
    void showMessage(bool caution, const QString &message, const QString &explanation) override;
    Answer ask(const Question &question) override;
    void alert(const QString &text) override;
    QString openFile(const QString &title, const QString &prompt, const QString &folder, const QString &filter,
                     const QString &actionCaption = QString()) override;
    QString saveFile(const QString &title, const QString &prompt, const QString &folder, const QString &suggestedName,
                     const QString &filter) override;
    QString chooseFolder(const QString &title, const QString &prompt, const QString &folder,
                         const QString &actionCaption = QString()) override;
    std::optional<QColor> chooseColor(const QString &prompt, const QColor &start) override;
    std::unique_ptr<PrintJob> print(const QString &title, const QString &setupText, bool pageRange) override;
    bool pageSetup(QString &setupText) override;
    void beep() override;

protected:
    static QWidget *activeWindow();
};
