/*
 * Shows an error report in a modal window and lets the user send it, go on or quit. showReport()
 * opens the window and blocks in a nested event loop until it closes; errors reported meanwhile
 * only raise a count in the open window, found through g_open. The report goes out over SMTP when
 * the mail settings can be used, otherwise as a link to the mail program. SMTP sending runs on
 * after the click: the report button stays disabled until errScrnSocket_Finished() brings the
 * outcome, then disappears after a success or is enabled again after an error.
 */
#include "maintenance/expReporterScrn.h"
#include "app/App.h"
#include "app/EmailSettings.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpClient.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTextEdit>
#include <QUrl>

using namespace Globals;

namespace {
// Set at the end of the constructor and null again once the window is deleted.
QPointer<expReporterScrn> g_open;

// Text percent-encoded as a 'mailto' link's header value: every UTF-8 octet but
// the unreserved ones of RFC 3986 escaped.
QByteArray mailtoEncoded(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : text.toUtf8()) {
        // Where char is signed, octets above 127 are negative and c >> 4 would index outside hex,
        // hence the cast. For "é" the octets are C3 and A9: C3 gives the digits 12 and 3, so
        // "%C3", and the whole becomes "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

QString subjectLine()
{
    return App::instance().getLongVers() + QStringLiteral(" error");
}
} // namespace

// Returns only after a new window has closed, but at once when the error was merely counted. A
// window already closing can no longer show a count to the user, so a new one is opened instead.
void expReporterScrn::showReport(const QString &report)
{
    // A second exception while a report is open (a paint that keeps failing)
    // is counted there rather than stacking windows.
    if (g_open && !g_open->isClosing()) {
        g_open->countAnother();
        return;
    }
    auto *w = new expReporterScrn(report);
    w->showModal();
}

expReporterScrn *expReporterScrn::openWindow()
{
    // A window that is closing but not yet deleted counts as no window, the same rule as in
    // showReport().
    return g_open && !g_open->isClosing() ? g_open.data() : nullptr;
}

expReporterScrn::expReporterScrn(const QString &text)
    : VendrelWindow("expReporterScrn", Frame{Kind::Modal, QStringLiteral("Error Reporting"), QSize(450, 440),
                                             QSize(450, 440), QSize(450, 440), false, false, false, false}),
      m_socket(new SmtpClient(this))
{
    m_socket->setObjectName(QStringLiteral("errScrnSocket"));
    const QString thanks = QStringLiteral(
        "Please report this error so Norwend Software can use this info to improve Vendrel. ONLY the info shown in "
        "the box is sent to Norwend Software using your default email account.\nThank you.");
    buildControls({
        {"StaticText1", make<QLabel>(), QRect(84, 14, 283, 24), Lock::TopLeft, QStringLiteral("An Error Has Occurred"),
         18},
        {"errVersTxt", make<QLabel>(), QRect(147, 50, 157, 20)},
        {"StaticText2", make<QLabel>(), QRect(40, 71, 370, 83), Lock::TopLeft, thanks},
        {"StaticText3", make<QLabel>(), QRect(40, 164, 370, 38), Lock::TopLeft,
         QStringLiteral("NOTE: Depending on the type and severity of the error, Vendrel may or may not be able to "
                        "continue.")},
        {"errFld", make<QTextEdit>(), QRect(40, 234, 370, 134)},
        {"reportBtn", make<newCnvBtn>(), QRect(30, 386, 120, 29)},
        {"ignoreBtn", make<newCnvBtn>(), QRect(165, 386, 120, 29)},
        {"quitBtn", make<newCnvBtn>(), QRect(300, 386, 120, 29)},
        {"StaticText4", make<QLabel>(), QRect(39, 215, 100, 16), Lock::TopLeft, QStringLiteral("Error Message:"), 10},
        // Where sending reports how it goes; the report itself stays in errFld.
        {"statusLbl", make<QLabel>(), QRect(150, 215, 260, 16), Lock::TopLeft, QString(), 10},
        {"moreErrLbl", make<QLabel>(), QRect(40, 418, 370, 16), Lock::TopLeft, QString(), 10, false, false},
    });

    // With plain text, angle brackets in a label's text appear as written and are not taken for
    // markup.
    for (QLabel *l :
         {StaticText1(), errVersTxt(), StaticText2(), StaticText3(), StaticText4(), statusLbl(), moreErrLbl()})
        l->setTextFormat(Qt::PlainText);
    QPalette red = StaticText1()->palette();
    red.setColor(QPalette::WindowText, QColor(255, 6, 12));
    StaticText1()->setPalette(red);
    StaticText1()->setAlignment(Qt::AlignCenter);
    errVersTxt()->setAlignment(Qt::AlignCenter);
    errVersTxt()->setAutoFillBackground(true);
    StaticText2()->setWordWrap(true);
    StaticText2()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText3()->setWordWrap(true);
    StaticText3()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont italic = StaticText3()->font();
    italic.setItalic(true);
    StaticText3()->setFont(italic);
    statusLbl()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QTextEdit *field = errFld();
    // Pasted text loses its formatting, and Tab moves on to the next control where it would
    // otherwise put a tab character into the report.
    field->setAcceptRichText(false);
    field->setTabChangesFocus(true);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reportBtn()->setToolTip(QStringLiteral("Report the problem to Norwend Software"));
    ignoreBtn()->setToolTip(QStringLiteral("Ignore the error and attempt to continue."));
    quitBtn()->setToolTip(QStringLiteral("Quit this application. Unsaved changes will be lost."));

    connect(reportBtn(), &newCnvBtn::MouseUp, this, &expReporterScrn::reportBtn_MouseUp);
    connect(ignoreBtn(), &newCnvBtn::MouseUp, this, &expReporterScrn::ignoreBtn_MouseUp);
    connect(quitBtn(), &newCnvBtn::MouseUp, this, &expReporterScrn::quitBtn_MouseUp);
    connect(m_socket, &SmtpClient::connectionEstablished, this, &expReporterScrn::errScrnSocket_ConnectionEstablished);
    connect(m_socket, &SmtpClient::finished, this, &expReporterScrn::errScrnSocket_Finished);
    errVersTxt_Open();
    reportBtn_Open();
    ignoreBtn_Open();
    quitBtn_Open();

    // The report as the application composed it, then the versions, the date and a request for comments.
    const QString date = QLocale().toString(gToday().date(), QLocale::ShortFormat);
    // setPlainText() shows markup in the error text as it stands. The field can be edited and is
    // read only when the report button is clicked, so what the user adds or deletes is reflected
    // in what is sent.
    field->setPlainText(text + EOL + App::instance().getLongVers() + EOL + date + EOL +
                        QStringLiteral(" *Please feel free to add your comments."));
    // Set last, when the controls exist: an error reported while the window is being built must
    // not be counted in a label that is not there yet.
    g_open = this;
}

expReporterScrn::~expReporterScrn() = default;

void expReporterScrn::showModal()
{
    // The window can be deleted while the loop runs, so after the wait its members are reached
    // only through this pointer.
    QPointer<expReporterScrn> self(this);
    QEventLoop loop;
    // The loop lives on this function's stack. m_loop lets closed() end it and is cleared after
    // the wait, so that a later call cannot reach a loop that is gone.
    m_loop = &loop;
    // Ends the wait also when the window is destroyed without closed() having run; the caller
    // would otherwise stay blocked.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    activateWindow();
    // The window closes by its buttons or keys (and is deleted then), which ends the wait.
    loop.exec(QEventLoop::DialogExec);
    if (self)
        self->m_loop = nullptr;
}

void expReporterScrn::closed()
{
    if (m_loop)
        m_loop->quit();
}

void expReporterScrn::countAnother()
{
    // The error the window was opened for does not pass through here, so the number covers only
    // those that came after it.
    ++m_moreErrors;
    moreErrLbl()->setText(
        m_moreErrors == 1 ? QStringLiteral("1 more error occurred while this window was open.")
                          : QStringLiteral("%1 more errors occurred while this window was open.").arg(m_moreErrors));
    moreErrLbl()->setVisible(true);
}

// ---- Controls ------------------------------------------------------------------------

QLabel *expReporterScrn::StaticText1() const
{
    return control<QLabel>(QStringLiteral("StaticText1"));
}
QLabel *expReporterScrn::errVersTxt() const
{
    return control<QLabel>(QStringLiteral("errVersTxt"));
}
QLabel *expReporterScrn::StaticText2() const
{
    return control<QLabel>(QStringLiteral("StaticText2"));
}
QLabel *expReporterScrn::StaticText3() const
{
    return control<QLabel>(QStringLiteral("StaticText3"));
}
QTextEdit *expReporterScrn::errFld() const
{
    return control<QTextEdit>(QStringLiteral("errFld"));
}
newCnvBtn *expReporterScrn::reportBtn() const
{
    return control<newCnvBtn>(QStringLiteral("reportBtn"));
}
newCnvBtn *expReporterScrn::ignoreBtn() const
{
    return control<newCnvBtn>(QStringLiteral("ignoreBtn"));
}
newCnvBtn *expReporterScrn::quitBtn() const
{
    return control<newCnvBtn>(QStringLiteral("quitBtn"));
}
QLabel *expReporterScrn::StaticText4() const
{
    return control<QLabel>(QStringLiteral("StaticText4"));
}
QLabel *expReporterScrn::statusLbl() const
{
    return control<QLabel>(QStringLiteral("statusLbl"));
}
QLabel *expReporterScrn::moreErrLbl() const
{
    return control<QLabel>(QStringLiteral("moreErrLbl"));
}

// ---- Handlers ------------------------------------------------------------------------

void expReporterScrn::errVersTxt_Open()
{
    errVersTxt()->setText(App::instance().getLongVers());
}

void expReporterScrn::reportBtn_Open()
{
    reportBtn()->setCaption(QStringLiteral("Report..."), false, 0, false);
}

void expReporterScrn::ignoreBtn_Open()
{
    ignoreBtn()->setCaption(QStringLiteral("Ignore"), false, 0, false);
}

void expReporterScrn::quitBtn_Open()
{
    quitBtn()->setCaption(QStringLiteral("Quit Vendrel"), true, 0, false);
}

// Subject and body are escaped, but the address goes in as it is, so it must not contain
// characters with a meaning of their own in a link.
QByteArray expReporterScrn::mailtoLink(const QString &to, const QString &subject, const QString &body)
{
    // Every line end of the body goes as the pair CR LF.
    QString text = body;
    // The pairs must be reduced first: if single CRs were replaced before them, each CR LF would
    // turn into two line ends. With all ends as LF, the last step makes one pair of each, which
    // appears in the link as "%0D%0A".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return "mailto:" + to.toUtf8() + "?subject=" + mailtoEncoded(subject) + "&body=" + mailtoEncoded(text);
}

void expReporterScrn::reportBtn_MouseUp()
{
    reportBtn()->hndlMouseUp();
    // A click that arrives while a send is under way is dropped here, so the same report is not
    // queued twice.
    if (!reportBtn()->isEnabled())
        return;
    const QString body = errFld()->toPlainText();
    // Without a password the keyring can give, the report goes through the mail program instead.
    if (gPrefs && gPrefs->verifyEmailInfo() && EmailSettings::applyTo(*gPrefs, *m_socket)) {
        // The conditions above run in order: applyTo() touches the socket only when preferences
        // exist and verifyEmailInfo() has passed. The sender is the stored username, which the
        // settings window accepts only in the form of an email address.
        MailMessage m;
        m.setSender(gPrefs->prEmailUser);
        m.setSubject(subjectLine());
        m.setBody(body);
        m.appendHeader(QStringLiteral("X-Mailer"), QStringLiteral("Vendrel Notification"));
        m.addRecipient(supportMailbox());
        // One report at a time: the button waits for the outcome.
        reportBtn()->setEnabled(false);
        statusLbl()->setText(QStringLiteral("Connecting..."));
        // The message is queued before send(). The outcome comes later through
        // errScrnSocket_Finished(), so this handler returns at once and the window stays usable.
        m_socket->appendMessage(m);
        m_socket->send();
        return;
    }
    // The link is escaped already, so fromEncoded() takes its percent codes as they are. Nothing
    // is heard back from the mail program about the sending, so the report counts as handed over
    // from here on.
    QDesktopServices::openUrl(QUrl::fromEncoded(mailtoLink(supportMailbox(), subjectLine(), body), QUrl::StrictMode));
    reportGone();
}

// Hiding the button keeps the same report from being sent twice from this window. Both routes end
// here: the mail program's right after the link is opened, the SMTP one only after a success.
void expReporterScrn::reportGone()
{
    ignoreBtn()->setCaption(QStringLiteral("Continue"), false, 0, false);
    ignoreBtn()->update();
    reportBtn()->setVisible(false);
}

void expReporterScrn::ignoreBtn_MouseUp()
{
    ignoreBtn()->hndlMouseUp();
    // Closing ends the wait in showModal(), so the program goes on behind the call of
    // showReport().
    close();
}

void expReporterScrn::quitBtn_MouseUp()
{
    quitBtn()->hndlMouseUp();
    // The settings changed in this run reach their file before the program ends.
    if (gPrefs && gPrefs->prefFileDirty)
        gPrefs->saveLocalSettingsFile();
    // close() asks the loop in showModal() to end, but that loop returns only after this handler
    // is done, so endProgram() is still called from inside it.
    close();
    endProgram();
}

void expReporterScrn::errScrnSocket_ConnectionEstablished()
{
    statusLbl()->setText(QStringLiteral("Sending email..."));
}

void expReporterScrn::errScrnSocket_Finished(const SmtpResult &result)
{
    // There is no default branch, so a compiler can warn when an outcome is added and not handled
    // here. A cancelled send changes nothing on screen.
    switch (result.outcome) {
    case SmtpResult::Outcome::Sent:
        errScrnSocket_MailSent();
        break;
    case SmtpResult::Outcome::ServerError:
    case SmtpResult::Outcome::Failed: // no server reached, or none that greeted: the same for the user
        errScrnSocket_ServerError();
        break;
    case SmtpResult::Outcome::Cancelled:
        break;
    }
}

void expReporterScrn::errScrnSocket_MailSent()
{
    statusLbl()->setText(QStringLiteral("Your message was sent. Thank you."));
    // Enabled again although reportGone() hides it, so that its state no longer stands for a send
    // in progress.
    reportBtn()->setEnabled(true);
    reportGone();
}

// The report stays in errFld, so the user can copy it or press the report button again, which
// makes a new attempt with the text as it is then.
void expReporterScrn::errScrnSocket_ServerError()
{
    statusLbl()->setText(QStringLiteral("The email was not sent."));
    reportBtn()->setEnabled(true);
    gShowMsg(true,
             QStringLiteral("There was an error sending the email. ") + EOL +
                 QStringLiteral("Please copy the error message and send to ") + supportMailbox() +
                 QStringLiteral(" using your email client.") + EOL + QStringLiteral("Thank you."),
             QString());
}

// The report field, while it has the focus, takes Return itself as a new line, so writing comments
// there does not close the window.
void expReporterScrn::keyPressEvent(QKeyEvent *e)
{
    // Return, Enter and Escape with no control taking them mean go on, never quit:
    // a key pressed by accident must not end the program.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->accept();
        close();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void expReporterScrn::paintContent(QPainter &g)
{
    // The pen is 4 wide and centred on the edge, so an inset of 2 keeps the whole frame inside. On
    // an area of 450 by 440 the edge runs from (2, 2) to (448, 438), and the left side covers x
    // from 0 to 4.
    const QRect r = content()->rect();
    g.setPen(QPen(QColor(255, 0, 0), 4));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(r).adjusted(2, 2, -2, -2));
}
