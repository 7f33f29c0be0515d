/*
 * Plays the user's part: a dialog call appends a record to m_shown, then takes the oldest entry of
 * the queue for its kind. The open, save and folder dialogs share one queue of paths, so a test
 * must queue those in the order the program asks for them. With its queue empty, a dialog gets a
 * cancelling reply, which Strict mode also notes in m_unexpected. Messages and alerts are only
 * recorded.
 */
#include "support/ScriptedPrompter.h"
#include "platform/SoundCues.h"
#include "support/PdfPrintJob.h"

ScriptedPrompter::ScriptedPrompter(Mode mode) : m_mode(mode) {}

void ScriptedPrompter::beep()
{
    ++m_beeps;
    if (m_beepsHeard)
        SoundCues::play(QStringLiteral("beep"));
}

void ScriptedPrompter::queuePrint(const QString &pdfPath, int fromPage, int toPage)
{
    m_prints.append({pdfPath, fromPage, toPage});
}

void ScriptedPrompter::queuePageSetup(const QString &setupText, bool confirm)
{
    m_pageSetups.append({setupText, confirm});
}

QStringList ScriptedPrompter::messages() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        if (s.kind == QLatin1String("message"))
            out << s.text;
    return out;
}

QStringList ScriptedPrompter::leftOver() const
{
    // The queues are read, not emptied, and listed by kind, not in the order the test filled them.
    QStringList out;
    for (const Reply &r : m_answers)
        out << QStringLiteral("answer to: ") + (r.expected.isEmpty() ? QStringLiteral("a question") : r.expected);
    for (const QString &p : m_paths)
        out << QStringLiteral("path: ") + p;
    for (const auto &s : m_pageSetups)
        out << QStringLiteral("page setup: ") + s.first;
    for (const auto &c : m_colours)
        out << QStringLiteral("colour: ") + (c ? c->name() : QStringLiteral("cancel"));
    for (const Print &p : m_prints)
        out << QStringLiteral("print: ") + (p.path.isEmpty() ? QStringLiteral("cancel") : p.path);
    return out;
}

// The mode and the m_beepsHeard setting outlast this; a check set with whenAsked does not.
void ScriptedPrompter::clear()
{
    m_answers.clear();
    m_paths.clear();
    m_pageSetups.clear();
    m_colours.clear();
    m_prints.clear();
    m_shown.clear();
    m_unexpected.clear();
    m_beeps = 0;
    m_whenAsked = nullptr;
}

void ScriptedPrompter::showMessage(bool caution, const QString &message, const QString &explanation)
{
    m_shown.append({QStringLiteral("message"), message, explanation, caution});
}

Prompter::Answer ScriptedPrompter::ask(const Question &q)
{
    // Recorded before the check runs, so the check finds this question as the last entry of
    // shown().
    m_shown.append({QStringLiteral("question"), q.message, q.explanation, q.caution});
    if (m_whenAsked)
        m_whenAsked(q);
    if (!m_answers.isEmpty()) {
        // Taken off the queue before it is compared, so a mismatch uses it up. With answers queued
        // for A then B, asking B first spends A's answer and returns B's escape answer; B's answer
        // then meets the next question.
        const Reply r = m_answers.takeFirst();
        if (r.expected.isEmpty() || r.expected == q.message) {
            // The reply is a copy already off the queue, so whileOpen may queue answers or lead to
            // another question without changing this one.
            if (r.whileOpen)
                r.whileOpen();
            return r.escape ? q.escapeAnswer() : r.answer;
        }
        if (m_mode == Strict) {
            m_unexpected << QStringLiteral("question: ") + q.message + QStringLiteral(" (the answer was for: ") +
                                r.expected + u')';
        }
        return q.escapeAnswer();
    }
    if (m_mode == Strict)
        m_unexpected << QStringLiteral("question: ") + q.message;
    return q.escapeAnswer();
}

void ScriptedPrompter::alert(const QString &text)
{
    m_shown.append({QStringLiteral("alert"), text, QString(), true});
}

QString ScriptedPrompter::nextPath(const QString &kind, const QString &title, const QString &detail)
{
    m_shown.append({kind, title, QString(), false, detail});
    // A queued empty path gives the caller the same result as an empty queue, but is not noted as
    // unexpected.
    if (!m_paths.isEmpty())
        return m_paths.takeFirst();
    if (m_mode == Strict)
        m_unexpected << kind + QStringLiteral(" dialog: ") + title;
    return QString();
}

QString ScriptedPrompter::openFile(const QString &title, const QString &prompt, const QString &, const QString &,
                                   const QString &actionCaption)
{
    const QString path = nextPath(QStringLiteral("open"), title, actionCaption);
    // nextPath has just appended this dialog's record, so it is the last one.
    m_shown.last().explanation = prompt;
    return path;
}

QString ScriptedPrompter::saveFile(const QString &title, const QString &, const QString &, const QString &suggestedName,
                                   const QString &)
{
    return nextPath(QStringLiteral("save"), title, suggestedName);
}

QString ScriptedPrompter::chooseFolder(const QString &title, const QString &, const QString &,
                                       const QString &actionCaption)
{
    return nextPath(QStringLiteral("folder"), title, actionCaption);
}

bool ScriptedPrompter::pageSetup(QString &setupText)
{
    m_shown.append({QStringLiteral("pagesetup"), QString(), QString(), false});
    if (m_pageSetups.isEmpty()) {
        if (m_mode == Strict)
            m_unexpected << QStringLiteral("page setup dialog");
        return false;
    }
    auto [text, confirm] = m_pageSetups.takeFirst();
    // When Cancel was queued, the caller's setupText stays as it was.
    if (confirm)
        setupText = text;
    return confirm;
}

std::optional<QColor> ScriptedPrompter::chooseColor(const QString &prompt, const QColor &start)
{
    m_shown.append({QStringLiteral("color"), prompt, QString(), false, start.name()});
    // An entry may itself be nullopt, a planned Cancel that Strict mode accepts.
    if (!m_colours.isEmpty())
        return m_colours.takeFirst();
    if (m_mode == Strict)
        m_unexpected << QStringLiteral("colour chooser: ") + prompt;
    return std::nullopt;
}

std::unique_ptr<PrintJob> ScriptedPrompter::print(const QString &title, const QString &setupText, bool)
{
    m_shown.append({QStringLiteral("print"), title, QString(), false, setupText});
    if (m_prints.isEmpty()) {
        if (m_mode == Strict)
            m_unexpected << QStringLiteral("print dialog: ") + title;
        return nullptr;
    }
    const Print p = m_prints.takeFirst();
    // A queued Cancel: null as for an empty queue, but expected.
    if (p.path.isEmpty())
        return nullptr;
    return std::make_unique<PdfPrintJob>(p.path, title, setupText, p.from, p.to);
}
