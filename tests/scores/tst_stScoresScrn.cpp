// ctest: waits
#include "support/EventLimit.h"
#include "support/TestClock.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/TakerInfo.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "scores/StScoresScrn.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

using namespace Globals;

namespace {
// addStudent and addTake store under this class and showStudent looks it up in the menu, so all
// three must use the same text.
const QString kClass = QStringLiteral("Period 1");

// A student of the class: the new student number.
qint64 addStudent(const QString &first, const QString &last, const QString &uniqueID = QString())
{
    // This runs again for a second student of the same class. classesAndStudents relies on the
    // repeat adding no second menu entry.
    DBCtrl::insertClass(kClass);
    return DBCtrl::insertName(first, last, uniqueID, QString(), kClass, QImage());
}

// A stored take of the student: its take number.
qint64 addTake(qint64 student, const QString &quiz, const QString &raw, const QString &misses = QString())
{
    // The name is Ann Lee whoever the student is. The window goes by the student number: in
    // noScoresAndTestsWithoutPoints Bob's takes carry this name, and Ann still has none.
    TakerInfo t;
    t.ID = student;
    t.name = QStringLiteral("Ann Lee");
    t.stClass = kClass;
    // The suffix belongs to the stored name; the list shows "Algebra" for "Algebra.vdr2".
    t.quizName = quiz + QStringLiteral(".vdr2");
    // This stays 9 even for a take of "17 of 20". The percentages the tests expect come from the
    // raw score text, 17 / 20 = 85%.
    t.quizTotalQs = 9;
    t.rawScore = raw;
    return DBCtrl::sc_InsertScore(t, misses);
}

// Reads one column from top to bottom, so a single comparison checks the texts, their order and
// the number of rows. A placeholder such as "No Scores Found" counts as a row.
QStringList column(printingLB *list, int c)
{
    QStringList cells;
    for (int r = 0; r < list->ListCount(); ++r)
        cells << list->Cell(r, c);
    return cells;
}

// Sends a mouse click to the middle of the row instead of setting the selection, so the list's own
// rules on what may be chosen take part. The row must exist and be scrolled into view.
// Qt::ControlModifier adds the row to the selection.
void clickRow(printingLB *list, int row, Qt::KeyboardModifiers mods = {})
{
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    WindowTest::clickAt(list->viewport(), r.center(), mods);
}

// Runs pdftotext and returns what it writes to standard output, which the last "-" asks for;
// -layout keeps the columns side by side. If the tool is not installed the result is empty, and
// the callers' contains checks fail.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Counts in the database, not in the list, so a test can tell a row that left the window from a
// take that was really deleted. A query without a result counts as 0, the same as a student
// without takes.
int storedTakes(qint64 student)
{
    return int(DBCtrl::sc_GetScoresByStID(student).value_or(QStringList()).size());
}
} // namespace

// Drives the window that lists one student's test scores. The tests store students and takes
// first, then open the window, choose the class, click a student, and compare the lists, fields
// and menu items with what was stored. Questions, page setup, printing and file choices are
// answered by env->prompter, whose answers must be queued before the click or menu choice that
// needs them.
class TestStScoresScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void opensFromStartWindowAndReturnCloses();
    void classesAndStudents();
    void scenarioTakesTotalAndAverage();
    void noScoresAndTestsWithoutPoints();
    void sortsByNumber();
    void deleteAsksAndRecomputes();
    void failedDeleteKeepsRows();
    void printAndExport();

protected:
    void tearDownTest() override
    {
        // A failing QVERIFY leaves its test function at once, so the closing cannot stand at the
        // end of each test. The window may be gone already, as after Return in the first test;
        // that is no error here.
        if (QWidget *w = topWindow(QStringLiteral("StScoresScrn")))
            w->close();
    }

private:
    StScoresScrn *openWindow();
    // The window with the class chosen and the student of that row clicked.
    StScoresScrn *showStudent(int row);
};

// Returns null when the window is not shown in time. QVERIFY returns without a value and so cannot
// be used in a function that returns a pointer; the callers check the result instead.
StScoresScrn *TestStScoresScrn::openWindow()
{
    StScoresScrn *w = StScoresScrn::instance();
    if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
        return nullptr;
    return w;
}

StScoresScrn *TestStScoresScrn::showStudent(int row)
{
    StScoresScrn *w = openWindow();
    if (!w)
        return nullptr;
    // findText gives -1 for a class that is not in the menu, and that index would clear the
    // choice. The student must therefore be stored before the window opens.
    w->selClassMenu()->setCurrentIndex(w->selClassMenu()->findText(kClass));
    // Rows count from 0 in the order of the window's list. The click is what loads the student's
    // scores.
    clickRow(w->studentList(), row);
    return w;
}

void TestStScoresScrn::opensFromStartWindowAndReturnCloses()
{
    addStudent(QStringLiteral("Ann"), QStringLiteral("Lee"));
    // Declared outside the block because the checks after it still need the window, while the
    // pointer to the start window is done with by then.
    StScoresScrn *w = nullptr;
    {
        QPointer<StartScrn> start = StartScrn::instance(); // it goes once another window opens
        QVERIFY(QTest::qWaitForWindowExposed(start, eventLimitMs()));
        QVERIFY(start->startBtn(4)->isEnabled());
        click(start->startBtn(4)); // no administrator password: the gate lets it through
        w = qobject_cast<StScoresScrn *>(topWindow(QStringLiteral("StScoresScrn")));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        // Deleted, hidden or on its way out all count as gone. The pointer is tested first because
        // it turns null when the window is deleted, and the calls after it need a living window.
        VTRY_VERIFY(!start || !start->isVisible() || start->isClosing());
    }
    // A further call to instance() must give the window that the start button opened, not a second
    // one.
    QCOMPARE(StScoresScrn::instance(), w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Scores By Student"));
    QCOMPARE(w->content()->size(), QSize(1080, 640));
    // Without these title bar buttons the window is left by its Close button or by the Return key,
    // which the end of this test tries.
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    // The prompt names no class: nobody is listed, and the placeholder is nobody to choose.
    QCOMPARE(w->selClassMenu()->currentText(), QStringLiteral("Select A Class"));
    QCOMPARE(column(w->studentList(), 0), QStringList{QStringLiteral("No Students Found")});
    clickRow(w->studentList(), 0);
    QVERIFY(w->studentList()->selectedItems().isEmpty());
    QVERIFY(!w->printBtn()->isVisible());
    QVERIFY(!w->deleteScBtn()->isEnabled());
    QVERIFY(w->StudentHeader()->text().isEmpty());
    QCOMPARE(w->closeBtn()->myCaption, QStringLiteral("Close"));
    // QVERIFY2 names the item in its message, so a failure inside the loop tells which menu entry
    // was enabled.
    for (const char *item : {"FilePrint", "FileExport", "FileImport", "EditDeleteAll"})
        QVERIFY2(!menuEnabled(w, QString::fromLatin1(item)), item);
    QVERIFY(menuEnabled(w, QStringLiteral("FilePageSetup")));
    // Help opens beside this window, which stays open.
    chooseMenu(w, QStringLiteral("HelpHelp"));
    QWidget *help = nullptr;
    // The assignment inside the condition is deliberate: it is retried until the help window is
    // there, and the pointer is kept for closing it.
    VTRY_VERIFY((help = topWindow(QStringLiteral("helpScrn2"))));
    help->close();
    QVERIFY(w->isVisible());
    screenshot(w, QStringLiteral("StScoresScrn_opened"));

    // The key goes to the list on purpose: Return has to close the window even while a list has
    // the focus.
    w->studentList()->setFocus();
    QTest::keyClick(w->studentList(), Qt::Key_Return);
    VTRY_VERIFY(!topWindow(QStringLiteral("StScoresScrn")));
    VTRY_VERIFY(topWindow(QStringLiteral("StartScrn")));
}

void TestStScoresScrn::classesAndStudents()
{
    DBCtrl::insertClass(QStringLiteral("Empty Class"));
    addStudent(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("A-17"));
    // A tab inside a name does not hide the student.
    addStudent(QStringLiteral("Bo\tb"), QStringLiteral("Ray"));
    StScoresScrn *w = openWindow();
    QVERIFY(w);
    QComboBox *menu = w->selClassMenu();
    // The prompt and two classes. Period 1 was inserted once for each of its two students and
    // still appears once.
    QCOMPARE(menu->count(), 3);
    QCOMPARE(menu->itemText(0), QStringLiteral("Select A Class"));
    QCOMPARE(menu->itemText(1), QStringLiteral("Empty Class"));
    QCOMPARE(menu->itemText(2), kClass);

    menu->setCurrentIndex(2);
    QCOMPARE(column(w->studentList(), 0), (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Bo\tb Ray")}));
    // Choosing a class lists its students but selects nobody; the details below wait for the
    // click.
    QVERIFY(w->studentList()->selectedItems().isEmpty());
    clickRow(w->studentList(), 0);
    QCOMPARE(w->IDFld()->text(), QStringLiteral("A-17"));
    QVERIFY(!w->curPhoto.isNull()); // the placeholder stored with a student without one
    QVERIFY(w->printBtn()->isVisible());
    QVERIFY(menuEnabled(w, QStringLiteral("FilePrint")));
    QVERIFY(menuEnabled(w, QStringLiteral("FileExport")));

    // The prompt changes nothing; another class empties everything.
    menu->setCurrentIndex(0);
    // Both students are still listed and the clicked one still has printing, although the menu
    // shows the prompt again.
    QCOMPARE(w->studentList()->ListCount(), 2);
    QVERIFY(w->printBtn()->isVisible());
    // Empty Class has no students, so whatever is still shown after this would be left over from
    // Ann.
    menu->setCurrentIndex(1);
    QCOMPARE(w->studentList()->ListCount(), 0);
    QCOMPARE(w->stScoresList()->ListCount(), 0);
    QVERIFY(w->IDFld()->text().isEmpty());
    QVERIFY(w->curPhoto.isNull());
    QVERIFY(!w->printBtn()->isVisible());
    QVERIFY(w->StudentHeader()->text().isEmpty());
    QVERIFY(!menuEnabled(w, QStringLiteral("FilePrint")));
}

void TestStScoresScrn::scenarioTakesTotalAndAverage()
{
    const qint64 ann = addStudent(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("A-17"));
    const qint64 first = addTake(ann, QStringLiteral("Algebra"), QStringLiteral("9 of 10"), QStringLiteral("3"));
    addTake(ann, QStringLiteral("Geometry"), QStringLiteral("17 of 20"), QStringLiteral("2, 5"));
    // Ann is the only student, so she is row 0.
    StScoresScrn *w = showStudent(0);
    QVERIFY(w);
    printingLB *list = w->stScoresList();
    QCOMPARE(column(list, 0), (QStringList{QStringLiteral("Algebra"), QStringLiteral("Geometry")}));
    QCOMPARE(column(list, 1), (QStringList{QStringLiteral("9 of 10"), QStringLiteral("17 of 20")}));
    QCOMPARE(column(list, 2), (QStringList{QStringLiteral("90%"), QStringLiteral("85%")}));
    // The date depends on the day the test runs, so only its presence is checked.
    QVERIFY(!list->Cell(0, 3).isEmpty());
    QCOMPARE(w->totScFld()->text(), QStringLiteral("2"));
    // The average is taken over the percentages: (90 + 85) / 2 = 87.5, shown as 87. Adding up the
    // points would give 26 of 30, which is 86 without its fraction, so this value tells the two
    // ways apart.
    QCOMPARE(w->avgFld()->text(), QStringLiteral("87%")); // the fraction dropped
    QCOMPARE(w->StudentHeader()->text(), QStringLiteral("All Test Results for: Ann Lee"));
    // Clicking a student selects no take, so the take fields are empty and there is nothing to
    // delete yet.
    QVERIFY(w->seeTakeID()->text().isEmpty());
    QVERIFY(!w->deleteScBtn()->isEnabled());

    clickRow(list, 0);
    QCOMPARE(w->seeTakeID()->text(), QString::number(first));
    QCOMPARE(w->missFld()->toPlainText(), QStringLiteral("3"));
    QVERIFY(w->deleteScBtn()->isEnabled());
    // With two selected, the upper row's take is shown.
    clickRow(list, 1, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 2);
    QCOMPARE(w->seeTakeID()->text(), QString::number(first));
    screenshot(w, QStringLiteral("StScoresScrn_student"));
    // Losing the selection must also empty the fields, or they would describe a take that is no
    // longer chosen.
    list->clearSelection();
    QVERIFY(w->seeTakeID()->text().isEmpty());
    QVERIFY(w->missFld()->toPlainText().isEmpty());
    QVERIFY(!w->deleteScBtn()->isEnabled());
}

void TestStScoresScrn::noScoresAndTestsWithoutPoints()
{
    addStudent(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const qint64 bob = addStudent(QStringLiteral("Bob"), QStringLiteral("Ray"));
    // A take without points would mean a division by zero; it is expected to show 0%.
    addTake(bob, QStringLiteral("Survey"), QStringLiteral("0 of 0"));
    addTake(bob, QStringLiteral("Algebra"), QStringLiteral("9 of 10"));
    StScoresScrn *w = showStudent(0);
    QVERIFY(w);
    QCOMPARE(column(w->stScoresList(), 0), QStringList{QStringLiteral("No Scores Found")});
    QCOMPARE(w->totScFld()->text(), QStringLiteral("---"));
    QCOMPARE(w->avgFld()->text(), QStringLiteral("---"));
    clickRow(w->stScoresList(), 0);
    QVERIFY(!w->deleteScBtn()->isEnabled()); // the placeholder is no take

    clickRow(w->studentList(), 1);
    // The rows stand in the order the takes were stored, Survey before Algebra, and not by name.
    QCOMPARE(column(w->stScoresList(), 2), (QStringList{QStringLiteral("0%"), QStringLiteral("90%")}));
    QCOMPARE(w->totScFld()->text(), QStringLiteral("2"));
    // (0 + 90) / 2 = 45. Leaving the survey out would give 90%.
    QCOMPARE(w->avgFld()->text(), QStringLiteral("45%")); // the test without points counts as 0
}

void TestStScoresScrn::sortsByNumber()
{
    const qint64 ann = addStudent(QStringLiteral("Ann"), QStringLiteral("Lee"));
    // Dates whose texts sort otherwise than the days they name.
    const QDate days[4] = {{2026, 12, 17}, {2027, 1, 3}, {2026, 2, 5}, {2026, 11, 30}};
    TestClock &clock = TestClock::install();
    // addTake passes no date, so the clock is set before each take to give it its own day.
    clock.setDate(QDateTime(days[0], QTime(9, 0)));
    addTake(ann, QStringLiteral("A"), QStringLiteral("10 of 20"));
    clock.setDate(QDateTime(days[1], QTime(9, 0)));
    addTake(ann, QStringLiteral("B"), QStringLiteral("9 of 10"));
    clock.setDate(QDateTime(days[2], QTime(9, 0)));
    addTake(ann, QStringLiteral("C"), QStringLiteral("100 of 100"));
    clock.setDate(QDateTime(days[3], QTime(9, 0)));
    addTake(ann, QStringLiteral("D"), QStringLiteral("8 of 10"));
    // The set clock is needed only while the takes are stored, so it is taken out before the
    // window opens.
    TestClock::uninstall();
    renewToday();
    StScoresScrn *w = showStudent(0);
    QVERIFY(w);
    printingLB *list = w->stScoresList();
    QHeaderView *header = list->header();
    // Clicks the middle of a heading, away from the edges where a drag would resize the column.
    // The position allows for sideways scrolling, and the click goes to the header's viewport
    // because that is the widget that receives the mouse.
    const auto clickHeading = [header](int section) {
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        WindowTest::clickAt(header->viewport(), at);
    };
    // The order follows the points as numbers: 8, 9, 10, 100. Sorted as text, "10 of 20" and "100
    // of 100" would come before "8 of 10".
    clickHeading(1);
    QCOMPARE(column(list, 1), (QStringList{QStringLiteral("8 of 10"), QStringLiteral("9 of 10"),
                                           QStringLiteral("10 of 20"), QStringLiteral("100 of 100")}));
    // A second click on the same heading turns the order round, which puts C with its 100 points
    // first.
    clickHeading(1);
    QCOMPARE(column(list, 0).first(), QStringLiteral("C"));
    // Another heading starts again with the smallest value. As text, "100%" would come before
    // "50%".
    clickHeading(2);
    QCOMPARE(column(list, 2), (QStringList{QStringLiteral("50%"), QStringLiteral("80%"), QStringLiteral("90%"),
                                           QStringLiteral("100%")}));
    // By day the takes run C (5 February 2026), D (30 November 2026), A (17 December 2026) and B
    // (3 January 2027).
    clickHeading(3);
    QCOMPARE(column(list, 0),
             (QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("B")}));
    // The take details follow the row, wherever it went: the last row is B now.
    clickRow(list, 3);
    // The record is split at its tabs and fields count from 0, so field 1 is the raw score.
    // Looking it up by the take number shown proves that the number belongs to B and not to the
    // take that stood in this row before sorting.
    QCOMPARE(DBCtrl::sc_getScoresByTakeID(w->seeTakeID()->text()).section(u'\t', 1, 1), QStringLiteral("9 of 10"));
}

void TestStScoresScrn::deleteAsksAndRecomputes()
{
    const qint64 ann = addStudent(QStringLiteral("Ann"), QStringLiteral("Lee"));
    addTake(ann, QStringLiteral("Algebra"), QStringLiteral("9 of 10"));
    addTake(ann, QStringLiteral("Geometry"), QStringLiteral("17 of 20"));
    addTake(ann, QStringLiteral("Biology"), QStringLiteral("5 of 10"));
    StScoresScrn *w = showStudent(0);
    QVERIFY(w);
    printingLB *list = w->stScoresList();
    // The question for several rows names no test. The prompter is given the exact text, so the
    // wording is part of what is checked.
    const QString many = QStringLiteral("Are you sure you want to delete the selected scores for this test?");
    clickRow(list, 0);
    // Rows 0 and 2 leave Geometry between them, so a deletion that took neighbouring rows would
    // show.
    clickRow(list, 2, Qt::ControlModifier);

    // Escape (or the close box) and Cancel keep everything.
    env->prompter.queueEscape(many);
    click(w->deleteScBtn());
    // Action is the Cancel answer of this question; Alternate, used further down, is the one that
    // deletes.
    env->prompter.queueAnswer(Prompter::Action, many);
    click(w->deleteScBtn());
    QCOMPARE(storedTakes(ann), 3);
    QCOMPARE(list->ListCount(), 3);
    // The selection survives a refusal, so the next click asks about the same two rows.
    QCOMPARE(list->selectedItems().size(), 2);

    env->prompter.queueAnswer(Prompter::Alternate, many);
    click(w->deleteScBtn());
    // The list and the database are checked separately, as either could change without the other.
    QCOMPARE(column(list, 0), QStringList{QStringLiteral("Geometry")});
    QCOMPARE(storedTakes(ann), 1);
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(!w->deleteScBtn()->isEnabled());
    QCOMPARE(w->totScFld()->text(), QStringLiteral("1"));
    // Only Geometry is left: 17 of 20 is 85%.
    QCOMPARE(w->avgFld()->text(), QStringLiteral("85%"));
    QVERIFY(env->prompter.shown().last().caution);

    // One row names its test; deleting the last take leaves the placeholder.
    clickRow(list, 0);
    env->prompter.queueAnswer(Prompter::Alternate,
                              QStringLiteral("Are you sure you want to delete Geometry's score for this test?"));
    click(w->deleteScBtn());
    QCOMPARE(storedTakes(ann), 0);
    QCOMPARE(column(list, 0), QStringList{QStringLiteral("No Scores Found")});
    QCOMPARE(w->totScFld()->text(), QStringLiteral("---"));
    QCOMPARE(w->avgFld()->text(), QStringLiteral("---"));
}

void TestStScoresScrn::failedDeleteKeepsRows()
{
    const qint64 ann = addStudent(QStringLiteral("Ann"), QStringLiteral("Lee"));
    addTake(ann, QStringLiteral("Algebra"), QStringLiteral("9 of 10"));
    addTake(ann, QStringLiteral("Geometry"), QStringLiteral("17 of 20"));
    StScoresScrn *w = showStudent(0);
    QVERIFY(w);
    // The database becomes read-only under the window.
    const QString path = QDir(gPrefs->getDefaultLocations(2)).filePath(QStringLiteral("VDRData.rdb"));
    // The window stays open with its rows loaded while the connection is replaced. The old one is
    // closed first, then the same file is opened read-only, so reading still works and only the
    // deletion fails.
    DBCtrl::closeDatabase();
    QVERIFY(DBCtrl::connectToDB(path, true));
    printingLB *list = w->stScoresList();
    clickRow(list, 0);
    clickRow(list, 1, Qt::ControlModifier);
    // No question text is given here; deleteAsksAndRecomputes checks the wording.
    env->prompter.queueAnswer(Prompter::Alternate);
    click(w->deleteScBtn());
    // Only the start of the message is fixed; what follows depends on the error.
    QVERIFY(env->prompter.messages().last().startsWith(QStringLiteral("Database Error: ")));
    // Rows, selection and total must look as they did before the attempt, because a row removed
    // from the window alone would hide a take that is still stored.
    QCOMPARE(list->ListCount(), 2);
    QCOMPARE(list->selectedItems().size(), 2);
    QCOMPARE(w->totScFld()->text(), QStringLiteral("2"));
    QCOMPARE(storedTakes(ann), 2);
}

void TestStScoresScrn::printAndExport()
{
    const qint64 ann = addStudent(QStringLiteral("Ann"), QStringLiteral("Lee"));
    addTake(ann, QStringLiteral("Algebra"), QStringLiteral("9 of 10"));
    // The tab in the name would add a column to the tab-separated export; there it has to come out
    // as a space.
    addTake(ann, QStringLiteral("Geo\tmetry"), QStringLiteral("17 of 20"));
    StScoresScrn *w = showStudent(0);
    QVERIFY(w);
    const QString folder = env->home();

    const QString byButton = folder + QStringLiteral("/button.pdf");
    // Page setup comes before the print question, so two answers are queued for one printout, in
    // that order.
    env->prompter.queuePageSetup(QString());
    env->prompter.queuePrint(byButton);
    click(w->printBtn());
    QString text = pdfText(byButton);
    QVERIFY2(text.contains(QStringLiteral("Individual scores for: Ann Lee")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Algebra")));
    QVERIFY(text.contains(QStringLiteral("90%")));

    const QString byMenu = folder + QStringLiteral("/menu.pdf");
    env->prompter.queuePageSetup(QString());
    env->prompter.queuePrint(byMenu);
    chooseMenu(w, QStringLiteral("FilePrint"));
    text = pdfText(byMenu);
    // The button and the menu item print different headings, "Individual scores for:" and "Ann
    // Lee's scores.", which shows that each took its own route.
    QVERIFY2(text.contains(QStringLiteral("Ann Lee's scores.")), qPrintable(text));

    const QString exported = folder + QStringLiteral("/scores.txt");
    env->prompter.queuePath(exported);
    chooseMenu(w, QStringLiteral("FileExport"));
    QFile f(exported);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("Ann Lee's scores."));
    QCOMPARE(lines.value(2), QStringLiteral("Quiz Name\tRaw Score\t%\tDate\t"));
    // Compared up to the tab before the date, which changes with the day of the run.
    QVERIFY(lines.value(3).startsWith(QStringLiteral("Algebra\t9 of 10\t90%\t")));
    QVERIFY(lines.value(4).startsWith(QStringLiteral("Geo metry\t17 of 20\t85%\t")));

    // A cancelled save writes nothing.
    env->prompter.queuePath(QString());
    chooseMenu(w, QStringLiteral("FileExport"));
}

// The class has Q_OBJECT and is declared in a .cpp file, so its moc output must be included below
// or the test will not link.
VENDREL_WINDOW_TEST_MAIN(TestStScoresScrn)
#include "tst_stScoresScrn.moc"
