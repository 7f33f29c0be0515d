// Times the class details panel of the scores-by-test window: "All Students" of
// a test with 50,000 takes (filling the takers list and the statistics, then
// sorting it by "Avg."), beside the bare SELECT of the same rows; and the class
// comparison of 200 classes over 100,000 score rows of one test, beside one
// GROUP BY query that counts the same; each goal is a ratio to its floor.
// Prints the figures; it checks nothing.
#include "../BenchEnvironment.h"
#include "controls/printingLB.h"
#include "roster/classCompareScrn.h"
#include "scores/class_details/ClassDetCtr.h"

#include <QApplication>
#include <QHeaderView>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kTakes = 50000, kCompareRows = 100000, kClasses = 200;
constexpr double kFillGoal = 6.1, kCompareGoal = 16; // times the floor
const char *const kAllTest = "Final";                // the "All Students" test, stored without its extension
const char *const kCompareTest = "Unit 3";

// rows takes of test, student i in class i % classes with i % 101 of 100 points.
void fillScores(sqlite3 *db, const char *test, int rows, int classes, int firstTake)
{
    Bench::insertScores(db, rows, [=](int i) {
        return Bench::ScoreRow{.takeID = firstTake + i,
                               .studentID = firstTake + i,
                               .lastIndex = 99,
                               .test = test,
                               .student = "Student " + QByteArray::number(i),
                               .className = "Class " + QByteArray::number(i % classes),
                               .rawScore = QByteArray::number(i % 101) + " of 100",
                               .missList = "3, 12, 7, "};
    });
}

void fillClasses(sqlite3 *db, int classes)
{
    QStringList names;
    for (int i = 0; i < classes; ++i)
        names << QStringLiteral("Class %1").arg(i);
    Bench::insertClasses(db, names);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Environment<QApplication> environment(argc, argv);
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;
    fillClasses(db, kClasses);
    fillScores(db, kAllTest, kTakes, kClasses, 1);
    fillScores(db, kCompareTest, kCompareRows, kClasses, kTakes + 1);

    ClassDetCtr panel;
    panel.resize(854, 670);
    panel.show();
    QCoreApplication::processEvents();
    panel.myClassList()->topLevelItem(0)->setSelected(true); // "All Students", before any test
    const QString allTest = QString::fromLatin1(kAllTest) + QStringLiteral(".vdr2");
    printingLB *takers = panel.takenBox();
    auto unsorted = [&] {
        takers->header()->setSortIndicator(-1, Qt::AscendingOrder);
        panel.clearAll();
        QCoreApplication::processEvents();
    };
    const double fillMs = Bench::bestMs(unsorted, [&] {
        panel.updateDisplay(allTest);
        QCoreApplication::processEvents();
    });
    const int rows = takers->ListCount();
    const double sortMs = Bench::bestMs(
        [&] {
            unsorted();
            panel.updateDisplay(allTest);
            QCoreApplication::processEvents();
        },
        [&] {
            takers->sortByColumn(1, Qt::DescendingOrder);
            QCoreApplication::processEvents();
        });
    const bool sorted = takers->Cell(0, 1) == QStringLiteral("100.00%");
    // Reloading while sorted by "Avg." (after a deletion, or another test chosen).
    const double sortedFillMs = Bench::bestMs([] {},
                                              [&] {
                                                  panel.updateDisplay(allTest);
                                                  QCoreApplication::processEvents();
                                              });
    qsizetype selected = 0;
    const double fillFloorMs = Bench::bestMs(
        [] {},
        [&] {
            selected = Bench::stepAll(
                db,
                "SELECT rawScore, StName, TakeID, missList, TakeDate, StID, TotQs FROM ScoreData WHERE QName = ? "
                "ORDER BY Serial",
                kAllTest);
        });

    const QString compareTest = QString::fromLatin1(kCompareTest) + QStringLiteral(".vdr2");
    int compareRows = 0;
    const double compareMs = Bench::bestMs([] {},
                                           [&] {
                                               classCompareScrn *w = classCompareScrn::open(compareTest);
                                               QCoreApplication::processEvents();
                                               compareRows = w->dataBox()->ListCount();
                                               delete w;
                                           });
    qsizetype groups = 0;
    const double compareFloorMs =
        Bench::bestMs([] {},
                      [&] {
                          groups = Bench::stepAll(
                              db,
                              "SELECT StClass, COUNT(*), SUM(CAST(rawScore AS INTEGER)) FROM ScoreData WHERE QName = ? "
                              "GROUP BY StClass",
                              kCompareTest);
                      });

    std::printf("Class details panel: \"All Students\" of a test with %d takes\n", kTakes);
    std::printf("  filling the takers list and the statistics     %8.2f ms  (%d rows)\n", fillMs, rows);
    std::printf("  sorting it by \"Avg.\"                            %8.2f ms  %s\n", sortMs,
                sorted ? "(100.00% first)" : "(NOT SORTED)");
    std::printf("  filling it again while sorted by \"Avg.\"         %8.2f ms\n", sortedFillMs);
    std::printf("  floor: SELECT the test's score rows             %8.2f ms  (%lld rows)\n", fillFloorMs,
                static_cast<long long>(selected));
    Bench::reportRatio("  filling and sorting together", fillMs + sortMs, fillFloorMs, kFillGoal, 48);
    std::printf("Class comparison: %d classes over %d score rows of one test (%d rows)\n", kClasses, kCompareRows,
                compareRows);
    std::printf("  floor: one GROUP BY StClass query              %8.2f ms  (%lld classes)\n", compareFloorMs,
                static_cast<long long>(groups));
    Bench::reportRatio("  opening the comparison window", compareMs, compareFloorMs, kCompareGoal, 48);
    return 0;
}
