#pragma once

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResult.h"

#include <QFileDevice>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

// The program's one way onto the web: requests over QNetworkAccessManager to
// the configured server only (http or https, its host and port; anything else
// is refused unsent), with connection and transfer time-outs, redirects kept on
// that host, and any reply other than 2xx a failure. Each request reports
// through its HttpRequest's finished signal.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    // A client for the configured server (serverUrl).
    explicit HttpClient(QObject *parent = nullptr);
    // A client for server.
    explicit HttpClient(const QUrl &server, QObject *parent = nullptr);
    ~HttpClient() override;

    // The configured server: VENDREL_SERVER_URL from the environment when set, else the build's default.
    static QUrl serverUrl();
    // The server this client talks to.
    QUrl server() const { return m_server; }

    // url made absolute against the server (a path such as "/VDR/file.txt" lands on it).
    QUrl resolve(const QUrl &url) const;
    // True when url (after resolve) may be requested: http or https on the server's host and port.
    bool isAllowed(const QUrl &url) const { return isOnServer(resolve(url), m_server); }
    // True when the absolute url is http or https on server's host and port.
    static bool isOnServer(const QUrl &url, const QUrl &server);

    // Milliseconds allowed to connect and send the request (default 15 s).
    void setConnectTimeout(int ms) { m_limits.connectMs = ms; }
    // Milliseconds allowed without a byte of a text reply arriving, once connected, and
    // the window in which a download must bring at least its minimum (default 30 s).
    void setTransferTimeout(int ms) { m_limits.transferMs = ms; }
    // Milliseconds a whole text reply may take (default 60 s).
    void setTotalTextTimeout(int ms) { m_limits.totalTextMs = ms; }
    // The fewest bytes a download must bring in each transfer window (default 16 KiB).
    void setMinWindowBytes(qint64 bytes) { m_limits.minWindowBytes = bytes; }
    // The longest text reply get accepts, in bytes (default 64 KiB).
    void setMaxTextBytes(qint64 bytes) { m_limits.maxTextBytes = bytes; }
    // The longest file download accepts, in bytes (default 2 GiB); a longer announced
    // length is refused before the body is read.
    void setMaxFileBytes(qint64 bytes) { m_limits.maxFileBytes = bytes; }

    // The limits every client made afterwards starts with (a test shortens the times,
    // so that it need not wait half a minute for a slow server).
    static HttpRequest::Limits &defaultLimits();

    // Starts a GET of url kept in memory; the request reports through finished.
    HttpRequest *get(const QUrl &url);
    // Starts a download of url into the file at path: written to a temporary
    // file beside it and put in its place only when complete; on any failure or
    // cancel the old file (if any) stays as it was. With permissions, the file has
    // them from its creation on (FileModes::kPrivate for the data folder's files);
    // without, the process's default.
    HttpRequest *download(const QUrl &url, const QString &path, QFileDevice::Permissions permissions = {});

private:
    HttpRequest *startRequest(const QUrl &url, const QString &path, QFileDevice::Permissions permissions);

    QUrl m_server;
    HttpRequest::Limits m_limits;
    QNetworkAccessManager m_manager;
};
