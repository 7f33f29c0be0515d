// Times the scores-by-student window on one student with 2,000 stored takes
// among 100,000 scores: choosing the student (the takes listed, counted and
// averaged) and deleting 500 selected takes after the question, beside the bare
// floors measured in the same run: the student's SELECT walked with the C API
// and 500 DELETEs in one transaction. The choosing's goal, whose bare SELECT is a
// small part of its work, is the time within which a click's list is seen at once.
// Prints the figures; it checks nothing.
#include "../BenchEnvironment.h"
#include "controls/printingLB.h"
#include "scores/StScoresScrn.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kScores = 100000, kTakes = 2000, kDeleted = 500, kStudent = 7;
constexpr double kListGoalMs = 200;

// Every 50th score is the student's, up to kTakes; the rest belong to 899 others.
void fillScores(sqlite3 *db)
{
    Bench::insertScores(db, kScores, [](int i) {
        const bool ours = i % 50 == 0 && i / 50 < kTakes;
        return Bench::ScoreRow{.takeID = i + 1,
                               .studentID = ours ? kStudent : 100 + i % 899,
                               .test = QStringLiteral("Unit test %1").arg(i % 300).toUtf8(),
                               .rawScore = QStringLiteral("%1 of 25").arg(i % 26).toUtf8(),
                               .missList = "2, 5"};
    });
}

} // namespace

int main(int argc, char **argv)
{
    // The database and settings live in its home and go with it.
    Bench::Environment<QApplication> environment(argc, argv);
    ScriptedPrompter &prompter = environment.prompter();
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;
    DBCtrl::insertClass(QStringLiteral("Class"));
    Bench::exec(db, "INSERT INTO StudentData (StID, StClass, FName, LName) VALUES (7, 'Class', 'Ann', 'Lee'), "
                    "(8, 'Class', 'Bob', 'Ray')");
    fillScores(db);
    // A copy of the student's takes, to put the deleted ones back between runs.
    Bench::exec(db, "CREATE TEMP TABLE Kept AS SELECT * FROM ScoreData WHERE StID = 7");

    StScoresScrn *w = StScoresScrn::instance();
    QCoreApplication::processEvents();
    w->selClassMenu()->setCurrentIndex(1);
    printingLB *students = w->studentList();
    printingLB *takes = w->stScoresList();
    const auto chooseStudent = [&](int row) { students->setCurrentItem(students->topLevelItem(row)); };
    const auto restore = [&] {
        Bench::exec(db, "INSERT INTO ScoreData SELECT * FROM Kept WHERE Serial NOT IN (SELECT Serial FROM ScoreData)");
    };

    int listed = 0;
    const double listMs = Bench::bestMs([&] { chooseStudent(1); },
                                        [&] {
                                            chooseStudent(0);
                                            listed = takes->ListCount();
                                        },
                                        7);

    int walked = 0;
    const double selectMs = Bench::bestMs(
        [] {},
        [&] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT QName, rawScore, TakeDate, TakeID FROM ScoreData WHERE StID = 7", -1, &st,
                               nullptr);
            walked = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                walked += sqlite3_column_bytes(st, 0) > 0;
            sqlite3_finalize(st);
        },
        7);

    int left = 0;
    const double deleteMs = Bench::bestMs(
        [&] {
            restore();
            chooseStudent(1);
            chooseStudent(0);
            // Every fourth take selected: 500 separate rows.
            for (int r = 0; r < takes->ListCount(); r += kTakes / kDeleted)
                takes->topLevelItem(r)->setSelected(true);
            prompter.queueAnswer(Prompter::Alternate);
        },
        [&] {
            w->deleteScBtn()->click();
            left = takes->ListCount();
        },
        5);

    const double bareDeleteMs = Bench::bestMs(
        restore,
        [&] {
            Bench::exec(db, "BEGIN");
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "DELETE FROM ScoreData WHERE TakeID = ?", -1, &st, nullptr);
            for (int i = 0; i < kDeleted; ++i) {
                sqlite3_bind_int64(st, 1, 1 + i * 4 * 50);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            Bench::exec(db, "COMMIT");
        },
        5);

    std::printf("Scores-by-student window: one student with %d takes among %d scores\n", kTakes, kScores);
    std::printf("  (%d rows listed, %d walked)\n", listed, walked);
    Bench::reportPerceived("  choosing the student (takes listed, total, average)", listMs, selectMs, kListGoalMs,
                           "a list a click opens, seen with the click", 54);
    std::printf("  deleting %d selected takes (one transaction)        %8.2f ms  (%d rows left)\n", kDeleted, deleteMs,
                left);
    std::printf("  floor: %d bare DELETEs in one transaction           %8.2f ms\n", kDeleted, bareDeleteMs);
    w->close();
    return 0;
}
