#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The texts of the class details panel, apart from its controls: the fields of
// a take line, the rows of a missed-question list, the number an average sorts
// by and the class scores export.
namespace ClassDetails {

// The count tab-separated fields of a take line; only the student's name (the
// first field) can hold a tab, so the others are counted from the end.
QStringList takeFields(const QString &line, int count);

// The rows of a stored missed-question list ("3, 12, 7, "): each entry trimmed,
// one of a single character given a leading "0" (03, 12, 07); empty entries give none.
QStringList missedRows(const QString &missList);

// The whole number an "Avg." text begins with ("85.00%" 85); 0 for "---" or no number.
qint64 averageKey(const QString &text);

// The class scores export. flags are the export window's boxes (0 the students
// without a score, 1 to 6 the columns); takeLines the statistics object's seven-field
// lines; withoutScore the names listed without a score, in list order. Fields are
// written as one cell each (tabs and line breaks in them become blanks); every line
// loses its trailing tabs and ends in a line end.
QString exportText(const QString &testName, const QString &className, const std::array<bool, 7> &flags,
                   const QStringList &takeLines, const QStringList &withoutScore);

} // namespace ClassDetails
