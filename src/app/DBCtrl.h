#pragma once

#include "app/RecordSet.h"
#include "app/TakerInfo.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqlDatabase;

// The database module: the one connection to "VDRData.rdb" and every query on
// it. Values always reach SQL as bound parameters. A query that returns rows
// gives a RecordSet, or nothing (std::nullopt) when it could not run.
namespace DBCtrl {

// ---- The file --------------------------------------------------------------
// Opens the database in the data folder, adding a missing reviewTests table,
// or creates it; failures are shown and start-up goes on.
void check4Database();
// Connects to the existing file at path (read-only when asked); false after showing the failure.
bool connectToDB(const QString &path, bool readOnly = false);
// Creates the database at path with its six tables: empty, or the error text.
QString createNewDBFile(const QString &path);
// Closes the connection (the program keeps it for the whole run; tests reopen).
void closeDatabase();
// True while a connection is open.
bool isConnected();
// The connection, for the previous version's import.
SqlDatabase &VDRData();
// Rolls back the open transaction and shows "Database Error: " with the last failure's code and message.
void DisplayDatabaseError();
// text with every single quote doubled.
QString SQLize(const QString &text);
// Whether the previous version's data was already looked for in this database;
// nullopt when that cannot be read.
std::optional<bool> prevVersRecoveryDone();
// Records that the previous version's data was looked for; false on failure.
bool markPrevVersRecoveryDone();

// ---- Classes and students --------------------------------------------------
// The class names in row order, or nullopt when there is none (or the query failed).
std::optional<QStringList> getAllClasses();
// Adds the class; false when the name is in use (a note is shown) or the insert failed.
bool insertClass(const QString &className);
// Deletes the class and its students (their scores stay); false after a failure (shown), the class then stays.
bool deleteClass(const QString &className);
// The class's students, without their pictures; nullopt for an empty name or a failed query.
std::optional<RecordSet> getStudNamesByClass(const QString &className);
// "First Last<TAB>number" per student of the class, or the one entry "No Names".
QStringList getStudNames_IDByClassAsArray(const QString &className);
// The student's row, or nullopt when there is none.
std::optional<RecordSet> getStudentInfoFromID(qint64 studentNumber);
// The student's picture; a null image when there is no such student or picture.
QImage getStudentPicByID(qint64 studentNumber);
// The student's plain password, or the empty text.
QString getStudentPWbyID(qint64 studentNumber);
// True when the class has a student whose "First Last" equals fullName, ignoring case.
bool checkForDuplName(const QString &fullName, const QString &className);
// Asks whether to store a student whose name the class already holds: true for "Continue to Save".
bool askAddDuplicate(const QString &first, const QString &last, const QString &className);
// The same question during a roster import, with a third button "Stop Import" that ends the import.
enum class DuplicateAnswer { Save, Skip, StopImport };
DuplicateAnswer askImportDuplicate(const QString &first, const QString &last, const QString &className);
// Adds a student after asking about a name already in the class: the new number, or 0.
qint64 hndlAddName(const QString &first, const QString &last, const QString &uniqueID, const QString &password,
                   const QString &className, const QImage &picture);
// Adds a student (placeholder picture when none, the password as a salted hash):
// the new number, or 0 when nothing was added.
qint64 insertName(const QString &first, const QString &last, const QString &uniqueID, const QString &password,
                  const QString &className, const QImage &picture);
// Rewrites the student's row; "Unable to update record" when there is none. A
// password of nullopt keeps the stored one (an older scrambled one becomes a
// hash), an empty one removes it, any other replaces it by its hash. False when nothing was stored.
bool updateName(const QString &first, const QString &last, const QString &uniqueID,
                const std::optional<QString> &password, const QString &className, const QImage &picture,
                qint64 studentNumber);
// Deletes the student of that decimal number (their scores stay); false after a failure (shown).
bool deleteName(const QString &studentNumber);
// True when typed is the student's password (a student without one takes only the
// empty text). An older scrambled password that matches is replaced by a hash at once.
bool checkStudentPassword(qint64 studentNumber, const QString &typed);
// True when the student has a password set.
bool studentHasPassword(qint64 studentNumber);
// A student ready to store: the password already in its stored form (StudentPassword::hash).
struct NewStudent
{
    QString first;
    QString last;
    QString uniqueID;
    QString storedPassword;
};
// Stores the students in the class with the placeholder picture, all in one short
// transaction: their new numbers in order, or nullopt after a failure (shown), when none is stored.
std::optional<QList<qint64>> insertNames(const QList<NewStudent> &students, const QString &className);
// The next free student number: one above the largest in any table holding student numbers; 0 on failure.
qint64 nextStudentNumber();

// ---- Scores and surveys ----------------------------------------------------
// Stores a finished take; the new take number, -1 after a failed insert, 0 when
// the take numbers could not be read.
qint64 sc_InsertScore(const TakerInfo &taker, const QString &missList);
// Rewrites the raw score and misses of the first row of the take: true once stored. No
// row of the take shows "Unable to update record"; a failed write shows the database error.
bool sc_UpdateSingleScore(qint64 takeID, const QString &rawScore, const QString &missList);
// Deletes every row of the take of that decimal number.
void sc_DeleteSingleScore(const QString &takeID);
// Deletes every row of each take (decimal numbers; others match nothing) in one
// transaction: true when all went, false after a failure (shown), when none went.
bool sc_DeleteScores(const QStringList &takeIDs);
std::optional<RecordSet> sc_GetScoresByTest(const QString &testName);
std::optional<RecordSet> sc_GetScoresByTestAndClass(const QString &testName, const QString &className);
// Hands the rows sc_GetScoresByTest (className empty) or sc_GetScoresByTestAndClass gives to row, in
// the same order and without gathering them, the texts as UTF-8 bytes valid during the call; false
// when the query failed.
bool forEachScoreOfTest(const QString &testName, const QString &className,
                        const std::function<void(QByteArrayView rawScore, QByteArrayView stName, QByteArrayView takeID,
                                                 QByteArrayView missList, QByteArrayView takeDate, QByteArrayView stID,
                                                 qint64 totQs)> &row);
// The student's takes of the test (name without extension), earliest stored first.
std::optional<RecordSet> sc_GetSingleScore(const QString &studentNumber, const QString &testName);
// The row of the take when it is the student's take of the test; no row otherwise.
std::optional<RecordSet> sc_GetTakeScore(qint64 takeID, qint64 studentNumber, const QString &testName);
// "QName<TAB>rawScore<TAB>percent<TAB>TakeDate<TAB>TakeID" per take, or nullopt for none.
std::optional<QStringList> sc_GetScoresByStID(qint64 studentNumber);
// "TakeDate<TAB>rawScore<TAB>missList" of the take, or the empty text.
QString sc_getScoresByTakeID(const QString &takeID);
// Each take's quiz file name (with ".vdr2"), or nullopt for none.
std::optional<QStringList> sc_getAllTests();
// Each scored test's quiz file name (with ".vdr2") once: a take without a name first,
// then in the order of the names' stored bytes; names that differ in case stay apart.
// nullopt for none. One seek a test on the QName index, never a walk of every score.
std::optional<QStringList> sc_getScoredTests();
// True when the test (with or without its extension) has a stored take.
bool sc_CheckForATest(const QString &testName);
// True when the student has a stored take of the test; "SQL error" and false when the look-up fails.
bool sc_CheckPrevTake(const QString &studentNumber, const QString &testName);
// The percentage of "earned of possible" as "85%".
QString getStAverage(const QString &rawScore);
void sv_InsertSurvey(const QString &testName, qint64 questionNumber, const QString &answer);
std::optional<RecordSet> getAllSurveys();
// At least the number of SurveyData rows (the highest row number), found without
// counting them; 0 when there are none or it cannot be read.
qint64 surveyRowsAtMost();
// forEachSurvey and forEachSurveyOfTest, which hand the SurveyData rows over one by
// one, are in app/DBCtrlSurvey.h.

// ---- Paused takes and review tests -------------------------------------------
// Quiz names here match ignoring the letter case of ASCII letters; "%" and "_" stand for themselves.
void insertTestInProg(qint64 studentNumber, const QString &quiz, const QString &takeOrder, const QString &answers);
// Replaces the student's paused takes of the quiz by this one in one transaction; false on failure (shown).
bool replaceTestInProg(qint64 studentNumber, const QString &quiz, const QString &takeOrder, const QString &answers);
bool hasSavedTestInProg(qint64 studentNumber, const QString &quiz);
std::optional<RecordSet> getSavedTestInProg(qint64 studentNumber, const QString &quiz);
// Deletes exactly the rows getSavedTestInProg finds.
void deleteSavedTake(const QString &studentNumber, const QString &quiz);
// Replaces the student's review list of the test: 1 when stored, 0 when not (the old list stays).
int insertRevTest(qint64 studentNumber, const QString &testName, const QString &missList);
// The student's review list of the test, or the empty text.
QString hasReviewTest(qint64 studentNumber, const QString &testName);

} // namespace DBCtrl
