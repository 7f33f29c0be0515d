#include "app/SqlDatabase.h"
#include "app/SqlStatement.h"

#include <QFile>

#include <sqlite3.h>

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
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_errorCode = rc;
        m_errorMessage = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 0);
    // A second copy of the program holding the write lock is waited for briefly.
    sqlite3_busy_timeout(m_db, 2000);
    return true;
}

void SqlDatabase::close()
{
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
