#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class BinaryReader;
class SqlStatement;

// The one-time recovery of the previous version's classes, students, scores and
// survey answers into the database.
namespace PrevVersData {

// The previous version's data folder: the first "NWS/VDR_Data" under the shared
// data folders that holds one of its files; empty when there is none.
QString findDataFolder();
// Imports the previous version's data once per database (later calls do nothing)
// and adds a start-up line for each kind of data that was imported.
void recoverPrevVersData();
// Inserts count rows with one prepared statement in one transaction, bind filling
// row i: the rows written, or -1 after showing a database error (nothing of it is kept).
int insertRows(const char *sql, qsizetype count, const std::function<void(SqlStatement &, qsizetype)> &bind);

// Tells that the old file ends inside a record; the records before it were read.
void reportCutShort(const QString &fileName);

// The text of old bytes: UTF-8 when they are valid UTF-8, otherwise Mac Roman.
QString decodeText(const QByteArray &bytes);
// The old files' short string: one count byte and the text's bytes.
QString readShortString(BinaryReader &in);
// The old files' counted string: an unsigned 16-bit count and the text's bytes.
QString readCountedString(BinaryReader &in);

} // namespace PrevVersData
