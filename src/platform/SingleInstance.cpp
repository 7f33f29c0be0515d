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
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A later copy's message is its documents' paths, each ended by a NUL (which no path holds).
constexpr qint64 kMaxMessage = 1024 * 1024;
constexpr int kWaitMs = 3000;

// This user's runtime folder, which Qt makes sure is the user's own (0700); empty when there is none.
QString runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

// The data folder's name among this user's copies: its path's hash.
QString instanceName(const QString &folder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(folder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("vendrel-") + QString::fromLatin1(hash.left(24));
}

// The server's name: in the user's runtime folder when there is one.
QString serverNameFor(const QString &folder)
{
    const QString name = instanceName(folder);
    const QString runtime = runtimeFolder();
    // A socket path longer than the system's limit falls back to the temporary folder.
    if (!runtime.isEmpty() && QFile::encodeName(runtime).size() + name.size() < 100)
        return QDir(runtime).filePath(name);
    return name;
}

// Opens path, made the user's alone, and takes flock on it, waiting for nothing: the
// descriptor, -1 with errno EWOULDBLOCK when another process holds the lock, or -1 with
// the error that stopped it.
int openLocked(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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

// True when the process at the other end of socket is this user's: a server in the
// shared temporary folder (where there is no runtime folder) could be anyone's.
bool sameUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_folder(dataFolder), m_serverName(serverNameFor(dataFolder)),
      m_lockPath(QDir(dataFolder).filePath(lockFileName()))
{
}

SingleInstance::~SingleInstance()
{
    m_firstCopy.reset();
    if (m_server)
        m_server->close();
    if (m_lockFd >= 0)
        ::close(m_lockFd); // the lock goes with the descriptor; the file stays for the next copy
}

// The lock is flock's on the file (Qt's QLockFile takes the same lock beside the
// process number it writes): no content to write and sync to disk, which cost a
// start up to several milliseconds, and no process numbers to judge as stale.
SingleInstance::Lock SingleInstance::lockFolder()
{
    m_lockFd = openLocked(m_lockPath);
    if (m_lockFd >= 0)
        return Lock::Held;
    if (errno == EWOULDBLOCK)
        return Lock::HeldElsewhere;
    // A file system that keeps no locks (some network mounts of a home folder): the
    // lock is then taken beside the server in this user's runtime folder, so one copy
    // runs per data folder on each computer. Never in the shared temporary folder,
    // where another user could make the file first.
    const QString runtime = runtimeFolder();
    if (runtime.isEmpty())
        return Lock::Unavailable;
    m_lockFd = openLocked(QDir(runtime).filePath(instanceName(m_folder) + QStringLiteral(".lock")));
    if (m_lockFd >= 0)
        return Lock::Held;
    return errno == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Unavailable;
}

bool SingleInstance::claim()
{
    if (m_claimed)
        return true;
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir())
        return false;
    const Lock lock = lockFolder();
    if (lock == Lock::HeldElsewhere)
        return false;
    // A copy that answers on the server holds the folder, lock or none: where no lock
    // can be had the server is all there is, and it is never taken from a copy that
    // listens on it. The connection stays for handOver.
    if (reachFirstCopy()) {
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        m_lockFd = -1;
        return false;
    }
    m_claimed = true;
    // Nothing answers: a socket left there is a copy's that is gone.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
    // Without the server the copy still runs alone; later copies then only learn it runs.
    m_server->listen(m_serverName);
    return true;
}

bool SingleInstance::reachFirstCopy()
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(m_serverName);
    if (!socket->waitForConnected(kWaitMs) || !sameUser(*socket))
        return false;
    m_firstCopy = std::move(socket);
    return true;
}

bool SingleInstance::handOver(const QStringList &documents)
{
    if (!m_firstCopy && !reachFirstCopy())
        return false;
    const std::unique_ptr<QLocalSocket> socket = std::move(m_firstCopy);
    QByteArray message;
    for (const QString &path : documents)
        message += QFileInfo(path).absoluteFilePath().toUtf8() + '\0';
    if (message.size() > kMaxMessage)
        return false;
    socket->write(message);
    while (socket->bytesToWrite() > 0)
        if (!socket->waitForBytesWritten(kWaitMs))
            return false;
    socket->disconnectFromServer();
    if (socket->state() != QLocalSocket::UnconnectedState)
        socket->waitForDisconnected(kWaitMs);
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
