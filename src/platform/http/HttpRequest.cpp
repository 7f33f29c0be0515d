#include "platform/http/HttpRequest.h"
#include "platform/FileModes.h"
#include "platform/http/HttpClient.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <optional>

namespace {

// The length the reply's headers announce, when they do.
std::optional<qint64> contentLength(const QNetworkReply &reply)
{
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? std::optional<qint64>(length.toLongLong()) : std::nullopt;
}

} // namespace

HttpRequest::HttpRequest(const QUrl &url, const QUrl &server, const QString &savePath, Limits limits, QObject *parent)
    : QObject(parent), m_url(url), m_server(server), m_savePath(savePath), m_limits(limits)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpRequest::onTimeout);
    m_total.setSingleShot(true);
    connect(&m_total, &QTimer::timeout, this, [this] {
        finishWith(HttpResult::TooSlow, QStringLiteral("the reply was not whole within the time allowed"));
    });
    connect(&m_pace, &QTimer::timeout, this, &HttpRequest::checkPace);
}

HttpRequest::~HttpRequest()
{
    dropReply();
    // A download not committed is thrown away with its temporary file.
    if (m_file)
        m_file->cancelWriting();
}

void HttpRequest::start(QNetworkAccessManager &manager)
{
    if (!m_savePath.isEmpty()) {
        m_file = std::make_unique<QSaveFile>(m_savePath);
        const bool open = m_permissions.toInt() != 0 ? FileModes::openSaveFile(*m_file, m_permissions)
                                                     : m_file->open(QIODevice::WriteOnly);
        if (!open) {
            finishLater(HttpResult::FileError, m_file->errorString());
            return;
        }
    }
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    // Bytes as they are sent: the length the server gives is then the length that arrives.
    request.setRawHeader("Accept-Encoding", "identity");
    const QString version = QCoreApplication::applicationVersion();
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      version.isEmpty() ? QStringLiteral("Vendrel") : QStringLiteral("Vendrel/") + version);
    m_reply = manager.get(request);
    connect(m_reply, &QNetworkReply::requestSent, this, &HttpRequest::onRequestSent);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpRequest::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpRequest::onReadyRead);
    connect(m_reply, &QNetworkReply::redirected, this, &HttpRequest::onRedirected);
    connect(m_reply, &QNetworkReply::finished, this, &HttpRequest::onFinished);
    // Qt's network thread reads the connection as fast as it comes and, by default, keeps
    // everything this thread has not read yet: on a fast connection, or behind a slow disk
    // or a busy window, that is most of the reply. A bounded buffer makes the network thread
    // wait for us instead, and the server for it.
    m_reply->setReadBufferSize(kReadBufferBytes);
    m_timer.start(m_limits.connectMs);
    if (!m_file)
        m_total.start(m_limits.totalTextMs);
}

void HttpRequest::dropReply()
{
    if (!m_reply)
        return;
    // No event reaches this request from the stop it asked for.
    disconnect(m_reply, nullptr, this, nullptr);
    if (m_reply->isRunning())
        m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
}

void HttpRequest::onRequestSent()
{
    if (m_connected)
        return;
    m_connected = true;
    if (m_file) {
        // A download is judged by its pace, not by single bytes: a server
        // dripping a byte now and then must not hold it open for ever.
        m_timer.stop();
        m_clock.start();
        m_samples = {{0, m_received}};
        m_pace.start(qMax(10, m_limits.transferMs / 10));
    } else {
        m_timer.start(m_limits.transferMs);
    }
}

void HttpRequest::onMetaData()
{
    if (m_done || !m_reply)
        return;
    const std::optional<qint64> length = contentLength(*m_reply);
    if (length && *length > ceiling()) {
        finishWith(HttpResult::TooLarge, QStringLiteral("the announced length is above the ceiling"));
        return;
    }
    // A text of known length gets its room at once, rather than growing piece by piece.
    if (!m_file && length && *length > 0)
        m_result.body.reserve(*length);
}

void HttpRequest::checkPace()
{
    if (m_done)
        return;
    const qint64 now = m_clock.elapsed();
    m_samples.append({now, m_received});
    // Keep the newest sample at or before the window's start, and all after it.
    while (m_samples.size() > 1 && m_samples.at(1).first <= now - m_limits.transferMs)
        m_samples.removeFirst();
    if (now < m_limits.transferMs)
        return;
    if (m_received == 0)
        finishWith(HttpResult::TimedOut, QStringLiteral("no data within the time allowed"));
    else if (m_received - m_samples.first().second < m_limits.minWindowBytes)
        finishWith(HttpResult::TooSlow, QStringLiteral("too little arrived within the time allowed"));
}

void HttpRequest::cancel()
{
    finishWith(HttpResult::Cancelled);
}

void HttpRequest::finishLater(HttpResult::Error error, const QString &text)
{
    QMetaObject::invokeMethod(
        this, [this, error, text] { finishWith(error, text); }, Qt::QueuedConnection);
}

void HttpRequest::finishWith(HttpResult::Error error, const QString &text)
{
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    m_total.stop();
    m_pace.stop();
    m_result.error = error;
    if (!text.isEmpty())
        m_result.errorString = text;
    if (m_result.networkError == 0) {
        switch (error) {
        case HttpResult::Refused:
            m_result.networkError = QNetworkReply::ProtocolUnknownError;
            break;
        case HttpResult::RedirectRefused:
            m_result.networkError = QNetworkReply::InsecureRedirectError;
            break;
        case HttpResult::TimedOut:
        case HttpResult::TooSlow:
            m_result.networkError = QNetworkReply::TimeoutError;
            break;
        case HttpResult::Cancelled:
            m_result.networkError = QNetworkReply::OperationCanceledError;
            break;
        case HttpResult::Incomplete:
            m_result.networkError = QNetworkReply::RemoteHostClosedError;
            break;
        default:
            break;
        }
    }
    if (error != HttpResult::NoError)
        m_result.body.clear();
    dropReply();
    if (m_file) {
        if (error == HttpResult::NoError && !m_file->commit()) {
            m_result.error = HttpResult::FileError;
            m_result.errorString = m_file->errorString();
        } else if (error != HttpResult::NoError) {
            m_file->cancelWriting();
        }
        m_file.reset();
    }
    Q_EMIT finished(m_result);
    deleteLater();
}

void HttpRequest::onReadyRead()
{
    if (m_done || !m_reply)
        return;
    if (m_file) {
        // Through one buffer of our own, taken once: a fresh block for each piece would
        // have the allocator map and unmap memory for every megabyte of the file.
        if (m_chunk.isEmpty())
            m_chunk.resize(kChunkBytes);
        qint64 got = 0;
        bool any = false;
        while ((got = m_reply->read(m_chunk.data(), m_chunk.size())) > 0) {
            any = true;
            m_received += got;
            // A body that grows past the ceiling is stopped (its file is thrown away).
            if (m_received > m_limits.maxFileBytes) {
                finishWith(HttpResult::TooLarge);
                return;
            }
            if (m_file->write(m_chunk.constData(), got) != got) {
                finishWith(HttpResult::FileError, m_file->errorString());
                return;
            }
        }
        if (any)
            Q_EMIT progress(m_received, contentLength(*m_reply).value_or(-1));
        return;
    }
    // A text reply is read straight into its body, without a copy of each piece.
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    if (m_connected)
        m_timer.start(m_limits.transferMs);
    if (m_result.body.size() + available > m_limits.maxTextBytes) {
        finishWith(HttpResult::TooLarge);
        return;
    }
    const qsizetype at = m_result.body.size();
    m_result.body.resize(at + available);
    const qint64 got = m_reply->read(m_result.body.data() + at, available);
    m_result.body.resize(at + qMax<qint64>(0, got));
    m_received += qMax<qint64>(0, got);
}

void HttpRequest::onRedirected(const QUrl &to)
{
    const QUrl target = m_reply->url().resolved(to);
    const bool downgrade =
        m_reply->url().scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https");
    if (downgrade || !HttpClient::isOnServer(target, m_server)) {
        finishWith(HttpResult::RedirectRefused, QStringLiteral("redirected off the server to ") + target.toString());
        return;
    }
    Q_EMIT m_reply->redirectAllowed();
}

void HttpRequest::onFinished()
{
    if (m_done || !m_reply)
        return;
    onReadyRead();
    if (m_done)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    m_result.status = status.isValid() ? status.toInt() : 0;
    const QNetworkReply::NetworkError error = m_reply->error();
    if (error != QNetworkReply::NoError) {
        m_result.networkError = int(error);
        m_result.errorString = m_reply->errorString();
    }
    if (m_result.status != 0 && (m_result.status < 200 || m_result.status > 299)) {
        finishWith(HttpResult::HttpStatus);
        return;
    }
    switch (error) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::HostNotFoundError:
        finishWith(HttpResult::HostNotFound);
        return;
    case QNetworkReply::ConnectionRefusedError:
        finishWith(HttpResult::ConnectionRefused);
        return;
    case QNetworkReply::TimeoutError:
        finishWith(HttpResult::TimedOut);
        return;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        finishWith(HttpResult::RedirectRefused);
        return;
    case QNetworkReply::RemoteHostClosedError:
        finishWith(m_result.status != 0 ? HttpResult::Incomplete : HttpResult::NetworkError);
        return;
    default:
        finishWith(HttpResult::NetworkError);
        return;
    }
    // A reply shorter than the length its headers announced was cut off.
    const std::optional<qint64> length = contentLength(*m_reply);
    if (length && m_received < *length) {
        finishWith(HttpResult::Incomplete, QStringLiteral("the reply ended early"));
        return;
    }
    finishWith(HttpResult::NoError);
}

void HttpRequest::onTimeout()
{
    finishWith(HttpResult::TimedOut, m_connected ? QStringLiteral("no data within the time allowed")
                                                 : QStringLiteral("no connection within the time allowed"));
}
