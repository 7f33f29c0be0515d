#pragma once

// What a benchmark of the program runs in: a home of its own, the application
// object, a prompter that answers every dialog, the program's preferences and
// its database, and the rows a benchmark fills the database with.

#include "BenchCore.h"
#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/vdrPrefs.h"
#include "platform/Prompter.h"
#include "support/ScriptedPrompter.h"

#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace Bench {

// The surroundings, made in this order: the home and the screen (before the application
// object Application), a prompter that answers every dialog with its escape answer, the
// declared file types and new preferences (gPrefs), which make the program's folders.
template <class Application> class Environment
{
public:
    Environment(int &argc, char **argv) : m_app((prepare(m_home), argc), argv)
    {
        Prompter::install(&m_prompter);
        FileTypes1::_Initialize();
        Globals::gPrefs = std::make_shared<vdrPrefs>();
    }

    const Home &home() const { return m_home; }
    ScriptedPrompter &prompter() { return m_prompter; }

    // The program's own start-up in this home (App::Event_Open), as a window benchmark needs it.
    void startProgram() { App::instance().Event_Open(); }

private:
    static void prepare(const Home &home)
    {
        offscreenUnlessNamed();
        home.enter();
    }

    Home m_home;
    Application m_app;
    ScriptedPrompter m_prompter{ScriptedPrompter::Lenient};
};

// Opens the program's database in the data folder of the present preferences,
// creating it; nullptr, said on standard output, when it could not be made.
inline sqlite3 *openDatabase()
{
    DBCtrl::check4Database();
    sqlite3 *db = DBCtrl::VDRData().handle();
    if (!db)
        std::printf("the database could not be created\n");
    return db;
}

// Runs sql on db, its result unchecked: a benchmark's own set-up statements.
inline void exec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

inline void bindText(sqlite3_stmt *st, int column, const QByteArray &text)
{
    sqlite3_bind_text(st, column, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

inline void bindText(sqlite3_stmt *st, int column, const QString &text)
{
    bindText(st, column, text.toUtf8());
}

// Inserts count rows through the one prepared statement sql, in one transaction;
// bind(st, i) binds the i-th row's values.
inline void insertRows(sqlite3 *db, const char *sql, int count, const std::function<void(sqlite3_stmt *, int)> &bind)
{
    exec(db, "BEGIN");
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (int i = 0; i < count; ++i) {
        bind(st, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
}

// One stored take, as the program writes it into ScoreData.
struct ScoreRow
{
    qint64 takeID = 0;
    qint64 studentID = 0;
    qint64 lastIndex = 24; // TotQs: the index of the quiz's last question
    QByteArray test;       // QName: the quiz file's name without its extension
    QByteArray student = "Student";
    QByteArray className = "Class";
    QByteArray date = "3/9/24";
    QByteArray rawScore;
    QByteArray missList;
};

// Stores count takes, row(i) the i-th, in one transaction.
inline void insertScores(sqlite3 *db, int count, const std::function<ScoreRow(int)> &row)
{
    insertRows(db,
               "INSERT INTO ScoreData (TakeID, StID, TotQs, QName, StName, StClass, TakeDate, rawScore, missList) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               count, [&row](sqlite3_stmt *st, int i) {
                   const ScoreRow r = row(i);
                   sqlite3_bind_int64(st, 1, r.takeID);
                   sqlite3_bind_int64(st, 2, r.studentID);
                   sqlite3_bind_int64(st, 3, r.lastIndex);
                   bindText(st, 4, r.test);
                   bindText(st, 5, r.student);
                   bindText(st, 6, r.className);
                   bindText(st, 7, r.date);
                   bindText(st, 8, r.rawScore);
                   bindText(st, 9, r.missList);
               });
}

// Stores the classes named, in one transaction.
inline void insertClasses(sqlite3 *db, const QStringList &names)
{
    insertRows(db, "INSERT INTO ClassData (ClassNms) VALUES (?)", int(names.size()),
               [&names](sqlite3_stmt *st, int i) { bindText(st, 1, names.at(i)); });
}

// One student of the roster, as the program writes it into StudentData (no password).
struct StudentRow
{
    qint64 studentID = 0;
    QByteArray className;
    QByteArray first;
    QByteArray last;
    QByteArray uniqueID = "";
    QByteArray picture; // StPic: NULL when this is null
};

// Stores count students, row(i) the i-th, in one transaction.
inline void insertStudents(sqlite3 *db, int count, const std::function<StudentRow(int)> &row)
{
    insertRows(db,
               "INSERT INTO StudentData (StID, StClass, FName, LName, UniqueID, PW, StPic) "
               "VALUES (?, ?, ?, ?, ?, '', ?)",
               count, [&row](sqlite3_stmt *st, int i) {
                   const StudentRow r = row(i);
                   sqlite3_bind_int64(st, 1, r.studentID);
                   bindText(st, 2, r.className);
                   bindText(st, 3, r.first);
                   bindText(st, 4, r.last);
                   bindText(st, 5, r.uniqueID);
                   if (r.picture.isNull())
                       sqlite3_bind_null(st, 6);
                   else
                       sqlite3_bind_blob(st, 6, r.picture.constData(), int(r.picture.size()), SQLITE_TRANSIENT);
               });
}

// A floor: steps through every row of sql, with text bound to its one parameter unless
// null, and reads the size of every column, as bare as the C API allows; the rows stepped.
inline qsizetype stepAll(sqlite3 *db, const char *sql, const QByteArray &text = QByteArray())
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (!text.isNull())
        bindText(st, 1, text);
    const int n = sqlite3_column_count(st);
    volatile qint64 sink = 0;
    qsizetype rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c)
            sink = sink + sqlite3_column_bytes(st, c);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

} // namespace Bench
