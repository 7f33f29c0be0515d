#pragma once

#include <QByteArrayView>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

class SqlDatabase;

// A prepared statement, finalized when the object goes. Values are bound by
// index (from 1) or by name (":name"); a failed step keeps its error on the
// connection. A statement whose preparation failed is invalid and every step fails.
class SqlStatement
{
public:
    SqlStatement(SqlDatabase *db, const char *sql);
    ~SqlStatement();
    SqlStatement(SqlStatement &&other) noexcept;
    SqlStatement &operator=(SqlStatement &&other) = delete;
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    SqlStatement &bind(int index, qint64 value);
    SqlStatement &bind(int index, const QString &value);
    SqlStatement &bind(int index, const QByteArray &blob);
    SqlStatement &bind(int index, const QVariant &value);
    SqlStatement &bindNull(int index);
    template <typename T> SqlStatement &bind(const char *name, const T &value)
    {
        return bind(parameterIndex(name), value);
    }
    SqlStatement &bind(int index, int value) { return bind(index, qint64(value)); }
    SqlStatement &bind(int index, const char *value) { return bind(index, QString::fromUtf8(value)); }

    // Steps once: true while a row is ready; false at the end or on failure (see failed()).
    bool next();
    // Steps to the end; true when the statement ran without failure.
    bool exec();
    bool failed() const { return m_failed; }
    // Rewinds the statement for another run, keeping its bound values.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 int64(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the next step. (Inline: a reading loop
    // calls it for every value of a million rows.)
    QByteArrayView textBytes(int column) const
    {
        // The stored UTF-8 as it lies in the row: asked for as text, SQLite would first
        // copy each value to end it with a zero, which a view with its length does not need.
        const char *p = m_utf8 ? static_cast<const char *>(sqlite3_column_blob(m_stmt, column))
                               : reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        // Empty text stays text, not the null of a missing value.
        if (!p && sqlite3_column_type(m_stmt, column) != SQLITE_NULL)
            p = "";
        return QByteArrayView(p, sqlite3_column_bytes(m_stmt, column));
    }
    QByteArray blob(int column) const;
    // The column's value as stored: integer, real, text, bytes or null.
    QVariant value(int column) const;

private:
    int parameterIndex(const char *name) const;
    void keepError();

    SqlDatabase *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_failed = false;
    bool m_utf8 = true; // the connection's text is UTF-8
};
