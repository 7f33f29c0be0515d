#include "app/SqlBackup.h"
#include "app/SqlDatabase.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

namespace {

// Pages copied under one read lock; between two steps a writer can commit.
constexpr int kSbPagesPerStep = 4096;
// After this many restarts (a writer changed the source mid-copy) the rest is
// copied under one lock, so that a busy database still gets its backup.
constexpr int kSbRestartsBeforeOneStep = 3;
// How long the source may stay locked by writers before the copy gives up.
constexpr qint64 kSbBusyMsAllowed = 60000;

int sbBackupPages(sqlite3 *to, sqlite3 *from, const std::atomic<bool> *stop)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return sqlite3_errcode(to);
    int rc = SQLITE_OK;
    int restarts = 0;
    QElapsedTimer busy;
    int lastRemaining = -1;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            rc = SQLITE_INTERRUPT;
            break;
        }
        rc = sqlite3_backup_step(backup, restarts >= kSbRestartsBeforeOneStep ? -1 : kSbPagesPerStep);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (!busy.isValid())
                busy.start();
            else if (busy.elapsed() > kSbBusyMsAllowed)
                break;
            sqlite3_sleep(10);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
        busy.invalidate();
        const int remaining = sqlite3_backup_remaining(backup);
        if (lastRemaining >= 0 && remaining > lastRemaining)
            ++restarts;
        lastRemaining = remaining;
        // Leaves the source unlocked for a moment, so that a waiting writer's busy handler finds it free.
        sqlite3_sleep(1);
    }
    const int finish = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finish : rc;
}

} // namespace

namespace SqlBackup {

int copyDatabase(const QString &source, const QString &destination, const std::atomic<bool> *stop)
{
    int rc = SQLITE_OK;
    {
        // Read-write when it can be, so that a hot journal left by a crash is rolled back first.
        SqlDatabase from;
        if (!from.open(source, false) && !from.open(source, false, true))
            return from.errorCode() ? from.errorCode() : SQLITE_CANTOPEN;
        // A copy that fails is removed, so its own journal and syncs would buy nothing.
        SqlDatabase to;
        if (!to.open(destination, true))
            rc = to.errorCode() ? to.errorCode() : SQLITE_CANTOPEN;
        else if (!to.exec("PRAGMA journal_mode = OFF") || !to.exec("PRAGMA synchronous = OFF"))
            rc = to.errorCode();
        else
            rc = sbBackupPages(to.handle(), from.handle(), stop);
    }
    if (rc != SQLITE_OK)
        QFile::remove(destination);
    return rc;
}

} // namespace SqlBackup
