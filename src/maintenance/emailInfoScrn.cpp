/*
 * Lets the user edit the outgoing mail settings in a modal window and stores them only after the
 * entries pass. The constructor fills the fields from gPrefs, Save runs validateEntries() and
 * writes them back, and showMe() waits in a nested event loop that closed() ends, with mySuccess
 * as the answer. Two flags steer the password: m_passwordKept means that the field shows the mask
 * for a stored one, m_passwordUnread that the keyring could not be reached. Typing in the field
 * clears both; while either is set, saving leaves the stored password alone.
 */
#include "maintenance/emailInfoScrn.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "maintenance/ModalRun.h"
#include "panels/PanelPictures.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

using namespace Globals;

namespace {
// The window deletes itself on closing; a QPointer then turns null where a plain pointer would
// dangle.
QPointer<emailInfoScrn> g_emailInfoScrn;

const QString kKeyringUnreachable =
    QStringLiteral("The desktop's keyring cannot be reached: the saved email password cannot be read.");
const QString kInstruction = QStringLiteral("Please enter the information for your OUTGOING mail server. If you do not "
                                            "know this information, press <Cancel>.");

QWidget *makeEmailField(QWidget *parent)
{
    // The cast is unchecked, so it holds only as long as ControlMakers::field() builds a
    // QLineEdit. The hints keep an on-screen keyboard from completing or capitalising words, which
    // would spoil host names and addresses.
    auto *f = static_cast<QLineEdit *>(ControlMakers::field()(parent));
    f->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    return f;
}

QWidget *makeEmailPassword(QWidget *parent)
{
    auto *f = static_cast<QLineEdit *>(ControlMakers::field(true)(parent));
    // ImhSensitiveData asks the input method not to remember what is typed here.
    f->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return f;
}

QWidget *makeEmailInfo(QWidget *parent)
{
    return ControlMakers::label(Qt::AlignLeft | Qt::AlignTop, Qt::black, true)(parent);
}

QWidget *makeAuthBox(QWidget *parent)
{
    auto *b = new QCheckBox(parent);
    // ClickFocus takes the box out of the Tab order, which the constructor lays out as server,
    // username, password and port.
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}
} // namespace

QString emailInfoScrn::passwordMask()
{
    // The length is fixed, so the mask does not show how long the real password is. Whether a
    // password is kept is recorded in m_passwordKept and not found by comparing text, so a typed
    // password of eight asterisks is stored like another.
    return QStringLiteral("********");
}

// Reads an optional sign and the digits after it and ignores what follows: "587 tls" gives 587,
// "smtp" and an empty field give 0, "-0" gives 0 and "-25" gives nullopt.
std::optional<int> emailInfoScrn::portFromText(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    qint64 n = 0;
    bool digits = false;
    // isDigit() alone also accepts the digits of other scripts, so the code is limited to ASCII.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        digits = true;
        n = n * 10 + t[i++].digitValue();
        // Leaving at the first value above 65535 also keeps n from overflowing on long input:
        // "70000" runs through 7, 70, 700 and 7000 and stops at 70000.
        if (n > 65535)
            return std::nullopt;
    }
    if (!digits)
        return 0;
    if (negative && n != 0)
        return std::nullopt;
    return int(n);
}

emailInfoScrn *emailInfoScrn::instance()
{
    return oneAtATime(g_emailInfoScrn, [] { return new emailInfoScrn; });
}

// A call while the window already waits only brings it forward and returns false; the first caller
// still gets the real answer. A second loop would replace m_loop, and closed() could then no
// longer end the first wait.
bool emailInfoScrn::showMe()
{
    QPointer<emailInfoScrn> w = instance();
    if (w->m_loop) {
        w->raise();
        w->activateWindow();
        return false;
    }
    ModalRun::showAndWait(w, w->m_loop);
    // The window can be gone after closing, so the QPointer is tested before mySuccess is read. A
    // vanished window counts as not saved.
    return w && w->mySuccess;
}

emailInfoScrn::emailInfoScrn()
    : VendrelWindow("emailInfoScrn", [] {
          // The base class needs the finished frame, so a function called on the spot fills it in.
          // Equal minimum, maximum and starting sizes fix the window at 460 by 340.
          Frame f;
          f.kind = Kind::Modal;
          f.title = QStringLiteral("My Email Settings");
          f.size = QSize(460, 340);
          f.minSize = f.size;
          f.maxSize = f.size;
          f.resizable = false;
          f.maximiseBox = false;
          return f;
      }())
{
    setAttribute(Qt::WA_DeleteOnClose);
    const auto right = ControlMakers::label(Qt::AlignRight | Qt::AlignVCenter);
    const auto left = ControlMakers::label(Qt::AlignLeft | Qt::AlignVCenter);
    const auto example = ControlMakers::label(Qt::AlignHCenter | Qt::AlignVCenter, QColor(70, 70, 70));
    buildControls({
        {"InfoFld", makeEmailInfo, QRect(35, 12, 390, 48), Lock::TopLeft, kInstruction},
        {"StaticText2", left, QRect(40, 60, 100, 20), Lock::TopLeft, QStringLiteral("SMTP Settings:")},
        {"passwordFld", makeEmailPassword, QRect(123, 207, 120, 22)},
        {"StaticText3", right, QRect(40, 207, 71, 20), Lock::TopLeft, QStringLiteral("Password:")},
        {"usernameFld", makeEmailField, QRect(123, 147, 240, 22)},
        {"StaticText4", right, QRect(40, 147, 71, 20), Lock::TopLeft, QStringLiteral("Username:")},
        {"serverFld", makeEmailField, QRect(123, 92, 240, 22)},
        {"StaticText5", right, QRect(40, 93, 71, 20), Lock::TopLeft, QStringLiteral("Server:")},
        {"StaticText6", example, QRect(124, 115, 240, 16), Lock::TopLeft, QStringLiteral("(e.g. smtp.myschool.org)"),
         9},
        {"StaticText7", example, QRect(123, 171, 240, 16), Lock::TopLeft, QStringLiteral("(e.g. teacher@myschool.org)"),
         9},
        {"authReqBox", makeAuthBox, QRect(123, 239, 254, 20), Lock::TopLeft,
         QStringLiteral("Password Authentication Required")},
        {"cancelBtn", make<newCnvBtn>(), QRect(150, 290, 120, 29)},
        {"saveBtn", make<newCnvBtn>(), QRect(310, 290, 120, 29)},
        {"StaticText8", right, QRect(260, 207, 44, 20), Lock::TopLeft, QStringLiteral("Port:")},
        {"portFld", makeEmailField, QRect(310, 207, 53, 22)},
        {"notifyBtn", make<Canvas>(), QRect(35, 290, 32, 32)},
    });
    if (gPrefs) {
        serverFld()->setText(gPrefs->prEmailServer);
        usernameFld()->setText(gPrefs->prEmailUser);
        // The stored password is never shown back: a set one shows as the mask. It is
        // read from the keyring now; a keyring out of reach is said plainly.
        QString stored;
        // Ok puts the mask in the field, and Unavailable leaves it empty with m_passwordUnread
        // set. With another status both flags stay false, so Save stores whatever the field holds.
        const auto status = gPrefs->emailPassword(stored);
        m_passwordKept = status == CredentialStore::Status::Ok;
        m_passwordUnread = status == CredentialStore::Status::Unavailable;
        passwordFld()->setText(m_passwordKept ? passwordMask() : QString());
        authReqBox()->setChecked(gPrefs->prEmailAuth);
        portFld()->setText(QString::number(gPrefs->prEmailPort));
        if (m_passwordUnread)
            showFailure(kKeyringUnreachable);
    }
    // textEdited is sent for the user's changes and not for setText(), so filling in the mask
    // above does not clear the flags. From the first edit on, the field's text is what Save
    // stores.
    connect(passwordFld(), &QLineEdit::textEdited, this, [this] {
        m_passwordKept = false;
        m_passwordUnread = false;
    });
    cancelBtn()->setCaption(QStringLiteral("Cancel"), false, 0, false);
    saveBtn()->setCaption(QStringLiteral("Save"), true, 0, false);
    setTabOrder(serverFld(), usernameFld());
    setTabOrder(usernameFld(), passwordFld());
    setTabOrder(passwordFld(), portFld());

    // The button deals with the mouse-up itself before the action runs, because the action may
    // close the window.
    connect(saveBtn(), &newCnvBtn::MouseUp, this, [this] {
        saveBtn()->hndlMouseUp();
        saveBtn_MouseUp();
    });
    connect(cancelBtn(), &newCnvBtn::MouseUp, this, [this] {
        cancelBtn()->hndlMouseUp();
        mySuccess = false;
        close();
    });
    connect(notifyBtn(), &Canvas::Paint, this, [this](QPainter &g) {
        // The information button: a blue disc with an "i", drawn to the canvas's size.
        g.setRenderHint(QPainter::Antialiasing);
        // One pixel stays free on each side, so the outline, 1.5 wide and thus reaching 0.75
        // beyond the edge, is not cut off. A canvas of 32 pixels gives a disc of 30 and a letter
        // of int(30 * 0.65) = 19 pixels.
        const QRectF r(1, 1, notifyBtn()->width() - 2, notifyBtn()->height() - 2);
        // A blue deep enough for the white "i" to read on it.
        g.setPen(QPen(QColor(0x1d, 0x4f, 0x9c), 1.5));
        g.setBrush(QColor(0x2f, 0x6a, 0xc0));
        g.drawEllipse(r);
        QFont f = g.font();
        f.setBold(true);
        f.setPixelSize(int(r.height() * 0.65));
        g.setFont(f);
        g.setPen(Qt::white);
        g.drawText(r, Qt::AlignCenter, QStringLiteral("i"));
    });
    connect(notifyBtn(), &Canvas::MouseUp, this, &emailInfoScrn::notifyBtn_MouseUp);
    serverFld()->setFocus();
}

QLabel *emailInfoScrn::InfoFld() const
{
    return control<QLabel>(QStringLiteral("InfoFld"));
}
QLineEdit *emailInfoScrn::passwordFld() const
{
    return control<QLineEdit>(QStringLiteral("passwordFld"));
}
QLineEdit *emailInfoScrn::usernameFld() const
{
    return control<QLineEdit>(QStringLiteral("usernameFld"));
}
QLineEdit *emailInfoScrn::serverFld() const
{
    return control<QLineEdit>(QStringLiteral("serverFld"));
}
QCheckBox *emailInfoScrn::authReqBox() const
{
    return control<QCheckBox>(QStringLiteral("authReqBox"));
}
newCnvBtn *emailInfoScrn::cancelBtn() const
{
    return control<newCnvBtn>(QStringLiteral("cancelBtn"));
}
newCnvBtn *emailInfoScrn::saveBtn() const
{
    return control<newCnvBtn>(QStringLiteral("saveBtn"));
}
QLineEdit *emailInfoScrn::portFld() const
{
    return control<QLineEdit>(QStringLiteral("portFld"));
}
Canvas *emailInfoScrn::notifyBtn() const
{
    return control<Canvas>(QStringLiteral("notifyBtn"));
}

// The message takes the place of the instruction and stays there, in red, until the next failure
// or the end of the window. The constructor calls this too, which works only after buildControls()
// has made InfoFld.
void emailInfoScrn::showFailure(const QString &message)
{
    InfoFld()->setText(message);
    InfoFld()->setStyleSheet(QStringLiteral("color: #FF0000; background: transparent;"));
    if (gSpeechOn)
        Speaker::instance().say(message);
}

// Stops at the first failure, in the order server, username, its form as an address, password,
// port, so one message is shown at a time. It stores nothing.
bool emailInfoScrn::validateEntries()
{
    // The entries are checked as they will be stored: trimmed, so a server of
    // blanks is no server.
    const QString server = serverFld()->text().trimmed();
    const QString user = usernameFld()->text().trimmed();
    QString password = passwordFld()->text().trimmed();
    // A kept password appears in the field only as the mask, so the real one is fetched again.
    // Testing the mask would let an empty stored password pass.
    if (m_passwordKept && gPrefs)
        gPrefs->emailPassword(password);
    if (server.isEmpty()) {
        showFailure(QStringLiteral("Please enter the SMTP server info."));
        return false;
    }
    if (user.isEmpty()) {
        showFailure(QStringLiteral("Please enter a valid user name."));
        return false;
    }
    if (!gIsEmailValid(user)) {
        showFailure(QStringLiteral("The email address you entered does not appear to be valid."));
        return false;
    }
    // Without authentication an empty password is accepted.
    if (authReqBox()->isChecked() && password.isEmpty()) {
        showFailure(QStringLiteral("Please enter the email password."));
        return false;
    }
    if (!portFromText(portFld()->text())) {
        showFailure(QStringLiteral("The port must be a number from 0 to 65535."));
        return false;
    }
    return true;
}

// Without preferences a click on Save does nothing more and the window stays open. When the user
// has cleared the field and authentication is off, the empty text is passed on as the new
// password.
void emailInfoScrn::saveBtn_MouseUp()
{
    if (!validateEntries() || !gPrefs)
        return;
    gPrefs->prEmailServer = serverFld()->text().trimmed();
    gPrefs->prEmailUser = usernameFld()->text().trimmed();
    // A password the keyring could not give is left to it, unless one was typed.
    if (!m_passwordKept && !m_passwordUnread)
        gPrefs->setEmailPassword(passwordFld()->text().trimmed());
    gPrefs->prEmailAuth = authReqBox()->isChecked();
    // The optional can be used without a test because validateEntries() has just accepted the same
    // text, and its range of 0 to 65535 fits a quint16.
    gPrefs->prEmailPort = quint16(*portFromText(portFld()->text()));
    // The password goes to the keyring, never into the file.
    gPrefs->saveLocalSettingsFile();
    // Set before close(), because closing ends the wait in showMe(), which then reads this flag.
    mySuccess = true;
    close();
}

void emailInfoScrn::notifyBtn_MouseUp()
{
    gShowMsg(false,
             QStringLiteral("This screen allows you to enter your email connection information.\nFor some tests, the "
                            "administrator may ask that your scores be sent by email. When this occurs, no "
                            "information other than your scores is sent.\n"),
             QStringLiteral("NO personal information is included."));
}

// The picture is stretched over the whole content area whatever its own size; the hint smooths the
// scaling.
void emailInfoScrn::paintContent(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage bkg = PanelPictures::picture(QStringLiteral("PlatnBkgNew"));
    g.drawImage(content()->rect(), bkg, bkg.rect());
}

void emailInfoScrn::closed()
{
    // A loop exists only for a window opened through showMe(); one shown in another way has no
    // wait to end.
    if (m_loop)
        m_loop->quit();
}
