/*
 * Asks for a password in a modal prompt and has a checking function judge it. showMessage, ask and
 * showChecked each set that function and hand over to run, which fills in the texts and waits
 * until the prompt closes. Enter or the accept button leads to hndlInput, which closes the prompt
 * on a match and otherwise shows the warnings and leaves it open for another try. The count of
 * wrong entries belongs to the file, not the window, so a newly made prompt carries on from it.
 */
#include "controls/getInputScrn.h"
#include "app/Globals.h"
#include "app/StudentPassword.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "platform/Keys.h"
#include "platform/Resources.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace {
// Becomes null by itself when the prompt is destroyed, so instance() then makes a new one.
QPointer<getInputScrn> g_inputPrompt;
// Counted across showings: cancelling and asking again does not start afresh.
int g_wrongInARow = 0;
int g_retryWaitMs = 5000;
} // namespace

void getInputScrn::setRetryWait(int milliseconds)
{
    // Read when a wait begins, so a new value leaves a wait already running as it is.
    g_retryWaitMs = milliseconds;
}

void getInputScrn::resetWrongEntries()
{
    // Clears the count only; fields disabled by a running wait stay so until its timer fires.
    g_wrongInARow = 0;
}

getInputScrn *getInputScrn::instance()
{
    return oneAtATime(g_inputPrompt, [] { return new getInputScrn; });
}

getInputScrn::getInputScrn() : PromptWindow(QStringLiteral("Information"), QSize(390, 226))
{
    setFixedSize(390, 226);
    using ControlMakers::label;
    m_controls = new ControlTable(this, QSize(390, 226));
    m_controls->build({
        {"Canvas1", make<Canvas>(), QRect(10, 10, 64, 66)},
        {"theMsgFld", ControlMakers::field(true), QRect(125, 77, 140, 22)},
        {"promptTxt", label(Qt::AlignLeft, Qt::black, true), QRect(84, 20, 286, 36)},
        {"sorryWarn", label(Qt::AlignHCenter, QColor(255, 0, 0)), QRect(105, 100, 180, 20), Lock::TopLeft,
         QStringLiteral("Sorry! Password Invalid."), 0, false, false},
        {"sorryWarn2", label(Qt::AlignHCenter), QRect(135, 120, 120, 16), Lock::TopLeft,
         QStringLiteral("Check 'Caps Lock'"), 10, false, false},
        {"cancelBtn", make<newCnvBtn>(), QRect(112, 177, 120, 29)},
        {"acceptBtn", make<newCnvBtn>(), QRect(250, 177, 120, 29)},
        {"setPWBox", make<QCheckBox>(), QRect(20, 149, 16, 16), Lock::TopLeft, QString(), 0, false, false},
        {"Label1", label(Qt::AlignLeft), QRect(41, 148, 152, 20), Lock::TopLeft,
         QStringLiteral("Don't ask again this session"), 10, false, false},
    });
    // Ticking the box leaves the keyboard in the password field, so Enter still reaches the event
    // filter.
    setPWBox()->setFocusPolicy(Qt::NoFocus);
    ControlMakers::fitText(Label1());
    connect(Canvas1(), &Canvas::Paint, this, &getInputScrn::Canvas1_Paint);
    connect(cancelBtn(), &newCnvBtn::MouseUp, this, &getInputScrn::cancelBtn_MouseUp);
    connect(acceptBtn(), &newCnvBtn::MouseUp, this, &getInputScrn::acceptBtn_MouseUp);
    theMsgFld()->installEventFilter(this);
    theMsgFld()->setFocus();
}

Canvas *getInputScrn::Canvas1() const
{
    return m_controls->get<Canvas>(QStringLiteral("Canvas1"));
}
QLineEdit *getInputScrn::theMsgFld() const
{
    return m_controls->get<QLineEdit>(QStringLiteral("theMsgFld"));
}
QLabel *getInputScrn::promptTxt() const
{
    return m_controls->get<QLabel>(QStringLiteral("promptTxt"));
}
QLabel *getInputScrn::sorryWarn() const
{
    return m_controls->get<QLabel>(QStringLiteral("sorryWarn"));
}
QLabel *getInputScrn::sorryWarn2() const
{
    return m_controls->get<QLabel>(QStringLiteral("sorryWarn2"));
}
newCnvBtn *getInputScrn::cancelBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("cancelBtn"));
}
newCnvBtn *getInputScrn::acceptBtn() const
{
    return m_controls->get<newCnvBtn>(QStringLiteral("acceptBtn"));
}
QCheckBox *getInputScrn::setPWBox() const
{
    return m_controls->get<QCheckBox>(QStringLiteral("setPWBox"));
}
QLabel *getInputScrn::Label1() const
{
    return m_controls->get<QLabel>(QStringLiteral("Label1"));
}

bool getInputScrn::showMessage(const QString &prompt, const QString &expected, const QString &alternative,
                               const QString &acceptCaption, const QString &cancelCaption, bool offerBox)
{
    rightAnswer = expected;
    altAnswer = alternative;
    // The answers are read from the members at each try, as the lambda captures only this. An
    // empty alternative means there is none; without that test an empty entry would match it.
    return ask(
        prompt,
        [this](const QString &typed) { return typed == rightAnswer || (!altAnswer.isEmpty() && typed == altAnswer); },
        acceptCaption, cancelCaption, offerBox);
}

bool getInputScrn::ask(const QString &prompt, std::function<bool(const QString &)> accepts,
                       const QString &acceptCaption, const QString &cancelCaption, bool offerBox)
{
    m_accepts = std::move(accepts);
    if (offerBox) {
        setPWBox()->setVisible(true);
        // The tick starts from the present session setting; hndlInput writes it back when an entry
        // is accepted.
        setPWBox()->setChecked(Globals::gPasswordSet);
        Label1()->setVisible(true);
    }
    return run(prompt, acceptCaption, cancelCaption);
}

bool getInputScrn::showChecked(const QString &prompt, std::function<bool(const QString &)> accepts,
                               const QString &acceptCaption, const QString &cancelCaption)
{
    // Only the function passed in decides here, so no answer from an earlier showMessage is kept.
    rightAnswer.clear();
    altAnswer.clear();
    m_accepts = std::move(accepts);
    // The same window can be shown again, so a box that an earlier ask() made visible has to be
    // hidden.
    setPWBox()->setVisible(false);
    Label1()->setVisible(false);
    return run(prompt, acceptCaption, cancelCaption);
}

bool getInputScrn::run(const QString &prompt, const QString &acceptCaption, const QString &cancelCaption)
{
    promptTxt()->setText(prompt);
    if (Globals::gSpeechOn)
        Speaker::instance().say(prompt);
    myCancelCap = cancelCaption;
    myActionCap = acceptCaption;
    m_controls->place(QStringLiteral("cancelBtn"), QRect(112, 177, 120, 29));
    cancelBtn()->setCaption(myCancelCap, false, 0, false);
    cancelBtn()->update();
    m_controls->place(QStringLiteral("acceptBtn"), QRect(250, 177, 120, 29));
    acceptBtn()->setCaption(myActionCap, true, 0, false);
    acceptBtn()->update();
    // Until this is set, hndlInput ignores Enter and the accept button.
    returnMsg = true;
    theMsgFld()->setVisible(true);
    theMsgFld()->setFocus();
    runModal();
    return theResult;
}

// Asks even when gPasswordSet is already true; here that flag only decides whether the box starts
// ticked.
bool getInputScrn::askAdminPassword()
{
    // Checked against the stored hash; a match is remembered for this run.
    return instance()->ask(
        QStringLiteral("Please enter the administrative password."),
        [](const QString &typed) { return !Globals::gPrefs || Globals::gPrefs->checkAdminPassword(typed); },
        QStringLiteral("Accept"), QStringLiteral("Cancel"), true);
}

// Judges one entry, with three outcomes: a match closes the prompt with true, a failure of the
// hashing itself closes it with false, and a wrong entry keeps it open.
void getInputScrn::hndlInput()
{
    if (!returnMsg)
        return;
    const QString typed = theMsgFld()->text();
    bool accepted = false;
    try {
        // With no checking function set, the entry counts as wrong.
        accepted = m_accepts && m_accepts(typed);
    } catch (const PasswordHashingError &e) {
        // No password can be checked here: saying it is wrong would be a lie, and another try is no use.
        StudentPassword::tellRefused(e, QStringLiteral("Passwords cannot be checked on this computer."));
        // The count of wrong entries and gPasswordSet stay as they were, since nothing was judged.
        theResult = false;
        reject();
        return;
    }
    if (accepted) {
        g_wrongInARow = 0;
        theResult = true;
        // An accepted entry also clears the flag when the box is hidden or unticked. isHidden()
        // tells whether the box itself was hidden, whatever the state of the window around it.
        Globals::gPasswordSet = !setPWBox()->isHidden() && setPWBox()->isChecked();
        accept();
        return;
    }
    sorryWarn()->setVisible(true);
    sorryWarn2()->setVisible(true);
    // A wrong entry ends an earlier "don't ask again" as well.
    Globals::gPasswordSet = false;
    theResult = false;
    // Guessing is slowed down: past a few wrong entries each try waits.
    if (++g_wrongInARow >= kTriesBeforeWait) {
        // Disabling both closes the two ways into hndlInput, while cancel still works. The count
        // is not reset after the wait, so each further wrong entry waits again until one is
        // accepted.
        theMsgFld()->setEnabled(false);
        acceptBtn()->setEnabled(false);
        // With this as the context object, Qt drops the call if the prompt is destroyed during the
        // wait. The field gives up the focus when disabled, so it is given back at the end.
        QTimer::singleShot(g_retryWaitMs, this, [this] {
            theMsgFld()->setEnabled(true);
            acceptBtn()->setEnabled(true);
            theMsgFld()->setFocus();
        });
    }
}

bool getInputScrn::eventFilter(QObject *watched, QEvent *event)
{
    // The handler's result decides the key's fate: true swallows it, false lets the field have it.
    if (watched == theMsgFld() && event->type() == QEvent::KeyPress)
        return theMsgFld_KeyDown(Keys::keyText(static_cast<QKeyEvent *>(event)));
    return PromptWindow::eventFilter(watched, event);
}

void getInputScrn::Canvas1_Paint(QPainter &g)
{
    g.drawImage(QPoint(0, 0), Resources::picture(QStringLiteral("msgBoxIcon")));
}

bool getInputScrn::theMsgFld_KeyDown(const QString &key)
{
    if (!Globals::gIsEnterKey(key))
        return false;
    hndlInput();
    return true;
}

void getInputScrn::cancelBtn_MouseUp(int, int)
{
    cancelBtn()->hndlMouseUp();
    // The same window may hold true from an earlier showing, and run returns this value however
    // the prompt closes, so it is set before reject().
    theResult = false;
    reject();
}

void getInputScrn::acceptBtn_MouseUp(int, int)
{
    acceptBtn()->hndlMouseUp();
    hndlInput();
}
