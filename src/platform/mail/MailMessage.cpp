#include "platform/mail/MailMessage.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

bool mailHasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

bool mailIsPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// A field name as RFC 5322 has it: printable ASCII without the colon.
bool mailIsHeaderName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

// The headers the message writes itself; an appended one of these names would
// contradict them or add recipients outside the envelope.
bool mailIsOwnHeader(const QString &name)
{
    static const QStringList own = {
        QStringLiteral("From"),         QStringLiteral("To"),
        QStringLiteral("Cc"),           QStringLiteral("Bcc"),
        QStringLiteral("Subject"),      QStringLiteral("Date"),
        QStringLiteral("Message-ID"),   QStringLiteral("MIME-Version"),
        QStringLiteral("Content-Type"), QStringLiteral("Content-Transfer-Encoding"),
    };
    return own.contains(name, Qt::CaseInsensitive);
}

const QByteArray kMailCrlf = QByteArrayLiteral("\r\n");

} // namespace

bool MailMessage::isValidAddress(const QString &address)
{
    // anchoredPattern: a plain "$" would also match before a final line feed.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral("\\w+((-\\w+)|(\\.\\w+))*\\@[A-Za-z0-9]+((\\.|-)[A-Za-z0-9]+)*\\.[A-Za-z0-9]+")));
    return re.match(address).hasMatch();
}

QString MailMessage::problem() const
{
    if (mailHasLineBreak(m_sender))
        return QStringLiteral("The sender's address cannot contain a line break or a null character.");
    if (!isValidAddress(m_sender))
        return QStringLiteral("The sender's address is not a valid e-mail address.");
    if (m_recipients.isEmpty())
        return QStringLiteral("The message has no recipient.");
    for (const QString &to : m_recipients) {
        if (mailHasLineBreak(to))
            return QStringLiteral("The recipient's address cannot contain a line break or a null character.");
        if (!isValidAddress(to))
            return QStringLiteral("The recipient's address is not a valid e-mail address.");
    }
    if (mailHasLineBreak(m_subject))
        return QStringLiteral("The subject cannot contain a line break or a null character.");
    for (const auto &[name, value] : m_headers) {
        if (!mailIsHeaderName(name))
            return QStringLiteral("An extra header of the message has a name that is not valid.");
        if (mailIsOwnHeader(name))
            return QStringLiteral("The message writes its own \"%1\" header.").arg(name);
        if (mailHasLineBreak(value))
            return QStringLiteral("The \"%1\" header cannot contain a line break or a null character.").arg(name);
    }
    return QString();
}

QByteArray MailMessage::encodedHeaderText(const QString &text)
{
    // "=?" in plain text could be read as the start of an encoded word.
    if (mailIsPlainAscii(text) && !text.contains(QStringLiteral("=?")) && text.size() <= 900)
        return text.toLatin1();
    // Each encoded word holds at most 36 octets (48 base64 characters, 60 with
    // its frame) and whole characters only, so that a line with the header's
    // name stays short; the words are folded one a line.
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += kMailCrlf + ' ';
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        if (chunk.size() + character.size() > 36)
            flush();
        chunk += character;
    }
    flush();
    return out;
}

QByteArray MailMessage::quotedPrintable(const QString &text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normal.endsWith(QLatin1Char('\n')))
        normal.chop(1); // the last line's own end, not an empty line after it
    const QList<QByteArray> lines = normal.toUtf8().split('\n');
    QByteArray out;
    for (const QByteArray &line : lines) {
        qsizetype width = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line.at(i));
            const bool blank = c == ' ' || c == '\t';
            QByteArray piece;
            // A blank at the end of a line is encoded: the wire may drop it.
            if ((c >= 33 && c <= 126 && c != '=') || (blank && i + 1 < line.size()))
                piece = QByteArray(1, char(c));
            else
                piece = '=' + QByteArray(1, char(c)).toHex().toUpper();
            if (width + piece.size() > 75) {
                out += '=' + kMailCrlf; // a soft line break, gone when decoded
                width = 0;
            }
            out += piece;
            width += piece.size();
        }
        out += kMailCrlf;
    }
    return out;
}

QByteArray MailMessage::toWire(const QDateTime &date) const
{
    const QString domain = m_sender.section(QLatin1Char('@'), 1);
    QByteArray out;
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + kMailCrlf;
    out += "From: " + m_sender.toLatin1() + kMailCrlf;
    out += "To: " + m_recipients.join(QStringLiteral(",\r\n ")).toLatin1() + kMailCrlf;
    out += "Subject: " + encodedHeaderText(m_subject) + kMailCrlf;
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + domain.toLatin1() +
           '>' + kMailCrlf;
    out += "MIME-Version: 1.0" + kMailCrlf;
    out += "Content-Type: text/plain; charset=UTF-8" + kMailCrlf;
    out += "Content-Transfer-Encoding: quoted-printable" + kMailCrlf;
    bool hasMailer = false;
    for (const auto &[name, value] : m_headers) {
        hasMailer = hasMailer || name.compare(QStringLiteral("X-Mailer"), Qt::CaseInsensitive) == 0;
        out += name.toLatin1() + ": " + encodedHeaderText(value) + kMailCrlf;
    }
    if (!hasMailer)
        out += "X-Mailer: Vendrel Notification" + kMailCrlf;
    out += kMailCrlf;
    out += quotedPrintable(m_body);
    return out;
}
