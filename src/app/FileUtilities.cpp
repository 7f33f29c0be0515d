#include "app/FileUtilities.h"
#include "app/SqlBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QString fuItemErrorText()
{
    return QStringLiteral("There was an error when copying an item.");
}

QString fuCopyErrorText(int code)
{
    return QStringLiteral("There was a copy error of type: ") + QString::number(code);
}

QString fuDeleteErrorText(const QString &name, qint64 code)
{
    return QStringLiteral("There was an error deleting ") + name + QStringLiteral(" of type: ") + QString::number(code);
}

fs::path fuPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fuName(const fs::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.filename().string()));
}

bool fuStopped(const FileUtilities::CopyContext &context)
{
    return context.stop && context.stop->load(std::memory_order_relaxed);
}

int fuCloseKeepingError(int fd, int error)
{
    if (::close(fd) != 0 && error == 0)
        return errno;
    return error;
}

// Copies the regular file from to the new path to: 0 or errno. A link or any item
// that is not a regular file is refused rather than opened (a pipe would never end).
// The permission bits of the item at path (not following a link), or fallback.
mode_t fuModeOf(const fs::path &path, mode_t fallback)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : fallback;
}

int fuCopyRegularFile(const fs::path &from, const fs::path &to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st;
    if (::fstat(in, &st) != 0)
        return fuCloseKeepingError(in, errno);
    if (!S_ISREG(st.st_mode))
        return fuCloseKeepingError(in, EINVAL);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0)
        return fuCloseKeepingError(in, errno);
    int error = FileUtilities::copyBytes(in, out);
    error = fuCloseKeepingError(out, error);
    fuCloseKeepingError(in, 0);
    if (error != 0)
        ::unlink(to.c_str());
    return error;
}

int fuCopyLink(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    const fs::path target = fs::read_symlink(from, ec);
    if (!ec)
        fs::create_symlink(target, to, ec);
    return ec.value();
}

bool fuIsDatabaseJournal(const fs::path &path, const fs::path &database)
{
    const std::string p = path.native();
    const std::string d = database.native();
    return p == d + "-journal" || p == d + "-wal" || p == d + "-shm";
}

// Copies one item of a tree to the new path to: empty, or the failure's text.
QString fuCopyItem(const fs::path &from, fs::file_type type, const fs::path &to,
                   const FileUtilities::CopyContext &context);

// Copies everything inside the folder from into the existing folder to.
QString fuCopyTree(const fs::path &from, const fs::path &to, const FileUtilities::CopyContext &context)
{
    std::error_code ec;
    fs::directory_iterator it(from, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (fuStopped(context))
            return FileUtilities::stoppedText();
        // The entry's type as the folder gives it, without following a link.
        fs::file_type type = fs::file_type::unknown;
        if (it->is_symlink(ec))
            type = fs::file_type::symlink;
        else if (!ec && it->is_directory(ec))
            type = fs::file_type::directory;
        else if (!ec && it->is_regular_file(ec))
            type = fs::file_type::regular;
        if (ec)
            return fuItemErrorText();
        const QString failure = fuCopyItem(it->path(), type, to / it->path().filename(), context);
        if (!failure.isEmpty())
            return failure;
    }
    return ec ? fuItemErrorText() : QString();
}

QString fuCopyItem(const fs::path &from, fs::file_type type, const fs::path &to,
                   const FileUtilities::CopyContext &context)
{
    switch (type) {
    case fs::file_type::directory:
        // The copy keeps the folder's mode: a private folder stays private.
        if (::mkdir(to.c_str(), fuModeOf(from, 0777) | S_IRWXU) != 0)
            return fuCopyErrorText(errno);
        return fuCopyTree(from, to, context);
    case fs::file_type::symlink: {
        const int code = fuCopyLink(from, to);
        return code ? fuCopyErrorText(code) : QString();
    }
    case fs::file_type::regular: {
        if (!context.databaseFile.isEmpty()) {
            const fs::path database = fuPath(context.databaseFile);
            if (from == database) {
                const int code = SqlBackup::copyDatabase(
                    context.databaseFile, QFile::decodeName(QByteArray::fromStdString(to.native())), context.stop);
                if (code == 0 && ::chmod(to.c_str(), fuModeOf(from, 0600)) != 0)
                    return fuCopyErrorText(errno);
                return code ? fuCopyErrorText(code) : QString();
            }
            if (fuIsDatabaseJournal(from, database))
                return QString();
        }
        const int code = fuCopyRegularFile(from, to);
        return code ? fuCopyErrorText(code) : QString();
    }
    default:
        // Pipes, sockets and devices hold nothing a backup could keep.
        return fuItemErrorText();
    }
}

// Makes a new item "tmp_" + five digits in folder with make (0 or errno; EEXIST
// draws another name): its path, or an empty path with the last error in error.
fs::path fuMakeTemporary(const fs::path &folder, QRandomGenerator &random,
                         const std::function<int(const fs::path &)> &make, int &error)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        const QString name = QStringLiteral("tmp_%1").arg(random.bounded(100, 10001), 5, 10, QLatin1Char('0'));
        const fs::path path = folder / fuPath(name);
        error = make(path);
        if (error == 0)
            return path;
        if (error != EEXIST)
            break;
    }
    return fs::path();
}

// Removes whatever stands at path (a link as a link): 0 or the first error.
qint64 fuRemoveItem(const fs::path &path, bool goOnAfterErrors)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec)
        return ec == std::errc::no_such_file_or_directory ? 0 : ec.value();
    if (st.type() == fs::file_type::directory)
        return FileUtilities::DeleteEntireFolder(QFile::decodeName(QByteArray::fromStdString(path.native())),
                                                 goOnAfterErrors);
    fs::remove(path, ec);
    return ec.value();
}

// Renames from to the new name to, never over an existing item: 0 or errno (EEXIST when to exists).
int fuRenameNoReplace(const fs::path &from, const fs::path &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: the backup folder is ours alone, so a look first is enough.
    std::error_code ec;
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Puts the finished copy at built in place of target, whose earlier copy (if any)
// is then deleted: empty, or the failure's text. built is gone either way.
QString fuInstall(const fs::path &built, const fs::path &target, const QString &name, QRandomGenerator &random)
{
    std::error_code ec;
    if (fs::symlink_status(target, ec).type() == fs::file_type::not_found) {
        if (::rename(built.c_str(), target.c_str()) == 0)
            return QString();
        const int error = errno;
        fuRemoveItem(built, true);
        return fuCopyErrorText(error);
    }
    // The two trade places in one step, so that a complete copy always stands under the name.
    fs::path old = built;
    if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            const int error = errno;
            fuRemoveItem(built, true);
            return fuDeleteErrorText(name, error);
        }
        // A file system without the exchange: move the earlier copy aside, then the new one in.
        int error = 0;
        old = fuMakeTemporary(
            target.parent_path(), random, [&target](const fs::path &p) { return fuRenameNoReplace(target, p); }, error);
        if (old.empty()) {
            fuRemoveItem(built, true);
            return fuDeleteErrorText(name, error);
        }
        if (::rename(built.c_str(), target.c_str()) != 0) {
            error = errno;
            ::rename(old.c_str(), target.c_str());
            fuRemoveItem(built, true);
            return fuCopyErrorText(error);
        }
    }
    const qint64 code = fuRemoveItem(old, false);
    return code ? fuDeleteErrorText(name, code) : QString();
}

} // namespace

namespace FileUtilities {

int copyBytes(int in, int out)
{
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n == 0)
            return 0;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EBADF)
            return errno;
        break;
    }
    // Goes on from where the kernel's copy stopped (both files' offsets have moved with
    // it), through a buffer taken from the system: no allocator, so a forked child may copy too.
    const size_t size = size_t(1) << 20;
    void *buffer = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (buffer == MAP_FAILED)
        return errno;
    int error = 0;
    for (bool done = false; !done && error == 0;) {
        const ssize_t n = ::read(in, buffer, size);
        if (n <= 0) {
            done = n == 0;
            if (n < 0 && errno != EINTR)
                error = errno;
            continue;
        }
        for (ssize_t written = 0; written < n && error == 0;) {
            const ssize_t w = ::write(out, static_cast<char *>(buffer) + written, size_t(n - written));
            if (w >= 0)
                written += w;
            else if (errno != EINTR)
                error = errno;
        }
    }
    ::munmap(buffer, size);
    return error;
}

QString stoppedText()
{
    return QStringLiteral("The backup was stopped before it was complete.");
}

bool keepPrivate(const QString &path)
{
    const fs::path top = fuPath(path);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(top, ec);
    if (ec)
        return false;
    if (st.type() == fs::file_type::regular)
        return ::chmod(top.c_str(), 0600) == 0;
    if (st.type() != fs::file_type::directory)
        return true;
    bool ok = ::chmod(top.c_str(), 0700) == 0;
    for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_symlink(typeError))
            continue;
        if (it->is_directory(typeError))
            ok = ::chmod(it->path().c_str(), 0700) == 0 && ok;
        else if (it->is_regular_file(typeError))
            ok = ::chmod(it->path().c_str(), 0600) == 0 && ok;
    }
    return ok && !ec;
}

QString copyFileOrFolder(const QString &source, const QString &destination, const CopyContext &context)
{
    const QString cleanSource = QDir::cleanPath(source);
    const fs::path from = fuPath(cleanSource);
    const QString name = QFileInfo(cleanSource).fileName();
    const fs::path folder = fuPath(destination);
    QRandomGenerator *random = context.random ? context.random : QRandomGenerator::global();
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(from, ec);
    if (ec)
        return fuCopyErrorText(ec.value());
    int error = 0;
    fs::path built;
    QString failure;
    if (st.type() == fs::file_type::directory) {
        const mode_t mode = fuModeOf(from, 0777) | S_IRWXU; // the copy must be able to fill it
        built = fuMakeTemporary(
            folder, *random, [mode](const fs::path &p) { return ::mkdir(p.c_str(), mode) == 0 ? 0 : errno; }, error);
        if (built.empty())
            return QStringLiteral("Unable to create a folder at the copy destination.");
        failure = fuCopyTree(from, built, context);
    } else {
        built = fuMakeTemporary(
            folder, *random,
            [&](const fs::path &p) {
                const QString text = fuCopyItem(from, st.type(), p, context);
                if (text.isEmpty())
                    return 0;
                // An existing name is drawn again; any other failure is the copy's own.
                std::error_code exists;
                if (fs::symlink_status(p, exists).type() != fs::file_type::not_found)
                    return EEXIST;
                failure = text;
                return -1;
            },
            error);
        if (built.empty())
            return failure.isEmpty() ? fuCopyErrorText(error) : failure;
    }
    if (!failure.isEmpty()) {
        fuRemoveItem(built, true);
        return fuStopped(context) ? FileUtilities::stoppedText() : failure;
    }
    failure = fuInstall(built, folder / from.filename(), name, *random);
    if (!failure.isEmpty())
        return failure;
    return QStringLiteral("Backup of ") + name + QStringLiteral(" was successful");
}

qint64 DeleteEntireFolder(const QString &folder, bool goOnAfterErrors)
{
    const fs::path path = fuPath(folder);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (folder.isEmpty() || ec == std::errc::no_such_file_or_directory)
        return 0;
    if (ec)
        return ec.value();
    if (st.type() != fs::file_type::directory) {
        fs::remove(path, ec);
        return ec.value();
    }
    // The whole listing first, so that nothing deleted during the walk shifts it.
    std::vector<fs::path> folders;
    std::vector<fs::path> items;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_symlink(typeError) && it->is_directory(typeError))
            folders.push_back(it->path());
        else
            items.push_back(it->path());
    }
    if (ec)
        return ec.value();
    qint64 first = 0;
    auto keep = [&](qint64 code) {
        if (code != 0 && first == 0)
            first = code;
        return code == 0 || goOnAfterErrors;
    };
    for (const fs::path &item : items) {
        std::error_code removeError;
        fs::remove(item, removeError);
        if (!keep(removeError.value()))
            return first;
    }
    for (const fs::path &sub : folders) {
        if (!keep(DeleteEntireFolder(QFile::decodeName(QByteArray::fromStdString(sub.native())), goOnAfterErrors)))
            return first;
    }
    if (first != 0)
        return first;
    fs::remove(path, ec);
    return ec.value();
}

qint64 removeStaleTemporaries(const QString &folder)
{
    static const QRegularExpression temporaryName(QStringLiteral("^tmp_\\d{5}$"));
    std::error_code ec;
    qint64 first = 0;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(fuPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        if (temporaryName.match(fuName(it->path())).hasMatch())
            stale.push_back(it->path());
    }
    if (ec && ec != std::errc::no_such_file_or_directory)
        first = ec.value();
    for (const fs::path &path : stale) {
        const qint64 code = fuRemoveItem(path, true);
        if (first == 0)
            first = code;
    }
    return first;
}

int copyFileAs(const QString &source, const QString &target)
{
    const QString resolved = QFileInfo(source).canonicalFilePath();
    if (resolved.isEmpty())
        return ENOENT;
    const fs::path from = fuPath(resolved);
    const fs::path to = fuPath(QDir::cleanPath(target));
    std::error_code ec;
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found)
        return EEXIST;
    int error = 0;
    const fs::path built = fuMakeTemporary(
        to.parent_path(), *QRandomGenerator::global(), [&](const fs::path &p) { return fuCopyRegularFile(from, p); },
        error);
    if (built.empty())
        return error ? error : EIO;
    error = fuRenameNoReplace(built, to);
    if (error != 0)
        ::unlink(built.c_str());
    return error;
}

} // namespace FileUtilities
