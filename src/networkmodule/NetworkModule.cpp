// The network module: Qt Network's QNetworkAccessManager behind
// the plain classes of platform/http/NetworkKit.h, loaded with their first use.
#include "platform/OnDemandModule.h"
#include "platform/http/NetworkKit.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

class ReplyImpl : public NetworkKit::Reply
{
public:
    ReplyImpl(QNetworkReply *reply, NetworkKit::ReplyEvents &events) : m_reply(reply)
    {
        const QObject *c = &m_context;
        QObject::connect(reply, &QNetworkReply::requestSent, c, [&events] { events.onRequestSent(); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, c, [&events] { events.onMetaData(); });
        QObject::connect(reply, &QNetworkReply::readyRead, c, [&events] { events.onReadyRead(); });
        QObject::connect(reply, &QNetworkReply::redirected, c, [&events](const QUrl &to) { events.onRedirected(to); });
        QObject::connect(reply, &QNetworkReply::finished, c, [&events] { events.onFinished(); });
    }

    ~ReplyImpl() override
    {
        if (!m_reply)
            return;
        // No event reaches the caller from the stop it asked for.
        QObject::disconnect(m_reply, nullptr, &m_context, nullptr);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
    }

    QUrl url() const override { return m_reply ? m_reply->url() : QUrl(); }
    qint64 bytesAvailable() const override { return m_reply ? m_reply->bytesAvailable() : 0; }
    qint64 read(char *data, qint64 maxSize) override { return m_reply ? m_reply->read(data, maxSize) : -1; }
    QByteArray readAll() override { return m_reply ? m_reply->readAll() : QByteArray(); }
    void setReadBufferSize(qint64 bytes) override
    {
        if (m_reply)
            m_reply->setReadBufferSize(bytes);
    }
    std::optional<qint64> contentLength() const override
    {
        const QVariant length = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        return length.isValid() ? std::optional<qint64>(length.toLongLong()) : std::nullopt;
    }
    int status() const override
    {
        const QVariant status = m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
        return status.isValid() ? status.toInt() : 0;
    }
    int error() const override { return m_reply ? int(m_reply->error()) : int(QNetworkReply::OperationCanceledError); }
    QString errorString() const override { return m_reply ? m_reply->errorString() : QString(); }
    bool isRunning() const override { return m_reply && m_reply->isRunning(); }
    void allowRedirect() override
    {
        if (m_reply)
            Q_EMIT m_reply->redirectAllowed();
    }

private:
    QPointer<QNetworkReply> m_reply; // its manager deletes it, should the manager go first
    QObject m_context;               // the events' connections end with this reply
};

class AccessImpl : public NetworkKit::Access
{
public:
    std::unique_ptr<NetworkKit::Reply> get(const NetworkKit::Request &r, NetworkKit::ReplyEvents &events) override
    {
        QNetworkRequest request(r.url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(r.maxRedirects);
        // Bytes as they are sent: the length the server gives is then the length that arrives.
        request.setRawHeader("Accept-Encoding", "identity");
        request.setHeader(QNetworkRequest::UserAgentHeader, r.userAgent);
        return std::make_unique<ReplyImpl>(m_manager.get(request), events);
    }

private:
    QNetworkAccessManager m_manager;
};

// Whether the process at the other end of a local socket is this user's: a server in the
// shared temporary folder (where there is no runtime folder) could be anyone's.
bool sameUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

class ModuleKit : public NetworkKit::Kit
{
public:
    std::unique_ptr<NetworkKit::Access> makeAccess() override { return std::make_unique<AccessImpl>(); }

    std::unique_ptr<QObject> listenLocally(const QString &path, std::function<void(QIODevice *)> taken) override
    {
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(path); // listen refuses a path that holds anything, a socket left behind too
        if (!server->listen(path))
            return nullptr;
        QLocalServer *s = server.get();
        QObject::connect(s, &QLocalServer::newConnection, s, [s, taken = std::move(taken)] {
            while (QLocalSocket *connection = s->nextPendingConnection())
                taken(connection);
        });
        return server;
    }

    std::unique_ptr<QIODevice> connectLocally(const QString &path, int msecs, bool &nobodyThere) override
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(path);
        const bool connected = socket->waitForConnected(msecs);
        nobodyThere = !connected && (socket->error() == QLocalSocket::ServerNotFoundError ||
                                     socket->error() == QLocalSocket::ConnectionRefusedError);
        if (!connected || !sameUser(*socket))
            return nullptr;
        return socket;
    }
};

} // namespace

VENDREL_MODULE_KIT(NetworkKit::Kit, ModuleKit)
