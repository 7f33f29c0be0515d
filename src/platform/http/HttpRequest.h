#pragma once

#include "platform/http/HttpResult.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// One request of the HttpClient, in flight: a text GET kept in memory, or a
// download streamed into a QSaveFile that is committed only when the whole
// reply arrived. It reports once, through finished, and deletes itself later.
class HttpRequest : public QObject
{
    Q_OBJECT
public:
    // What a request may take: time-outs, reply size, redirects.
    struct Limits
    {
        int connectMs = 15000;           // to connect and send the request
        int transferMs = 30000;          // without a byte arriving, once connected
        qint64 maxTextBytes = 64 * 1024; // the longest text reply
        int maxRedirects = 5;
    };

    // Stops the request; finished follows with Cancelled (a download leaves no file).
    void cancel();
    // The address asked for.
    QUrl url() const { return m_url; }
    // True once finished was emitted.
    bool isFinished() const { return m_done; }
    // The outcome; meaningful once finished.
    const HttpResult &result() const { return m_result; }

Q_SIGNALS:
    // Emitted once, when the request succeeded or failed.
    void finished(const HttpResult &result);
    // A download's bytes received so far, and the whole (-1 when the server did not say).
    void progress(qint64 received, qint64 total);

private:
    friend class HttpClient;
    HttpRequest(const QUrl &url, const QUrl &server, const QString &savePath, Limits limits, QObject *parent);
    ~HttpRequest() override;

    void start(QNetworkAccessManager &manager);
    void finishWith(HttpResult::Error error, const QString &text = QString());
    // finishWith from the event loop, so a caller connects to finished first.
    void finishLater(HttpResult::Error error, const QString &text);
    void onReadyRead();
    void onRedirected(const QUrl &to);
    void onFinished();
    void onTimeout();

    QUrl m_url;
    QUrl m_server;
    QString m_savePath; // empty: a text request
    Limits m_limits;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    QTimer m_timer;
    qint64 m_received = 0;
    bool m_connected = false;
    bool m_done = false;
    HttpResult m_result;
};
