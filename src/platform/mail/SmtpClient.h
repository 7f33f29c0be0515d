#pragma once

#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpResult.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

typedef void CURLM;

// Sends e-mail through an SMTP server with libcurl, on a worker thread of its
// own: send() returns at once and the ending comes back on the interface thread
// as one finished() report. libcurl is loaded at the first send, not before. A
// password is only ever sent over TLS (STARTTLS or SMTPS) to a server whose
// certificate and host name check out; the client never logs. Destroying the
// client during a send cancels it and waits for the worker.
class SmtpClient : public QObject
{
    Q_OBJECT

public:
    enum class Security {
        FromPort,    // SMTPS on port 465, STARTTLS on any other port
        StartTls,    // STARTTLS: required when logging in, used when offered otherwise
        ImplicitTls, // SMTPS: TLS from the first byte
    };

    explicit SmtpClient(QObject *parent = nullptr);
    ~SmtpClient() override;

    // The server's host name or address, and its port. Read when a send starts.
    void setServer(const QString &host) { m_server = host; }
    QString server() const { return m_server; }
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }
    // The login; an empty user name sends without logging in.
    void setUserName(const QString &user) { m_user = user; }
    QString userName() const { return m_user; }
    void setPassword(const QString &password) { m_password = password; }
    void setSecurity(Security security) { m_security = security; }
    Security security() const { return m_security; }
    // A file of certificate authorities trusted besides the system's (PEM); empty for none.
    void setCaFile(const QString &path) { m_caFile = path; }
    // Milliseconds allowed to reach the server and be greeted, and for the whole send.
    void setConnectTimeout(int milliseconds) { m_connectTimeoutMs = milliseconds; }
    void setSendTimeout(int milliseconds) { m_sendTimeoutMs = milliseconds; }

    // Appends message to the outgoing list; a send under way takes it too.
    void appendMessage(const MailMessage &message);
    // The messages waiting to be sent.
    qsizetype pendingMessages() const;
    // Starts sending the outgoing list and returns at once; finished() follows.
    // During a send it only makes sure that messages appended since go as well.
    void send();
    // Empties the list and abandons the send under way, whose one report is then
    // Cancelled, even when the server had already taken a message. Without a
    // send under way nothing is reported.
    void cancel();
    // True from send() until its finished() report.
    bool isSending() const { return m_sending; }

Q_SIGNALS:
    // The server has greeted the client; once a send.
    void connectionEstablished();
    // The send has ended; once a send, on the interface thread.
    void finished(const SmtpResult &result);

private:
    friend struct SmtpCallbacks;
    struct Settings;
    struct Transfer;

    void startWorker();
    // Loads libcurl when no send has yet and makes the multi handle; the reason
    // no send can start, or empty.
    QString openMulti();
    // Makes the worker stop: the cancel flag, the open sockets shut, the worker woken.
    void stopTransfer();
    void work(const Settings &settings);
    SmtpResult sendOne(const Settings &settings, const MailMessage &message);
    void workerDone(const SmtpResult &result);

    QString m_server;
    quint16 m_port = 0;
    QString m_user;
    QString m_password;
    Security m_security = Security::FromPort;
    QString m_caFile;
    int m_connectTimeoutMs = 30000;
    int m_sendTimeoutMs = 120000;

    bool m_sending = false;
    bool m_sendAgain = false;
    std::atomic_bool m_cancel = false;
    std::atomic_bool m_greeted = false;
    CURLM *m_multi = nullptr;
    std::thread m_worker;
    mutable std::mutex m_mutex; // guards m_queue
    QList<MailMessage> m_queue;
    std::mutex m_socketMutex; // guards m_sockets
    QList<int> m_sockets;     // libcurl's open sockets
};
