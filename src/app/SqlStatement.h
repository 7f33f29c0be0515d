#pragma once

#include <QByteArrayView>

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;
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
    qint64 int64(int column) const;
    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the next step.
    QByteArrayView textBytes(int column) const;
    QByteArray blob(int column) const;
    // The column's value as stored: integer, real, text, bytes or null.
    QVariant value(int column) const;

private:
    int parameterIndex(const char *name) const;
    void keepError();

    SqlDatabase *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_failed = false;
};
