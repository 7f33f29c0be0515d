// A speech-dispatcher of the tests' own, in a process of its own: it listens on the socket
// given first and treats each connection as the next behaviour given says (the last one
// for every connection after), as a real speech-dispatcher does or as a broken one fails:
//   answers            every command answered; a phrase reported ended (702 END) a moment
//                      after it came, or stopped (703 CANCELED) when cancelled before that
//   close-at-accept    the connection closed as it is taken
//   hang-up-after:CMD  CMD answered, then the connection closed, as a crash there leaves it
//   close-at:CMD       the connection closed at CMD, unanswered
//   silent-from:CMD    nothing answered from CMD on, the connection kept, as one stuck
//   garbage            each line answered with bytes that are no reply
//   flood              replies sent without end, asked for or not
// It tells what it hears on its standard output, one line each: "listening", "connection N",
// "heard N COMMAND" (the command in upper case) and "closed N"; so does the file
// VENDREL_STAND_IN_LOG names, if set, for a process that does not read its output.
#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

class StandIn : public QObject
{
public:
    StandIn(const QString &socket, QStringList behaviours) : m_behaviours(std::move(behaviours))
    {
        if (const QString log = qEnvironmentVariable("VENDREL_STAND_IN_LOG"); !log.isEmpty()) {
            m_log.setFileName(log);
            m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        }
        QLocalServer::removeServer(socket);
        if (!m_server.listen(socket)) {
            std::fprintf(stderr, "cannot listen on %s\n", qPrintable(socket));
            std::exit(2);
        }
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *client = m_server.nextPendingConnection())
                take(client);
        });
        tell("listening");
    }

private:
    struct Client
    {
        int number = 0;
        QString behaviour;
        bool silent = false;
        bool receiving = false;
        int lastMessage = 0;
        bool speaking = false; // the last message is being "spoken"
    };

    void tell(const QByteArray &line)
    {
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
        if (m_log.isOpen())
            m_log.write(line + '\n');
    }

    void take(QLocalSocket *client)
    {
        auto state = std::make_shared<Client>();
        state->number = ++m_connections;
        state->behaviour = m_behaviours.value(qMin(m_connections, int(m_behaviours.size())) - 1);
        tell("connection " + QByteArray::number(state->number));
        connect(client, &QLocalSocket::disconnected, this, [this, client, state] {
            tell("closed " + QByteArray::number(state->number));
            client->deleteLater();
        });
        if (state->behaviour == QLatin1String("close-at-accept")) {
            client->abort();
            return;
        }
        if (state->behaviour == QLatin1String("flood")) {
            auto *timer = new QTimer(client);
            connect(timer, &QTimer::timeout, client,
                    [client] { client->write(QByteArray("200 OK\r\n").repeated(4096)); });
            timer->start(5);
        }
        connect(client, &QLocalSocket::readyRead, this, [this, client, state] { answer(client, state); });
    }

    // What follows the colon of the behaviour, or nothing when it is not of that kind.
    static QByteArray argument(const QString &behaviour, const QString &kind)
    {
        return behaviour.startsWith(kind + u':') ? behaviour.mid(kind.size() + 1).toUtf8() : QByteArray();
    }

    void answer(QLocalSocket *client, const std::shared_ptr<Client> &state)
    {
        Client &c = *state;
        while (client->state() == QLocalSocket::ConnectedState && client->canReadLine()) {
            const QByteArray line = client->readLine().trimmed();
            if (c.silent)
                continue;
            if (c.receiving) {
                if (line == ".") {
                    c.receiving = false;
                    c.speaking = true;
                    const QByteArray id = QByteArray::number(++c.lastMessage);
                    client->write("225-" + id + "\r\n225 OK MESSAGE QUEUED\r\n");
                    // Spoken in a moment, unless cancelled first.
                    QTimer::singleShot(200, client, [client, state, number = c.lastMessage] {
                        if (state->speaking && state->lastMessage == number) {
                            state->speaking = false;
                            report(client, number, "702 END");
                        }
                    });
                }
                continue;
            }
            const QByteArray command = line.toUpper();
            tell("heard " + QByteArray::number(c.number) + ' ' + command);
            if (c.behaviour == QLatin1String("garbage")) {
                client->write("\x01\x7fwhat\xff\r\n");
                continue;
            }
            if (c.behaviour == QLatin1String("flood"))
                continue;
            if (const QByteArray at = argument(c.behaviour, QStringLiteral("close-at"));
                !at.isEmpty() && command.startsWith(at)) {
                client->abort();
                return;
            }
            if (const QByteArray from = argument(c.behaviour, QStringLiteral("silent-from"));
                !from.isEmpty() && command.startsWith(from)) {
                c.silent = true;
                continue;
            }
            if (command.startsWith("SPEAK")) {
                c.receiving = true;
                client->write("230 OK RECEIVING DATA\r\n");
            } else if (command.startsWith("CANCEL")) {
                client->write("210 OK CANCELED\r\n");
                if (c.speaking) {
                    c.speaking = false;
                    report(client, c.lastMessage, "703 CANCELED");
                }
            } else if (command.startsWith("QUIT")) {
                client->write("231 HAPPY HACKING\r\n");
            } else {
                client->write("200 OK\r\n");
            }
            if (const QByteArray after = argument(c.behaviour, QStringLiteral("hang-up-after"));
                !after.isEmpty() && command.startsWith(after)) {
                // Gone before the client's next word, as a crash leaves it.
                client->flush();
                client->abort();
                return;
            }
        }
    }

    // An event, as speech-dispatcher sends one: the message's id, the client's, its name.
    static void report(QLocalSocket *client, int message, const QByteArray &event)
    {
        const QByteArray code = event.left(3);
        client->write(code + '-' + QByteArray::number(message) + "\r\n" + code + "-1\r\n" + event + "\r\n");
    }

    QLocalServer m_server;
    QStringList m_behaviours;
    QFile m_log;
    int m_connections = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: %s SOCKET [BEHAVIOUR...]\n", argv[0]);
        return 2;
    }
    const QString socket = args.takeFirst();
    if (args.isEmpty())
        args << QStringLiteral("answers");
    StandIn standIn(socket, args);
    return app.exec();
}
