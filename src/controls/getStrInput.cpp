/*
 * Runs a modal one-line question and hands back the typed text. getInfo loads the fields and
 * blocks in runModal; Enter in the field or a release on Accept ends in hndlAccept, which stores
 * the text in myInfo, while Cancel empties myInfo. The controls live in a ControlTable and are
 * looked up by name, so the names in the constructor's table, the accessors and the place calls
 * must agree.
 */
#include "controls/getStrInput.h"
#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "platform/Contrast.h"
#include "platform/Keys.h"
#include "platform/widgets/ControlTable.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
// A QPointer turns null when the prompt is destroyed, so no stale pointer stays behind for the
// next call of instance().
QPointer<getStrInput> g_strPrompt;
}

getStrInput *getStrInput::instance()
{
    return oneAtATime(g_strPrompt, [] { return new getStrInput; });
}

getStrInput::getStrInput() : PromptWindow(QStringLiteral("Information"), QSize(436, 270))
{
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // Has to exist before an accessor runs, since each of them reads m_controls.
    m_controls = new ControlTable(this, QSize(436, 270));
    m_controls->build({
        {"promptFld", ControlMakers::label(Qt::AlignLeft, QColor(65, 117, 189), true), QRect(40, 20, 360, 109),
         Lock::TopLeft, QStringLiteral("Untitled")},
        {"inputFld", ControlMakers::field(), QRect(58, 154, 320, 22)},
        {"acceptBtn", make<newCnvBtn>(), QRect(280, 220, 120, 29)},
        {"cancelBtn", make<newCnvBtn>(), QRect(140, 220, 120, 29)},
    });
    connect(acceptBtn(), &newCnvBtn::Open, this, &getStrInput::acceptBtn_Open);
    connect(acceptBtn(), &newCnvBtn::MouseUp, this, &getStrInput::acceptBtn_MouseUp);
    connect(cancelBtn(), &newCnvBtn::Open, this, &getStrInput::cancelBtn_Open);
    connect(cancelBtn(), &newCnvBtn::MouseUp, this, &getStrInput::cancelBtn_MouseUp);
    inputFld()->installEventFilter(this);
    inputFld()->setFocus();
    // The prompt's blue, deepened as far as the desktop's window colour needs for it to read.
    QPalette p = promptFld()->palette();
    p.setColor(QPalette::WindowText,
               Contrast::awayFrom(palette().color(QPalette::Window), p.color(QPalette::WindowText)));
    promptFld()->setPalette(p);
}

QLabel *getStrInput::promptFld() const
{
    return m_controls->get<QLabel>(QStringLiteral("promptFld"));
}
QLineEdit *getStrInput::inputFld() const
{
    return m_controls->get<QLineEdit>(QStringLiteral("inputFld"));
}
newCnvBtn *getStrInput::acceptBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("acceptBtn"));
}
newCnvBtn *getStrInput::cancelBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("cancelBtn"));
}

QString getStrInput::getInfo(const QString &prompt, const QString &proposal)
{
    promptFld()->setText(prompt);
    inputFld()->setText(proposal);
    // With the proposal selected, the first typed character replaces it.
    inputFld()->selectAll();
    inputFld()->setFocus();
    runModal();
    return myInfo;
}

void getStrInput::hndlAccept()
{
    // Stored before accept(), because getInfo returns myInfo as soon as runModal ends.
    myInfo = inputFld()->text();
    accept();
}

bool getStrInput::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses in the field are answered here and do not reach PromptWindow's filter; the true
    // returned for Enter also keeps that key from the line edit.
    if (watched == inputFld() && event->type() == QEvent::KeyPress)
        return inputFld_KeyDown(Keys::keyText(static_cast<QKeyEvent *>(event)));
    return PromptWindow::eventFilter(watched, event);
}

bool getStrInput::inputFld_KeyDown(const QString &key)
{
    if (!Globals::gIsEnterKey(key))
        return false;
    hndlAccept();
    return true;
}

void getStrInput::acceptBtn_Open()
{
    // Repeats the rectangle of the constructor's table; move the button in both places, or it
    // jumps back when Open is raised.
    m_controls->place(QStringLiteral("acceptBtn"), QRect(280, 220, 120, 29));
    acceptBtn()->setCaption(QStringLiteral("Accept"), true, 0, false);
}

void getStrInput::acceptBtn_MouseUp(int, int)
{
    acceptBtn()->hndlMouseUp();
    hndlAccept();
}

void getStrInput::cancelBtn_Open()
{
    m_controls->place(QStringLiteral("cancelBtn"), QRect(140, 220, 120, 29));
    cancelBtn()->setCaption(QStringLiteral("Cancel"), false, 0, false);
}

void getStrInput::cancelBtn_MouseUp(int, int)
{
    cancelBtn()->hndlMouseUp();
    // Drops any answer kept from before, so getInfo returns the empty string.
    myInfo.clear();
    reject();
}
