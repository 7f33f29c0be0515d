#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QVariant>

#include <functional>

// A prompter for tests: it records every message and answers questions and
// dialogs from queues the test fills beforehand. In Strict mode a dialog with
// no queued answer, or a question other than the one its answer was queued
// for, is recorded as unexpected (the test base fails on it) and answered with
// the question's escape answer, an empty path or Cancel, so nothing ever
// blocks; answers still queued when the test ends fail it too (leftOver).
class ScriptedPrompter : public Prompter
{
public:
    enum Mode { Strict, Lenient };

    struct Shown
    {
        QString kind; // "message", "question", "alert", "open", "save", "folder", "pagesetup", "color", "print"
        QString text;
        QString explanation;
        bool caution = false;
        // The colour chooser's start colour (#rrggbb), the print dialog's page-setup text,
        // the folder chooser's and the open dialog's action caption, the save dialog's suggested
        // name. The open dialog's prompt goes in explanation.
        QString detail;
    };

    explicit ScriptedPrompter(Mode mode = Strict);

    void queueAnswer(Answer a) { m_answers.append({a, false, QString()}); }
    // Queues the answer of the next question, which must ask expectedQuestion.
    void queueAnswer(Answer a, const QString &expectedQuestion) { m_answers.append({a, false, expectedQuestion}); }
    // The same, with whileOpen run while the question is shown, before it is answered
    // (what goes on behind a dialog the user leaves open for a while).
    void queueAnswer(Answer a, const QString &expectedQuestion, std::function<void()> whileOpen)
    {
        m_answers.append({a, false, expectedQuestion, std::move(whileOpen)});
    }
    // Queues Escape (or the close box) as the next question's answer: the
    // question's own escape answer is returned.
    void queueEscape() { m_answers.append({Cancel, true, QString()}); }
    void queueEscape(const QString &expectedQuestion) { m_answers.append({Cancel, true, expectedQuestion}); }
    void queuePath(const QString &path) { m_paths.append(path); }
    void queuePageSetup(const QString &setupText, bool confirm = true);
    // Queues the colour chooser's next answer: a colour, or nothing for Cancel.
    void queueColor(std::optional<QColor> colour) { m_colours.append(colour); }
    // Queues the print dialog's next answer: print to the PDF file pdfPath, pages fromPage
    // to toPage (both 0: all); queuePrintCancel queues Cancel.
    void queuePrint(const QString &pdfPath, int fromPage = 0, int toPage = 0);
    void queuePrintCancel() { queuePrint(QString()); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList messages() const; // headlines of the message boxes shown, in order
    const QStringList &unexpected() const { return m_unexpected; }
    // The answers queued and not used, one line each (empty when all were used).
    QStringList leftOver() const;
    int beeps() const { return m_beeps; }
    // Beeps play the beep cue, as the program's prompter does, besides being counted.
    void setBeepsHeard(bool heard) { m_beepsHeard = heard; }
    // Runs check at every question, before it is answered (to look at the program's state then).
    void whenAsked(std::function<void(const Question &)> check) { m_whenAsked = std::move(check); }
    void clear();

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

private:
    QString nextPath(const QString &kind, const QString &title, const QString &detail = QString());

    struct Reply
    {
        Answer answer;
        bool escape;
        QString expected; // empty: any question
        std::function<void()> whileOpen;
    };

    Mode m_mode;
    QList<Reply> m_answers;
    QStringList m_paths;
    QList<QPair<QString, bool>> m_pageSetups;
    QList<std::optional<QColor>> m_colours;
    struct Print
    {
        QString path; // empty: Cancel
        int from;
        int to;
    };
    QList<Print> m_prints;
    QList<Shown> m_shown;
    QStringList m_unexpected;
    int m_beeps = 0;
    bool m_beepsHeard = false;
    std::function<void(const Question &)> m_whenAsked;
};
