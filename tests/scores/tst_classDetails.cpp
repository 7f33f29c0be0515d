// ctest: half-busy
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/TakerInfo.h"
#include "app/vdrPrefs.h"
#include "controls/menus/NamedMenuBar.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "platform/widgets/Canvas.h"
#include "roster/classCompareScrn.h"
#include "scores/class_details/ClassDetCtr.h"
#include "scores/class_details/ClassDetails.h"
#include "scores/class_details/classDataLbl.h"
#include "scores/class_details/statFld.h"
#include "scores/scoresScrn2.h"
#include "scores/test_analysis/TestAnalysis.h"
#include "scores/test_analysis/TestDetCtr.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace Globals;

namespace {
// The name as stored with a take, extension included. The test list and the panel's title show it
// as "Unit 3", while the exported text keeps the full name.
const QString kUnit3 = QStringLiteral("Unit 3.vdr2");

// Returns the new student's number, which storeTake needs. The class is inserted on every call;
// repeating a name adds no second row, as the class list in takersListAndStatistics shows with
// "Period 1" once after five students.
qint64 addStudent(const QString &first, const QString &last, const QString &className, const QImage &picture = QImage())
{
    DBCtrl::insertClass(className);
    return DBCtrl::insertName(first, last, QString(), QString(), className, picture);
}

// Stores one take and returns its number. The percentage shown comes from the raw text, "17 of 20"
// giving 85.00%, and not from quizTotalQs, which is 9 for every take. The name is stored with the
// take and may differ from the one on the roster.
qint64 storeTake(qint64 student, const QString &name, const QString &className, const QString &raw,
                 const QString &misses = QString(), const QString &quiz = kUnit3)
{
    TakerInfo t;
    t.ID = student;
    t.name = name;
    t.stClass = className;
    t.quizName = quiz;
    t.quizTotalQs = 9;
    t.rawScore = raw;
    return DBCtrl::sc_InsertScore(t, misses);
}

// storeTake sets no date, and the takers list shows its takes under the current day in this same
// short local format.
QString today()
{
    return QLocale().toString(gToday().date(), QLocale::ShortFormat);
}

// "-layout" keeps the columns of a printed row on one line of text, and the last "-" sends the
// text to standard output. Pages are parted by form feeds, which the printing tests split on.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the cells in the order the list shows them, so after a sort the result follows the sorted
// rows.
QStringList column(printingLB *list, int c)
{
    QStringList out;
    for (int r = 0; r < list->ListCount(); ++r)
        out << list->Cell(r, c);
    return out;
}

// The item's rectangle is in viewport coordinates, so the viewport takes the click and not the
// list itself. The row must exist and be in view.
void clickRow(printingLB *list, int row)
{
    WindowTest::clickAt(list->viewport(), list->visualItemRect(list->topLevelItem(row)).center());
}

// Finds the first row whose first column matches exactly, or gives -1. The result must be checked
// before it goes to clickRow unless the row is known to be there.
int rowOf(printingLB *list, const QString &text)
{
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Cell(r, 0) == text)
            return r;
    return -1;
}

// The marker text keeps a file that cannot be opened apart from one that is empty, and shows up in
// the message of a failed comparison.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<unreadable>");
}

// Only visible windows count, because a closed one can stay among the top-level widgets until it
// is deleted.
qsizetype comparisonWindows()
{
    const QWidgetList all = QApplication::topLevelWidgets();
    return std::count_if(all.begin(), all.end(), [](QWidget *t) {
        return t->objectName() == QStringLiteral("classCompareScrn") && t->isVisible();
    });
}

// Call this before choosing the export menu, as the handler must be waiting when the options
// window opens. The numbers in toggle flip boxes from their initial state, they do not tick them:
// {1, 2} turns the percentage and date columns off. The list is captured by copy because the
// handler runs after this function has returned.
void answerExportOptions(WindowTest &t, const QList<int> &toggle = {})
{
    t.expectModal(QStringLiteral("exportInfoScrn"), [toggle](QWidget *w) {
        for (int i : toggle)
            WindowTest::find<QCheckBox>(w, QStringLiteral("optBox%1").arg(i))->toggle();
        WindowTest::click(WindowTest::find<newCnvBtn>(w, QStringLiteral("exTextBtn")));
    });
}
} // namespace

class TestClassDetails : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void takersListAndStatistics();
    // Qt Test pairs a function with its table by name: the one ending in _data runs first, and its
    // namesake then runs once for each row.
    void takersListRows_data();
    void takersListRows();
    void classWithoutTakes();
    void beforeATestAndRepeatedTakes();
    void studentDetails();
    void deletingScores();
    void exportScenario();
    void exportText_data();
    void exportText();
    void printing();
    void classComparison();

protected:
    void tearDownTest() override
    {
        // Each pass closes one window at most. The comparison window is named twice because
        // classComparison has two of them open for a while and may stop at a failed check before
        // it closes one.
        for (const char *name : {"classCompareScrn", "classCompareScrn", "scoresScrn2"})
            if (QWidget *w = topWindow(QString::fromLatin1(name)))
                w->close();
    }

private:
    // The scores-by-test window on its class details tab, test chosen, class chosen (when given).
    ClassDetCtr *open(const QString &test, const QString &className = QString());
    // Set by open(), so a test must call that before it uses the window.
    scoresScrn2 *m_window = nullptr;
};

// Walks the window as a user would: tab, test, then class. Returns null when the window is not
// exposed in time or the class is not listed. A test that is not listed is no failure: nothing is
// clicked, and the panel comes back with no test chosen, which beforeATestAndRepeatedTakes relies
// on.
ClassDetCtr *TestClassDetails::open(const QString &test, const QString &className)
{
    m_window = scoresScrn2::instance();
    if (!QTest::qWaitForWindowExposed(m_window, eventLimitMs()))
        return nullptr;
    click(m_window->selectionTab(1));
    printingLB *tests = m_window->TestList();
    // The list shows test names without their extension, so it is stripped before the search;
    // "Unit 3.vdr2" itself would match no row.
    const int t = rowOf(tests, gStripFileExt(test));
    if (t >= 0)
        clickRow(tests, t);
    ClassDetCtr *panel = m_window->myClassDet();
    if (!className.isEmpty()) {
        const int c = rowOf(panel->myClassList(), className);
        if (c < 0)
            return nullptr;
        clickRow(panel->myClassList(), c);
    }
    return panel;
}

void TestClassDetails::takersListAndStatistics()
{
    const qint64 ann = addStudent("Ann", "Lee", "Period 1");
    const qint64 bob = addStudent("Bob", "Ray", "Period 1");
    const qint64 cy = addStudent("Cy", "Dee", "Period 1");
    addStudent("Eve", "Fox", "Period 1");
    const qint64 sam = addStudent("Sam", "Poe", "Period 1");
    addStudent("Sam", "Poe", "Period 1"); // a second Sam Poe, who did not take it
    const qint64 zed = addStudent("Zed", "Orr", "Period 2");
    storeTake(ann, "Ann Lee", "Period 1", "17 of 20");
    storeTake(bob, "Bob Ray", "Period 1", "7 of 100");
    storeTake(cy, "Cyrus Dee", "Period 1", "10 of 10"); // renamed on the roster since
    storeTake(sam, "Sam Poe", "Period 1", "9 of 10");
    storeTake(zed, "Zed Orr", "Period 2", "5 of 10");

    ClassDetCtr *panel = open(kUnit3);
    QVERIFY(panel);
    QCOMPARE(column(panel->myClassList(), 0), (QStringList{"All Students", "Period 1", "Period 2"}));
    // A test alone fills nothing but the title. The takers, and the Print and Export items, wait
    // for a class as well.
    QCOMPARE(panel->takenBox()->ListCount(), 0);
    QCOMPARE(panel->testNmFld()->text(), QStringLiteral("TEST NAME: Unit 3"));
    QVERIFY(!menuEnabled(m_window, QStringLiteral("FilePrint")));
    QVERIFY(!menuEnabled(m_window, QStringLiteral("FileExport")));

    clickRow(panel->myClassList(), 1);
    printingLB *list = panel->takenBox();
    // Students are told apart by number and not by name. Cyrus appears under the name kept with
    // his take and not again as "Cy Dee", and the second Sam Poe has a row of his own without a
    // score. Those without a score follow the takers.
    QCOMPARE(column(list, 0), (QStringList{"Ann Lee", "Bob Ray", "Cyrus Dee", "Sam Poe", "Eve Fox", "Sam Poe"}));
    QCOMPARE(column(list, 1), (QStringList{"85.00%", "07.00%", "100.00%", "90.00%", "---", "---"}));
    QCOMPARE(list->Cell(0, 2), today());
    QCOMPARE(list->Cell(4, 2), QStringLiteral("---"));
    QCOMPARE(m_window->curClassSel, QStringLiteral("Period 1"));
    QVERIFY(menuEnabled(m_window, QStringLiteral("FilePrint")));
    QVERIFY(menuEnabled(m_window, QStringLiteral("FileExport")));
    QCOMPARE(NamedMenuBar::of(m_window)->item(u"FilePrint")->text(), QStringLiteral("Print Results"));

    // The scores are 7, 85, 90 and 100. The median is halfway between 85 and 90, and its 87.5 is
    // shown as 87%. The deviation divides by one less than the count: the squares sum to 5493, a
    // third of that is 1831, and its root is 42.79. The two students without a score enter none of
    // this, so the count is 4.
    const QStringList stats = {"31", "87%", "100%", "7%", "42.79", "4"};
    for (int n = 0; n < 6; ++n)
        QCOMPARE(panel->statFld(n)->text(), stats.at(n));
    // 100 and 90 are the A's, 85 is the B and 7 the F. Students without a score are not counted as
    // F's.
    QCOMPARE(panel->DistFld()->toPlainText(), QStringLiteral("A's = 2\nB's = 1\nC's = 0\nD's = 0\nF's = 1\n"));
    QCOMPARE(panel->classDataLbl(0)->text(), QStringLiteral("Mean (Avg.)"));
    QCOMPARE(panel->classDataLbl(5)->palette().color(QPalette::WindowText), QColor(255, 10, 6));
    screenshot(m_window, QStringLiteral("classDetails-period1"));

    // "Avg." sorts by number: the rows without a score count as 0.
    QHeaderView *header = list->header();
    // The point lies ten pixels into the second column, clear of the section's edge, where a press
    // would resize the column and not sort it.
    WindowTest::clickAt(header->viewport(), QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    QStringList averages = column(list, 1);
    // The first click may sort either way, so a descending result is turned round before the
    // comparison. Sorted as text, "100.00%" would come before "85.00%".
    if (header->sortIndicatorOrder() == Qt::DescendingOrder)
        std::reverse(averages.begin(), averages.end());
    QCOMPARE(averages, (QStringList{"---", "---", "07.00%", "85.00%", "90.00%", "100.00%"}));

    // Hiding and showing again the students without a score.
    click(panel->hideNamesBtn());
    QVERIFY(panel->hideNamesBtn()->isChecked());
    QCOMPARE(list->ListCount(), 4);
    QVERIFY(!column(list, 1).contains(QStringLiteral("---")));
    // The second click brings both students back. Just their number is checked, as the list is
    // still sorted and their place depends on the direction.
    click(panel->hideNamesBtn());
    QCOMPARE(column(list, 1).count(QStringLiteral("---")), 2);
    QCOMPARE(list->ListCount(), 6);

    // All Students: every class's takes and nobody without a score.
    clickRow(panel->myClassList(), 0);
    // Four takes from Period 1 and Zed's from Period 2 make five rows. Eve and the second Sam,
    // listed under their own class, are left out here.
    QCOMPARE(list->ListCount(), 5);
    QVERIFY(column(list, 0).contains(QStringLiteral("Zed Orr")));
    QVERIFY(!column(list, 1).contains(QStringLiteral("---")));
    QCOMPARE(panel->statFld(5)->text(), QStringLiteral("5"));

    // Another test reloads the class shown; losing the class empties the panel, the title stays.
    storeTake(ann, "Ann Lee", "Period 1", "1 of 2", QString(), QStringLiteral("Unit 4.vdr2"));
    // The test list was filled before this take was stored, so it has to be filled again before
    // "Unit 4" has a row to click.
    m_window->populateTestList();
    clickRow(m_window->TestList(), rowOf(m_window->TestList(), QStringLiteral("Unit 4")));
    QCOMPARE(panel->testNmFld()->text(), QStringLiteral("TEST NAME: Unit 4"));
    // The class chosen is still All Students, which is why Ann stands alone, without rows for
    // those who did not take this test.
    QCOMPARE(column(list, 0), QStringList{"Ann Lee"});
    panel->myClassList()->clearSelection();
    QCOMPARE(list->ListCount(), 0);
    QVERIFY(panel->statFld(0)->text().isEmpty());
    QCOMPARE(panel->DistFld()->toPlainText(), QStringLiteral("A's = \nB's = \nC's = \nD's = \nF's = \n"));
    QCOMPARE(panel->testNmFld()->text(), QStringLiteral("TEST NAME: Unit 4"));
    QVERIFY(!menuEnabled(m_window, QStringLiteral("FilePrint")));
}

// The expected rows for the students and takes that takersListRows stores. Bob comes last among
// the stored takes although he was added second: his counting take was the last one stored. 12 of
// 10 stays 120.00% and is not cut to 100, and 0 of 0 gives 00.00%.
void TestClassDetails::takersListRows_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("sortOrder"); // -1 as loaded, else a Qt::SortOrder by "Avg."
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("averages");
    // Ann and Fay tie at 85%: equal rows keep their stored order, either way round.
    QTest::newRow("all students, as stored")
        << "All Students" << -1 << QStringList{"Ann Lee", "Cy Dee", "Dan Roe", "Fay Orr", "Gus Kim", "Bob Ray"}
        << QStringList{"85.00%", "00.00%", "120.00%", "85.00%", "100.00%", "07.00%"};
    QTest::newRow("all students, lowest first")
        << "All Students" << int(Qt::AscendingOrder)
        << QStringList{"Cy Dee", "Bob Ray", "Ann Lee", "Fay Orr", "Gus Kim", "Dan Roe"}
        << QStringList{"00.00%", "07.00%", "85.00%", "85.00%", "100.00%", "120.00%"};
    // Not the ascending list read backwards: that would put Fay before Ann.
    QTest::newRow("all students, highest first")
        << "All Students" << int(Qt::DescendingOrder)
        << QStringList{"Dan Roe", "Gus Kim", "Ann Lee", "Fay Orr", "Bob Ray", "Cy Dee"}
        << QStringList{"120.00%", "100.00%", "85.00%", "85.00%", "07.00%", "00.00%"};
    QTest::newRow("one class, as stored")
        << "Period 1" << -1 << QStringList{"Ann Lee", "Cy Dee", "Dan Roe", "Bob Ray", "Eve Fox"}
        << QStringList{"85.00%", "00.00%", "120.00%", "07.00%", "---"};
    // Cy's real 0 and Eve's missing score weigh the same in the sort, so the two keep their stored
    // order, Cy first.
    QTest::newRow("one class, highest first")
        << "Period 1" << int(Qt::DescendingOrder) << QStringList{"Dan Roe", "Ann Lee", "Bob Ray", "Cy Dee", "Eve Fox"}
        << QStringList{"120.00%", "85.00%", "07.00%", "00.00%", "---"};
}

// The rows of the takers list, their cells and the numbers they carry, after a load and after a sort by "Avg.".
void TestClassDetails::takersListRows()
{
    QFETCH(QString, className);
    QFETCH(int, sortOrder);
    QFETCH(QStringList, names);
    QFETCH(QStringList, averages);
    QHash<QString, QPair<qint64, qint64>> taken; // name: student, take
    // Stores a student with one take and notes both numbers under the full name, so the names here
    // must differ from one another.
    auto take = [&](const char *first, const char *last, const char *inClass, const char *raw) {
        const qint64 student = addStudent(first, last, inClass);
        const QString name = QStringLiteral("%1 %2").arg(first, last);
        taken.insert(name, {student, storeTake(student, name, inClass, raw)});
        return student;
    };
    take("Ann", "Lee", "Period 1", "17 of 20");
    const qint64 bob = take("Bob", "Ray", "Period 1", "9 of 10");
    take("Cy", "Dee", "Period 1", "0 of 0");
    take("Dan", "Roe", "Period 1", "12 of 10");
    const qint64 eve = addStudent("Eve", "Fox", "Period 1");
    take("Fay", "Orr", "Period 2", "17 of 20");
    take("Gus", "Kim", "Period 2", "1 of 1");
    taken[QStringLiteral("Bob Ray")].second = storeTake(bob, "Bob Ray", "Period 1", "7 of 100"); // the last take counts
    // -1 stands for "no take" and is what the row checks below turn into dashes and an empty take
    // number.
    taken.insert(QStringLiteral("Eve Fox"), {eve, -1});

    ClassDetCtr *panel = open(kUnit3, className);
    QVERIFY(panel);
    printingLB *list = panel->takenBox();
    // Sorting by call sets the direction outright, where a heading click would depend on the
    // indicator's state.
    if (sortOrder >= 0)
        list->sortByColumn(1, Qt::SortOrder(sortOrder));
    QCOMPARE(column(list, 0), names);
    QCOMPARE(column(list, 1), averages);
    // Each row carries two hidden numbers: the take in the first column's user data, empty without
    // a score, and the student in the second's. Looking them up by the name shown proves that they
    // moved with their row in the sort; numbers left behind would open or delete another student's
    // take.
    for (int r = 0; r < list->ListCount(); ++r) {
        const QPair<qint64, qint64> numbers = taken.value(list->Cell(r, 0));
        const bool scored = numbers.second >= 0;
        QCOMPARE(list->Cell(r, 2), scored ? today() : QStringLiteral("---"));
        QCOMPARE(list->topLevelItem(r)->data(0, Qt::UserRole).toString(),
                 scored ? QString::number(numbers.second) : QString());
        QCOMPARE(list->topLevelItem(r)->data(1, Qt::UserRole).toString(), QString::number(numbers.first));
    }
}

void TestClassDetails::classWithoutTakes()
{
    addStudent("Ann", "Lee", "Period 1");
    // This take puts Unit 3 into the test list, so that the test can be chosen together with a
    // class that has no takes.
    storeTake(1, "Ann Lee", "Period 1", "9 of 10");
    DBCtrl::insertClass(QStringLiteral("Empty"));
    ClassDetCtr *panel = open(kUnit3, QStringLiteral("Empty"));
    QVERIFY(panel);
    // With no scores the five figures show dashes, but the count is a real 0. The distribution has
    // no numbers at all until a scale is set.
    for (int n = 0; n < 5; ++n)
        QCOMPARE(panel->statFld(n)->text(), QStringLiteral("--"));
    QCOMPARE(panel->statFld(5)->text(), QStringLiteral("0"));
    QCOMPARE(panel->DistFld()->toPlainText(), QStringLiteral("A's = \nB's = \nC's = \nD's = \nF's = \n"));
    // A class without students lists that it has none.
    QCOMPARE(column(panel->takenBox(), 0), QStringList{"No Names"});

    // Change Scale and Set Scale: the distribution is counted, with nothing in it.
    expectModal(QStringLiteral("SetScaleScrn"),
                [](QWidget *w) { WindowTest::click(WindowTest::find<QWidget>(w, QStringLiteral("setScaleBtn"))); });
    // The handler above must be in place before this click, since it is what presses Set Scale in
    // the window the click opens.
    click(panel->chgScaleBtn());
    VTRY_COMPARE(panel->DistFld()->toPlainText(), QStringLiteral("A's = 0\nB's = 0\nC's = 0\nD's = 0\nF's = 0\n"));

    // Typing and dragging change nothing in the distribution.
    QTest::keyClicks(panel->DistFld(), QStringLiteral("xyz"));
    // Selected text could be dragged or replaced, so selecting everything must leave no selection
    // behind.
    panel->DistFld()->selectAll();
    QVERIFY(!panel->DistFld()->textCursor().hasSelection());
    QCOMPARE(panel->DistFld()->toPlainText(), QStringLiteral("A's = 0\nB's = 0\nC's = 0\nD's = 0\nF's = 0\n"));

    // With no class loaded the scale leaves the page bare.
    panel->myClassList()->clearSelection();
    expectModal(QStringLiteral("SetScaleScrn"),
                [](QWidget *w) { WindowTest::click(WindowTest::find<QWidget>(w, QStringLiteral("setScaleBtn"))); });
    click(panel->chgScaleBtn());
    // The text expected next is the same as before the click, so the check first waits for the
    // scale window to go. Otherwise it could pass before the scale had been applied.
    VTRY_VERIFY(!topWindow(QStringLiteral("SetScaleScrn")));
    QCOMPARE(panel->DistFld()->toPlainText(), QStringLiteral("A's = \nB's = \nC's = \nD's = \nF's = \n"));
}

void TestClassDetails::beforeATestAndRepeatedTakes()
{
    const qint64 ann = addStudent("Ann", "Lee", "Period 1");
    addStudent("Bob", "Ray", "Period 1");
    const qint64 first = storeTake(ann, "Ann Lee", "Period 1", "4 of 10");
    // 4 of 10 and 8 of 10 give 40 % and 80 %, so the percentage alone tells which of Ann's takes
    // is shown.
    const qint64 last = storeTake(ann, "Ann Lee", "Period 1", "8 of 10");
    // A class chosen before any test: its students are all without a score.
    ClassDetCtr *panel = open(QString(), QStringLiteral("Period 1"));
    QVERIFY(panel);
    QCOMPARE(panel->testNmFld()->text(), QStringLiteral("TEST NAME: "));
    // Both of Ann's takes are already stored, yet without a test none of them counts and she is
    // listed like Bob.
    QCOMPARE(column(panel->takenBox(), 1), (QStringList{"---", "---"}));
    QCOMPARE(m_window->curClassSel, QStringLiteral("Period 1"));

    // The take stored last counts, unless every take is to be shown.
    clickRow(m_window->TestList(), 0);
    QCOMPARE(column(panel->takenBox(), 1), (QStringList{"80.00%", "---"}));
    QCOMPARE(panel->takenBox()->topLevelItem(0)->data(0, Qt::UserRole).toString(), QString::number(last));
    // The setting does not change a list already loaded. Choosing All Students and then Period 1
    // again makes the panel load the class anew; a click on the row already chosen would change no
    // selection.
    gPrefs->prShowAllTakes = true;
    clickRow(panel->myClassList(), 0);
    clickRow(panel->myClassList(), 1);
    // Ann now has a row for each take in stored order, and Bob still follows without a score.
    QCOMPARE(column(panel->takenBox(), 1), (QStringList{"40.00%", "80.00%", "---"}));
    QCOMPARE(panel->takenBox()->topLevelItem(0)->data(0, Qt::UserRole).toString(), QString::number(first));

    // The test list losing its selection empties the panel.
    m_window->TestList()->clearSelection();
    QCOMPARE(panel->takenBox()->ListCount(), 0);
    QVERIFY(panel->statFld(5)->text().isEmpty());
    QVERIFY(!menuEnabled(m_window, QStringLiteral("FileExport")));
}

void TestClassDetails::studentDetails()
{
    // A picture twice as wide as it is high, in one colour, shows whether it is squeezed: fitted
    // with its shape kept, it would leave bare strips in the upright canvas.
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(QColor(200, 30, 30));
    const qint64 ann = addStudent("Ann", "Lee", "Period 1", wide);
    addStudent("Bob", "Ray", "Period 1");
    const qint64 take = storeTake(ann, "Ann Lee", "Period 1", "7 of 10", QStringLiteral("3, 12, 7, "));
    ClassDetCtr *panel = open(kUnit3, QStringLiteral("Period 1"));
    QVERIFY(panel);
    QVERIFY(!panel->deleteScoreBtn()->isEnabled());
    printingLB *list = panel->takenBox();
    clickRow(list, 0);
    QCOMPARE(panel->detailsPanel()->currentIndex(), 0); // selecting does not turn the page
    panel->detailsPanel()->setCurrentIndex(1);
    QCOMPARE(panel->takeIDFld()->text(), QStringLiteral("Take #%1").arg(take));
    QCOMPARE(panel->dateFld()->text(), today());
    QCOMPARE(panel->rawFld()->text(), QStringLiteral("7 of 10"));
    // Each number is padded to two digits and keeps its stored place, so 12 stays ahead of 07. The
    // comma and blank at the end of the stored text add no empty row.
    QCOMPARE(column(panel->missesList(), 0), (QStringList{"03", "12", "07"}));
    QVERIFY(panel->deleteScoreBtn()->isEnabled());
    // The picture fills the canvas, squeezed to its shape.
    const QImage shot = panel->StudentPic()->grab().toImage();
    QCOMPARE(shot.size(), QSize(116, 140));
    // Two points near opposite corners and one in the middle: all three have the picture's colour
    // only if it reaches the edges.
    for (const QPoint p : {QPoint(2, 2), QPoint(113, 137), QPoint(58, 70)})
        QCOMPARE(shot.pixelColor(p), QColor(200, 30, 30));
    QVERIFY(panel->StaticText1()->isHidden() || !panel->StaticText1()->isVisible());
    screenshot(m_window, QStringLiteral("classDetails-student"));

    // A student without a score: no take, nothing to delete.
    clickRow(list, 1);
    // A chosen student without a take still gets the "Take #" label, just without a number. With
    // nobody chosen the field is empty altogether.
    QCOMPARE(panel->takeIDFld()->text(), QStringLiteral("Take #"));
    QVERIFY(panel->dateFld()->text().isEmpty());
    QCOMPARE(panel->missesList()->ListCount(), 0);
    QVERIFY(!panel->deleteScoreBtn()->isEnabled());

    // No selection: the page is emptied, the picture too.
    clickRow(list, 0);
    list->clearSelection();
    QVERIFY(panel->takeIDFld()->text().isEmpty());
    QCOMPARE(panel->missesList()->ListCount(), 0);
    QVERIFY(panel->locStudPic.isNull());
    QVERIFY(!panel->deleteScoreBtn()->isEnabled());
}

void TestClassDetails::deletingScores()
{
    const qint64 ann = addStudent("Ann", "Lee", "Period 1");
    const qint64 bob = addStudent("Bob", "Ray", "Period 1");
    storeTake(ann, "Ann Lee", "Period 1", "9 of 10");
    const qint64 bobTake = storeTake(bob, "Bob Ray", "Period 1", "5 of 10");
    ClassDetCtr *panel = open(kUnit3, QStringLiteral("Period 1"));
    QVERIFY(panel);
    printingLB *list = panel->takenBox();
    // The question names the student of the chosen row. Every scripted answer below is queued
    // under this exact text, before the click that asks it.
    const QString ask = QStringLiteral("Are you sure you want to delete Bob Ray's score for this test?");
    clickRow(list, 1);

    // Escape, and Cancel, keep the score, the row and the selection.
    env->prompter.queueEscape(ask);
    click(panel->deleteScoreBtn());
    // Action is the answer that cancels here, and Alternate, used further down, is the one that
    // deletes.
    env->prompter.queueAnswer(Prompter::Action, ask);
    click(panel->deleteScoreBtn());
    QCOMPARE(list->ListCount(), 2);
    QVERIFY(list->Selected(1));
    // Read from the database, as an unchanged list alone would not prove that the take is still
    // stored.
    QVERIFY(!DBCtrl::sc_getScoresByTakeID(QString::number(bobTake)).isEmpty());
    const auto question = std::find_if(env->prompter.shown().begin(), env->prompter.shown().end(),
                                       [](const ScriptedPrompter::Shown &s) { return s.kind == "question"; });
    QVERIFY(question != env->prompter.shown().end());
    QCOMPARE(question->explanation, QStringLiteral("Click 'Cancel' to leave the score. "));
    QVERIFY(question->caution);

    // A deletion that fails says so and keeps the row.
    QVERIFY(DBCtrl::VDRData().exec(
        "CREATE TRIGGER keepScores BEFORE DELETE ON ScoreData BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    // The trigger aborts every delete on the score table, so the deletion is confirmed by the user
    // and then refused by the database. It has to be dropped again before the deletion that is
    // meant to succeed.
    env->prompter.queueAnswer(Prompter::Alternate, ask);
    click(panel->deleteScoreBtn());
    QVERIFY2(env->prompter.messages().last().startsWith(QStringLiteral("Database Error: ")),
             qPrintable(env->prompter.messages().join(u'|')));
    QCOMPARE(column(list, 0), (QStringList{"Ann Lee", "Bob Ray"}));
    // The count stays at 2: the figures, like the rows, must not run ahead of a delete that did
    // not happen.
    QCOMPARE(panel->statFld(5)->text(), QStringLiteral("2"));
    QVERIFY(DBCtrl::VDRData().exec("DROP TRIGGER keepScores"));

    // Deleted: everything counted again; Bob is now a student without a score.
    env->prompter.queueAnswer(Prompter::Alternate, ask);
    click(panel->deleteScoreBtn());
    QVERIFY(DBCtrl::sc_getScoresByTakeID(QString::number(bobTake)).isEmpty());
    QCOMPARE(column(list, 0), (QStringList{"Ann Lee", "Bob Ray"}));
    // Bob keeps a row because he is still on the class roster; just his score is gone.
    QCOMPARE(column(list, 1), (QStringList{"90.00%", "---"}));
    // The reload drops the selection, and with it the details page and the delete button, so a
    // second press cannot aim at the take just removed.
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(!panel->deleteScoreBtn()->isEnabled());
    // One score of 90 % is left, so the count is 1, the mean is that score, and the distribution
    // has a single A.
    QCOMPARE(panel->statFld(5)->text(), QStringLiteral("1"));
    QCOMPARE(panel->statFld(0)->text(), QStringLiteral("90"));
    QVERIFY(panel->DistFld()->toPlainText().startsWith(QStringLiteral("A's = 1\nB's = 0")));
    QVERIFY(panel->takeIDFld()->text().isEmpty());
}

void TestClassDetails::exportScenario()
{
    const qint64 ann = addStudent("Ann", "Lee", "Period 1");
    addStudent("Bob", "Ray", "Period 1");
    storeTake(ann, "Ann Lee", "Period 1", "9 of 10");
    ClassDetCtr *panel = open(kUnit3, QStringLiteral("Period 1"));
    QVERIFY(panel);
    const QString out = QDir(env->home()).filePath(QStringLiteral("Period 1(TSV).txt"));

    // Cancelled options: no save dialog, no file.
    expectModal(QStringLiteral("exportInfoScrn"),
                [](QWidget *w) { WindowTest::click(WindowTest::find<newCnvBtn>(w, QStringLiteral("cancelBtn"))); });
    chooseMenu(m_window, QStringLiteral("FileExport"));
    // No path was queued for a save dialog either, so cancelling the options has to end the export
    // before one is asked for.
    QVERIFY(!QFile::exists(out));

    QFile old(out);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is far longer than the export. If it were overwritten without being cut, the
    // x's past the new text would remain and the exact comparison below would fail.
    old.write(QByteArray(4000, 'x'));
    old.close();
    answerExportOptions(*this);
    env->prompter.queuePath(out);
    chooseMenu(m_window, QStringLiteral("FileExport"));
    const ScriptedPrompter::Shown save = env->prompter.shown().last();
    QCOMPARE(save.kind, QStringLiteral("save"));
    QCOMPARE(save.text, QStringLiteral("Save the exported data"));
    QCOMPARE(save.detail, QStringLiteral("Period 1(TSV).txt"));
    // The whole text is compared: the test's name keeps its extension here, and Bob's line,
    // without a score, ends after his name with no tabs.
    QCOMPARE(readFile(out), QStringLiteral("Test: Unit 3.vdr2\nClass: Period 1\nStudent Name\t% Correct\tDate Taken\n"
                                           "Ann Lee\t90.00%\t") +
                                today() + QStringLiteral("\nBob Ray\n"));

    // Hidden names are not exported; a file that cannot be written is said and nothing else changes.
    click(panel->hideNamesBtn());
    answerExportOptions(*this, {1, 2});
    // The folder "missing" is never made, so opening the file for writing fails.
    const QString nowhere = QDir(env->home()).filePath(QStringLiteral("missing/scores.txt"));
    env->prompter.queuePath(nowhere);
    chooseMenu(m_window, QStringLiteral("FileExport"));
    QCOMPARE(env->prompter.messages().last(), QStringLiteral("The class scores could not be exported."));
    answerExportOptions(*this, {1, 2});
    env->prompter.queuePath(out);
    chooseMenu(m_window, QStringLiteral("FileExport"));
    // With boxes 1 and 2 turned off only the name column is left, and Bob is absent because his
    // row is hidden in the list.
    QCOMPARE(readFile(out), QStringLiteral("Test: Unit 3.vdr2\nClass: Period 1\nStudent Name\nAnn Lee\n"));

    // All Students: named so in the file and its suggested name.
    clickRow(panel->myClassList(), 0);
    answerExportOptions(*this);
    env->prompter.queuePath(out);
    chooseMenu(m_window, QStringLiteral("FileExport"));
    QCOMPARE(env->prompter.shown().last().detail, QStringLiteral("All Students(TSV).txt"));
    QVERIFY(readFile(out).contains(QStringLiteral("\nClass: All Students\n")));
}

// What each flag adds, as the rows show: 0 the students without a score, after the takes; 1 the
// percentage; 2 the date; 3 the student ID; 4 the raw score; 5 the take ID; 6 the misses. The name
// column needs no flag. That is why Bob is missing from "none" and from "misses only".
void TestClassDetails::exportText_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("expected");
    const QString head = QStringLiteral("Test: T.vdr2\nClass: C\n");
    QTest::newRow("the first three") << QList<int>{0, 1, 2}
                                     << head + "Student Name\t% Correct\tDate Taken\nAnn\t05.00%\t1/2/25\n"
                                               "Tab Name\t90.00%\t1/3/25\nBob\n";
    QTest::newRow("none") << QList<int>{} << head + "Student Name\nAnn\nTab Name\n";
    QTest::newRow("misses only, none missed: no trailing tab")
        << QList<int>{6} << head + "Student Name\tMissed #'s\nAnn\t2, 4, \nTab Name\n";
    QTest::newRow("all seven") << QList<int>{0, 1, 2, 3, 4, 5, 6}
                               << head + "Student Name\t% Correct\tDate Taken\tStudent ID\tRaw Score\tTake ID\tMissed "
                                         "#'s\nAnn\t05.00%\t1/2/25\t7\t1 of 20\t31\t2, 4, \n"
                                         "Tab Name\t90.00%\t1/3/25\t8\t9 of 10\t32\nBob\n";
}

void TestClassDetails::exportText()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QString, expected);
    // The braces start all seven flags at false; the loop then sets those ticked, whose numbers
    // must lie between 0 and 6.
    std::array<bool, 7> flags{};
    for (int i : ticked)
        flags[i] = true;
    // A name holding a tab stays one cell.
    const QStringList takes = {"Ann\t05.00%\t1/2/25\t7\t1 of 20\t31\t2, 4, ",
                               "Tab\tName\t90.00%\t1/3/25\t8\t9 of 10\t32\t"};
    // Ann's line has seven pieces between tabs, the other eight, as its name holds a tab itself.
    // The columns after the name must not shift because of it, and the name comes out as "Tab
    // Name". Its last piece, the misses, is empty and must leave no tab at the line's end.
    QCOMPARE(ClassDetails::exportText("T.vdr2", "C", flags, takes, {"Bob"}), expected);
}

void TestClassDetails::printing()
{
    // The numbers are padded to two digits, Pupil00 to Pupil59. The first three pupils score 17,
    // 16 and 15 of 20, that is 85, 80 and 75 %, which gives the two B's and one C looked for in
    // the print.
    for (int i = 0; i < 60; ++i) {
        const QString first = QStringLiteral("Pupil%1").arg(i, 2, 10, QLatin1Char('0'));
        const qint64 id = addStudent(first, "Kay", "Period 1");
        if (i < 3)
            storeTake(id, first + " Kay", "Period 1", QStringLiteral("%1 of 20").arg(17 - i));
    }
    DBCtrl::insertClass(QStringLiteral("Empty"));
    // The orientation is fixed because the number of pages checked below depends on it.
    gPrinterSettings = QStringLiteral("portrait");
    ClassDetCtr *panel = open(kUnit3, QStringLiteral("Period 1"));
    QVERIFY(panel);
    const QString pdf = QDir(env->home()).filePath(QStringLiteral("class.pdf"));
    // Answers the print dialog with a PDF file, so that the printed page can be read back as text.
    env->prompter.queuePrint(pdf);
    chooseMenu(m_window, QStringLiteral("FilePrint"));
    const QString text = pdfText(pdf);
    for (const char *part : {"Details by Class", "Test Name: Unit 3", "Grade Distribution", "A's = 0", "B's = 2",
                             "C's = 1", "Data Analysis", "Mean (Avg.)", "Total Scores:", "Student", "Avg.",
                             "Pupil00 Kay", "85.00%", "Pupil59 Kay", "---"})
        QVERIFY2(text.contains(QString::fromLatin1(part)), part);
    QVERIFY(!text.contains(QStringLiteral("Test Name: Unit 3.vdr2")));
    // 60 rows run onto a second page, without the title again.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    // Empty parts are skipped in the split, since a form feed after the last page would otherwise
    // count as one page more.
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.at(1).contains(QStringLiteral("Pupil59 Kay")));
    QVERIFY(!pages.at(1).contains(QStringLiteral("Details by Class")));

    // An empty list prints that there is nothing in it.
    clickRow(panel->myClassList(), rowOf(panel->myClassList(), QStringLiteral("Empty")));
    // A class without students still lists one row, "No Names". Hiding the names takes it away
    // too, which leaves the list truly empty for the print.
    click(panel->hideNamesBtn());
    QCOMPARE(panel->takenBox()->ListCount(), 0);
    env->prompter.queuePrint(pdf);
    chooseMenu(m_window, QStringLiteral("FilePrint"));
    const QString empty = pdfText(pdf);
    QVERIFY2(empty.contains(QStringLiteral("No student scores available.")), qPrintable(empty));
    QVERIFY(!empty.contains(QStringLiteral("No question analysis available.")));

    // Cancelling the print dialog prints nothing.
    QFile::remove(pdf);
    env->prompter.queuePrintCancel();
    chooseMenu(m_window, QStringLiteral("FilePrint"));
    QVERIFY(!QFile::exists(pdf));
}

void TestClassDetails::classComparison()
{
    // No class in the database yet.
    ClassDetCtr *panel = open(kUnit3);
    QVERIFY(panel);
    // The window opens even with no test and no class to compare, and says so in a single row.
    click(panel->compareClassesBtn());
    auto *none = qobject_cast<classCompareScrn *>(topWindow(QStringLiteral("classCompareScrn")));
    QVERIFY(none);
    QCOMPARE(column(none->dataBox(), 0), QStringList{"No Classes"});
    none->close();
    m_window->close();

    const qint64 a = addStudent("Ann", "Lee", "Full");
    const qint64 b = addStudent("Bob", "Ray", "Half");
    const qint64 c = addStudent("Cy", "Dee", "Half");
    DBCtrl::insertClass(QStringLiteral("Nobody"));
    // Fifty more classes bring the list to 53 rows, enough to run the print onto a second page.
    for (int i = 0; i < 50; ++i)
        DBCtrl::insertClass(QStringLiteral("Section %1").arg(i, 2, 10, QLatin1Char('0')));
    storeTake(a, "Ann Lee", "Full", "10 of 10");
    storeTake(b, "Bob Ray", "Half", "3 of 10");
    storeTake(c, "Cy Dee", "Half", "7 of 10");
    storeTake(c, "Cy Dee", "Half", "7 of 10"); // a repeated take counts once
    panel = open(kUnit3, QStringLiteral("Full"));
    QVERIFY(panel);
    click(panel->compareClassesBtn());
    auto *w = qobject_cast<classCompareScrn *>(topWindow(QStringLiteral("classCompareScrn")));
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
    QCOMPARE(w->windowTitle(), QStringLiteral("Compare Scores of All Classes"));
    QCOMPARE(w->testNameFld()->text(), QStringLiteral("Unit 3"));
    printingLB *list = w->dataBox();
    QCOMPARE(list->ListCount(), 53);
    QCOMPARE(column(list, 0).mid(0, 3), (QStringList{"Full", "Half", "Nobody"}));
    QCOMPARE(column(list, 1).mid(0, 3), (QStringList{"1", "2", "0"}));
    // Full has 100. Half has 30 and 70, which makes 50 from 2 scores; counting Cy's repeated take
    // as well would give 3 scores and about 57. Nobody has no takes and stands at 0.
    QCOMPARE(w->ccAverages.mid(0, 3), (QList<qint64>{100, 50, 0}));
    // Bars: 100 % fills the column to its red end, 50 % stops halfway, 0 % has none.
    const QImage shot = list->viewport()->grab().toImage();
    const int x0 = list->header()->sectionViewportPosition(2), width = list->header()->sectionSize(2);
    // Reads the picture at x pixels into the bar column, four pixels below the top of the row.
    auto pixel = [&](int row, int x) {
        return shot.pixelColor(x0 + x, list->visualItemRect(list->topLevelItem(row)).top() + 4);
    };
    // (The first row carries the list's current-row tint.)
    QVERIFY(pixel(0, width - 2).red() > pixel(0, width - 2).blue());
    QVERIFY(pixel(0, 4).blue() > pixel(0, 4).red());
    // The 50 % bar must cover pixel 100 and stop short of pixel 200, so these points hold for a
    // column between 200 and 400 pixels wide. If its width changes beyond that, they have to move
    // too.
    QCOMPARE(pixel(1, 100), TestAnalysis::barColor(100, width));
    QVERIFY(pixel(1, 200) != TestAnalysis::barColor(200, width));
    QVERIFY(pixel(2, 20) != TestAnalysis::barColor(20, width));
    // A heading click changes no order.
    WindowTest::clickAt(list->header()->viewport(), QPoint(20, 8));
    QCOMPARE(list->Cell(0, 0), QStringLiteral("Full"));
    screenshot(w, QStringLiteral("classCompare"));

    // Printed: the same figures with "%", onto a second page when they run long.
    gPrinterSettings = QStringLiteral("portrait");
    const QString pdf = QDir(env->home()).filePath(QStringLiteral("compare.pdf"));
    env->prompter.queuePrint(pdf);
    click(w->printBtn());
    const QString text = pdfText(pdf);
    for (const char *part : {"Results for: Unit 3", "Date of Printing: ", "Class Names", "# Scores", "Class Avg.",
                             "100%", "50%", "Section 49"})
        QVERIFY2(text.contains(QString::fromLatin1(part)), part);
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.at(1).contains(QStringLiteral("Section 49")));
    // Unlike the title in the class details print, the column headings are repeated on the second
    // page.
    QVERIFY(pages.at(1).contains(QStringLiteral("Class Names")));

    // Each press opens another window; Return closes one.
    click(panel->compareClassesBtn());
    VTRY_COMPARE(comparisonWindows(), 2);
    QTest::keyClick(w, Qt::Key_Return);
    VTRY_COMPARE(comparisonWindows(), 1);
}

VENDREL_WINDOW_TEST_MAIN(TestClassDetails)
#include "tst_classDetails.moc"
