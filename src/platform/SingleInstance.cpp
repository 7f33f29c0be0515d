#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <utility>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A later copy's message is its documents' paths, each ended by a NUL (which no path holds).
constexpr qint64 kMaxMessage = 1024 * 1024;
constexpr int kWaitMs = 3000;
// How long a later copy waits for the server of a copy that holds the folder but has not
// shown its window yet.
constexpr int kServeWaitMs = 10000;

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

// The socket address of path; false when the path does not fit one.
bool addressOf(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Closes fd after a call on it failed: -1, with errno as that failure left it.
int closedAfterFailure(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// Waits until fd is ready for events or the deadline passes; true when ready.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    pollfd p{fd, events, 0};
    int ready;
    do
        ready = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// A socket connected to the server at path, waiting at most kWaitMs for room in its
// queue: the descriptor, or -1 with the error that stopped it (ENOENT: no server there,
// ECONNREFUSED: a socket nobody listens on, left by a copy that is gone).
int connectTo(const QByteArray &path)
{
    sockaddr_un address;
    if (!addressOf(path, address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const timeval wait{kWaitMs / 1000, (kWaitMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    int connected;
    do
        connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    return connected == 0 ? fd : closedAfterFailure(fd);
}

// True when the process at the other end of fd is this user's: a server in the shared
// temporary folder (where there is no runtime folder) could be anyone's.
bool sameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Puts a socket at path by place(), which fails with EADDRINUSE or EEXIST where a file is
// there already: a socket nobody answers on, a copy's that is gone, is replaced; a server
// that answers is never taken from its copy.
template <typename Place> bool placeSocket(const QByteArray &path, Place place)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (place())
            return true;
        if (errno != EADDRINUSE && errno != EEXIST)
            return false;
        const int probe = connectTo(path);
        const int error = errno;
        if (probe >= 0) {
            ::close(probe);
            return false;
        }
        // ENOENT: the file went meanwhile; anything else (another user's socket) stays.
        if (error == ECONNREFUSED ? ::unlink(path.constData()) != 0 : error != ENOENT)
            return false;
    }
    return false;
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
    return locked == 0 ? fd : closedAfterFailure(fd);
}

} // namespace

struct SingleInstance::Connection
{
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray received;
    ~Connection()
    {
        notifier.reset();
        ::close(fd);
    }
};

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_folder(dataFolder), m_serverName(serverNameFor(dataFolder)),
      m_lockPath(QDir(dataFolder).filePath(lockFileName()))
{
}

SingleInstance::~SingleInstance()
{
    m_connections.clear();
    if (m_firstCopyFd >= 0)
        ::close(m_firstCopyFd);
    if (m_listenFd >= 0) {
        delete m_listening;
        ::close(m_listenFd);
        // Only the socket this copy put there: never one another copy has since placed.
        const QByteArray path = QFile::encodeName(m_serverName);
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && st.st_dev == m_socketDevice && st.st_ino == m_socketInode)
            ::unlink(path.constData());
    }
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

bool SingleInstance::claim(Serve serve)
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
    // A copy that answers on the server holds the folder, lock or none: where no lock
    // can be had the server is all there is, and it is never taken from a copy that
    // listens on it.
    if (reachFirstCopy()) {
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        m_lockFd = -1;
        return false;
    }
    m_claimed = true;
    // Without a lock, only the server tells a later copy that this one runs.
    if (serve == Serve::Now || lock == Lock::Unavailable)
        listen();
    return true;
}

void SingleInstance::serve()
{
    // Without the server the copy still runs alone; later copies then only learn it runs.
    if (m_claimed && m_listenFd < 0)
        listen();
}

bool SingleInstance::reachFirstCopy()
{
    const int fd = connectTo(QFile::encodeName(m_serverName));
    if (fd < 0)
        return false;
    if (!sameUser(fd)) {
        ::close(fd);
        return false;
    }
    m_firstCopyFd = fd;
    return true;
}

// Only this user may connect to the server: in the user's own runtime folder, which
// nobody else may enter, it is bound in place; elsewhere it is made in a folder of the
// user's alone and linked into its place once only the user may connect to it. Either
// way a socket a live copy listens on stays as it is (rename or QLocalServer's listen
// would replace it).
void SingleInstance::listen()
{
    const QByteArray path = QFile::encodeName(m_serverName);
    const QString parent = QFileInfo(m_serverName).absolutePath();
    struct stat folder;
    const bool privateParent = ::stat(QFile::encodeName(parent).constData(), &folder) == 0 &&
                               folder.st_uid == ::getuid() && (folder.st_mode & 077) == 0;
    QByteArray privateFolder = QFile::encodeName(parent + QStringLiteral("/vendrel-XXXXXX"));
    if (!privateParent && !::mkdtemp(privateFolder.data()))
        return;
    const QByteArray made = privateParent ? path : privateFolder + "/s";
    sockaddr_un address;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bool listening = fd >= 0 && addressOf(made, address);
    if (privateParent) {
        listening = listening && placeSocket(path, [&] {
                        return ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
                    });
        listening = listening && ::listen(fd, 16) == 0;
    } else {
        listening = listening && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                    ::listen(fd, 16) == 0 && ::chmod(made.constData(), 0600) == 0 &&
                    placeSocket(path, [&] { return ::link(made.constData(), path.constData()) == 0; });
        ::unlink(made.constData());
        ::rmdir(privateFolder.constData());
    }
    struct stat placed;
    listening = listening && ::lstat(path.constData(), &placed) == 0;
    if (!listening) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_socketDevice = placed.st_dev;
    m_socketInode = placed.st_ino;
    m_listenFd = fd;
    m_listening = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &SingleInstance::takeConnections);
}

bool SingleInstance::handOver(const QStringList &documents)
{
    int fd = std::exchange(m_firstCopyFd, -1);
    QByteArray message;
    for (const QString &path : documents)
        message += QFileInfo(path).absoluteFilePath().toUtf8() + '\0';
    if (message.size() > kMaxMessage) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (fd < 0) {
        const QByteArray path = QFile::encodeName(m_serverName);
        const QDeadlineTimer serving(kServeWaitMs);
        // A copy that holds the folder serves once its window shows: it is waited for.
        while ((fd = connectTo(path)) < 0) {
            if (!m_heldElsewhere || (errno != ENOENT && errno != ECONNREFUSED) || serving.hasExpired())
                return false;
            ::usleep(10000);
        }
        // Only a server of this user's own gets the documents.
        if (!sameUser(fd)) {
            ::close(fd);
            return false;
        }
    }
    const QDeadlineTimer deadline(kWaitMs);
    bool sent = true;
    for (qsizetype at = 0; sent && at < message.size();) {
        const ssize_t n =
            ::send(fd, message.constData() + at, size_t(message.size() - at), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            at += n;
        else if (n < 0 && errno != EINTR && (errno != EAGAIN || !waitFor(fd, POLLOUT, deadline)))
            sent = false;
    }
    // The end of the message is the end of the stream; the server closes once it has read it.
    if (sent) {
        ::shutdown(fd, SHUT_WR);
        char byte;
        while (waitFor(fd, POLLIN, deadline) && ::recv(fd, &byte, 1, 0) > 0) {
        }
    }
    ::close(fd);
    return sent;
}

void SingleInstance::takeConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Connection *c = connection.get();
        connect(c->notifier.get(), &QSocketNotifier::activated, this, [this, c] { readFrom(c); });
        m_connections.push_back(std::move(connection));
    }
}

void SingleInstance::readFrom(Connection *c)
{
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(c->fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        // More than any list of documents: the rest is not read, and nothing is taken.
        const bool refused = n < 0 || c->received.size() + n > kMaxMessage;
        if (n > 0 && !refused) {
            c->received.append(buffer, n);
            continue;
        }
        QStringList documents;
        for (const QByteArray &part : c->received.split('\0'))
            if (!part.isEmpty())
                documents << QString::fromUtf8(part);
        // Closed here, the later copy learns the message was taken, and may go. The
        // notifier whose signal this is goes once the signal is done.
        c->notifier->setEnabled(false);
        c->notifier.release()->deleteLater();
        const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                     [c](const std::unique_ptr<Connection> &k) { return k.get() == c; });
        m_connections.erase(it);
        if (!refused)
            emit documentsHandedOver(documents);
        return;
    }
}
