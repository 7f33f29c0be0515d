// Times the score statistics over 20,000 takes of one test (each student's
// repeated takes removed) and the survey totals over 1,000,000 survey rows of
// 200 tests, at a quarter, half and the full size, to show the work grows with
// the rows. Each beside its floor, measured in the same run: the bare SELECT of the
// same takes, a bare reading of the survey rows; the goals are ratios to them.
// Prints the figures; it checks nothing.
#include "../BenchEnvironment.h"
#include "model/scoresCalculator.h"
#include "model/surveyData.h"

#include <QCoreApplication>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTakes = 20000, kStudentsPerTake = 4; // every student takes the test about four times
constexpr int kSurveyRows = 1000000, kSurveyTests = 200, kSurveyQuestions = 12;
constexpr double kScoresGoal = 7, kSurveyGoal = 2;

// takes rows of the test named after their number, by takes / 4 students.
void fillScores(sqlite3 *db, int takes, int firstTakeID)
{
    const QByteArray test = QStringLiteral("Scores %1").arg(takes).toUtf8();
    const int students = takes / kStudentsPerTake;
    Bench::insertScores(db, takes, [&](int i) {
        const int student = 1 + (i * 7919) % students;
        return Bench::ScoreRow{.takeID = firstTakeID + i,
                               .studentID = student,
                               .test = test,
                               .student = QStringLiteral("Student %1").arg(student).toUtf8(),
                               .className = QStringLiteral("Class %1").arg(student % 40).toUtf8(),
                               .rawScore = QStringLiteral("%1 of 25").arg(i % 26).toUtf8(),
                               .missList = "2, 5, 11"};
    });
}

void fillSurveys(sqlite3 *db, int rows)
{
    Bench::exec(db, "DELETE FROM SurveyData");
    std::vector<QByteArray> tests;
    for (int t = 0; t < kSurveyTests; ++t)
        tests.push_back(QStringLiteral("Survey Test %1.vdr2").arg(t).toUtf8());
    const QByteArray answers[] = {"3", "0,4,9^Good pace", "^\xc2\x95 (no comment)", "7", "1,2^"};
    // As grading stores them: a take's answers to its twelve survey questions one after
    // the other, the takes of the tests in turn.
    Bench::insertRows(db, "INSERT INTO SurveyData (testNm, QNum, AnsMade) VALUES (?, ?, ?)", rows,
                      [&](sqlite3_stmt *st, int i) {
                          Bench::bindText(st, 1, tests[size_t(i / kSurveyQuestions % kSurveyTests)]);
                          sqlite3_bind_int64(st, 2, i % kSurveyQuestions);
                          Bench::bindText(st, 3, answers[i % 5]);
                      });
}

// Where the memory of a run comes from: fresh from the system each time, as the window's
// first reading in a new process has it (large blocks are then mapped for each run and given
// back when freed), or kept by the allocator between runs, faulted in already, as in a
// program that has run a while. Set before each pass and left alone within it.
enum class Memory { Fresh, Kept };

void useMemory(Memory memory)
{
    const int threshold = memory == Memory::Fresh ? 128 * 1024 : 1 << 30;
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
}

void measure(sqlite3 *db, const int (&sizes)[3], Memory memory)
{
    std::printf("Score statistics of one test (last take of each student; load, median, deviation, grades, lines)\n");
    for (const int n : sizes) {
        const QString test = QStringLiteral("Scores %1.vdr2").arg(n);
        qint64 counted = 0;
        const double ms = Bench::bestMs(21, [&] {
            scoresCalculator calc(test, QString());
            calc.calcMedian();
            calc.calcStdDev();
            calc.setGradeScale();
            calc.getAllScoreData();
            counted = calc.getTakeCt();
        });
        // The floor: the same takes' columns the statistics read, stepped through bare.
        const QByteArray name = QStringLiteral("Scores %1").arg(n).toUtf8();
        qsizetype rows = 0;
        const double floorMs = Bench::bestMs(21, [&] {
            rows = Bench::stepAll(db,
                                  "SELECT rawScore, StName, TakeID, missList, TakeDate, StID, TotQs FROM ScoreData "
                                  "WHERE QName = ? ORDER BY Serial",
                                  name);
        });
        std::printf("  %6d takes (%5lld counted)  %8.2f ms  floor: the bare SELECT of its %lld rows %7.2f ms  "
                    "(%.2f x)",
                    n, static_cast<long long>(counted), ms, static_cast<long long>(rows), floorMs, ms / floorMs);
        if (n == kTakes)
            std::printf("  goal <= %g x: %s", kScoresGoal, Bench::verdict(Bench::ratioMet(ms, floorMs, kScoresGoal)));
        std::printf("\n");
    }

    std::printf("Survey totals (load all rows, the questions of one test, the totals of one question), %s\n",
                memory == Memory::Fresh ? "fresh memory" : "memory kept by the allocator");
    for (const int n : {kSurveyRows / 4, kSurveyRows / 2, kSurveyRows}) {
        fillSurveys(db, n);
        qsizetype loaded = 0;
        // The totals and their floor take turns, so that both meet the machine in the
        // same state; the figure is the median of the pairs' ratios.
        std::vector<double> ratios, ours, floors;
        for (int i = 0; i < 9; ++i) {
            ours.push_back(Bench::msOf([&] {
                surveyData data;
                data.findQuesForATest(QStringLiteral("Survey Test 17.vdr2"));
                data.getTotRespByQNum(QStringLiteral("survey test 17.vdr2"), 3);
                loaded = data.rowCount();
            }));
            floors.push_back(Bench::msOf([&] {
                sqlite3_stmt *st = nullptr;
                sqlite3_prepare_v2(db, "SELECT testNm, QNum, AnsMade FROM SurveyData ORDER BY Serial", -1, &st,
                                   nullptr);
                volatile qint64 sink = 0;
                while (sqlite3_step(st) == SQLITE_ROW)
                    sink =
                        sink + sqlite3_column_bytes(st, 0) + sqlite3_column_int64(st, 1) + sqlite3_column_bytes(st, 2);
                sqlite3_finalize(st);
            }));
            ratios.push_back(ours.back() / floors.back());
        }
        const auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double ms = median(ours), floorMs = median(floors), ratio = median(ratios);
        std::printf("  %8d rows (%8lld loaded)  median %8.2f ms  floor: bare reading of the rows %7.2f ms  "
                    "(median of the pairs %.2f x)",
                    n, static_cast<long long>(loaded), ms, floorMs, ratio);
        if (n == kSurveyRows)
            std::printf("  goal <= %g x: %s", kSurveyGoal, Bench::verdict(ratio <= kSurveyGoal));
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The database and settings live in its home and go with it.
    Bench::Environment<QCoreApplication> environment(argc, argv);
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;

    const int sizes[] = {kTakes / 4, kTakes / 2, kTakes};
    int takeID = 1;
    for (const int n : sizes) {
        fillScores(db, n, takeID);
        takeID += n;
    }

    // Fresh memory from the system costs a page fault per page, which on some machines
    // outweighs the work; the second pass keeps freed memory, as a program that has run a while does.
    std::printf("== memory fresh from the system for each run\n");
    useMemory(Memory::Fresh);
    measure(db, sizes, Memory::Fresh);
    std::printf("== memory kept by the allocator between runs\n");
    useMemory(Memory::Kept);
    measure(db, sizes, Memory::Kept);
    return 0;
}
