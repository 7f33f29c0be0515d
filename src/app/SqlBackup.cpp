#include "app/SqlBackup.h"
#include "app/FileUtilities.h"
#include "app/SqlDatabase.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long the source may stay locked by writers before the copy gives up.
constexpr int kSbBusyMsAllowed = 60000;

// Copies the file source to the new file destination (readable by the user only) in
// a child process: 0, errno, or EINTR when *stop was set. The database file must not
// be opened and closed in this process: closing any descriptor of it drops every
// POSIX lock the process holds on it, the read lock of the copy and those of the
// program's own connection included, and a writer could then change the file under
// both. The child's locks are its own.
int sbCopyFileInChild(const QByteArray &source, const QByteArray &destination, const std::atomic<bool> *stop)
{
    const pid_t child = ::fork();
    if (child < 0)
        return errno;
    if (child == 0) {
        const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            ::_exit(errno & 0xff);
        const int out = ::open(destination.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0)
            ::_exit(errno & 0xff);
        int error = FileUtilities::copyBytes(in, out);
        if (::close(out) != 0 && error == 0)
            error = errno;
        ::_exit(error & 0xff);
    }
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            return errno;
        if (stop && stop->load(std::memory_order_relaxed)) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return EINTR;
        }
        ::usleep(2000);
    }
    if (!WIFEXITED(status))
        return EIO;
    return WEXITSTATUS(status);
}

} // namespace

namespace SqlBackup {

int copyDatabase(const QString &source, const QString &destination, const std::atomic<bool> *stop)
{
    int rc = SQLITE_OK;
    {
        // Read-write when it can be, so that a hot journal left by a crash is rolled back
        // by the first read, before the file's bytes are taken.
        SqlDatabase from;
        if (!from.open(source, false) && !from.open(source, false, true))
            return from.errorCode() ? from.errorCode() : SQLITE_CANTOPEN;
        sqlite3_busy_timeout(from.handle(), kSbBusyMsAllowed);
        // The database keeps a rollback journal: while this read transaction holds its
        // shared lock no writer can commit, so the file's bytes are one consistent state
        // and the kernel can copy them whole.
        if (!from.exec("BEGIN") || !from.exec("SELECT count(*) FROM sqlite_schema")) {
            rc = from.errorCode() ? from.errorCode() : SQLITE_BUSY;
        } else {
            const int error = sbCopyFileInChild(QFile::encodeName(source), QFile::encodeName(destination), stop);
            if (error == EINTR)
                rc = SQLITE_INTERRUPT;
            else if (error == ENOSPC)
                rc = SQLITE_FULL;
            else if (error != 0)
                rc = SQLITE_IOERR;
        }
        from.rollback();
    }
    if (rc != SQLITE_OK)
        QFile::remove(destination);
    return rc;
}

} // namespace SqlBackup
