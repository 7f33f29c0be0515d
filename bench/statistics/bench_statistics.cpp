// Times the score statistics over 20,000 takes of one test (each student's
// repeated takes removed) and the survey totals over 1,000,000 survey rows of
// 200 tests, at a quarter, half and the full size, to show the work grows with
// the rows. Prints the figures; it checks nothing.
#include "../BenchDatabase.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/vdrPrefs.h"
#include "model/scoresCalculator.h"
#include "model/surveyData.h"
#include "platform/Prompter.h"
#include "platform/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTakes = 20000, kStudentsPerTake = 4; // every student takes the test about four times
constexpr int kSurveyRows = 1000000, kSurveyTests = 200;
constexpr double kScoresGoalMs = 100, kSurveyGoalMs = 300;

// The fastest of the runs, in milliseconds: on a shared machine the other runs
// measure the neighbours as much as the work.
double bestMs(int runs, const std::function<void()> &work)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    return *std::min_element(t.begin(), t.end());
}

void exec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void bindText(sqlite3_stmt *st, int i, const QByteArray &b)
{
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// takes rows of the test named after their number, by takes / 4 students.
void fillScores(sqlite3 *db, int takes, int firstTakeID)
{
    const QByteArray test = QStringLiteral("Scores %1").arg(takes).toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ScoreData (TakeID, StID, TotQs, QName, StName, StClass, TakeDate, rawScore, "
                       "missList) VALUES (?, ?, 24, ?, ?, ?, '3/9/24', ?, '2, 5, 11')",
                       -1, &st, nullptr);
    const int students = takes / kStudentsPerTake;
    for (int i = 0; i < takes; ++i) {
        const int student = 1 + (i * 7919) % students;
        sqlite3_bind_int64(st, 1, firstTakeID + i);
        sqlite3_bind_int64(st, 2, student);
        bindText(st, 3, test);
        bindText(st, 4, QStringLiteral("Student %1").arg(student).toUtf8());
        bindText(st, 5, QStringLiteral("Class %1").arg(student % 40).toUtf8());
        bindText(st, 6, QStringLiteral("%1 of 25").arg(i % 26).toUtf8());
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void fillSurveys(sqlite3 *db, int rows)
{
    exec(db, "DELETE FROM SurveyData");
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO SurveyData (testNm, QNum, AnsMade) VALUES (?, ?, ?)", -1, &st, nullptr);
    std::vector<QByteArray> tests;
    for (int t = 0; t < kSurveyTests; ++t)
        tests.push_back(QStringLiteral("Survey Test %1.vdr2").arg(t).toUtf8());
    const QByteArray answers[] = {"3", "0,4,9^Good pace", "^\xc2\x95 (no comment)", "7", "1,2^"};
    for (int i = 0; i < rows; ++i) {
        bindText(st, 1, tests[size_t(i % kSurveyTests)]);
        sqlite3_bind_int64(st, 2, (i / kSurveyTests) % 12);
        bindText(st, 3, answers[i % 5]);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void measure(sqlite3 *db, const int (&sizes)[3])
{
    std::printf("Score statistics of one test (last take of each student; load, median, deviation, grades, lines)\n");
    for (const int n : sizes) {
        const QString test = QStringLiteral("Scores %1.vdr2").arg(n);
        qint64 counted = 0;
        const double ms = bestMs(21, [&] {
            scoresCalculator calc(test, QString());
            calc.calcMedian();
            calc.calcStdDev();
            calc.setGradeScale();
            calc.getAllScoreData();
            counted = calc.getTakeCt();
        });
        std::printf("  %6d takes (%5lld counted)  %8.2f ms  %s\n", n, static_cast<long long>(counted), ms,
                    n == kTakes ? (ms < kScoresGoalMs ? "goal met (< 100 ms)" : "GOAL MISSED (< 100 ms)") : "");
    }

    std::printf("Survey totals (load all rows, the questions of one test, the totals of one question)\n");
    for (const int n : {kSurveyRows / 4, kSurveyRows / 2, kSurveyRows}) {
        exec(db, "BEGIN");
        fillSurveys(db, n);
        exec(db, "COMMIT");
        qsizetype loaded = 0;
        const double ms = bestMs(9, [&] {
            surveyData data;
            data.findQuesForATest(QStringLiteral("Survey Test 17.vdr2"));
            data.getTotRespByQNum(QStringLiteral("survey test 17.vdr2"), 3);
            loaded = data.rowCount();
        });
        const double floorMs = bestMs(9, [&] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT testNm, QNum, AnsMade FROM SurveyData ORDER BY Serial", -1, &st, nullptr);
            volatile qint64 sink = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                sink = sink + sqlite3_column_bytes(st, 0) + sqlite3_column_int64(st, 1) + sqlite3_column_bytes(st, 2);
            sqlite3_finalize(st);
        });
        std::printf("  %8d rows (%8lld loaded)  %8.2f ms  (bare reading of the rows %7.2f ms)  %s\n", n,
                    static_cast<long long>(loaded), ms, floorMs,
                    n == kSurveyRows ? (ms < kSurveyGoalMs ? "goal met (< 300 ms)" : "GOAL MISSED (< 300 ms)") : "");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home; // the database and settings live here and go with it
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    ScriptedPrompter prompter(ScriptedPrompter::Lenient);
    Prompter::install(&prompter);
    Globals::gPrefs = std::make_shared<vdrPrefs>();
    QDir().mkpath(Globals::gPrefs->getDefaultLocations(2));
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;

    const int sizes[] = {kTakes / 4, kTakes / 2, kTakes};
    exec(db, "BEGIN");
    int takeID = 1;
    for (const int n : sizes) {
        fillScores(db, n, takeID);
        takeID += n;
    }
    exec(db, "COMMIT");

    // Fresh memory from the system costs a page fault per page, which on some machines
    // outweighs the work; the second pass keeps freed memory, as a program that has run a while does.
    std::printf("== memory fresh from the system for each run\n");
    measure(db, sizes);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::printf("== memory kept by the allocator between runs\n");
    measure(db, sizes);
    return 0;
}
