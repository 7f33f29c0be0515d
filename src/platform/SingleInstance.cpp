#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A later copy's message is its documents' paths, each ended by a NUL (which no path holds).
constexpr qint64 kMaxMessage = 1024 * 1024;
constexpr int kWaitMs = 3000;
// How long a later copy waits for the server of a copy that holds the folder but has not
// shown its window yet.
constexpr int kServeWaitMs = 10000;

// The server's path: the data folder's hash, in the user's runtime folder when there is
// one, else in the temporary folder.
QString serverNameFor(const QString &folder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(folder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString name = QStringLiteral("vendrel-") + QString::fromLatin1(hash.left(24));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // A socket path longer than the system's limit falls back to the temporary folder.
    if (!runtime.isEmpty() && QFile::encodeName(runtime).size() + name.size() < 100)
        return QDir(runtime).filePath(name);
    return QDir::temp().filePath(name);
}

// The socket address of path; false when the path does not fit one.
bool addressOf(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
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
    if (m_listenFd >= 0) {
        delete m_listening;
        ::close(m_listenFd);
        ::unlink(QFile::encodeName(m_serverName).constData());
    }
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
    m_lockFd = openLocked(m_serverName + QStringLiteral(".lock"));
    // Where no lock can be had at all this copy runs alone, as with no data folder.
    return m_lockFd >= 0 || errno != EWOULDBLOCK;
}

bool SingleInstance::claim(Serve serve)
{
    if (m_claimed)
        return true;
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir())
        return false;
    if (!lockFolder()) {
        m_heldElsewhere = true;
        return false;
    }
    m_claimed = true;
    if (serve == Serve::Now)
        listen();
    return true;
}

void SingleInstance::serve()
{
    // Without the server the copy still runs alone; later copies then only learn it runs.
    if (m_claimed && m_listenFd < 0)
        listen();
}

// Only this user may connect to the server: in the user's own runtime folder, which
// nobody else may enter, it is bound in place; elsewhere it is made in a folder of the
// user's alone and given its place once only the user may connect to it.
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
    // The lock is ours: a socket left by a copy that is gone goes now.
    if (privateParent)
        ::unlink(path.constData());
    sockaddr_un address;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bool listening = fd >= 0 && addressOf(QFile::decodeName(made), address) &&
                     ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                     ::listen(fd, 16) == 0;
    if (!privateParent) {
        listening =
            listening && ::chmod(made.constData(), 0600) == 0 && ::rename(made.constData(), path.constData()) == 0;
        ::unlink(made.constData());
        ::rmdir(privateFolder.constData());
    }
    if (!listening) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_listenFd = fd;
    m_listening = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &SingleInstance::takeConnections);
}

bool SingleInstance::handOver(const QStringList &documents)
{
    QByteArray message;
    for (const QString &path : documents)
        message += QFileInfo(path).absoluteFilePath().toUtf8() + '\0';
    if (message.size() > kMaxMessage)
        return false;
    sockaddr_un address;
    if (!addressOf(m_serverName, address))
        return false;
    const QDeadlineTimer serving(kServeWaitMs);
    int fd = -1;
    bool sent = false;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sent = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        // A copy that holds the folder serves once its window shows: it is waited for.
        if (sent || !m_heldElsewhere || (errno != ENOENT && errno != ECONNREFUSED) || serving.hasExpired())
            break;
        ::close(fd);
        ::usleep(10000);
    }
    const QDeadlineTimer deadline(kWaitMs);
    // Only a server of this user's own gets the documents.
    ucred peer{};
    socklen_t length = sizeof peer;
    sent = sent && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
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
