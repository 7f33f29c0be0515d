#pragma once

#include "platform/http/HttpResult.h"

#include <QElapsedTimer>
#include <QFileDevice>
#include <QList>
#include <QObject>
#include <QPair>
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
    // The largest file a download takes by default (media, installers).
    static constexpr qint64 kMediaCeiling = qint64(2) << 30;
    // The ceiling for quizzes and category sets.
    static constexpr qint64 kQuizCeiling = qint64(64) << 20;
    // The most of a reply held in memory at once, not yet read or written.
    static constexpr qint64 kReadBufferBytes = qint64(1) << 20;

    // What a request may take: time-outs, reply size, redirects.
    struct Limits
    {
        int connectMs = 15000;               // to connect and send the request
        int transferMs = 30000;              // a text reply: without a byte arriving, once connected; a
                                             // download: the window in which at least minWindowBytes must arrive
        int totalTextMs = 60000;             // a text reply: the whole transfer, from the start
        qint64 minWindowBytes = 16 * 1024;   // a download: fewer in the last transferMs ends it
        qint64 maxTextBytes = 64 * 1024;     // the longest text reply
        qint64 maxFileBytes = kMediaCeiling; // the longest download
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

    // Sends the request through manager.
    void start(QNetworkAccessManager &manager);
    // Stops the transfer, when it still runs, and lets go of the reply: nothing it reports arrives after.
    void dropReply();
    void finishWith(HttpResult::Error error, const QString &text = QString());
    // finishWith from the event loop, so a caller connects to finished first.
    void finishLater(HttpResult::Error error, const QString &text);
    void onRequestSent();
    void onReadyRead();
    void onRedirected(const QUrl &to);
    void onFinished();
    void onTimeout();
    // The reply's headers arrived: a length above the ceiling is refused unread.
    void onMetaData();
    // A download's pace: fewer than minWindowBytes in the last transferMs ends it.
    void checkPace();
    // The most a download reads from the reply at once.
    static constexpr qint64 kChunkBytes = 256 * 1024;
    qint64 ceiling() const { return m_savePath.isEmpty() ? m_limits.maxTextBytes : m_limits.maxFileBytes; }

    QUrl m_url;
    QUrl m_server;
    QString m_savePath;                     // empty: a text request
    QFileDevice::Permissions m_permissions; // a download's, from its creation; none: the process's default
    Limits m_limits;
    QPointer<QNetworkReply> m_reply; // its manager deletes it, should the manager go first
    std::unique_ptr<QSaveFile> m_file;
    QTimer m_timer;
    QTimer m_total;     // a text reply's whole transfer
    QTimer m_pace;      // a download's pace check
    QByteArray m_chunk; // a download's pieces, on their way from the reply to the file
    QElapsedTimer m_clock;
    QList<QPair<qint64, qint64>> m_samples; // (ms on m_clock, bytes received then), oldest first
    qint64 m_received = 0;
    bool m_connected = false;
    bool m_done = false;
    HttpResult m_result;
};
