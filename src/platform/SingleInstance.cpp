#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

namespace {

// A later copy's message is its documents' paths, each ended by a NUL (which no path holds).
constexpr qint64 kMaxMessage = 1024 * 1024;
constexpr int kWaitMs = 3000;

// The server's name: the data folder's hash, in the user's runtime folder when there is one.
QString serverNameFor(const QString &folder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(folder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString name = QStringLiteral("vendrel-") + QString::fromLatin1(hash.left(24));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // A socket path longer than the system's limit falls back to the temporary folder.
    if (!runtime.isEmpty() && QFile::encodeName(runtime).size() + name.size() < 100)
        return QDir(runtime).filePath(name);
    return name;
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_folder(dataFolder), m_serverName(serverNameFor(dataFolder)),
      m_lock(QDir(dataFolder).filePath(lockFileName()))
{
    // Only a copy that is gone leaves a lock behind; a running one's lock is never old.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::claim()
{
    if (m_claimed)
        return true;
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir() || !m_lock.tryLock(0))
        return false;
    m_claimed = true;
    // The lock is ours: a socket left by a copy that is gone goes with it.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
    // Without the server the copy still runs alone; later copies then only learn it runs.
    m_server->listen(m_serverName);
    return true;
}

bool SingleInstance::handOver(const QStringList &documents)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    QByteArray message;
    for (const QString &path : documents)
        message += QFileInfo(path).absoluteFilePath().toUtf8() + '\0';
    if (message.size() > kMaxMessage)
        return false;
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kWaitMs))
            return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWaitMs);
    return true;
}

void SingleInstance::takeConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        auto received = std::make_shared<QByteArray>();
        auto refused = std::make_shared<bool>(false);
        const auto take = [socket, received, refused] {
            // More than any list of documents: the rest is not read, and nothing is taken.
            if (*refused || received->size() + socket->bytesAvailable() > kMaxMessage) {
                *refused = true;
                socket->abort();
                return;
            }
            *received += socket->readAll();
        };
        connect(socket, &QLocalSocket::readyRead, socket, take);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, received, refused, take] {
            take();
            socket->deleteLater();
            if (*refused)
                return;
            QStringList documents;
            for (const QByteArray &part : received->split('\0'))
                if (!part.isEmpty())
                    documents << QString::fromUtf8(part);
            emit documentsHandedOver(documents);
        });
    }
}
