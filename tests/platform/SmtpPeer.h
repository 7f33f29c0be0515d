#pragma once

// The SMTP peer of the mail tests: tests/platform/smtp_peer.py, a real aiosmtpd
// server on a free port of 127.0.0.1 that records what it receives.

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
        if (!m_process.waitForStarted(5000))
            return;
        QElapsedTimer t;
        t.start();
        while (!m_process.canReadLine() && t.elapsed() < 10000 && m_process.state() == QProcess::Running)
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
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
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
