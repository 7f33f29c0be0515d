#pragma once

#include "support/EventLimit.h"

#include <QByteArrayList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTest>

// A speech-dispatcher of the test's own on a local socket (point SPEECHD_ADDRESS at
// "unix_socket:" and the socket), run as a process of its own (tests/support/SpeechStandIn.cpp),
// so that what it does to its clients is done from outside, as a real server's faults
// are: each connection as the next of behaviours says ("answers", "close-at-accept",
// "hang-up-after:CMD", "close-at:CMD", "silent-from:CMD", "garbage", "flood"; the last
// one for every connection after). What it heard comes in as the test's event loop runs.
class SpeechDispatcherStandIn : public QObject
{
public:
    enum Failure { FallsSilent, HangsUp };
    SpeechDispatcherStandIn(const QString &socket, const QStringList &behaviours)
    {
        connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] { readOutput(); });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VENDREL_SPEECH_STAND_IN), QStringList{socket} + behaviours);
        QVERIFY2(m_process.waitForStarted(eventLimitMs()), qPrintable(m_process.errorString()));
        QVERIFY2(waitForEvent([this] { return m_listening || m_process.state() != QProcess::Running; }) && m_listening,
                 "the stand-in speech-dispatcher does not listen");
    }
    // silentFrom empty: it answers everything; else from that command on it falls silent,
    // or answers it and hangs up.
    SpeechDispatcherStandIn(const QString &socket, const QByteArray &silentFrom, Failure failure = FallsSilent)
        : SpeechDispatcherStandIn(socket,
                                  QStringList{silentFrom.isEmpty() ? QStringLiteral("answers")
                                              : failure == FallsSilent
                                                  ? QStringLiteral("silent-from:") + QString::fromUtf8(silentFrom)
                                                  : QStringLiteral("hang-up-after:") + QString::fromUtf8(silentFrom)})
    {
    }
    ~SpeechDispatcherStandIn() override
    {
        m_process.kill();
        m_process.waitForFinished(eventLimitMs());
    }
    // The commands clients sent, in upper case, and on which connection (from 1).
    QByteArrayList heard;
    QList<int> heardOn;
    int connections = 0;
    // A command starting with what was heard on a connection after the first.
    bool heardLater(const QByteArray &what) const
    {
        for (qsizetype i = 0; i < heard.size(); ++i)
            if (heardOn[i] > 1 && heard[i].startsWith(what))
                return true;
        return false;
    }

private:
    void readOutput()
    {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line == "listening") {
                m_listening = true;
            } else if (line.startsWith("connection ")) {
                ++connections;
            } else if (line.startsWith("heard ")) {
                const qsizetype blank = line.indexOf(' ', 6);
                heardOn << line.mid(6, blank - 6).toInt();
                heard << line.mid(blank + 1);
            }
        }
    }

    QProcess m_process;
    bool m_listening = false;
};
