// The backup's copies on a tree of 10,000 small files and one 500 MB file, beside
// cp -r of the same tree, and its online copy of a 1 GB database beside cp of the
// file. Everything is made in a temporary folder and removed at the end.

#include "../BenchCore.h"
#include "app/FileUtilities.h"
#include "app/SqlBackup.h"
#include "app/SqlDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int kSmallFiles = 10000;
constexpr qint64 kBigFileMB = 500;
constexpr qint64 kDatabaseMB = 1024;
constexpr int kDatabaseRounds = 5;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// 10 × 10 folders of 100 files of 1 to 4 KB, and one big file at the top.
bool makeTree(const QString &root)
{
    QRandomGenerator random(7);
    for (int i = 0; i < kSmallFiles; ++i) {
        const QString folder = QStringLiteral("%1/set%2/part%3").arg(root).arg(i / 1000).arg(i / 100 % 10);
        if (i % 100 == 0 && !QDir().mkpath(folder))
            return false;
        QByteArray bytes(int(1024 + random.bounded(3072)), Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        if (!writeFile(QStringLiteral("%1/q%2.vdr2").arg(folder).arg(i), bytes))
            return false;
    }
    QFile big(root + QStringLiteral("/movie.mov"));
    if (!big.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 mb = 0; mb < kBigFileMB; ++mb) {
        random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        if (big.write(block) != block.size())
            return false;
    }
    return true;
}

bool makeDatabase(const QString &path)
{
    SqlDatabase db;
    if (!db.open(path, true))
        return false;
    const qint64 rows = kDatabaseMB * 1024 * 1024 / 4096;
    const QByteArray fill = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                            QByteArray::number(rows) + ") INSERT INTO ScoreData SELECT x, randomblob(4000) FROM c";
    return db.exec("PRAGMA journal_mode = OFF") && db.exec("PRAGMA synchronous = OFF") &&
           db.exec("CREATE TABLE ScoreData (Serial INTEGER PRIMARY KEY, missList BLOB)") && db.exec(fill.constData());
}

// Seconds that work takes, after prepare (untimed); a very large number when it fails.
double seconds(const std::function<void()> &prepare, const std::function<bool()> &work)
{
    prepare();
    bool copied = false;
    const double ms = Bench::msOf([&] { copied = work(); });
    if (!copied) {
        std::printf("  a copy failed\n");
        return 1e30;
    }
    return ms / 1e3;
}

bool benchFolderCopy(const QTemporaryDir &work)
{
    const QString tree = work.filePath(QStringLiteral("Quizzes"));
    const QString into = work.filePath(QStringLiteral("into"));
    std::printf("making %d small files and a %lld MB file...\n", kSmallFiles, kBigFileMB);
    if (!makeTree(tree))
        return false;
    Bench::runTool(QStringLiteral("sync"), {});

    const auto clearInto = [&] {
        QDir(into).removeRecursively();
        QDir().mkpath(into);
        Bench::runTool(QStringLiteral("sync"), {});
    };
    // Alternating runs, so that both meet the same page cache.
    double cp = 1e30, ours = 1e30;
    for (int round = 0; round < 2; ++round) {
        cp = std::min(cp, seconds(clearInto, [&] { return Bench::runTool(QStringLiteral("cp"), {"-r", tree, into}); }));
        ours = std::min(ours, seconds(clearInto, [&] {
                            return FileUtilities::copyFileOrFolder(tree, into) ==
                                   QStringLiteral("Backup of Quizzes was successful");
                        }));
    }
    QDir(into).removeRecursively();
    QDir(tree).removeRecursively();
    const double treeMB = kBigFileMB + kSmallFiles * 2.5 / 1024;
    std::printf("folder copy (%d files + %lld MB):\n", kSmallFiles, kBigFileMB);
    std::printf("  cp -r (floor)        %7.3f s  %7.1f MB/s\n", cp, treeMB / cp);
    std::printf("  copyFileOrFolder     %7.3f s  %7.1f MB/s  = %.2f x the speed of cp -r (goal >= 0.80: %s)\n", ours,
                treeMB / ours, cp / ours, Bench::verdict(cp / ours >= 0.8));
    return true;
}

bool benchDatabaseCopy(const QTemporaryDir &work)
{
    const QString database = work.filePath(QStringLiteral("VDRData.rdb"));
    const QString copy = work.filePath(QStringLiteral("copy.rdb"));
    std::printf("making a %lld MB database...\n", kDatabaseMB);
    if (!makeDatabase(database))
        return false;
    Bench::runTool(QStringLiteral("sync"), {});
    const auto clearCopy = [&] {
        QFile::remove(copy);
        Bench::runTool(QStringLiteral("sync"), {});
    };
    // Alternating runs, the best of each: the disk is shared, and a gigabyte meets its
    // neighbours' writes in one run and not in the next.
    double plain = 1e30, online = 1e30;
    for (int round = 0; round < kDatabaseRounds; ++round) {
        plain = std::min(plain, seconds(clearCopy, [&] {
                             return Bench::runTool(QStringLiteral("cp"), {database, copy});
                         }));
        online = std::min(online, seconds(clearCopy, [&] { return SqlBackup::copyDatabase(database, copy) == 0; }));
    }
    const double databaseMB = QFileInfo(database).size() / 1048576.0;
    QFile::remove(copy);
    QFile::remove(database);
    std::printf("database copy (%.0f MB):\n", databaseMB);
    std::printf("  cp of the file       %7.3f s  %7.1f MB/s\n", plain, databaseMB / plain);
    std::printf("  online backup        %7.3f s  %7.1f MB/s  = %.2f x the speed of cp (goal >= 0.80: %s)\n", online,
                databaseMB / online, plain / online, plain / online >= 0.8 ? "met" : "MISSED");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // "folder" or "database" runs only that part.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    if (only != QStringLiteral("database") && !benchFolderCopy(work))
        return 1;
    if (only != QStringLiteral("folder") && !benchDatabaseCopy(work))
        return 1;
    return 0;
}
