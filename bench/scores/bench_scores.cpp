// Times the scores-by-test window's test list: one click on each radio button
// with 1,000,000 score rows of 1,000 tests and 2,000 quiz files in the quizzes
// folder and 20 sub-folders, beside the bare floors measured in the same run:
// SELECT DISTINCT QName and a walk of the same folders. Prints the figures; it
// checks nothing.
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

constexpr int kScores = 1000000, kTests = 1000, kQuizFiles = 2000, kSubFolders = 20;
constexpr double kGoalMs = 300, kGoalMB = 100;

void fillScores(sqlite3 *db)
{
    Bench::insertScores(db, kScores, [](int i) {
        return Bench::ScoreRow{.takeID = i + 1,
                               .studentID = 1 + i % 900,
                               .test = QStringLiteral("Unit test %1").arg((i * 7919) % kTests).toUtf8(),
                               .rawScore = "20 of 25",
                               .missList = "2, 5"};
    });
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

} // namespace

int main(int argc, char **argv)
{
    // The database, settings and quizzes live in its home and go with it.
    Bench::Environment<QApplication> environment(argc, argv);
    const QString quizzes = Globals::gPrefs->getDefaultLocations(0);
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;
    fillScores(db);
    makeQuizFiles(quizzes);

    scoresScrn2 *w = scoresScrn2::instance();
    w->show();
    QCoreApplication::processEvents();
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

    qsizetype distinct = 0;
    const double distinctMs = Bench::bestMs(7, [&] {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT DISTINCT QName FROM ScoreData", -1, &st, nullptr);
        distinct = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            distinct += sqlite3_column_bytes(st, 0) > 0;
        sqlite3_finalize(st);
    });
    qsizetype files = 0;
    const double walkMs = Bench::bestMs(7, [&] {
        files = 0;
        QDirIterator it(quizzes, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            files += it.fileInfo().isFile();
        }
    });

    std::printf("Test list of the scores-by-test window: %d score rows of %d tests, %d quiz files in %d folders\n",
                kScores, kTests, kQuizFiles, kSubFolders + 1);
    std::printf("  \"Show all tests with scores\"               %8.2f ms  (%lld rows)  %s\n", allMs,
                static_cast<long long>(allRows), allMs < kGoalMs ? "goal met (< 300 ms)" : "GOAL MISSED (< 300 ms)");
    std::printf("  \"Show only current tests in Quizzes folder\" %8.2f ms  (%lld rows)  %s\n", currentMs,
                static_cast<long long>(currentRows),
                currentMs < kGoalMs ? "goal met (< 300 ms)" : "GOAL MISSED (< 300 ms)");
    std::printf("  resident memory at its peak over the clicks  %8.1f MB  %s\n", peakMB,
                peakMB < kGoalMB ? "goal met (< 100 MB)" : "GOAL MISSED (< 100 MB)");
    std::printf("  floor: SELECT DISTINCT QName                %8.2f ms  (%lld names)\n", distinctMs,
                static_cast<long long>(distinct));
    std::printf("  floor: bare walk of the quizzes folders     %8.2f ms  (%lld files)\n", walkMs,
                static_cast<long long>(files));
    w->close();
    return 0;
}
