// The result e-mail of the results window: one plain-text message with the
// take's results to the address the quiz names, sent while the window shows
// only its notices and "Cancel Email". Each ending of the send (sent, an error,
// cancelled) shows the results.

#include "app/EmailSettings.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpClient.h"
#include "taking/resultsScrn.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace Globals;

void resultsScrn::setUpEmail()
{
    m_socket = new SmtpClient(this);
    m_socket->setObjectName(QStringLiteral("Socket1"));
    connect(m_socket, &SmtpClient::finished, this, &resultsScrn::Socket1_Finished);
    // The keys stay with the key field while the button is there to be clicked.
    cancelEmailBtn()->setFocusPolicy(Qt::NoFocus);
    connect(cancelEmailBtn(), &QPushButton::clicked, this, &resultsScrn::cancelEmailBtn_Action);
}

void resultsScrn::startEmail()
{
    // A password the keyring cannot give is asked of no one: the student is told to see the administrator.
    if (!EmailSettings::applyTo(*gPrefs, *m_socket)) {
        emailUnavailable();
        return;
    }
    appendNotice(QStringLiteral("Sending email..."));
    if (gSpeechOn)
        doSpeak(QStringLiteral("Sending email"));
    cancelEmailBtn()->setVisible(true);
    emailThread_Run();
}

void resultsScrn::emailThread_Run()
{
    // With authentication off the user name is left empty, so no login is tried.
    MailMessage message;
    message.setSender(gPrefs->prEmailUser);
    message.setSubject(gStripFileExt(gCurTester->quizName) + QStringLiteral(" results"));
    message.setBody(gCurTester->getEmailBody(missOrigNumList));
    message.appendHeader(QStringLiteral("X-Mailer"), QStringLiteral("Vendrel Notification"));
    // The address goes only into the envelope and the To line, and only when it
    // has the form of one; the client refuses line breaks in it too.
    const QString to = gCurQuiz->getEmailDest().trimmed();
    if (!gIsEmailValid(to)) {
        m_emailing = true;
        Socket1_ServerError(0, QStringLiteral("The quiz's results address is not a valid e-mail address."));
        return;
    }
    message.addRecipient(to);
    m_socket->appendMessage(message);
    m_emailing = true;
    m_socket->send();
}

void resultsScrn::Socket1_Finished(const SmtpResult &result)
{
    if (result.outcome == SmtpResult::Outcome::Cancelled)
        return; // the cancel has already ended the send
    if (result.sent())
        Socket1_MailSent();
    else // the server refused, or no secure connection, a refused message, a time-out, no server
        Socket1_ServerError(result.serverCode, result.text);
}

void resultsScrn::Socket1_MailSent()
{
    if (!m_emailing || wasServerErr)
        return;
    m_emailing = false;
    const QString sent = QStringLiteral("Email sent");
    appendNotice(sent);
    if (gSpeechOn)
        doSpeak(sent);
    cancelEmailBtn()->setVisible(false);
    showResults();
}

void resultsScrn::Socket1_ServerError(int code, const QString &text)
{
    Q_UNUSED(code)
    if (!m_emailing)
        return;
    m_emailing = false;
    const QString error = QStringLiteral("Error: ") + text;
    appendNotice(error);
    if (gSpeechOn)
        doSpeak(error);
    wasServerErr = true;
    // The send is over: a cancel now would only show the results a second time.
    cancelEmailBtn()->setVisible(false);
    showResults();
}

void resultsScrn::cancelEmailBtn_Action()
{
    if (!m_emailing)
        return;
    m_emailing = false;
    m_socket->cancel();
    appendNotice(QStringLiteral("Email transmission cancelled."));
    cancelEmailBtn()->setVisible(false);
    showResults();
}

void resultsScrn::abandonEmail()
{
    // The client's worker is waited for when the client goes with the window.
    if (m_emailing)
        m_socket->cancel();
    m_emailing = false;
}
