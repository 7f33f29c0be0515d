#include "app/SqlDatabase.h"
#include "app/SqlStatement.h"
#include "platform/FileModes.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QThread>

#include <sqlite3.h>

namespace {
int g_busyWaitMs = 5000;

// One clock for every wait, so a wait's start is a plain number.
qint64 busyClockMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
} // namespace

int SqlDatabase::busyWaitMs()
{
    return g_busyWaitMs;
}

void SqlDatabase::setBusyWaitMs(int ms)
{
    g_busyWaitMs = ms;
}

int SqlDatabase::busyHandler(void *self, int count)
{
    auto *db = static_cast<SqlDatabase *>(self);
    if (count == 0 || db->m_busySince < 0) {
        db->m_busySince = busyClockMs();
        // Waiting blocks the interface thread: the user sees why it does not answer.
        if (!db->m_busyCursor && qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
            QThread::currentThread() == QCoreApplication::instance()->thread()) {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            db->m_busyCursor = true;
        }
    }
    const qint64 left = g_busyWaitMs - (busyClockMs() - db->m_busySince);
    if (left <= 0) {
        db->endBusyWait();
        return 0; // the statement fails as busy
    }
    QThread::msleep(ulong(qMin<qint64>(left, 20)));
    return 1;
}

void SqlDatabase::endBusyWait()
{
    m_busySince = -1;
    if (m_busyCursor) {
        m_busyCursor = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

SqlDatabase::~SqlDatabase()
{
    close();
}

bool SqlDatabase::open(const QString &path, bool create, bool readOnly)
{
    close();
    clearError();
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    // A connection is used by one thread at a time (a worker opens its own), so the
    // library's per-call mutex would only cost time: two locks a column read.
    flags |= SQLITE_OPEN_NOMUTEX;
    // A database made here holds names and scores: the user's alone from the start. It is
    // first made as an empty file of that mode, which SQLite takes as a new database; its
    // journals take the database's mode.
    const bool made = (flags & SQLITE_OPEN_CREATE) && FileModes::makeEmptyFile(path, FileModes::kPrivate);
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_errorCode = rc;
        m_errorMessage = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        if (made)
            QFile::remove(path);
        return false;
    }
    m_db = db;
    m_path = path;
    m_utf8 = -1;
    sqlite3_extended_result_codes(m_db, 0);
    // Another connection (a second copy of the program, a backup) holding the
    // lock is waited for, so that a take or a change is not lost to a moment's overlap.
    sqlite3_busy_handler(m_db, &SqlDatabase::busyHandler, this);
    // Pages read stay for the next reading of the same rows (a list filled again, another
    // class of the same test): 16 MB where SQLite keeps 2 MB, taken only as pages are read.
    sqlite3_exec(m_db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    return true;
}

bool SqlDatabase::readEncoding() const
{
    if (m_db) {
        sqlite3_stmt *st = nullptr;
        // An empty database takes the encoding of its first table: UTF-8 here.
        m_utf8 = 1;
        if (sqlite3_prepare_v2(m_db, "PRAGMA encoding", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            m_utf8 = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "UTF-8") == 0;
        sqlite3_finalize(st);
    }
    return m_utf8 == 1;
}

void SqlDatabase::close()
{
    endBusyWait();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

SqlStatement SqlDatabase::prepare(const char *sql)
{
    return SqlStatement(this, sql);
}

bool SqlDatabase::exec(const char *sql)
{
    SqlStatement st = prepare(sql);
    return st.exec();
}

bool SqlDatabase::begin()
{
    return exec("BEGIN IMMEDIATE");
}

bool SqlDatabase::commit()
{
    if (!inTransaction())
        return true;
    return exec("COMMIT");
}

void SqlDatabase::rollback()
{
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqlDatabase::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

void SqlDatabase::clearError()
{
    m_errorCode = 0;
    m_errorMessage.clear();
}

void SqlDatabase::keepError(int code, const QString &message)
{
    if (m_db && message.isEmpty()) {
        m_errorCode = sqlite3_errcode(m_db);
        m_errorMessage = QString::fromUtf8(sqlite3_errmsg(m_db));
        if (m_errorCode == SQLITE_OK)
            m_errorCode = code;
    } else {
        m_errorCode = code;
        m_errorMessage = message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : message;
    }
}
