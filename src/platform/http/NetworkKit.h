#pragma once

#include "platform/OnDemandModule.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QObject;

// Qt Network, with the Kerberos and proxy libraries under it, is in a module of its
// own loaded when the first HTTP client is made, not at start-up. The program talks to it only through the plain
// classes here; QNetworkReply's error numbers (header constants, no code) still name its failures.
namespace NetworkKit {

// What a reply reports, as QNetworkReply's signals of the same names.
class ReplyEvents
{
public:
    virtual ~ReplyEvents() = default;
    virtual void onRequestSent() = 0;
    virtual void onMetaData() = 0;
    virtual void onReadyRead() = 0;
    // The server redirects to (relative to the reply's address); allowRedirect() lets it.
    virtual void onRedirected(const QUrl &to) = 0;
    virtual void onFinished() = 0;
};

// One GET in flight. Destroying it stops the transfer; no event comes after.
class Reply
{
public:
    virtual ~Reply() = default;
    virtual QUrl url() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual qint64 read(char *data, qint64 maxSize) = 0;
    virtual QByteArray readAll() = 0;
    // Bounds what the reply holds unread (0: no bound), as QNetworkReply::setReadBufferSize:
    // past it, the transfer waits for the caller to read.
    virtual void setReadBufferSize(qint64 bytes) = 0;
    // The length the headers announce, when they do.
    virtual std::optional<qint64> contentLength() const = 0;
    // The HTTP status, 0 when no reply came.
    virtual int status() const = 0;
    // QNetworkReply::NetworkError of the transfer, and its words.
    virtual int error() const = 0;
    virtual QString errorString() const = 0;
    virtual bool isRunning() const = 0;
    virtual void allowRedirect() = 0;
};

struct Request
{
    QUrl url;
    int maxRedirects = 5;
    QString userAgent;
};

// A QNetworkAccessManager: a GET of request reporting to events, which must outlive the reply.
class Access
{
public:
    virtual ~Access() = default;
    virtual std::unique_ptr<Reply> get(const Request &request, ReplyEvents &events) = 0;
};

class Kit
{
public:
    virtual ~Kit() = default;
    virtual std::unique_ptr<Access> makeAccess() = 0;
    // A QLocalServer at path, of this user's alone, put in place of whatever is there; each
    // connection comes to taken, a device the server owns. Null when it cannot listen.
    virtual std::unique_ptr<QObject> listenLocally(const QString &path, std::function<void(QIODevice *)> taken) = 0;
    // A QLocalSocket connected within msecs to a server at path whose process is this user's;
    // null when there is none, nobodyThere then telling whether nothing listens at path.
    virtual std::unique_ptr<QIODevice> connectLocally(const QString &path, int msecs, bool &nobodyThere) = 0;
};

inline OnDemandModule::Module<Kit> loader{"network", "Vendrel cannot reach the web."};
// The kit, the module loaded on the first call; null without it, when every request fails.
inline Kit *kit()
{
    return loader.get();
}
inline bool isLoaded()
{
    return loader.isLoaded();
}

} // namespace NetworkKit
