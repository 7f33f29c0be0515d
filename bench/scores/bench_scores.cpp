// Times the scores-by-test window's test list: one click on each radio button
// with 200,000 score rows of 1,000 tests and 2,000 quiz files in the quizzes
// folder and 20 sub-folders, beside the bare floors measured in the same run:
// SELECT DISTINCT QName and a walk of the same folders. Prints the figures; it
// checks nothing.
#include "../BenchDatabase.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/vdrPrefs.h"
#include "controls/printingLB.h"
#include "platform/Prompter.h"
#include "platform/ScriptedPrompter.h"
#include "scores/scoresScrn2.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kScores = 200000, kTests = 1000, kQuizFiles = 2000, kSubFolders = 20;
constexpr double kGoalMs = 300;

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

void fillScores(sqlite3 *db)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ScoreData (TakeID, StID, TotQs, QName, StName, StClass, TakeDate, rawScore, "
                       "missList) VALUES (?, ?, 24, ?, 'Student', 'Class', '3/9/24', '20 of 25', '2, 5')",
                       -1, &st, nullptr);
    for (int i = 0; i < kScores; ++i) {
        const QByteArray test = QStringLiteral("Unit test %1").arg((i * 7919) % kTests).toUtf8();
        sqlite3_bind_int64(st, 1, i + 1);
        sqlite3_bind_int64(st, 2, 1 + i % 900);
        sqlite3_bind_text(st, 3, test.constData(), int(test.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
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
    QTemporaryDir home; // the database, settings and quizzes live here and go with it
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedPrompter prompter(ScriptedPrompter::Lenient);
    Prompter::install(&prompter);
    Globals::gPrefs = std::make_shared<vdrPrefs>();
    Globals::gPrefs->setDefaultStorageFol();
    QDir().mkpath(Globals::gPrefs->getDefaultLocations(2));
    const QString quizzes = Globals::gPrefs->getDefaultLocations(0);
    QDir().mkpath(quizzes);
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;
    fillScores(db);
    makeQuizFiles(quizzes);

    scoresScrn2 *w = scoresScrn2::instance();
    w->show();
    QCoreApplication::processEvents();
    qsizetype allRows = 0, currentRows = 0;
    const double allMs = bestMs(7, [&] {
        w->showTestsBtn(0)->click();
        allRows = w->TestList()->ListCount();
    });
    const double currentMs = bestMs(7, [&] {
        w->showTestsBtn(1)->click();
        currentRows = w->TestList()->ListCount();
    });

    qsizetype distinct = 0;
    const double distinctMs = bestMs(7, [&] {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT DISTINCT QName FROM ScoreData", -1, &st, nullptr);
        distinct = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            distinct += sqlite3_column_bytes(st, 0) > 0;
        sqlite3_finalize(st);
    });
    qsizetype files = 0;
    const double walkMs = bestMs(7, [&] {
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
    std::printf("  floor: SELECT DISTINCT QName                %8.2f ms  (%lld names)\n", distinctMs,
                static_cast<long long>(distinct));
    std::printf("  floor: bare walk of the quizzes folders     %8.2f ms  (%lld files)\n", walkMs,
                static_cast<long long>(files));
    w->close();
    return 0;
}
