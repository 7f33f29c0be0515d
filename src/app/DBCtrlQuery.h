#pragma once

#include "app/RecordSet.h"
#include "app/SqlDatabase.h"
#include "app/SqlStatement.h"

#include <optional>

// What the query functions of DBCtrl share; not for use outside them.
namespace DBCtrl::Query {

// The rows of a bound statement, or nullopt when it could not run.
std::optional<RecordSet> rows(SqlStatement &statement);
// The rows of a bound statement over one table, editable through its row-number column.
std::optional<RecordSet> editableRows(SqlStatement &statement, const QString &table, const QString &keyColumn);
// True when the bound statement ran and gave at least one row.
bool anyRow(SqlStatement &statement);
// Runs a changing statement; on failure shows the database error and returns false.
bool change(SqlStatement &statement);
// The first column of the first row as an integer (0 for no row or NULL); nullopt when it failed.
std::optional<qint64> single(SqlStatement &statement);
// The decimal text as a number; nullopt when it is not one (such a text matches no row).
std::optional<qint64> number(const QString &text);

} // namespace DBCtrl::Query
