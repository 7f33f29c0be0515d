/*
 * Runs the find and replace window. The buttons read the two fields and, when the input is usable,
 * act on the open create2 editor, which is looked up again at each press. Find Next and Replace &
 * Find first store the texts and the whole-quiz box in the global gMyFind, then call hndlFind.
 * Replace All asks first, has the editor store the question on screen, and then works on gCurQuiz
 * directly.
 */
#include "editor/findScrn.h"

#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/ghostEF.h"
#include "controls/menus/CreateMenu.h"
#include "editor/create2.h"
#include "model/findClass.h"
#include "model/vdrQuiz.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Globals;

namespace {
// Also the text typedSearch compares with, to tell the hint from a search.
const QString kFindPlaceholder = QStringLiteral("Enter search term");

QWidget *findButton(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    // Return in a field presses Find Next; the buttons stay out of the tab order.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

findScrn::findScrn(QWidget *owner)
    : VendrelWindow(
          "findScrn",
          [] {
              Frame f;
              f.kind = Kind::Floating;
              f.title = QStringLiteral("Find");
              f.size = QSize(450, 170);
              f.resizable = false;
              f.minimiseBox = false;
              f.maximiseBox = false;
              // Event_Open places the window instead.
              f.centred = false;
              return f;
          }(),
          owner)
{
    m_menuBar = installMenuBar<CreateMenu>();
    const auto right = ControlMakers::label(Qt::AlignRight);
    buildControls({
        {"StaticText1", right, QRect(14, 20, 70, 20), Lock::TopLeft, QStringLiteral("Find:")},
        {"findFld", make<ghostEF>(), QRect(92, 18, 338, 24)},
        {"StaticText2", right, QRect(14, 56, 70, 20), Lock::TopLeft, QStringLiteral("Replace:")},
        {"replaceFld", ControlMakers::field(), QRect(92, 54, 338, 24)},
        {"globalSearchBox", make<QCheckBox>(), QRect(92, 88, 220, 22), Lock::TopLeft,
         QStringLiteral("Search entire quiz")},
        {"replaceAllBtn", findButton, QRect(20, 126, 124, 30), Lock::TopLeft, QStringLiteral("Replace All"), 0, false,
         true, false},
        {"replaceBtn", findButton, QRect(156, 126, 140, 30), Lock::TopLeft, QStringLiteral("Replace && Find"), 0, false,
         true, false},
        {"nextBtn", findButton, QRect(308, 126, 122, 30), Lock::TopLeft, QStringLiteral("Find Next")},
    });
    // The default button also answers Return when the focus is outside the two fields, provided
    // the window is a dialog.
    nextBtn()->setDefault(true);
    setTabOrder(findFld(), replaceFld());
    setTabOrder(replaceFld(), globalSearchBox());

    connect(replaceFld(), &QLineEdit::textChanged, this, &findScrn::replaceFld_TextChange);
    connect(nextBtn(), &QPushButton::clicked, this, &findScrn::nextBtn_Action);
    connect(replaceBtn(), &QPushButton::clicked, this, &findScrn::replaceBtn_Action);
    connect(replaceAllBtn(), &QPushButton::clicked, this, &findScrn::replaceAllBtn_Action);
    // Find Next is the default button: Return or Enter in either field presses it.
    connect(findFld(), &QLineEdit::returnPressed, this, &findScrn::nextBtn_Action);
    connect(replaceFld(), &QLineEdit::returnPressed, this, &findScrn::nextBtn_Action);

    // Needs the controls built above, since the accessors look them up by name.
    findFld_Open();
    Event_Open();
    gMyFind = std::make_shared<findClass>();
}

// This accessor and those below find a control by its name in the constructor's table; the two
// must stay the same.
QLabel *findScrn::StaticText1() const
{
    return control<QLabel>(QStringLiteral("StaticText1"));
}
QLabel *findScrn::StaticText2() const
{
    return control<QLabel>(QStringLiteral("StaticText2"));
}
QLineEdit *findScrn::replaceFld() const
{
    return control<QLineEdit>(QStringLiteral("replaceFld"));
}
ghostEF *findScrn::findFld() const
{
    return control<ghostEF>(QStringLiteral("findFld"));
}
QPushButton *findScrn::replaceAllBtn() const
{
    return control<QPushButton>(QStringLiteral("replaceAllBtn"));
}
QPushButton *findScrn::replaceBtn() const
{
    return control<QPushButton>(QStringLiteral("replaceBtn"));
}
QPushButton *findScrn::nextBtn() const
{
    return control<QPushButton>(QStringLiteral("nextBtn"));
}
QCheckBox *findScrn::globalSearchBox() const
{
    return control<QCheckBox>(QStringLiteral("globalSearchBox"));
}

void findScrn::findFld_Open()
{
    findFld()->setMyText(QString(), kFindPlaceholder);
    // Once the field takes the focus and drops its grey text, the same hint stays until typing.
    findFld()->setPlaceholderText(kFindPlaceholder);
}

void findScrn::Event_Open()
{
    move(0, 40);
}

void findScrn::showEvent(QShowEvent *e)
{
    // The focus is set on the first showing only. When the window is hidden and shown again, the
    // focus is left as it is.
    VendrelWindow::showEvent(e);
    if (m_opened)
        return;
    m_opened = true;
    findFld()->setFocus();
}

void findScrn::replaceFld_TextChange(const QString &text)
{
    // Blanks count as text: a single space enables both buttons, in line with replaceBtn_Action,
    // which takes the replacement as typed.
    const bool on = !text.isEmpty();
    replaceAllBtn()->setEnabled(on);
    replaceBtn()->setEnabled(on);
}

QString findScrn::typedSearch() const
{
    // The grey hint is no search text, whatever the field holds while it shows.
    const ghostEF *f = findFld();
    // Both conditions are needed: someone who really types the hint's words has setToValue set,
    // and gets them back as a search.
    if (!f->setToValue && f->text() == kFindPlaceholder)
        return QString();
    return f->text();
}

void findScrn::setSearchParams(const QString &search)
{
    // gMyFind is a global shared pointer, so an empty one is filled here before it is used.
    if (!gMyFind)
        gMyFind = std::make_shared<findClass>();
    gMyFind->setSearchParams(search, replaceFld()->text(), globalSearchBox()->isChecked());
}

void findScrn::nextBtn_Action()
{
    // Blanks around the search are dropped, so "  cell " looks for "cell" and a field of blanks
    // alone only beeps.
    const QString search = typedSearch().trimmed();
    create2 *editor = create2::openEditor();
    if (search.isEmpty() || !editor) {
        Prompter::instance().beep();
        return;
    }
    // Stored before hndlFind runs, so gMyFind already holds this search during the step.
    setSearchParams(search);
    // The empty replacement marks a plain find; replaceBtn_Action never passes an empty one.
    editor->hndlFind(search, QString());
}

void findScrn::replaceBtn_Action()
{
    const QString search = typedSearch().trimmed();
    // The replacement is used as typed: blanks replace as blanks.
    const QString replacement = replaceFld()->text();
    create2 *editor = create2::openEditor();
    // The empty replacement is checked here too, because this method is public and can be called
    // without the button, whose enabled state would otherwise prevent it.
    if (search.isEmpty() || replacement.isEmpty() || !editor) {
        Prompter::instance().beep();
        return;
    }
    setSearchParams(search);
    editor->hndlFind(search, replacement);
}

// Covers the whole quiz whatever the whole-quiz box says, and leaves gMyFind as it was.
void findScrn::replaceAllBtn_Action()
{
    const QString typed = typedSearch();
    const QString replacement = replaceFld()->text();
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral("You are about to replace all instances of ") + typed + QStringLiteral(" with ") +
                replacement + QStringLiteral(" throughout the entire test (incl. Explanations).");
    q.explanation = QStringLiteral("This action is NOT undoable.");
    q.action = QStringLiteral("Replace");
    q.cancel = QStringLiteral("Cancel");
    q.escape = Prompter::Cancel;
    // Anything but "Replace" leaves the quiz unchanged, including Escape, which counts as
    // "Cancel".
    if (Prompter::instance().ask(q) != Prompter::Action)
        return;
    // Looked up after the question is answered, so it is the editor open at that moment.
    create2 *editor = create2::openEditor();
    const QString search = typed.trimmed();
    if (!editor || !gCurQuiz || search.isEmpty())
        return;
    // The question on screen goes into the quiz first, so its unsaved edits are
    // replaced with the rest instead of being lost when the editor shows it again.
    if (!editor->updateQuesBeforeParams())
        return;
    gCurQuiz->doReplaceAll(search, replacement);
    // Called last, so the editor picks up the quiz with the replacements already made.
    editor->hndlReplaceAllDone();
}
