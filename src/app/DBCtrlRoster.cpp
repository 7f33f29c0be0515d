// Classes and students.
#include "app/DBCtrl.h"
#include "app/DBCtrlQuery.h"
#include "app/Globals.h"
#include "app/PictureData.h"
#include "app/StudentPassword.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"

using namespace Globals;

namespace DBCtrl {

namespace {

// Every column of a student but the picture: listings never read picture bytes.
#define STUDENT_COLUMNS_NO_PICTURE "Serial, StID, StClass, FName, LName, UniqueID, PW"

// The picture stored for a student added without one, as stored (encoded once).
const QByteArray &placeholderPng()
{
    static const QByteArray png = PictureData::toPng(Resources::picture(QStringLiteral("nopic2")));
    return png;
}

// Prepares sql and binds the number to its first placeholder, so sql needs the student number as
// parameter 1. The statement comes back bound but not yet run; the caller steps it or makes a
// RecordSet from it.
SqlStatement studentByNumber(const char *sql, qint64 studentNumber)
{
    SqlStatement st = VDRData().prepare(sql);
    st.bind(1, studentNumber);
    return st;
}

} // namespace

std::optional<QStringList> getAllClasses()
{
    SqlStatement st = VDRData().prepare("SELECT * FROM ClassData");
    const std::optional<RecordSet> set = Query::rows(st);
    // A failed query and an empty table give the same nullopt, so a list that is returned holds at
    // least one name.
    if (!set || set->rowCount() < 1)
        return std::nullopt;
    QStringList names;
    // The loop walks a copy, because moveNext changes the position and set is const.
    for (RecordSet rs = *set; !rs.atEnd(); rs.moveNext())
        names.append(rs.text(QStringLiteral("ClassNms")));
    return names;
}

bool insertClass(const QString &className)
{
    // The column has no collation of its own, so SQLite compares exactly: "Math" and "math" count
    // as two different classes.
    SqlStatement found = VDRData().prepare("SELECT Serial FROM ClassData WHERE ClassNms = ?");
    found.bind(1, className);
    if (Query::anyRow(found)) {
        gShowMsg(false, QStringLiteral("That class name already is being used. "),
                 QStringLiteral("Please select another name."));
        return false;
    }
    SqlStatement st = VDRData().prepare("INSERT INTO ClassData (ClassNms) VALUES (?)");
    st.bind(1, className);
    return Query::change(st);
}

bool deleteClass(const QString &className)
{
    SqlDatabase &db = VDRData();
    // The class and its students go together, or neither does.
    const bool own = !db.inTransaction();
    // A transaction is begun only when none is open, since SQLite does not nest BEGIN. When the
    // caller already has one, the deletes join it and the commit is left to the caller.
    if (own && !db.begin()) {
        DisplayDatabaseError();
        return false;
    }
    SqlStatement cls = db.prepare("DELETE FROM ClassData WHERE ClassNms = ?");
    cls.bind(1, className);
    // No rollback is needed on this path: Query::change has already shown the error and rolled
    // back, including a transaction the caller began. The same holds for the students below.
    if (!Query::change(cls))
        return false;
    SqlStatement students = db.prepare("DELETE FROM StudentData WHERE StClass = ?");
    students.bind(1, className);
    if (!Query::change(students))
        return false;
    if (own && !db.commit()) {
        DisplayDatabaseError();
        return false;
    }
    return true;
}

std::optional<RecordSet> getStudNamesByClass(const QString &className)
{
    // An empty name is turned away before any SQL, so students stored with an empty class are not
    // listed through this function.
    if (className.isEmpty())
        return std::nullopt;
    SqlStatement st = VDRData().prepare("SELECT " STUDENT_COLUMNS_NO_PICTURE " FROM StudentData WHERE StClass = ?");
    st.bind(1, className);
    return Query::rows(st);
}

QStringList getStudNames_IDByClassAsArray(const QString &className)
{
    // Only the three columns the entries need are read. A student Ann Lee with number 12 becomes
    // "Ann Lee", a tab and "12", so a caller can split at the tab to get the number back.
    SqlStatement st = VDRData().prepare("SELECT FName, LName, StID FROM StudentData WHERE StClass = ?");
    st.bind(1, className);
    QStringList names;
    while (st.next())
        names.append(st.text(0) + QLatin1Char(' ') + st.text(1) + QLatin1Char('\t') + QString::number(st.int64(2)));
    // A failed query also ends the loop with no names, so the "No Names" entry stands for both an
    // empty class and a failure. It has no tab, unlike the entries of real students.
    if (names.isEmpty())
        names.append(QStringLiteral("No Names"));
    return names;
}

std::optional<RecordSet> getStudentInfoFromID(qint64 studentNumber)
{
    SqlStatement st = studentByNumber("SELECT * FROM StudentData WHERE StID = ?", studentNumber);
    std::optional<RecordSet> set = Query::rows(st);
    // Turns a result without rows into nullopt, so a caller that gets a set can read its first row
    // straight away.
    if (!set || set->rowCount() < 1)
        return std::nullopt;
    return set;
}

QImage getStudentPicByID(qint64 studentNumber)
{
    SqlStatement st = studentByNumber("SELECT StPic FROM StudentData WHERE StID = ?", studentNumber);
    if (!st.next())
        return QImage();
    return PictureData::fromPng(st.blob(0));
}

QString getStudentPWbyID(qint64 studentNumber)
{
    SqlStatement st = studentByNumber("SELECT PW FROM StudentData WHERE StID = ?", studentNumber);
    // A hash cannot be turned back into the password, so a student whose password is hashed gives
    // the same empty text as an unknown student. Only the older scrambled form can be unscrambled.
    if (!st.next() || StudentPassword::isHash(st.text(0)))
        return QString();
    return unscrambleStr(st.text(0));
}

bool studentHasPassword(qint64 studentNumber)
{
    SqlStatement st = studentByNumber("SELECT PW FROM StudentData WHERE StID = ?", studentNumber);
    // An empty PW text means that no password is set. An unknown student and a failed look-up give
    // false as well.
    return st.next() && !st.text(0).isEmpty();
}

// Reads the stored form, compares it with typed, and only after a match replaces an older form by
// a hash of what was typed. An unknown student is refused before any comparison.
bool checkStudentPassword(qint64 studentNumber, const QString &typed)
{
    QString stored;
    {
        // The inner block destroys this statement before the UPDATE below, so the SELECT is no
        // longer open on the table when the row is written.
        SqlStatement st = studentByNumber("SELECT PW FROM StudentData WHERE StID = ?", studentNumber);
        if (!st.next())
            return false;
        stored = st.text(0);
    }
    if (!StudentPassword::matches(stored, typed))
        return false;
    // An empty stored password stays empty, and one that is already a hash is not hashed again.
    if (!stored.isEmpty() && !StudentPassword::isHash(stored)) {
        // The older scrambled form is accepted and replaced by a hash; where none can be
        // made it stays, to be replaced at a later sign-in.
        QString hashed;
        try {
            hashed = StudentPassword::hash(typed);
        } catch (const PasswordHashingError &) {
            return true;
        }
        SqlStatement up = VDRData().prepare("UPDATE StudentData SET PW = :pw WHERE StID = :id");
        up.bind(":id", studentNumber).bind(":pw", hashed);
        // The result is not needed for the answer: the password has already matched, so a failed
        // write is shown but the sign-in still succeeds and the old form stays.
        Query::change(up);
    }
    return true;
}

bool checkForDuplName(const QString &fullName, const QString &className)
{
    SqlStatement st = VDRData().prepare("SELECT FName, LName FROM StudentData WHERE StClass = ?");
    st.bind(1, className);
    // The names are joined and compared in Qt rather than in SQL, because SQLite on its own folds
    // the case of ASCII letters only. Since the joined text is compared, "Mary Ann" + "Lee" also
    // equals "Mary" + "Ann Lee".
    while (st.next())
        if ((st.text(0) + QLatin1Char(' ') + st.text(1)).compare(fullName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {
Prompter::Question duplicateQuestion(const QString &first, const QString &last, const QString &className)
{
    Prompter::Question q;
    q.message = QStringLiteral("The name ") + first + QLatin1Char(' ') + last +
                QStringLiteral(" already exists in the ") + className + QStringLiteral(" Class. ") +
                QStringLiteral("It is advised that you change this name before adding to this class.");
    q.explanation = QStringLiteral("Click <Cancel> to go back and change the Name. ");
    // The button roles are crossed: the action button reads "Cancel" and the cancel button reads
    // "Continue to Save". Code that evaluates the answer must therefore take Prompter::Action as
    // "do not save" and Prompter::Cancel as "save".
    q.action = QStringLiteral("Cancel");
    q.cancel = QStringLiteral("Continue to Save");
    q.escape = Prompter::Action; // Escape goes back to change the name, never saves
    return q;
}
} // namespace

bool askAddDuplicate(const QString &first, const QString &last, const QString &className)
{
    // Action is the button labelled "Cancel", so any other answer counts as consent to save.
    return Prompter::instance().ask(duplicateQuestion(first, last, className)) != Prompter::Action;
}

DuplicateAnswer askImportDuplicate(const QString &first, const QString &last, const QString &className)
{
    Prompter::Question q = duplicateQuestion(first, last, className);
    q.alternate = QStringLiteral("Stop Import");
    // Prompter::Cancel leads to Save because that button carries the text "Continue to Save".
    switch (Prompter::instance().ask(q)) {
    case Prompter::Cancel:
        return DuplicateAnswer::Save;
    case Prompter::Alternate:
        return DuplicateAnswer::StopImport;
    default:
        return DuplicateAnswer::Skip; // "Cancel" and Escape skip the line
    }
}

qint64 hndlAddName(const QString &first, const QString &last, const QString &uniqueID, const QString &password,
                   const QString &className, const QImage &picture)
{
    // The question is asked only when the name is already in the class. Declining returns 0, the
    // same value insertName gives when nothing was stored.
    if (checkForDuplName(first + QLatin1Char(' ') + last, className) && !askAddDuplicate(first, last, className))
        return 0;
    return insertName(first, last, uniqueID, password, className, picture);
}

qint64 nextStudentNumber()
{
    // Every table that holds student numbers counts, so that a new student never
    // inherits a deleted one's scores, paused takes or review lists.
    SqlStatement st = VDRData().prepare(
        "SELECT MAX(m) FROM (SELECT MAX(StID) AS m FROM StudentData UNION ALL SELECT MAX(StID) FROM ScoreData "
        "UNION ALL SELECT MAX(stID) FROM testsInProg UNION ALL SELECT MAX(stID) FROM reviewTests)");
    // With largest numbers 41 in StudentData, 57 in ScoreData and the other two tables empty, MAX
    // skips the NULLs and the result is 58. When all four are empty, single gives 0 and the first
    // student gets 1, which leaves 0 free to mean failure.
    const std::optional<qint64> largest = Query::single(st);
    return largest ? *largest + 1 : 0;
}

qint64 insertName(const QString &first, const QString &last, const QString &uniqueID, const QString &password,
                  const QString &className, const QImage &picture)
{
    SqlDatabase &db = VDRData();
    // The hash (a deliberately slow derivation) and the picture are made before the
    // write lock is taken, so another copy storing a take never waits on them.
    QString storedPassword;
    try {
        storedPassword = StudentPassword::hash(password);
    } catch (const PasswordHashingError &e) {
        StudentPassword::tellRefused(
            e, QStringLiteral("The student was not added, because passwords cannot be stored on this computer."));
        return 0;
    }
    const QByteArray png = picture.isNull() ? placeholderPng() : PictureData::toPng(picture);
    // Inside a caller's transaction the caller commits.
    const bool own = !db.inTransaction();
    // The transaction starts before the number is read, so the largest number and the insert
    // belong together and another copy of the program cannot store the same number in between.
    if (own && !db.begin()) {
        DisplayDatabaseError();
        return 0;
    }
    const qint64 number = nextStudentNumber();
    // The number could not be read. Only a transaction begun here is rolled back; one that belongs
    // to the caller is left for the caller to end.
    if (number == 0) {
        if (own)
            db.rollback();
        Prompter::instance().beep();
        return 0;
    }
    SqlStatement st = db.prepare("INSERT INTO StudentData (StID, StClass, FName, LName, UniqueID, PW, StPic) "
                                 "VALUES (:id, :cls, :first, :last, :uid, :pw, :pic)");
    st.bind(":id", number)
        .bind(":cls", className)
        .bind(":first", first)
        .bind(":last", last)
        .bind(":uid", uniqueID)
        .bind(":pw", storedPassword)
        .bind(":pic", png);
    if (!Query::change(st))
        return 0;
    if (own && !db.commit()) {
        DisplayDatabaseError();
        return 0;
    }
    return number;
}

// Stores the whole list or nothing. An empty list is not a failure: it commits an empty
// transaction and returns an empty list, while nullopt is kept for errors.
std::optional<QList<qint64>> insertNames(const QList<NewStudent> &students, const QString &className)
{
    SqlDatabase &db = VDRData();
    // Unlike insertName this always begins its own transaction, so it must not be called while one
    // is open. The passwords arrive already hashed, which keeps the time under the lock short.
    if (!db.begin()) {
        DisplayDatabaseError();
        return std::nullopt;
    }
    // The largest number is looked up once and then counted up in memory, which holds because the
    // transaction keeps other writers out. If it starts at 58, three students get 58, 59 and 60.
    qint64 number = nextStudentNumber();
    if (number == 0) {
        db.rollback();
        Prompter::instance().beep();
        return std::nullopt;
    }
    SqlStatement st = db.prepare("INSERT INTO StudentData (StID, StClass, FName, LName, UniqueID, PW, StPic) "
                                 "VALUES (:id, :cls, :first, :last, :uid, :pw, :pic)");
    QList<qint64> numbers;
    for (const NewStudent &s : students) {
        // The one prepared statement serves every student. SQLite refuses new values on a
        // statement that has run until it is reset, so this has to come before the binds.
        st.reset();
        st.bind(":id", number)
            .bind(":cls", className)
            .bind(":first", s.first)
            .bind(":last", s.last)
            .bind(":uid", s.uniqueID)
            .bind(":pw", s.storedPassword)
            .bind(":pic", placeholderPng());
        if (!Query::change(st)) // shown, and the whole file rolled back
            return std::nullopt;
        numbers.append(number++);
    }
    if (!db.commit()) {
        DisplayDatabaseError();
        return std::nullopt;
    }
    return numbers;
}

bool updateName(const QString &first, const QString &last, const QString &uniqueID,
                const std::optional<QString> &password, const QString &className, const QImage &picture,
                qint64 studentNumber)
{
    // A new password is hashed before the record is taken for the edit; nothing is saved without it.
    QString typedHash;
    if (password) {
        try {
            typedHash = StudentPassword::hash(*password);
        } catch (const PasswordHashingError &e) {
            StudentPassword::tellRefused(
                e, QStringLiteral("The changes were not saved, because passwords cannot be stored on this computer."));
            return false;
        }
    }
    SqlStatement st = studentByNumber("SELECT * FROM StudentData WHERE StID = ?", studentNumber);
    std::optional<RecordSet> set = Query::editableRows(st, QStringLiteral("StudentData"), QStringLiteral("Serial"));
    // Covers a failed query as well as a number without a row; either way nothing has been changed
    // yet.
    if (!set || !set->edit()) {
        Prompter::instance().alert(QStringLiteral("Unable to update record"));
        return false;
    }
    // The stored password is read from the row being edited, so keeping it means writing the same
    // value back, after an upgrade to a hash where that is possible.
    QString storedPassword = password ? typedHash : set->text(QStringLiteral("PW"));
    if (!password) {
        try {
            storedPassword = StudentPassword::upgraded(storedPassword);
        } catch (const PasswordHashingError &) {
            // An older scrambled password stays as it was, to be replaced at a later save.
        }
    }
    // These calls only fill in the edited row; the database is written by update() below. The
    // student number is not among the fields, so scores and paused takes stay linked to the
    // student.
    set->setField(QStringLiteral("FName"), first);
    set->setField(QStringLiteral("LName"), last);
    set->setField(QStringLiteral("UniqueID"), uniqueID);
    set->setField(QStringLiteral("PW"), storedPassword);
    set->setField(QStringLiteral("StClass"), className);
    set->setField(QStringLiteral("StPic"), QVariant(PictureData::toPng(picture)));
    if (!set->update()) {
        DisplayDatabaseError();
        return false;
    }
    return true;
}

bool deleteName(const QString &studentNumber)
{
    const std::optional<qint64> number = Query::number(studentNumber);
    if (!number)
        return false; // not a number: no student has it
    SqlStatement st = VDRData().prepare("DELETE FROM StudentData WHERE StID = ?");
    st.bind(1, *number);
    // Deleting a number that no student has still counts as success, because a DELETE that matches
    // no row is not an error in SQL.
    return Query::change(st);
}

} // namespace DBCtrl
