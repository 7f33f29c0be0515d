#pragma once

// Web peers for the HTTP tests, all on 127.0.0.1: the real `python3 -m
// http.server` serving a folder, and a raw socket server of our own that sends
// canned bytes (or nothing at all) for the failures a real server will not make.

#include "support/EventLimit.h"

#include "platform/http/HttpClient.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define VENDREL_HAS_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENDREL_HAS_ASAN_ALLOCATOR 1
#endif
#endif
#if defined(VENDREL_HAS_ASAN_ALLOCATOR)
#include <sanitizer/allocator_interface.h>
#endif
#ifndef VENDREL_HAS_ASAN_ALLOCATOR
#define VENDREL_HAS_ASAN_ALLOCATOR 0
#endif

namespace WebServers {

// A port nothing listens on at the moment of asking.
inline quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// `python3 -m http.server` on a free port of 127.0.0.1, serving its own folder.
class PythonServer
{
public:
    PythonServer() = default;
    ~PythonServer() { stop(); }

    // The folder served; files put here are what the server answers with. It is made
    // when first asked for: a test program asked only to list its functions ends
    // without running its objects' destructors, and would leave it behind.
    QString root() const
    {
        if (!m_root)
            m_root.emplace();
        return m_root->path();
    }
    // Writes bytes to the file at path (relative to the root), making its folders.
    void put(const QString &path, const QByteArray &bytes) const
    {
        const QString full = root() + u'/' + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    // Starts the server; false when it did not answer within thirty seconds.
    bool start()
    {
        m_port = freePort();
        // Debian's own interpreter where there is one: a version manager's shim
        // first on the path can take seconds to start on a busy machine.
        m_process.setProgram(QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                   : QStringLiteral("python3"));
        m_process.setArguments({QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(m_port),
                                QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                                root()});
        // Its request log would bury the test's own output.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start();
        if (!m_process.waitForStarted(eventLimitMs()))
            return false;
        const QDeadlineTimer deadline(eventLimitMs());
        while (!deadline.hasExpired()) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_port);
            if (s.waitForConnected(200))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    quint16 port() const { return m_port; }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

private:
    mutable std::optional<QTemporaryDir> m_root;
    QProcess m_process;
    quint16 m_port = 0;
};

// A socket server of our own on 127.0.0.1: to each connection it sends reply
// (after reading the request's first bytes) and then closes it, or keeps it
// open and silent when close is false.
class RawServer
{
public:
    explicit RawServer(QByteArray reply = QByteArray(), bool close = true) : m_reply(std::move(reply)), m_close(close)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++m_connections;
                m_sockets << s;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    if (m_reply.isEmpty() || s->property("answered").toBool())
                        return;
                    s->setProperty("answered", true);
                    s->write(m_reply);
                    s->flush();
                    if (m_close)
                        s->disconnectFromHost();
                });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    QByteArray m_reply;
    bool m_close;
    int m_connections = 0;
    QList<QPointer<QTcpSocket>> m_sockets;
};

// tests/platform/hostile_http.py in one of its modes ("endless", "drip", "length", "sized"):
// a server that never ends its reply, drips it, announces more than any ceiling, or sends
// a large file as fast as it goes. Each "PATH=FILE" of routes serves that file for that path.
class HostileServer
{
public:
    explicit HostileServer(const QString &mode, const QStringList &routes = {})
    {
        m_process.setProgram(QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                   : QStringLiteral("python3"));
        m_process.setArguments(QStringList{QStringLiteral(VENDREL_SOURCE_DIR "/tests/platform/hostile_http.py"), mode} +
                               routes);
        m_process.start();
        if (!m_process.waitForStarted(eventLimitMs()))
            return;
        const QDeadlineTimer deadline(eventLimitMs());
        while (!deadline.hasExpired() && !m_process.canReadLine())
            m_process.waitForReadyRead(200);
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT "))
            m_port = quint16(line.mid(5).toUInt());
    }
    ~HostileServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // 0 when the server did not start.
    quint16 port() const { return m_port; }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// The HTTP layer's times shortened for the clients made while it lives (a test need not
// wait half a minute for a slow server); the program's own times come back after.
class ShortTimes
{
public:
    ShortTimes(int transferMs, int totalTextMs) : m_kept(HttpClient::defaultLimits())
    {
        HttpClient::defaultLimits().transferMs = transferMs;
        HttpClient::defaultLimits().totalTextMs = totalTextMs;
    }
    ~ShortTimes() { HttpClient::defaultLimits() = m_kept; }
    ShortTimes(const ShortTimes &) = delete;
    ShortTimes &operator=(const ShortTimes &) = delete;

private:
    HttpRequest::Limits m_kept;
};

// The memory the process holds now, in bytes: the live heap under AddressSanitizer
// (whose quarantine keeps freed blocks that the program no longer holds), else VmRSS.
inline qint64 memoryInUse()
{
#if VENDREL_HAS_ASAN_ALLOCATOR
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
#endif
}

// The most memoryInUse reached while it runs, sampled every few milliseconds.
class MemoryWatch
{
public:
    MemoryWatch() : m_base(memoryInUse())
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
        m_timer.start();
    }
    // The most held above what was held at the start.
    qint64 peakGrowth()
    {
        sample();
        return m_peak - m_base;
    }

private:
    void sample() { m_peak = std::max(m_peak, memoryInUse()); }
    qint64 m_base;
    qint64 m_peak = 0;
    QTimer m_timer;
};

} // namespace WebServers
