#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// Opens path and takes flock on it, waiting for nothing: the descriptor, -1 with errno
// EWOULDBLOCK when another process holds the lock, or -1 with the error that stopped it.
int openLocked(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_folder(dataFolder), m_serverName(serverNameFor(dataFolder)),
      m_lockPath(QDir(dataFolder).filePath(lockFileName()))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_lockFd >= 0)
        ::close(m_lockFd); // the lock goes with the descriptor; the file stays for the next copy
}

// The lock is flock's on the file (Qt's QLockFile takes the same lock beside the
// process number it writes): no content to write and sync to disk, which cost a
// start up to several milliseconds, and no process numbers to judge as stale.
bool SingleInstance::lockFolder()
{
    m_lockFd = openLocked(m_lockPath);
    if (m_lockFd >= 0 || errno == EWOULDBLOCK)
        return m_lockFd >= 0;
    // A file system that keeps no locks (some network mounts of a home folder): the
    // lock is then taken beside the server, in this computer's runtime folder, so
    // one copy runs per data folder on each computer.
    const QString beside = m_serverName + QStringLiteral(".lock");
    m_lockFd = openLocked(QFileInfo(beside).isAbsolute() ? beside : QDir::temp().filePath(beside));
    // Where no lock can be had at all this copy runs alone, as with no data folder.
    return m_lockFd >= 0 || errno != EWOULDBLOCK;
}

bool SingleInstance::claim()
{
    if (m_claimed)
        return true;
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir() || !lockFolder())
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
