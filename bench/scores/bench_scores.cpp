// Times the scores-by-test window's test list: one click on each radio button
// with 1,000 tests and 2,000 quiz files in the quizzes folder and 20
// sub-folders, first at 100,000 score rows and then at 1,000,000, beside the
// bare floors measured in the same run: one seek a test on the QName index
// (what the list cannot do without), SELECT DISTINCT QName and a walk of the
// same folders. The goals are ratios to the floors, and a peak of resident
// memory. The fixture's counts are read back and checked.
#include "../BenchEnvironment.h"
#include "controls/printingLB.h"
#include "scores/scoresScrn2.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRadioButton>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kFewScores = 100000, kScores = 1000000, kTests = 1000, kQuizFiles = 2000, kSubFolders = 20;
constexpr double kAllGoal = 17, kCurrentGoal = 10, kGoalMB = 100; // times the floors; megabytes

// Score rows from..to-1; take i is of test (i * 7919) mod kTests, which visits every test
// (7919 is prime) and needs 64 bits beyond i = 271,182.
void fillScores(sqlite3 *db, int from, int to)
{
    Bench::insertScores(db, to - from, [from](int k) {
        const qint64 i = from + k;
        return Bench::ScoreRow{.takeID = i + 1,
                               .studentID = 1 + i % 900,
                               .test = QStringLiteral("Unit test %1").arg(i * 7919 % kTests).toUtf8(),
                               .rawScore = "20 of 25",
                               .missList = "2, 5"};
    });
}

qint64 single(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

// The rows and tests stored are the ones the figures name; false, said, when not.
bool fixtureAsNamed(sqlite3 *db, qint64 rows)
{
    const qint64 stored = single(db, "SELECT count(*) FROM ScoreData");
    const qint64 tests = single(db, "SELECT count(DISTINCT QName) FROM ScoreData");
    std::printf("  fixture: %lld score rows of %lld tests  %s\n", static_cast<long long>(stored),
                static_cast<long long>(tests), stored == rows && tests == kTests ? "as named" : "FIXTURE WRONG");
    return stored == rows && tests == kTests;
}

// The floor of the list: each name found by one seek on the index from the one before,
// as one bare recursive statement; the names found.
qsizetype seekEachName(sqlite3 *db)
{
    return Bench::stepAll(db, "WITH RECURSIVE names(n) AS (SELECT MIN(QName) FROM ScoreData UNION ALL "
                              "SELECT (SELECT MIN(QName) FROM ScoreData WHERE QName > n) FROM names "
                              "WHERE n IS NOT NULL) SELECT n FROM names WHERE n IS NOT NULL");
}

// Half the tests have their quiz file; the other files have no scores.
void makeQuizFiles(const QString &quizzes)
{
    for (int i = 0; i < kQuizFiles; ++i) {
        const QString name = i < kTests / 2 ? QStringLiteral("Unit test %1.vdr2").arg(i * 2)
                                            : QStringLiteral("Unscored quiz %1.vdr2").arg(i);
        const QString folder = i % 4 == 0 ? quizzes : quizzes + QStringLiteral("/Folder %1").arg(i % kSubFolders);
        QDir().mkpath(folder);
        QFile(folder + u'/' + name).open(QIODevice::WriteOnly);
    }
}

// The clicks and floors at the rows stored now; false when the fixture is not as named.
bool measure(scoresScrn2 *w, sqlite3 *db, const QString &quizzes, qint64 rows)
{
    std::printf("%lld score rows of %d tests, %d quiz files in %d folders\n", static_cast<long long>(rows), kTests,
                kQuizFiles, kSubFolders + 1);
    if (!fixtureAsNamed(db, rows))
        return false;
    Bench::resetPeakMemory();
    qsizetype allRows = 0, currentRows = 0;
    const double allMs = Bench::bestMs(7, [&] {
        w->showTestsBtn(0)->click();
        allRows = w->TestList()->ListCount();
    });
    const double currentMs = Bench::bestMs(7, [&] {
        w->showTestsBtn(1)->click();
        currentRows = w->TestList()->ListCount();
    });
    const double peakMB = Bench::peakMemoryMB();

    qsizetype sought = 0;
    const double seekMs = Bench::bestMs(7, [&] { sought = seekEachName(db); });
    qsizetype distinct = 0;
    const double distinctMs =
        Bench::bestMs(7, [&] { distinct = Bench::stepAll(db, "SELECT DISTINCT QName FROM ScoreData"); });
    qsizetype files = 0;
    const double walkMs = Bench::bestMs(7, [&] {
        files = 0;
        QDirIterator it(quizzes, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            files += it.fileInfo().isFile();
        }
    });

    const QByteArray all = QStringLiteral("  \"Show all tests with scores\" (%1 rows)").arg(allRows).toUtf8();
    Bench::reportRatio(all.constData(), allMs, seekMs, kAllGoal, 58);
    const QByteArray current = QStringLiteral("  \"Show only current tests ...\" (%1 rows)").arg(currentRows).toUtf8();
    Bench::reportRatio(current.constData(), currentMs, seekMs + walkMs, kCurrentGoal, 58);
    std::printf("  %-56s %9.1f MB   %s\n", "resident memory at its peak over the clicks", peakMB,
                peakMB < kGoalMB ? "goal met (< 100 MB)" : "GOAL MISSED (< 100 MB)");
    std::printf("  floor: one seek a name on the QName index  %9.2f ms  (%lld names)\n", seekMs,
                static_cast<long long>(sought));
    std::printf("  floor: bare walk of the quizzes folders     %9.2f ms  (%lld files)\n", walkMs,
                static_cast<long long>(files));
    std::printf("  beside: SELECT DISTINCT QName               %9.2f ms  (%lld names), a walk of every row\n",
                distinctMs, static_cast<long long>(distinct));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The database, settings and quizzes live in its home and go with it.
    Bench::Environment<QApplication> environment(argc, argv);
    const QString quizzes = Globals::gPrefs->getDefaultLocations(0);
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;
    makeQuizFiles(quizzes);
    fillScores(db, 0, kFewScores);

    scoresScrn2 *w = scoresScrn2::instance();
    w->show();
    QCoreApplication::processEvents();
    std::printf("Test list of the scores-by-test window (the rows grow tenfold, the tests stay):\n");
    bool asNamed = measure(w, db, quizzes, kFewScores);
    fillScores(db, kFewScores, kScores);
    asNamed = measure(w, db, quizzes, kScores) && asNamed;
    w->close();
    return asNamed ? 0 : 1;
}
