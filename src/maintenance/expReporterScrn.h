#pragma once

#include "controls/VendrelWindow.h"
#include "platform/mail/SmtpResult.h"

#include <QPointer>

class QEventLoop;
class QLabel;
class QTextEdit;
class SmtpClient;
class newCnvBtn;

// The error report window: where an exception that nothing else handled ends
// up. It shows the report (kind, cleaned stack, versions, date) in a field the
// user may add to, and offers to send it to the support mailbox (by SMTP with
// the outgoing e-mail settings, otherwise through the mail client), to go on
// (Ignore, later Continue) or to quit the program. One is open at a time: an
// exception while it is open is counted in it.
class expReporterScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The support mailbox every report goes to.
    static QString supportMailbox() { return QStringLiteral("support@vendrel.invalid"); }

    // Shows report modally in a new window and returns once it has closed; with a
    // report window already open, counts one more error in it and returns at once.
    static void showReport(const QString &report);
    // The report window open now, or nullptr.
    static expReporterScrn *openWindow();

    // A window for text (the report as the application composed it), to be shown modally.
    explicit expReporterScrn(const QString &text);
    ~expReporterScrn() override;

    // Shows the window modally and returns once it has closed (it is then deleted).
    void showModal();
    // How many further errors arrived while this window was open.
    int moreErrors() const { return m_moreErrors; }
    // Notes one more error that arrived while the window was open.
    void countAnother();

    // The "mailto:" link for subject and body, percent-encoded for a mail client.
    static QByteArray mailtoLink(const QString &to, const QString &subject, const QString &body);

    QLabel *StaticText1() const;
    QLabel *errVersTxt() const;
    QLabel *StaticText2() const;
    QLabel *StaticText3() const;
    QTextEdit *errFld() const;
    newCnvBtn *reportBtn() const;
    newCnvBtn *ignoreBtn() const;
    newCnvBtn *quitBtn() const;
    QLabel *StaticText4() const;
    QLabel *statusLbl() const;
    QLabel *moreErrLbl() const;
    // The SMTP client of the report; it lives as long as the window.
    SmtpClient *errScrnSocket() const { return m_socket; }

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closed() override;

private Q_SLOTS:
    void reportBtn_MouseUp();
    void ignoreBtn_MouseUp();
    void quitBtn_MouseUp();
    void errScrnSocket_ConnectionEstablished();
    void errScrnSocket_Finished(const SmtpResult &result);

private:
    void errVersTxt_Open();
    void reportBtn_Open();
    void ignoreBtn_Open();
    void quitBtn_Open();
    void errScrnSocket_MailSent();
    void errScrnSocket_ServerError();
    // The report has gone (sent or handed to the mail client): Report... goes, Ignore becomes Continue.
    void reportGone();

    SmtpClient *m_socket;
    int m_moreErrors = 0;
    QEventLoop *m_loop = nullptr; // the wait of showModal, while it runs
};
