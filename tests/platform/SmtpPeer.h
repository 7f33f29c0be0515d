#pragma once

// The SMTP peer of the mail tests: tests/platform/smtp_peer.py, a real aiosmtpd
// server on a free port of 127.0.0.1 that records what it receives.

#include "support/EventLimit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

inline QString pythonWithAiosmtpd()
{
    // Debian's own interpreter, where python3-aiosmtpd is installed; a python3
    // earlier on PATH (a virtual environment) may lack it.
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// One run of tests/platform/smtp_peer.py: a server on a port of its own that
// records what it receives into a folder.
class SmtpPeer
{
public:
    explicit SmtpPeer(const QStringList &arguments)
    {
        m_process.setProgram(pythonWithAiosmtpd());
        m_process.setArguments(QStringList{QStringLiteral(VENDREL_SOURCE_DIR "/tests/platform/smtp_peer.py"),
                                           QStringLiteral("--folder"), m_folder.path()} +
                               arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(eventLimitMs()))
            return;
        QElapsedTimer t;
        t.start();
        while (!m_process.canReadLine() && t.elapsed() < eventLimitMs() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(200);
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT "))
            m_port = quint16(line.mid(5).toUInt());
    }
    ~SmtpPeer() { stop(); }

    // The port it listens on; 0 when it did not start.
    quint16 port() const { return m_port; }
    // Ends the server; its port is then closed.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(eventLimitMs()))
            m_process.kill();
        m_process.waitForFinished(eventLimitMs());
    }
    // The records of one kind ("message" or "login"), in the order they came.
    QList<QJsonObject> records(const QString &kind) const
    {
        QList<QJsonObject> list;
        for (int i = 1;; ++i) {
            QFile f(m_folder.filePath(QStringLiteral("%1-%2.json").arg(kind).arg(i)));
            if (!f.open(QIODevice::ReadOnly))
                return list;
            list.append(QJsonDocument::fromJson(f.readAll()).object());
        }
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};

// A certificate authority and a server certificate it signed for 127.0.0.1,
// made by openssl for one test run: the peer serves the certificate, and a client
// that trusts caFile() can check it.
class SmtpTestCertificates
{
public:
    SmtpTestCertificates()
    {
        const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        QFile ext(m_folder.filePath(QStringLiteral("ext.cnf")));
        m_ok = !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty() && ext.open(QIODevice::WriteOnly) &&
               ext.write("subjectAltName=IP:127.0.0.1\n") > 0;
        ext.close();
        m_ok = m_ok &&
               openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                   QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=Vendrel Test CA")}) &&
               openssl(QStringList{QStringLiteral("req")} + ec +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                   QStringLiteral("server.csr"), QStringLiteral("-subj"),
                                   QStringLiteral("/CN=127.0.0.1")}) &&
               openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                        QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                        QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                        QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                        QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("ext.cnf")});
    }

    // True when openssl made both.
    bool ok() const { return m_ok; }
    // The authority's certificate (PEM), for SmtpClient::setCaFile.
    QString caFile() const { return m_folder.filePath(QStringLiteral("ca.pem")); }
    // The peer's arguments for TLS mode ("starttls" or "implicit") with the server certificate.
    QStringList peerArguments(const char *mode) const
    {
        return {QStringLiteral("--tls"),  QString::fromLatin1(mode),
                QStringLiteral("--cert"), m_folder.filePath(QStringLiteral("server.pem")),
                QStringLiteral("--key"),  m_folder.filePath(QStringLiteral("server.key"))};
    }

private:
    bool openssl(const QStringList &arguments)
    {
        QProcess p;
        p.setWorkingDirectory(m_folder.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("openssl"), arguments);
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            qWarning("openssl failed: %s", p.readAll().constData());
            return false;
        }
        return true;
    }

    QTemporaryDir m_folder;
    bool m_ok = false;
};
