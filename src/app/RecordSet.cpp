/*
 * Reads a whole query result into memory, so that the statement is no longer needed once the
 * constructor returns. Reads go through one cursor, m_current, and give a null value where there
 * is no such row or column. Writing back takes setSource(), edit(), setField() and update() in
 * that order, with the cursor left on the same row, because setField() and update() both use
 * m_current.
 */
#include "app/RecordSet.h"
#include "app/PictureData.h"
#include "app/SqlDatabase.h"
#include "app/SqlStatement.h"

RecordSet::RecordSet(SqlStatement &statement)
{
    const int n = statement.columnCount();
    for (int i = 0; i < n; ++i)
        m_columns.append(statement.columnName(i));
    while (statement.next()) {
        QList<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(statement.value(i));
        m_rows.append(std::move(row));
    }
    // Rows read before a failure stay in the set, so only failed() tells that it is incomplete.
    m_failed = statement.failed() || !statement.isValid();
}

int RecordSet::indexOf(const QString &column) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RecordSet::field(int column) const
{
    if (atEnd() || column < 0 || column >= m_columns.size())
        return QVariant();
    return m_rows[m_current][column];
}

QVariant RecordSet::field(const QString &column) const
{
    return field(indexOf(column));
}

QImage RecordSet::picture(const QString &column) const
{
    return PictureData::fromPng(blob(column));
}

void RecordSet::setSource(SqlDatabase *db, const QString &table, const QString &keyColumn)
{
    m_db = db;
    m_table = table;
    m_keyColumn = keyColumn;
}

bool RecordSet::edit()
{
    // The query must have returned the key column, because update() takes the row's key from the
    // current row.
    if (atEnd() || !m_db || indexOf(m_keyColumn) < 0)
        return false;
    m_editing = true;
    m_editedColumns.clear();
    return true;
}

void RecordSet::setField(const QString &column, const QVariant &value)
{
    const int i = indexOf(column);
    if (!m_editing || i < 0)
        return;
    m_rows[m_current][i] =
        value.typeId() == QMetaType::QImage ? QVariant(PictureData::toPng(value.value<QImage>())) : value;
    // The query's own spelling is kept, so a column set twice in different letter case appears
    // once in the UPDATE.
    if (!m_editedColumns.contains(m_columns[i]))
        m_editedColumns.append(m_columns[i]);
}

bool RecordSet::update()
{
    if (!m_editing)
        return false;
    // Editing ends here whatever the result; another update() needs a new edit().
    m_editing = false;
    if (m_editedColumns.isEmpty())
        return true;
    // Table and column names come from the query's own result, never from a caller's text.
    QStringList sets;
    for (const QString &c : std::as_const(m_editedColumns))
        sets.append(QLatin1Char('"') + c + QStringLiteral("\" = ?"));
    const QByteArray sql = (QStringLiteral("UPDATE \"") + m_table + QStringLiteral("\" SET ") + sets.join(u", ") +
                            QStringLiteral(" WHERE \"") + m_keyColumn + QStringLiteral("\" = ?"))
                               .toUtf8();
    SqlStatement st = m_db->prepare(sql.constData());
    // Parameters count from 1 in the order of the SET list: with two edited columns they are 1 and
    // 2, and the key is 3.
    int k = 1;
    for (const QString &c : std::as_const(m_editedColumns))
        st.bind(k++, m_rows[m_current][indexOf(c)]);
    st.bind(k, m_rows[m_current][indexOf(m_keyColumn)]);
    return st.exec();
}
