/*
 * Wraps one prepared SQLite statement: the constructor compiles it, the bind functions give it
 * values, next() or exec() steps it, and the destructor finalizes it. A failed bind or step sets
 * m_failed and leaves code and message in the SqlDatabase; next() then refuses to run until
 * reset(). Column values may be read only after a next() that returned true. The SqlDatabase is
 * held by pointer and must outlive the statement's use.
 */
#include "app/SqlStatement.h"
#include "app/SqlDatabase.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(SqlDatabase *db, const char *sql) : m_db(db)
{
    if (!db->isOpen()) {
        db->keepError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
        m_failed = true;
        return;
    }
    const int rc = sqlite3_prepare_v2(db->handle(), sql, -1, &m_stmt, nullptr);
    db->endBusyWait(); // reading the schema may have waited for a lock
    if (rc != SQLITE_OK) {
        keepError();
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return;
    }
    m_utf8 = db->storesUtf8();
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

SqlStatement::SqlStatement(SqlStatement &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_failed(other.m_failed), m_utf8(other.m_utf8)
{
    // Leaves the finalizing to the new object; the old one's destructor then gets a null pointer,
    // which SQLite ignores.
    other.m_stmt = nullptr;
}

void SqlStatement::keepError()
{
    m_failed = true;
    // SQLITE_ERROR is only a fallback: with a connection open, SqlDatabase keeps the library's own
    // code unless that says OK.
    m_db->keepError(SQLITE_ERROR);
}

int SqlStatement::parameterIndex(const char *name) const
{
    return m_stmt ? sqlite3_bind_parameter_index(m_stmt, name) : 0;
}

SqlStatement &SqlStatement::bind(int index, qint64 value)
{
    if (m_stmt && sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        keepError();
    return *this;
}

SqlStatement &SqlStatement::bind(int index, const QString &value)
{
    if (!m_stmt)
        return *this;
    // This buffer ends with the function, so SQLITE_TRANSIENT below makes SQLite take its own
    // copy.
    const QByteArray utf8 = value.toUtf8();
    // A null QString would bind as NULL; a text column keeps the empty text instead.
    if (sqlite3_bind_text(m_stmt, index, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        keepError();
    return *this;
}

SqlStatement &SqlStatement::bind(int index, const QByteArray &blob)
{
    if (!m_stmt)
        return *this;
    // Unlike a text, a null byte array is stored as NULL; an empty one that is not null becomes a
    // blob of length zero.
    const int rc = blob.isNull()
                       ? sqlite3_bind_null(m_stmt, index)
                       : sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        keepError();
    return *this;
}

SqlStatement &SqlStatement::bind(int index, const QVariant &value)
{
    switch (value.typeId()) {
    // An invalid variant is what value() returns for NULL, so a NULL that was read is written back
    // as NULL.
    case QMetaType::UnknownType:
        return bindNull(index);
    case QMetaType::QByteArray:
        return bind(index, value.toByteArray());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
        if (m_stmt && sqlite3_bind_double(m_stmt, index, value.toDouble()) != SQLITE_OK)
            keepError();
        return *this;
    default:
        // Types not listed above are stored as their text form.
        return bind(index, value.toString());
    }
}

SqlStatement &SqlStatement::bindNull(int index)
{
    if (m_stmt && sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        keepError();
    return *this;
}

bool SqlStatement::next()
{
    // A value that failed to bind also stops the statement here, before it can run with that
    // parameter unset.
    if (!m_stmt || m_failed)
        return false;
    const int rc = sqlite3_step(m_stmt);
    // The step may have waited for a lock; ending the wait here removes the busy cursor, whatever
    // the result.
    m_db->endBusyWait();
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        keepError();
    return false;
}

bool SqlStatement::exec()
{
    // Steps to the end and drops any rows, so a statement that returns rows also runs completely.
    while (next()) {
    }
    return m_stmt && !m_failed;
}

void SqlStatement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    // A statement that never compiled stays failed. SQLite keeps the bound values over a reset, so
    // only those that change need binding again.
    m_failed = m_stmt == nullptr;
}

int SqlStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqlStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString SqlStatement::text(int column) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // The length is asked after the text, as fetching the text may convert the value and change
    // its byte count; an explicit length also keeps embedded zero characters.
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqlStatement::blob(int column) const
{
    const void *p = sqlite3_column_blob(m_stmt, column);
    return QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, column));
}

QVariant SqlStatement::value(int column) const
{
    // The type comes from the stored value, not from the column's declaration, so one column can
    // give different types in different rows.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(int64(column));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(blob(column));
    default:
        return QVariant();
    }
}
