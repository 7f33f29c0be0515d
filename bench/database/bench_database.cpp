// Times the main queries on a database of years of scores: 100,000 takes over
// 1,000 tests and 5,000 students with 200 KB pictures. Each figure is set
// beside the same statement run bare through the SQLite C API on the same file
// (the floor); the goal is at most twice the floor. Prints the figures; it checks nothing.
#include "../BenchEnvironment.h"
#include "app/DBCtrl.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTakes = 100000, kTests = 1000, kStudents = 5000, kClasses = 50, kPictureBytes = 200 * 1024;
constexpr double kGoal = 2; // times the bare statement

QString testName(int i)
{
    return QStringLiteral("Test %1").arg(i, 4, 10, QLatin1Char('0'));
}
QString className(int i)
{
    return QStringLiteral("Class %1").arg(i, 2, 10, QLatin1Char('0'));
}

// Times ours and the floor in turns (so that both meet the same disk and caches) and
// prints their median times in milliseconds.
void compare(const char *what, const std::function<void()> &ours, const std::function<void()> &floor)
{
    std::vector<double> a, b;
    for (int i = 0; i < 41; ++i) {
        for (auto [run, times] : {std::pair{&floor, &b}, std::pair{&ours, &a}})
            times->push_back(Bench::msOf(*run));
    }
    const double o = Bench::median(a), f = Bench::median(b);
    std::printf("%-34s %8.3f ms   floor %8.3f ms   ratio %5.2f   goal <= %g x   %s\n", what, o, f, o / f, kGoal,
                Bench::verdict(Bench::ratioMet(o, f, kGoal)));
}

// Prepares, binds, steps and reads every column of every row, as bare as the C API allows.
void bareQuery(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &bind)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    bind(st);
    const int n = sqlite3_column_count(st);
    volatile qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c)
            sink = sink + sqlite3_column_bytes(st, c) +
                   (sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_text(st, c)[0] : 0);
    sqlite3_finalize(st);
}

void fill(sqlite3 *db)
{
    QByteArray picture(kPictureBytes, Qt::Uninitialized);
    QRandomGenerator rng(7);
    rng.fillRange(reinterpret_cast<quint32 *>(picture.data()), kPictureBytes / 4);
    QStringList classes;
    for (int c = 0; c < kClasses; ++c)
        classes << className(c);
    Bench::insertClasses(db, classes);
    Bench::insertStudents(db, kStudents, [&picture](int i) {
        const int s = i + 1;
        return Bench::StudentRow{.studentID = s,
                                 .className = className(s % kClasses).toUtf8(),
                                 .first = QStringLiteral("First%1").arg(s).toUtf8(),
                                 .last = QStringLiteral("Last%1").arg(s).toUtf8(),
                                 .picture = picture};
    });
    Bench::insertScores(db, kTakes, [&rng](int i) {
        const int s = int(rng.bounded(kStudents)) + 1;
        const QByteArray test = testName(int(rng.bounded(kTests))).toUtf8();
        return Bench::ScoreRow{.takeID = i + 1,
                               .studentID = s,
                               .test = test,
                               .student = QStringLiteral("First%1 Last%1").arg(s).toUtf8(),
                               .className = className(s % kClasses).toUtf8(),
                               .rawScore = QStringLiteral("%1 of 25").arg(rng.bounded(26)).toUtf8(),
                               .missList = "2,5,9"};
    });
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Environment<QGuiApplication> environment(argc, argv); // the database lives in its home
    const ScriptedPrompter &prompter = environment.prompter();
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;

    QElapsedTimer setup;
    setup.start();
    fill(db);
    std::printf("database: %d takes, %d tests, %d students with %d KB pictures, %lld MB, filled in %.1f s\n", kTakes,
                kTests, kStudents, kPictureBytes / 1024, QFileInfo(DBCtrl::VDRData().path()).size() / (1024 * 1024),
                setup.elapsed() / 1000.0);

    // The stored takes go to another student than the one whose takes are listed.
    TakerInfo taker{4999,         QStringLiteral("First4999 Last4999"),
                    className(0), testName(500) + ".vdr2",
                    24,           QStringLiteral("20 of 25")};
    compare(
        "sc_InsertScore", [&taker] { DBCtrl::sc_InsertScore(taker, QStringLiteral("1,2")); },
        [db] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db,
                               "INSERT INTO ScoreData (TakeID, StID, TotQs, QName, StName, StClass, "
                               "TakeDate, rawScore, missList) VALUES (?, 4999, 24, 'Test 0500', "
                               "'First4999 Last4999', 'Class 00', '3/9/24', '20 of 25', '1,2')",
                               -1, &st, nullptr);
            sqlite3_bind_int64(st, 1, 900000);
            sqlite3_step(st);
            sqlite3_finalize(st);
        });

    const QString test = testName(500);
    compare(
        "sc_GetScoresByTest (one test)", [&test] { DBCtrl::sc_GetScoresByTest(test); },
        [db, &test] {
            bareQuery(db, "SELECT * FROM ScoreData WHERE QName = ?",
                      [&test](sqlite3_stmt *st) { Bench::bindText(st, 1, test); });
        });

    compare(
        "sc_GetScoresByStID (one student)", [] { DBCtrl::sc_GetScoresByStID(2500); },
        [db] {
            bareQuery(db, "SELECT QName, rawScore, TakeDate, TakeID FROM ScoreData WHERE StID = ?",
                      [](sqlite3_stmt *st) { sqlite3_bind_int64(st, 1, 2500); });
        });

    const QString cls = className(25);
    compare(
        "getStudNamesByClass (one class)", [&cls] { DBCtrl::getStudNamesByClass(cls); },
        [db, &cls] {
            bareQuery(db,
                      "SELECT Serial, StID, StClass, FName, LName, UniqueID, PW FROM StudentData "
                      "WHERE StClass = ?",
                      [&cls](sqlite3_stmt *st) { Bench::bindText(st, 1, cls); });
        });

    if (!prompter.messages().isEmpty())
        std::printf("messages shown: %s\n", qPrintable(prompter.messages().join("; ")));
    DBCtrl::closeDatabase();
    return 0;
}
