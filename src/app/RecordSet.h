#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class SqlDatabase;
class SqlStatement;

// The rows a query returned, in the order the database gave them, with a
// cursor that starts on the first row. Columns are read by name (ignoring
// letter case, as SQL does) or by position. A set read from one table with its
// row number can put the current row into edit mode and write it back.
class RecordSet
{
public:
    RecordSet() = default;
    // Reads every row of a statement that is ready to run; failed() tells whether it ran.
    explicit RecordSet(SqlStatement &statement);

    bool failed() const { return m_failed; }
    int rowCount() const { return int(m_rows.size()); }
    bool atEnd() const { return m_current >= m_rows.size(); }
    void moveNext() { ++m_current; }
    void moveFirst() { m_current = 0; }
    QStringList columnNames() const { return m_columns; }
    // The position of a column by name (ignoring letter case); -1 when there is none.
    int columnIndex(const QString &column) const { return indexOf(column); }

    // The current row's column by name or position; a null value past the end or for an unknown name.
    QVariant field(const QString &column) const;
    QVariant field(int column) const;
    QString text(const QString &column) const { return field(column).toString(); }
    QString text(int column) const { return field(column).toString(); }
    qint64 integer(const QString &column) const { return field(column).toLongLong(); }
    QByteArray blob(const QString &column) const { return field(column).toByteArray(); }
    // The column's bytes decoded as a picture; a null image when it holds none.
    QImage picture(const QString &column) const;

    // Lets update() write the current row of table, found by its row-number column.
    void setSource(SqlDatabase *db, const QString &table, const QString &keyColumn);
    // Starts editing the current row; false when there is no row or no source.
    bool edit();
    // Sets a column of the row being edited (a QImage is stored as PNG bytes).
    void setField(const QString &column, const QVariant &value);
    // Writes the edited columns back; false (error kept on the connection) on failure.
    bool update();

private:
    int indexOf(const QString &column) const;

    QStringList m_columns;
    QList<QList<QVariant>> m_rows;
    qsizetype m_current = 0;
    bool m_failed = false;

    SqlDatabase *m_db = nullptr;
    QString m_table;
    QString m_keyColumn;
    bool m_editing = false;
    QStringList m_editedColumns;
};
