#pragma once

#include <QByteArrayList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QTest>

// A speech-dispatcher of the test's own on a local socket (point SPEECHD_ADDRESS at
// "unix_socket:" and the socket): it answers as speech-dispatcher does, enough for a
// client to connect, set itself up and speak; or, from the given command on, it takes
// connections and answers nothing more, as one stuck shutting down does; or it answers
// that command and then closes the connection, as one that crashes there does. It runs
// in the test's event loop.
class SpeechDispatcherStandIn : public QObject
{
public:
    enum Failure { FallsSilent, HangsUp };
    // silentFrom empty: it answers everything.
    SpeechDispatcherStandIn(const QString &socket, const QByteArray &silentFrom, Failure failure = FallsSilent)
        : m_silentFrom(silentFrom), m_failure(failure)
    {
        QLocalServer::removeServer(socket);
        QVERIFY(m_server.listen(socket));
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *client = m_server.nextPendingConnection()) {
                ++connections;
                connect(client, &QLocalSocket::readyRead, this, [this, client] { answer(client); });
            }
        });
    }
    // The commands clients sent, up to the one that went unanswered, in upper case.
    QByteArrayList heard;
    int connections = 0;

private:
    void answer(QLocalSocket *client)
    {
        while (client->canReadLine()) {
            const QByteArray line = client->readLine().trimmed();
            if (m_silent)
                continue;
            if (m_receiving) {
                if (line == ".") {
                    m_receiving = false;
                    client->write("225-1\r\n225 OK MESSAGE QUEUED\r\n");
                }
                continue;
            }
            // Commands are words in any case.
            heard << line.toUpper();
            const bool failing = !m_silentFrom.isEmpty() && heard.last().startsWith(m_silentFrom);
            if (failing && m_failure == FallsSilent) {
                m_silent = true;
                continue;
            }
            if (heard.last().startsWith("SPEAK")) {
                m_receiving = true;
                client->write("230 OK RECEIVING DATA\r\n");
            } else if (heard.last().startsWith("QUIT")) {
                client->write("231 HAPPY HACKING\r\n");
            } else {
                client->write("200 OK\r\n");
            }
            if (failing) {
                // Gone before the client's next word, as a crash leaves it.
                client->flush();
                client->abort();
                m_receiving = false;
                return;
            }
        }
    }

    QLocalServer m_server;
    QByteArray m_silentFrom;
    Failure m_failure;
    bool m_silent = false;
    bool m_receiving = false;
};
