#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A later copy's message is its documents' paths, each ended by a NUL (which no path holds),
// and then an empty one; the first copy answers kTaken once it has them.
constexpr qint64 kMaxMessage = 1024 * 1024;
constexpr char kTaken = '\x06';
// How long the server gives a later copy to hand over, a later copy the holder of the
// lock to listen, and then to answer.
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

// The server's path: in the user's runtime folder when there is one, else in the
// temporary folder.
QString serverNameFor(const QString &folder)
{
    const QString name = instanceName(folder);
    const QString runtime = runtimeFolder();
    // A socket path longer than the system's limit falls back to the temporary folder.
    if (!runtime.isEmpty() && QFile::encodeName(runtime).size() + name.size() < 100)
        return QDir(runtime).filePath(name);
    return QDir::temp().filePath(name);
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
    if (locked == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// Whether the process at the other end of a local socket is this user's: a server in the
// shared temporary folder (where there is no runtime folder) could be anyone's.
bool sameUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

// A socket connected within msecs to a server at path whose process is this user's; null
// when there is none, nobodyThere then telling whether nothing listens at path.
std::unique_ptr<QLocalSocket> connectTo(const QString &path, int msecs, bool &nobodyThere)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    const bool connected = socket->waitForConnected(msecs);
    nobodyThere = !connected && (socket->error() == QLocalSocket::ServerNotFoundError ||
                                 socket->error() == QLocalSocket::ConnectionRefusedError);
    if (!connected || !sameUser(*socket))
        return nullptr;
    return socket;
}

// Whether the other end of a connection whose message has been read has closed it: read
// with the message, its end is what is left on the socket.
bool closedByPeer(QLocalSocket &connection)
{
    if (connection.state() != QLocalSocket::ConnectedState)
        return true;
    char next = 0;
    ssize_t got;
    do
        got = ::recv(int(connection.socketDescriptor()), &next, 1, MSG_PEEK | MSG_DONTWAIT);
    while (got < 0 && errno == EINTR);
    return got == 0;
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_folder(dataFolder), m_serverName(serverNameFor(dataFolder)),
      m_lockPath(QDir(dataFolder).filePath(lockFileName()))
{
}

SingleInstance::~SingleInstance()
{
    m_server.reset(); // its socket goes with it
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
    if (lock == Lock::HeldElsewhere) {
        m_heldElsewhere = true;
        return false;
    }
    // Where no lock can be had the server is all there is: a copy of this user's that
    // answers on it holds the folder, and only a socket nobody answers on is taken. The
    // lock's holder asks nobody: what listens there without the lock is not a copy.
    if (lock == Lock::Unavailable) {
        bool nobodyThere = false;
        if (connectTo(m_serverName, kWaitMs, nobodyThere)) {
            m_heldElsewhere = true;
            return false;
        }
    }
    m_claimed = true;
    // Without the server the copy still runs alone; later copies then say they could not reach it.
    listen();
    return true;
}

void SingleInstance::listen()
{
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_serverName); // listen refuses a path that holds anything, a socket left behind too
    if (!server->listen(m_serverName))
        return;
    connect(server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *connection = m_server->nextPendingConnection())
            take(connection);
    });
    m_server = std::move(server);
}

bool SingleInstance::handOver(const QStringList &documents)
{
    QByteArray message;
    for (const QString &path : documents)
        message += QFileInfo(path).absoluteFilePath().toUtf8() + '\0';
    message += '\0';
    if (message.size() > kMaxMessage)
        return false;
    std::unique_ptr<QLocalSocket> first;
    const QDeadlineTimer serving(kWaitMs);
    for (bool nobodyThere = false; !(first = connectTo(m_serverName, kWaitMs, nobodyThere));) {
        // The copy that holds the folder listens the moment after it took the lock.
        if (!m_heldElsewhere || !nobodyThere || serving.hasExpired())
            return false;
        QThread::msleep(10);
    }
    // A copy that is stopped, or a program that is not this one, takes the bytes and never answers.
    const QDeadlineTimer deadline(kWaitMs);
    if (first->write(message) != message.size() || !first->waitForBytesWritten(kWaitMs))
        return false;
    char answer = 0;
    while (!first->getChar(&answer))
        if (deadline.hasExpired() || !first->waitForReadyRead(int(deadline.remainingTime())))
            return false;
    return answer == kTaken;
}

void SingleInstance::take(QLocalSocket *connection)
{
    // A connection that has not handed its list over in a moment is dropped, as is one that
    // sends more than any list of documents.
    QTimer::singleShot(kWaitMs, connection, [connection] { connection->close(); });
    connect(connection, &QIODevice::aboutToClose, connection, &QObject::deleteLater);
    connect(connection, &QIODevice::readChannelFinished, connection, [connection] { connection->close(); });
    connect(connection, &QIODevice::readyRead, this, [this, connection] {
        if (connection->bytesAvailable() > kMaxMessage) {
            connection->close();
            return;
        }
        const QByteArray seen = connection->peek(connection->bytesAvailable());
        const qsizetype end = seen.startsWith('\0') ? 0 : seen.indexOf(QByteArrayView("\0\0", 2));
        if (end < 0)
            return;
        QStringList documents;
        for (const QByteArray &part : seen.left(end).split('\0'))
            if (!part.isEmpty())
                documents << QString::fromUtf8(part);
        disconnect(connection, &QIODevice::readyRead, this, nullptr);
        // A later copy that has stopped waiting (this copy was stopped, or slow past its wait)
        // has told its user that it could not reach this copy, and has closed its end: this
        // copy then takes nothing and does not come forward over that message.
        if (closedByPeer(*connection)) {
            connection->close();
            return;
        }
        // Forward first, then the answer: the later copy shows its message once answered.
        const QPointer<QLocalSocket> alive(connection);
        emit documentsHandedOver(documents);
        if (!alive)
            return;
        connection->putChar(kTaken);
        connection->waitForBytesWritten(100);
        connection->close();
    });
}
