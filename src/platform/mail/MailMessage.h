#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// One plain-text e-mail: sender, recipients, subject, body and extra headers.
// The recipients go only into the envelope and the To header. Nothing outside
// is trusted to be one header line: a subject, address or header that holds a
// line break or a null character is refused, never sent.
class MailMessage
{
public:
    void setSender(const QString &address) { m_sender = address; }
    QString sender() const { return m_sender; }
    void setSubject(const QString &subject) { m_subject = subject; }
    QString subject() const { return m_subject; }
    // The plain text; its line ends, whatever they are, go out as CRLF.
    void setBody(const QString &text) { m_body = text; }
    QString body() const { return m_body; }
    void addRecipient(const QString &address) { m_recipients.append(address); }
    QStringList recipients() const { return m_recipients; }
    // Appends a header after the ones the message writes itself. Without an
    // appended "X-Mailer", the message says "X-Mailer: Vendrel Notification".
    void appendHeader(const QString &name, const QString &value) { m_headers.append({name, value}); }
    QList<std::pair<QString, QString>> headers() const { return m_headers; }

    // Why this message cannot be sent, in the program's words; empty when it can.
    QString problem() const;
    // The message as it goes to the server: headers (Date from date), a blank line and
    // the body in UTF-8, quoted-printable, every line ending in CRLF. Only for a
    // message whose problem() is empty.
    QByteArray toWire(const QDateTime &date) const;

    // True when address has the form of an e-mail address (name@domain.tld, ASCII).
    static bool isValidAddress(const QString &address);
    // The text as the value of an unstructured header: itself when it is printable
    // ASCII, otherwise UTF-8 encoded words (RFC 2047), folded to short lines.
    static QByteArray encodedHeaderText(const QString &text);
    // The UTF-8 text quoted-printable, with CRLF line ends and lines of at most 76 octets.
    static QByteArray quotedPrintable(const QString &text);

private:
    QString m_sender;
    QString m_subject;
    QString m_body;
    QStringList m_recipients;
    QList<std::pair<QString, QString>> m_headers;
};
