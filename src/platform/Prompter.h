#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class PrintJob;

// The one seam through which the model and the windows show messages and ask
// questions. The running program installs a widget prompter; tests install a
// scripted prompter that answers from a queue, so no test ever waits on a dialog.
class Prompter
{
public:
    // Which button closed a question: the caller captions all three.
    enum Answer { Action = 0, Cancel = 1, Alternate = 2 };

    struct Question
    {
        QString message;
        QString explanation;
        QString action = QStringLiteral("OK");
        QString cancel;    // empty: no cancel button
        QString alternate; // empty: no third button
        bool caution = false;
        // What Escape and the window's close box answer: the choice that keeps
        // data, whichever button carries it.
        Answer escape = Cancel;

        // The answer Escape gives: escape, or the nearest button the question has
        // when that one is not shown (a question without cancel escapes to Action).
        Answer escapeAnswer() const;
    };

    virtual ~Prompter();

    // Shows the program's message box (headline and explanation) and returns when it closes.
    virtual void showMessage(bool caution, const QString &message, const QString &explanation) = 0;
    // Asks a question with two or three captioned buttons; returns the button pressed.
    virtual Answer ask(const Question &question) = 0;
    // A plain one-button alert, for the few failures that use no message box.
    virtual void alert(const QString &text) = 0;
    // Returns the chosen path, or an empty text when cancelled. filter is a Qt name filter;
    // actionCaption is the text of the button that chooses (empty: the dialog's own).
    virtual QString openFile(const QString &title, const QString &prompt, const QString &folder, const QString &filter,
                             const QString &actionCaption = QString()) = 0;
    virtual QString saveFile(const QString &title, const QString &prompt, const QString &folder,
                             const QString &suggestedName, const QString &filter) = 0;
    // actionCaption is the text of the button that chooses (empty: the dialog's own).
    virtual QString chooseFolder(const QString &title, const QString &prompt, const QString &folder,
                                 const QString &actionCaption = QString()) = 0;
    // Shows the colour chooser with prompt, starting on start; the chosen colour, or nothing when cancelled.
    virtual std::optional<QColor> chooseColor(const QString &prompt, const QColor &start) = 0;
    // Shows the print dialog for a job named title on the printer and page of setupText (a page-setup
    // text; empty: the default ones), offering a page range when asked; the job, or null when cancelled.
    virtual std::unique_ptr<PrintJob> print(const QString &title, const QString &setupText, bool pageRange) = 0;
    // Shows the page-setup dialog; on confirmation replaces setupText and returns true.
    virtual bool pageSetup(QString &setupText) = 0;
    // The system beep (a sound cue of ours, as most Linux desktops keep it silent).
    virtual void beep() = 0;

    // The installed prompter. The program installs its own before anything can ask and keeps
    // it until it ends; asking with none installed is a programming error and ends the process.
    static Prompter &instance();
    // Installs p (not owned) and returns the one it replaces.
    static Prompter *install(Prompter *p);
};
