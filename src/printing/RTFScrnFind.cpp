/*
 * Finds text in a paged text control and replaces it, going forward from the selection or, without
 * one, from the insertion point. The selection carries the state between steps: findNext selects a
 * match, replaceSelected exchanges it and selects the new text, and the next search starts behind
 * that. Replace All repeats this pair until nothing more is found. The control is held by a
 * QPointer, so the button handlers test it before they call the helpers, which use it unchecked.
 */
#include "printing/RTFScrnFind.h"

#include "platform/Prompter.h"
#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgDocument.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QWidget *rightLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

RTFScrnFind::RTFScrnFind(PagedText *control, QWidget *owner)
    : VendrelWindow(
          "RTFScrnFind",
          [] {
              Frame f;
              f.kind = Kind::Floating;
              f.title = QStringLiteral("Search and Replace");
              f.size = QSize(317, 122);
              f.resizable = false;
              f.minimiseBox = false;
              f.maximiseBox = false;
              f.centred = false;
              return f;
          }(),
          owner),
      m_parent(control)
{
    // The names in this table are the keys by which the accessors below look the controls up, so a
    // name must be changed in both places.
    buildControls({
        {"Findlabel", rightLabel, QRect(68, 15, 45, 20), Lock::TopLeft, QStringLiteral("Find:")},
        {"FindField", make<QLineEdit>(), QRect(125, 14, 172, 22)},
        {"ReplaceLabel", rightLabel, QRect(20, 48, 93, 20), Lock::TopLeft, QStringLiteral("Replace with:")},
        {"ReplaceField", make<QLineEdit>(), QRect(125, 48, 172, 22)},
        {"ReplaceButton", make<QPushButton>(), QRect(125, 82, 80, 20), Lock::TopLeft, QStringLiteral("Replace")},
        {"FindButton", make<QPushButton>(), QRect(217, 82, 80, 20), Lock::TopLeft, QStringLiteral("Find")},
        {"ReplaceAllBtn", make<QPushButton>(), QRect(13, 82, 100, 20), Lock::TopLeft, QStringLiteral("Replace All")},
    });
    for (QPushButton *b : {ReplaceButton(), FindButton(), ReplaceAllBtn()})
        b->setAutoDefault(false);
    connect(FindButton(), &QPushButton::clicked, this, &RTFScrnFind::hndlFind);
    connect(ReplaceButton(), &QPushButton::clicked, this, &RTFScrnFind::hndlReplace);
    connect(ReplaceAllBtn(), &QPushButton::clicked, this, &RTFScrnFind::hndlReplaceAll);
    if (owner) {
        // Beside the document window's tool column.
        const QPoint at = owner->geometry().topRight() + QPoint(-330, 120);
        // With the owner's top right corner at (1000, 50) the window goes to (670, 170). Being 317
        // wide, it ends about 13 pixels inside the owner's right edge.
        move(at);
    }
    show();
    // The teacher opened it to type what to find: it takes the keyboard from the document window.
    raise();
    activateWindow();
    windowOpen = true;
}

QLineEdit *RTFScrnFind::FindField() const
{
    return control<QLineEdit>(QStringLiteral("FindField"));
}
QLineEdit *RTFScrnFind::ReplaceField() const
{
    return control<QLineEdit>(QStringLiteral("ReplaceField"));
}
QPushButton *RTFScrnFind::FindButton() const
{
    return control<QPushButton>(QStringLiteral("FindButton"));
}
QPushButton *RTFScrnFind::ReplaceButton() const
{
    return control<QPushButton>(QStringLiteral("ReplaceButton"));
}
QPushButton *RTFScrnFind::ReplaceAllBtn() const
{
    return control<QPushButton>(QStringLiteral("ReplaceAllBtn"));
}

bool RTFScrnFind::findNext(bool announceEnd)
{
    const QString text = FindField()->text();
    // An empty search text only beeps: it neither sets endOfDoc nor claims that the end was
    // reached.
    if (text.isEmpty()) {
        Prompter::instance().beep();
        return false;
    }
    PgDocument *doc = m_parent->getDoc();
    PgInsertionOffset start;
    if (doc->isSelected()) {
        PgInsertionOffset selectionStart;
        // Starting at the selection's end is what makes a repeated Find advance; from its start,
        // the same match would come up again.
        doc->getSelectionRange(selectionStart, start); // the search starts after the selection
    } else
        start = doc->getInsertionOffset();
    PgInsertionOffset foundStart, foundEnd;
    if (m_parent->search(text, start, nullptr, foundStart, foundEnd)) {
        m_parent->selectSegment(foundStart, foundEnd);
        m_parent->scrollToSelection();
        return true;
    }
    endOfDoc = true;
    if (announceEnd)
        announceEndOfDoc();
    return false;
}

void RTFScrnFind::announceEndOfDoc()
{
    Prompter::instance().beep();
    Prompter::instance().alert(QStringLiteral("End of document reached."));
}

void RTFScrnFind::hndlFind()
{
    if (m_parent)
        findNext(true);
}

void RTFScrnFind::replaceSelected()
{
    PgDocument *doc = m_parent->getDoc();
    PgInsertionOffset start, end;
    // The start is taken before the replacement, since it is needed afterwards to select the new
    // text.
    doc->getSelectionRange(start, end);
    const QString replacement = ReplaceField()->text();
    m_parent->replaceSelection(replacement);
    // Selecting the new text keeps the next search out of it. With "cat" at 10 to 13 replaced by
    // "cats", the selection becomes 10 to 14 and the search goes on at 14, so Replace All does not
    // find the "cat" in "cats" again and run forever.
    if (!replacement.isEmpty())
        m_parent->selectSegment(start, start + int(replacement.size()));
    m_parent->update(true, true);
}

void RTFScrnFind::hndlReplace()
{
    // Replaces whatever is selected, without comparing it to the Find field, and does not move on
    // to the next match.
    if (!m_parent || !m_parent->getDoc()->isSelected())
        return;
    replaceSelected();
}

void RTFScrnFind::hndlReplaceAll()
{
    if (!m_parent)
        return;
    // A Find that reached the end before must not stop this one before it starts.
    endOfDoc = false;
    // Tested before the undo step opens, so that an empty search text leaves no step behind and
    // shows no message.
    if (FindField()->text().isEmpty()) {
        Prompter::instance().beep();
        return;
    }
    // Every replacement of one Replace All undoes as one step; the end is told
    // once the step is closed.
    m_parent->beginUndoStep();
    // The search stays silent here, because its message would come up while the undo step is still
    // open.
    while (findNext(false))
        replaceSelected();
    m_parent->endUndoStep();
    // The last search of the loop has set the flag, so it is cleared again.
    endOfDoc = false;
    m_parent->update(true, true);
    announceEndOfDoc();
}
