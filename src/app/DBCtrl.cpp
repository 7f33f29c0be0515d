/*
 * Opens or creates the SQLite database and gives the query functions one shared connection plus
 * small helpers for running statements. check4Database picks the path: an existing file goes
 * through connectToDB and then gets a reviewTests table and indexes where they are lacking, while
 * a missing file is built by createNewDBFile. Access goes through connection(), so an open, a
 * close or a rollback made by one caller holds for the others too. connectToDB and Query::change
 * report failures through DisplayDatabaseError, which also rolls back, and the remaining Query
 * helpers turn statement results into optionals or booleans.
 */
#include "app/DBCtrl.h"
#include "app/DBCtrlQuery.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"

#include <QDir>
#include <QFileInfo>

using namespace Globals;

namespace DBCtrl {

namespace {

SqlDatabase &connection()
{
    static SqlDatabase db; // the one connection, kept for the whole run
    return db;
}

// The six tables exactly as a new database gets them.
const char *const kSchema[] = {
    "CREATE TABLE ClassData ( Serial INTEGER PRIMARY KEY, ClassNms VarChar )",
    "CREATE TABLE StudentData ( Serial INTEGER PRIMARY KEY, StID INTEGER, StClass VarChar, FName VarChar, "
    "LName VarChar, UniqueID VarChar, PW VarChar, StPic Blob)",
    "CREATE TABLE ScoreData ( Serial INTEGER PRIMARY KEY, TakeID INTEGER, StID INTEGER, TotQs INTEGER, "
    "QName VarChar, StName VarChar, StClass VarChar, TakeDate VarChar, rawScore VarChar, missList VarChar )",
    "CREATE TABLE SurveyData ( Serial INTEGER PRIMARY KEY, testNm VarChar, QNum INTEGER, AnsMade VarChar )",
    "CREATE TABLE testsInProg (Serial INTEGER PRIMARY KEY, stID INTEGER, quiz VarChar, takeQs VarChar, "
    "prevAns VarChar )",
    "CREATE TABLE reviewTests (recID INTEGER PRIMARY KEY AUTOINCREMENT,stID INTEGER,testName Varchar,"
    "missList Varchar)",
};

// Indexes for the look-ups the queries make; they leave every table's layout as it is.
const char *const kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS ClassData_ClassNms ON ClassData (ClassNms)",
    "CREATE INDEX IF NOT EXISTS StudentData_StID ON StudentData (StID)",
    "CREATE INDEX IF NOT EXISTS StudentData_StClass ON StudentData (StClass)",
    "CREATE INDEX IF NOT EXISTS ScoreData_TakeID ON ScoreData (TakeID)",
    "CREATE INDEX IF NOT EXISTS ScoreData_StID ON ScoreData (StID)",
    "CREATE INDEX IF NOT EXISTS ScoreData_QName ON ScoreData (QName, StClass)",
    "CREATE INDEX IF NOT EXISTS SurveyData_testNm ON SurveyData (testNm)",
    "CREATE INDEX IF NOT EXISTS testsInProg_stID ON testsInProg (stID)",
    "CREATE INDEX IF NOT EXISTS reviewTests_stID ON reviewTests (stID)",
};

// user_version 1: the previous version's data was looked for in this database.
constexpr int kRecoveryDone = 1;

void addIndexes()
{
    // A read-only file keeps working without them, so a failure here is not shown.
    for (const char *sql : kIndexes)
        connection().exec(sql);
    // Drops the error a refused index may have left on the connection, so that a later
    // DisplayDatabaseError does not report it as its own.
    connection().clearError();
}

bool hasReviewTests()
{
    // SQLite ignores ASCII case in table names, so the comparison does too: a table stored as
    // REVIEWTESTS counts as present, and creating it again would fail.
    SqlStatement st = connection().prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
    while (st.next())
        if (st.text(0).compare(QLatin1String("reviewTests"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

SqlDatabase &VDRData()
{
    return connection();
}

void check4Database()
{
    QString error;
    // Without preferences the folder stays empty and is handled like an unset one: an error is
    // shown and no file is touched.
    const QString folder = gPrefs ? gPrefs->getDefaultLocations(2) : QString();
    if (folder.isEmpty()) {
        error = QStringLiteral("There was an error accessing the Database.");
    } else {
        const QString path = QDir(folder).filePath(QStringLiteral("VDRData.rdb"));
        if (QFileInfo::exists(path)) {
            // connectToDB shows its own failure, so error stays empty on this branch and the user
            // gets one message, not two.
            if (connectToDB(path)) {
                // Entry 5 of kSchema is the reviewTests table, so the order of that array matters
                // here. The table must exist before addIndexes runs, because one index is built on
                // it.
                if (!hasReviewTests())
                    connection().exec(kSchema[5]);
                addIndexes();
            }
        } else {
            error = createNewDBFile(path);
        }
    }
    if (!error.isEmpty())
        gShowMsg(true, error, QStringLiteral("Please contact Norwend Software for assistance"));
}

bool connectToDB(const QString &path, bool readOnly)
{
    SqlDatabase &db = connection();
    // Opening is lazy in SQLite: reading the schema proves the file is a database. A file
    // that is not one stays open, so that every later write names what is wrong with it.
    if (db.open(path, false, readOnly) && db.exec("SELECT count(*) FROM sqlite_master"))
        return true;
    DisplayDatabaseError();
    return false;
}

QString createNewDBFile(const QString &path)
{
    SqlDatabase &db = connection();
    if (!db.open(path, true)) {
        return QStringLiteral("Database Error") + EOL +
               QStringLiteral("There was an error when creating the database at <") +
               QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + QStringLiteral(">");
    }
    for (const char *sql : kSchema)
        db.exec(sql);
    addIndexes();
    return QString();
}

void closeDatabase()
{
    connection().close();
    connection().clearError();
}

bool isConnected()
{
    return connection().isOpen();
}

void DisplayDatabaseError()
{
    SqlDatabase &db = connection();
    // Code and message are copied before the rollback, which can overwrite them, and put back with
    // keepError so that the connection still names the original failure afterwards.
    const int code = db.errorCode();
    const QString message = db.errorMessage();
    db.rollback();
    db.keepError(code, message);
    gShowMsg(true, QStringLiteral("Database Error: ") + QString::number(code), message);
}

QString SQLize(const QString &text)
{
    // Example: O'Brien becomes O''Brien, the form a quote takes inside an SQL text literal.
    QString out = text;
    return out.replace(QLatin1Char('\''), QStringLiteral("''"));
}

std::optional<bool> prevVersRecoveryDone()
{
    SqlStatement st = connection().prepare("PRAGMA user_version");
    // SQLite starts user_version at 0, so a new database reads as not done (0 >= 1 is false); 1 or
    // a higher number reads as done.
    const std::optional<qint64> v = Query::single(st);
    if (!v)
        return std::nullopt;
    return *v >= kRecoveryDone;
}

bool markPrevVersRecoveryDone()
{
    // A pragma takes no bound value; the number is our own constant.
    static const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(kRecoveryDone);
    return connection().exec(sql.constData());
}

// ---- Shared by the query functions ------------------------------------------------

namespace Query {

std::optional<RecordSet> rows(SqlStatement &statement)
{
    RecordSet set(statement);
    if (set.failed())
        return std::nullopt;
    return set;
}

std::optional<RecordSet> editableRows(SqlStatement &statement, const QString &table, const QString &keyColumn)
{
    std::optional<RecordSet> set = rows(statement);
    if (set)
        set->setSource(&connection(), table, keyColumn);
    return set;
}

bool anyRow(SqlStatement &statement)
{
    // A statement that failed gives false just as one without rows does, and nothing is shown.
    return statement.next();
}

bool change(SqlStatement &statement)
{
    if (statement.exec())
        return true;
    // This also rolls back an open transaction, so callers can simply return after a false result.
    DisplayDatabaseError();
    return false;
}

std::optional<qint64> single(SqlStatement &statement)
{
    // No row from a statement that ran counts as 0, while one that failed or was never validly
    // prepared gives nullopt, so callers can tell "nothing there" from "could not read".
    if (!statement.next())
        return statement.failed() || !statement.isValid() ? std::nullopt : std::optional<qint64>(0);
    return statement.int64(0);
}

std::optional<qint64> number(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are accepted, so " 12 " gives 12; "12a" and the empty text leave ok false
    // and give nullopt.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace Query

} // namespace DBCtrl
