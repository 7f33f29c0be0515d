#include "platform/mail/SmtpClient.h"
#include "platform/mail/CurlLibrary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QUrl>

#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

// What the worker needs of the client's settings, taken when a send starts so
// that the interface thread may change the settings meanwhile.
struct SmtpClient::Settings
{
    QByteArray url;
    QByteArray user;
    QByteArray password;
    bool implicitTls = false;
    QByteArray caFile;
    long connectTimeoutMs = 0;
    long sendTimeoutMs = 0;
    QString problem; // why no send can start; empty when one can
};

// One message's conversation with the server, as the libcurl callbacks see it.
struct SmtpClient::Transfer
{
    SmtpClient *client = nullptr;
    QByteArray wire;
    qsizetype sent = 0;
    QByteArray partial;  // a reply's text so far while its lines continue ("250-")
    int refusalCode = 0; // the last reply that refused, unless a later one accepted
    QString refusalText;
};

namespace {

// The server's text as it may be shown: no control characters, a sane length.
QString smtpCleanText(const QByteArray &text)
{
    QString clean;
    for (const QChar c : QString::fromUtf8(text).simplified()) {
        if (c.isPrint())
            clean += c;
    }
    return clean.left(500);
}

// True when the send failed because the server refused with refusalCode.
bool smtpServerRefused(CURLcode code, int refusalCode)
{
    if (refusalCode < 400)
        return false;
    // These have clearer words of their own than the server's reply.
    return code != CURLE_USE_SSL_FAILED && code != CURLE_OPERATION_TIMEDOUT;
}

QString smtpReason(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("The mail server could not be found.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("The mail server could not be reached.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The mail server did not answer in time.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("The mail server offers no secure connection, so the password was not sent.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
        return QStringLiteral("The mail server's certificate could not be verified.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return QStringLiteral("A secure connection to the mail server could not be made.");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The mail server offers no way of logging in that this program supports.");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("The connection to the mail server was lost.");
    default:
        return QStringLiteral("The mail could not be sent (%1).")
            .arg(QString::fromUtf8(CurlLibrary::get()->easy_strerror(code)));
    }
}

// The host as it may stand in a URL, or empty when it is no host name or address:
// outside text must not add a path, a login or a port of its own.
QByteArray smtpUrlHost(const QString &host)
{
    if (host.contains(QLatin1Char(':'))) { // an IPv6 address
        for (const QChar c : host) {
            if (!isxdigit(c.toLatin1()) && c != QLatin1Char(':') && c != QLatin1Char('.'))
                return QByteArray();
        }
        return '[' + host.toLatin1() + ']';
    }
    const QByteArray ace = QUrl::toAce(host);
    if (ace.isEmpty())
        return QByteArray();
    for (const char c : ace) {
        if (!isalnum(uchar(c)) && c != '-' && c != '.')
            return QByteArray();
    }
    return ace;
}

} // namespace

// The libcurl callbacks reach the transfer's private parts through these.
struct SmtpCallbacks
{
    static size_t read(char *buffer, size_t size, size_t count, void *userdata)
    {
        auto *t = static_cast<SmtpClient::Transfer *>(userdata);
        const size_t n = std::min(size * count, size_t(t->wire.size() - t->sent));
        std::memcpy(buffer, t->wire.constData() + t->sent, n);
        t->sent += qsizetype(n);
        return n;
    }

    static size_t reply(char *buffer, size_t size, size_t count, void *userdata)
    {
        auto *t = static_cast<SmtpClient::Transfer *>(userdata);
        QByteArray line(buffer, qsizetype(size * count));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        bool numbered = line.size() >= 3;
        for (int i = 0; i < 3 && numbered; ++i)
            numbered = isdigit(uchar(line.at(i)));
        if (!numbered)
            return size * count;
        if (!t->partial.isEmpty())
            t->partial += ' ';
        t->partial += line.mid(4);
        if (line.size() > 3 && line.at(3) == '-')
            return size * count; // more lines of this reply follow
        const int code = line.left(3).toInt();
        if (code >= 400) {
            t->refusalCode = code;
            t->refusalText = smtpCleanText(t->partial);
        } else if (code != 221) { // 221 only answers the QUIT that follows a refusal too
            t->refusalCode = 0;
            t->refusalText.clear();
        }
        t->partial.clear();
        if (code == 220 && !t->client->m_greeted.exchange(true)) {
            SmtpClient *client = t->client;
            QMetaObject::invokeMethod(
                client,
                [client] {
                    if (client->m_sending && !client->m_cancel)
                        Q_EMIT client->connectionEstablished();
                },
                Qt::QueuedConnection);
        }
        return size * count;
    }

    static int progress(void *userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<SmtpClient::Transfer *>(userdata)->client->m_cancel ? 1 : 0;
    }

    // The open sockets are recorded so that a cancel can shut them: libcurl
    // also waits inside its own calls (for the reply to the end of a message,
    // even of one abandoned), and a shut socket ends every such wait at once.
    static int socketOpened(void *userdata, curl_socket_t socket, curlsocktype)
    {
        auto *client = static_cast<SmtpClient *>(userdata);
        std::lock_guard lock(client->m_socketMutex);
        client->m_sockets.append(socket);
        if (client->m_cancel)
            ::shutdown(socket, SHUT_RDWR);
        return CURL_SOCKOPT_OK;
    }

    static int socketClosing(void *userdata, curl_socket_t socket)
    {
        auto *client = static_cast<SmtpClient *>(userdata);
        std::lock_guard lock(client->m_socketMutex);
        client->m_sockets.removeOne(socket);
        return ::close(socket);
    }
};

SmtpClient::SmtpClient(QObject *parent) : QObject(parent)
{
    // A send under way when the program quits goes no further, and its worker is joined:
    // the window that owns the client may outlive the application's end.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (!m_worker.joinable())
                return;
            stopTransfer();
            m_worker.join();
        });
}

SmtpClient::~SmtpClient()
{
    stopTransfer();
    if (m_worker.joinable())
        m_worker.join();
    if (m_multi)
        CurlLibrary::get()->multi_cleanup(m_multi);
}

void SmtpClient::appendMessage(const MailMessage &message)
{
    std::lock_guard lock(m_mutex);
    m_queue.append(message);
}

qsizetype SmtpClient::pendingMessages() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

void SmtpClient::send()
{
    if (m_sending) {
        m_sendAgain = true;
        return;
    }
    startWorker();
}

void SmtpClient::cancel()
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
    }
    if (!m_sending)
        return;
    m_sendAgain = false;
    stopTransfer();
}

void SmtpClient::stopTransfer()
{
    m_cancel = true;
    {
        std::lock_guard lock(m_socketMutex);
        for (const int socket : std::as_const(m_sockets))
            ::shutdown(socket, SHUT_RDWR);
    }
    if (m_multi)
        CurlLibrary::get()->multi_wakeup(m_multi);
}

void SmtpClient::startWorker()
{
    Settings s;
    const QByteArray host = smtpUrlHost(m_server.trimmed());
    if (m_server.trimmed().isEmpty() || m_port == 0)
        s.problem = QStringLiteral("The outgoing mail server is not set.");
    else if (host.isEmpty())
        s.problem = QStringLiteral("The outgoing mail server's name is not valid.");
    else if (!m_multi)
        s.problem = openMulti();
    s.implicitTls = m_security == Security::ImplicitTls || (m_security == Security::FromPort && m_port == 465);
    s.url = (s.implicitTls ? "smtps://" : "smtp://") + host + ':' + QByteArray::number(m_port);
    s.user = m_user.toUtf8();
    s.password = m_password.toUtf8();
    s.caFile = m_caFile.toLocal8Bit();
    s.connectTimeoutMs = std::max(1, m_connectTimeoutMs);
    s.sendTimeoutMs = std::max(1, m_sendTimeoutMs);

    if (m_worker.joinable())
        m_worker.join(); // the last send's worker, which has already reported
    m_sending = true;
    m_sendAgain = false;
    m_cancel = false;
    m_greeted = false;
    m_worker = std::thread([this, s] { work(s); });
}

QString SmtpClient::openMulti()
{
    // libcurl is loaded here, at the first send, not when the client is made: the
    // windows that send make their client before the work they report is stored.
    QString why;
    const CurlLibrary *curl = CurlLibrary::get(&why);
    if (!curl)
        return QStringLiteral("The mail could not be sent (%1).").arg(why);
    m_multi = curl->multi_init();
    return m_multi ? QString() : QStringLiteral("The mail could not be sent (out of memory).");
}

void SmtpClient::work(const Settings &settings)
{
    SmtpResult result;
    result.outcome = SmtpResult::Outcome::Sent;
    if (!settings.problem.isEmpty()) {
        result.outcome = SmtpResult::Outcome::Failed;
        result.text = settings.problem;
    }
    while (result.sent() && !m_cancel) {
        MailMessage message;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.isEmpty())
                break;
            message = m_queue.takeFirst();
        }
        result = sendOne(settings, message);
    }
    QMetaObject::invokeMethod(
        this, [this, result] { workerDone(result); }, Qt::QueuedConnection);
}

SmtpResult SmtpClient::sendOne(const Settings &settings, const MailMessage &message)
{
    SmtpResult result;
    result.text = message.problem();
    if (!result.text.isEmpty())
        return result;

    Transfer t;
    t.client = this;
    t.wire = message.toWire(QDateTime::currentDateTime());
    const CurlLibrary *curl = CurlLibrary::get(); // loaded: the send started with a multi handle
    CURL *easy = curl->easy_init();
    if (!easy) {
        result.text = QStringLiteral("The mail could not be sent (out of memory).");
        return result;
    }
    curl_slist *recipients = nullptr;
    for (const QString &to : message.recipients())
        recipients = curl->slist_append(recipients, ('<' + to.toLatin1() + '>').constData());
    const QByteArray from = '<' + message.sender().toLatin1() + '>';
    const bool login = !settings.user.isEmpty();

    curl->easy_setopt(easy, CURLOPT_URL, settings.url.constData());
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl->easy_setopt(easy, CURLOPT_MAIL_FROM, from.constData());
    curl->easy_setopt(easy, CURLOPT_MAIL_RCPT, recipients);
    curl->easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl->easy_setopt(easy, CURLOPT_READFUNCTION, SmtpCallbacks::read);
    curl->easy_setopt(easy, CURLOPT_READDATA, &t);
    curl->easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(t.wire.size()));
    curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, SmtpCallbacks::reply);
    curl->easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, SmtpCallbacks::progress);
    curl->easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl->easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, SmtpCallbacks::socketOpened);
    curl->easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
    curl->easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, SmtpCallbacks::socketClosing);
    curl->easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings.sendTimeoutMs);
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A cancel during a name look-up then returns at once instead of waiting for it.
    curl->easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl->easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    // Without a login, TLS when the server offers it; with one, TLS or nothing.
    curl->easy_setopt(easy, CURLOPT_USE_SSL, long(login || settings.implicitTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl->easy_setopt(easy, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.isEmpty())
        curl->easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.constData());
    if (login) {
        curl->easy_setopt(easy, CURLOPT_USERNAME, settings.user.constData());
        curl->easy_setopt(easy, CURLOPT_PASSWORD, settings.password.constData());
    }

    CURLcode code = CURLE_OK;
    bool done = false;
    curl->multi_add_handle(m_multi, easy);
    while (!done && !m_cancel) {
        int running = 0;
        if (curl->multi_perform(m_multi, &running) != CURLM_OK)
            break;
        int left = 0;
        while (CURLMsg *m = curl->multi_info_read(m_multi, &left)) {
            if (m->msg == CURLMSG_DONE && m->easy_handle == easy) {
                code = m->data.result;
                done = true;
            }
        }
        if (!done)
            curl->multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
    curl->multi_remove_handle(m_multi, easy);
    curl->easy_cleanup(easy);
    curl->slist_free_all(recipients);

    if (m_cancel) {
        result.outcome = SmtpResult::Outcome::Cancelled;
    } else if (!done) {
        result.text = QStringLiteral("The mail could not be sent (the network library failed).");
    } else if (code == CURLE_OK) {
        result.outcome = SmtpResult::Outcome::Sent;
    } else if (smtpServerRefused(code, t.refusalCode)) {
        result.outcome = SmtpResult::Outcome::ServerError;
        result.serverCode = t.refusalCode;
        result.text = t.refusalText;
    } else {
        result.text = smtpReason(code);
    }
    return result;
}

void SmtpClient::workerDone(const SmtpResult &reported)
{
    if (m_worker.joinable())
        m_worker.join();
    SmtpResult result = reported;
    if (m_cancel) {
        // Whatever the worker saw last, a cancel is the send's one ending.
        result = SmtpResult();
        result.outcome = SmtpResult::Outcome::Cancelled;
    }
    if (!result.sent()) {
        std::lock_guard lock(m_mutex);
        m_queue.clear(); // the rest would otherwise go with an unrelated later send
    }
    const bool again = m_sendAgain && result.sent();
    m_sending = false;
    m_sendAgain = false;
    m_cancel = false;
    QPointer<SmtpClient> alive(this);
    Q_EMIT finished(result);
    if (alive && again && !m_sending && pendingMessages() > 0)
        startWorker();
}
