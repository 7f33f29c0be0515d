// ctest: half-busy
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/TakerInfo.h"
#include "app/vdrPrefs.h"
#include "controls/printingLB.h"
#include "model/surveyData.h"
#include "model/vdrQuiz.h"
#include "platform/widgets/Canvas.h"
#include "scores/scoresScrn2.h"
#include "scores/test_analysis/TestAnalysis.h"
#include "scores/test_analysis/TestDetCtr.h"
#include "scores/test_analysis/TstatFld.h"
#include "scores/test_analysis/respFld.h"
#include "scores/test_analysis/survGraphCnv.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

using namespace Globals;

namespace {
// Stores one take. lastIndex is the index of the last question counting from 0, so a quiz of three
// questions passes 2. misses is a text such as "2, 5, " whose question numbers count from 1. A
// QVERIFY that fails in here marks the test as failed but returns only from this helper.
void storeTake(const QString &quiz, qint64 student, qint64 lastIndex, const QString &raw, const QString &misses)
{
    TakerInfo t;
    t.ID = student;
    t.name = QStringLiteral("Student %1").arg(student);
    t.stClass = QStringLiteral("Period 1");
    t.quizName = quiz;
    t.quizTotalQs = lastIndex;
    t.rawScore = raw;
    QVERIFY(DBCtrl::sc_InsertScore(t, misses) > 0);
}

// Builds a question: text 0 is the question itself and the answers follow from 1. category is the
// position in the quiz's category set, counting from 0. In these tests kind 0 is a graded
// question, while 7, 8 and 9 are used for survey questions.
qData makeQuestion(int kind, const QString &text, quint8 category = 0, const QStringList &answers = {})
{
    qData q{quint8(kind)};
    q.setCurrentText(0, text);
    for (int i = 0; i < answers.size(); ++i)
        q.setCurrentText(i + 1, answers.at(i));
    q.setCorAns(QStringLiteral("1"));
    q.setQCat(category);
    return q;
}

// Saves the quiz below the folder of quizzes. relative may name a subfolder, which is created
// first, as writing a file does not create its folder.
void writeQuiz(const vdrQuiz &quiz, const QString &relative)
{
    const QString path = QDir(gPrefs->getDefaultLocations(0)).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(quiz.writeFile(path));
}

// Gives the text of a PDF by way of pdftotext, waiting up to 30 seconds. Without the tool the text
// is empty and the checks on it fail.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The colour of the pixel of the list's cell (row, column) at x inside the cell.
QColor cellPixel(printingLB *list, int row, int column, int x)
{
    // Row rectangles and column positions are both in viewport coordinates, so they point straight
    // into the picture of the viewport, provided one logical unit is one pixel of the screen.
    const QImage shot = list->viewport()->grab().toImage();
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    return shot.pixelColor(list->header()->sectionViewportPosition(column) + x, r.center().y() + 2);
}
// The rows (viewport y, top and bottom) of the figure's black ink drawn over a row's bar.
std::pair<int, int> figureInk(printingLB *list, int row, int column)
{
    // Black is told from the bar by its grey value. The bar's colours run from (118, 162, 221) to
    // (221, 6, 59), which qGray turns into about 156 down to 88, so a limit of 60 catches the
    // figure's dark pixels and none of the bar.
    const QImage shot = list->viewport()->grab().toImage();
    const int left = list->header()->sectionViewportPosition(column);
    const int right = left + list->header()->sectionSize(column);
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    // Both stay at -1 when the cell has no dark pixel, which the caller's check against the top of
    // the row then rejects.
    int top = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = left; x < right; ++x)
            if (qGray(shot.pixel(x, y)) < 60) {
                // The rows are read downwards, so the first dark pixel sets the top and each later
                // one moves the bottom.
                if (top < 0)
                    top = y;
                bottom = y;
            }
    return {top, bottom};
}
} // namespace

// Drives the window that analyses one test at a time. A test stores takes in the database, mostly
// writes the quiz file as well, selects the test by name and reads the panel. The panel has three
// pages: 0 with statistics and misses, worked out from the takes alone; 1 with categories; and 2
// with surveys. The last two need the quiz file. The prompter must hold its answers before a menu
// item asks for them.
class TestTestAnalysis : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void fromStartWindowToAnalysis();
    void statisticsAndDistribution();
    void missesBarsAndExport();
    void missingQuiz();
    void categories_data();
    void categories();
    void surveys();
    void printing();
    void arithmetic();

protected:
    void tearDownTest() override
    {
        // The next test reaches the window through instance() again, so one left open would bring
        // its list and selection along.
        if (QWidget *w = topWindow(QStringLiteral("scoresScrn2")))
            w->close();
    }

private:
    scoresScrn2 *openAndChoose(const QString &test);
};

// Opens the window, or takes the one already open, and selects the test by its name without the
// suffix. A name that is not listed selects nothing and the window is still returned. Returns null
// when the window is not shown in time.
scoresScrn2 *TestTestAnalysis::openAndChoose(const QString &test)
{
    scoresScrn2 *w = scoresScrn2::instance();
    if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
        return nullptr;
    printingLB *list = w->TestList();
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->Cell(i, 0) == test)
            list->topLevelItem(i)->setSelected(true);
    // setSelected adds to the selection and does not clear the old one. A test that chooses again
    // in the same window therefore empties or refills the list first.
    return w;
}

void TestTestAnalysis::fromStartWindowToAnalysis()
{
    vdrQuiz quiz(QStringLiteral("Algebra.vdr2"));
    for (int i = 0; i < 3; ++i)
        quiz.getMyData().append(makeQuestion(0, QStringLiteral("Q%1").arg(i)));
    writeQuiz(quiz, QStringLiteral("Algebra.vdr2"));
    // Three questions, so the last index is 2; the missed question 3 is the last one.
    storeTake(QStringLiteral("Algebra.vdr2"), 1, 2, QStringLiteral("2 of 3"), QStringLiteral("3, "));
    StartScrn *start = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(start, eventLimitMs()));
    click(start->startBtn(3));
    auto *w = qobject_cast<scoresScrn2 *>(topWindow(QStringLiteral("scoresScrn2")));
    QVERIFY(w);
    // No test is chosen yet, so there is nothing to print or export.
    QVERIFY(!menuEnabled(w, QStringLiteral("FilePrint")));
    QVERIFY(!menuEnabled(w, QStringLiteral("FileExport")));
    // A real click here, where openAndChoose sets the selection in code, so the way a user takes
    // is tried once from the start window onwards.
    WindowTest::clickAt(w->TestList()->viewport(),
                        w->TestList()->visualItemRect(w->TestList()->topLevelItem(0)).center());
    TestDetCtr *panel = w->myTestDet();
    QCOMPARE(panel->locTestName, QStringLiteral("Algebra.vdr2"));
    // Field 5 is the number of takes.
    QCOMPARE(panel->TstatFld(5)->text(), QStringLiteral("1"));
    // Row 2 is question 3, the one missed in the only take.
    QCOMPARE(panel->testDisplayBox()->Cell(2, 1), QStringLiteral("1"));
    QVERIFY(menuEnabled(w, QStringLiteral("FilePrint")));
    QVERIFY(menuEnabled(w, QStringLiteral("FileExport")));
    // Losing the selection empties the panel and withdraws printing.
    w->TestList()->clearSelection();
    QCOMPARE(panel->testDisplayBox()->ListCount(), 0);
    QVERIFY(panel->TstatFld(0)->text().isEmpty());
    QVERIFY(!menuEnabled(w, QStringLiteral("FilePrint")));
}

void TestTestAnalysis::statisticsAndDistribution()
{
    // No quiz file is written for this test, so the figures below come from the stored scores
    // alone.
    const QString name = QStringLiteral("Stats.vdr2");
    storeTake(name, 1, 9, QStringLiteral("7 of 10"), QString());
    storeTake(name, 2, 9, QStringLiteral("8 of 10"), QString());
    storeTake(name, 3, 19, QStringLiteral("19 of 20"), QString());
    scoresScrn2 *w = openAndChoose(QStringLiteral("Stats"));
    QVERIFY(w);
    TestDetCtr *panel = w->myTestDet();
    // The average counts points: 7 + 8 + 19 = 34 of 40 is 85, whereas the mean of 70, 80 and 95
    // would be 81.67. Then come the median, the highest, the lowest, the deviation and the number
    // of takes. The squared distances from 81.67 add up to 316.67; half of that is 158.33, and
    // 12.57 is the root of 158.
    const QStringList expected = {"85", "80%", "95%", "70%", "12.57", "3"};
    for (int n = 0; n < 6; ++n)
        QCOMPARE(panel->TstatFld(n)->text(), expected.at(n));
    const QString dist = panel->DistFld()->toPlainText();
    // 95% is an A, 80% a B and 70% a C on the scale in force at the start.
    QVERIFY2(dist.startsWith(QStringLiteral("A's = 1\nB's = 1\nC's = 1\nD's = 0\nF's = 0")), qPrintable(dist));
    // The missing file is reported exactly once, and the statistics are shown all the same.
    QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("Unable to find the Stats.vdr2 file.")});

    // Typing and selecting leave the distribution as it is.
    QTest::keyClicks(panel->DistFld(), QStringLiteral("xyz"));
    QCOMPARE(panel->DistFld()->toPlainText(), dist);
    panel->DistFld()->selectAll();
    // Selecting is refused as well as typing, so the field behaves like plain printed text.
    QVERIFY(!panel->DistFld()->textCursor().hasSelection());

    // A stricter scale moves the 80 % take from B to C; the statistics stay.
    expectModal(QStringLiteral("SetScaleScrn"), [](QWidget *scale) {
        // The lower bounds of A, B, C and D, each belonging to its own grade: 95 is still an A. 80
        // falls between 75 and 85 and is a C, 70 falls between 65 and 75 and is a D.
        const QStringList bounds = {"95", "85", "75", "65"};
        for (int i = 0; i < 4; ++i) {
            auto *f = scale->findChild<QLineEdit *>(QStringLiteral("MyScaleFld%1").arg(i));
            // A failure here leaves only this function, not the test around it.
            QVERIFY(f);
            f->setText(bounds.at(i));
        }
        auto *set = scale->findChild<QWidget *>(QStringLiteral("setScaleBtn"));
        QVERIFY(set);
        WindowTest::click(set);
    });
    click(panel->chgScaleBtn());
    VTRY_VERIFY(panel->DistFld()->toPlainText().startsWith(QStringLiteral("A's = 1\nB's = 0\nC's = 1\nD's = 1")));
    // The median is worked out from the scores, so a new scale must not touch it.
    QCOMPARE(panel->TstatFld(1)->text(), QStringLiteral("80%"));
    screenshot(w, QStringLiteral("testAnalysis-statistics"));
}

void TestTestAnalysis::missesBarsAndExport()
{
    const QString name = QStringLiteral("Unit 3.vdr2");
    vdrQuiz quiz(name);
    for (int i = 0; i < 5; ++i)
        quiz.getMyData().append(makeQuestion(0, QStringLiteral("Q%1").arg(i)));
    writeQuiz(quiz, QStringLiteral("Unit 3.vdr2"));
    storeTake(name, 1, 4, QStringLiteral("3 of 5"), QStringLiteral("2, 5, "));
    // 7 and 0 are no questions of a five-question quiz and must not be counted. Question 5 is
    // missed in both takes and question 2 in one, which gives the list 0, 1, 0, 0, 2 below.
    storeTake(name, 2, 4, QStringLiteral("4 of 5"), QStringLiteral("5, 7, 0, "));
    scoresScrn2 *w = openAndChoose(QStringLiteral("Unit 3"));
    QVERIFY(w);
    TestDetCtr *panel = w->myTestDet();
    QCOMPARE(panel->myMissList, (QList<qint64>{0, 1, 0, 0, 2}));
    printingLB *list = panel->testDisplayBox();
    QCOMPARE(list->Heading(2), QStringLiteral("Percent who missed this question"));
    QCOMPARE(list->ListCount(), 5);
    QCOMPARE(list->Cell(1, 0), QStringLiteral("#2"));
    QCOMPARE(list->Cell(1, 1), QStringLiteral("1"));
    QCOMPARE(list->Cell(4, 1), QStringLiteral("2"));
    // #2: 50 %, a bar of 100 pixels; #5: 100 %; #1: none.
    QCOMPARE(cellPixel(list, 1, 2, 40), TestAnalysis::barColor(40, list->header()->sectionSize(2)));
    QVERIFY(cellPixel(list, 1, 2, 160) != TestAnalysis::barColor(160, list->header()->sectionSize(2)));
    QCOMPARE(cellPixel(list, 4, 2, 160), TestAnalysis::barColor(160, list->header()->sectionSize(2)));
    QVERIFY(cellPixel(list, 0, 2, 40) != TestAnalysis::barColor(40, list->header()->sectionSize(2)));
    // The figure over a bar sits on it, centred in its row and not cut at the row's foot,
    // in whatever font the list has.
    const QRect row4 = list->visualItemRect(list->topLevelItem(4));
    // Question 5 is used because its bar is full, so the figure stands on the bar's colours and
    // not on the list's background.
    const auto [inkTop, inkBottom] = figureInk(list, 4, 2);
    QVERIFY2(
        inkTop > row4.top() && inkBottom < row4.bottom(),
        qPrintable(
            QStringLiteral("ink %1-%2 in row %3-%4").arg(inkTop).arg(inkBottom).arg(row4.top()).arg(row4.bottom())));
    // One pixel of difference is allowed, because halving the heights drops fractions.
    QVERIFY2(
        qAbs((inkTop + inkBottom) / 2 - row4.center().y()) <= 1,
        qPrintable(
            QStringLiteral("ink %1-%2 in row %3-%4").arg(inkTop).arg(inkBottom).arg(row4.top()).arg(row4.bottom())));
    // A heading click changes no order.
    WindowTest::clickAt(list->header()->viewport(), QPoint(20, 8));
    // The rows have to stay in question order, as the row position stands for the question number.
    QCOMPARE(list->Cell(0, 0), QStringLiteral("#1"));

    const QString out = QDir(env->home()).filePath(QStringLiteral("misses.txt"));
    // The question asked before the file is chosen, given to the prompter in full so that its
    // wording is checked too.
    const QString ask = QStringLiteral("Click the 'Export to Text' button to create a plain text file of Tab Separated "
                                       "Values (TSV) ready for importing to a spreadsheet application.");
    // Only the question is answered. After Cancel no file name may be asked for, and none is
    // queued.
    env->prompter.queueAnswer(Prompter::Cancel, ask);
    chooseMenu(w, QStringLiteral("FileExport"));
    QVERIFY(!QFile::exists(out));
    // Two answers for one export: the question first, then the path of the file.
    env->prompter.queueAnswer(Prompter::Action, ask);
    env->prompter.queuePath(out);
    chooseMenu(w, QStringLiteral("FileExport"));
    // Looks through what the prompter has shown so far, to prove that the path was really asked
    // for in a save dialog.
    const auto save = std::find_if(env->prompter.shown().begin(), env->prompter.shown().end(),
                                   [](const ScriptedPrompter::Shown &s) { return s.kind == QStringLiteral("save"); });
    QVERIFY(save != env->prompter.shown().end());
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The whole file is compared: the questions nobody missed are written too, with 0, and the
    // bars' percentages are left out.
    QCOMPARE(QString::fromUtf8(f.readAll()),
             QStringLiteral("Test: Unit 3.vdr2\nQuestion #\tTotal Misses\nQuestion #1\t0\nQuestion #2\t1\n"
                            "Question #3\t0\nQuestion #4\t0\nQuestion #5\t2\n"));
    screenshot(w, QStringLiteral("testAnalysis-misses"));
}

void TestTestAnalysis::missingQuiz()
{
    // Scores whose quiz file is gone: statistics from the scores, no category or survey page.
    storeTake(QStringLiteral("Gone.vdr2"), 1, 1, QStringLiteral("1 of 2"), QStringLiteral("1, "));
    scoresScrn2 *w = openAndChoose(QStringLiteral("Gone"));
    QVERIFY(w);
    TestDetCtr *panel = w->myTestDet();
    QVERIFY(!panel->myLocalQuiz());
    // The number of questions comes from the stored take, whose last index is 1, since there is no
    // file to count them in.
    QCOMPARE(panel->testDisplayBox()->ListCount(), 2);
    panel->tabPanel1()->setCurrentIndex(1);
    // Printing follows the page that is showing: without the quiz this page has no rows to print.
    QVERIFY(!menuEnabled(w, QStringLiteral("FilePrint")));
    QCOMPARE(panel->catDisplayBox()->ListCount(), 0);
    // Asked to print anyway, it says why not.
    panel->hndlPrint();
    QCOMPARE(env->prompter.messages().last(), QStringLiteral("The quiz file of Gone.vdr2 could not be read."));
    panel->tabPanel1()->setCurrentIndex(2);
    QVERIFY(!menuEnabled(w, QStringLiteral("FilePrint")));
    // The first page needs only the scores, so coming back to it brings printing back.
    panel->tabPanel1()->setCurrentIndex(0);
    QVERIFY(menuEnabled(w, QStringLiteral("FilePrint")));
}

// Each row gives the way questions are handed out, the number given from each category, and the
// percentages expected for Oak and Elm.
void TestTestAnalysis::categories_data()
{
    QTest::addColumn<quint8>("giveMethod");
    QTest::addColumn<QString>("gives");
    // In the first row Oak gives 2 questions in each of 2 takes, 4 in all, of which 2 were missed:
    // 50%. Elm gives 1 in each take, 2 in all, with 1 missed: 50%.
    QTest::addColumn<QStringList>("percents");
    // Two takes; Oak has questions 1 and 2, Elm question 3; misses: 1 twice, 3 once.
    QTest::newRow("given from categories, 2 and 1 a take")
        << quint8(2) << QStringLiteral("2,1") << QStringList{"50%", "50%"};
    // Oak gives 1 a take, 2 in all, and question 1 was missed in both: 0%. For Elm 50% is expected
    // although its number is 0; that is what its single question yields when it counts in both
    // takes.
    QTest::newRow("fewer given than missed: never below 0")
        << quint8(2) << QStringLiteral("1,0") << QStringList{"0%", "50%"};
    // No numbers are given here, so the questions of each category are counted: Oak 2 x 2 = 4 with
    // 2 missed, Elm 1 x 2 = 2 with 1 missed.
    QTest::newRow("sequential: the category's questions") << quint8(0) << QString() << QStringList{"50%", "50%"};
}

void TestTestAnalysis::categories()
{
    QFETCH(quint8, giveMethod);
    QFETCH(QString, gives);
    QFETCH(QStringList, percents);
    // The quiz names its set without a folder or suffix, so "Trees" has to match Trees.txt in this
    // folder.
    const QString sets = gPrefs->getDefaultLocations(2) + QStringLiteral("/VDR_Category Sets");
    QVERIFY(QDir().mkpath(sets));
    QFile set(sets + QStringLiteral("/Trees.txt"));
    QVERIFY(set.open(QIODevice::WriteOnly));
    // One category on each line; a question's category is the position of the line, so 0 is Oak
    // and 1 is Elm.
    set.write("Oak\nElm\n");
    // Closed at once so that the lines are on disk before the window reads them.
    set.close();
    vdrQuiz quiz(QStringLiteral("Cats.vdr2"));
    quiz.myParams.categorySet = QStringLiteral("Trees");
    quiz.myParams.myCatsToGive = gives;
    quiz.myParams.giveMethod = giveMethod;
    quiz.getMyData() << makeQuestion(0, "A", 0) << makeQuestion(0, "B", 0) << makeQuestion(0, "C", 1);
    // The quiz lies in a subfolder while the takes know only its file name, so the panel has to
    // find it below the folder of quizzes.
    writeQuiz(quiz, QStringLiteral("Sub/Cats.vdr2"));
    storeTake(QStringLiteral("Cats.vdr2"), 1, 2, QStringLiteral("1 of 3"), QStringLiteral("1, 3, "));
    storeTake(QStringLiteral("Cats.vdr2"), 2, 2, QStringLiteral("2 of 3"), QStringLiteral("1, "));
    scoresScrn2 *w = openAndChoose(QStringLiteral("Cats"));
    QVERIFY(w);
    TestDetCtr *panel = w->myTestDet();
    QVERIFY(panel->myLocalQuiz());
    // The pages lie over the tab panel, but the tabs still take the clicks.
    QTabBar *tabs = panel->tabPanel1()->tabBar();
    // childAt gives the topmost widget at that point. If a page covered the tab bar, it would be
    // returned here and would swallow the click.
    const QPoint second = tabs->mapTo(panel, tabs->tabRect(1).center());
    QCOMPARE(panel->childAt(second), tabs);
    WindowTest::clickAt(tabs, tabs->tabRect(1).center());
    QCOMPARE(panel->tabPanel1()->currentIndex(), 1);
    printingLB *list = panel->catDisplayBox();
    QVERIFY(!panel->noCatsWarn()->isVisible());
    QCOMPARE(list->ListCount(), 2);
    QCOMPARE(list->Cell(0, 0), QStringLiteral("Oak"));
    for (int i = 0; i < 2; ++i) {
        // The percent sign is cut off to compare numbers. The panel keeps the correct and the
        // possible answers as totals, and the percentage is worked out from them here.
        const int pct = percents.at(i).chopped(1).toInt();
        QCOMPARE(TestAnalysis::boundedPercent(panel->catItemTotActual.at(i), panel->catItemTotPoss.at(i)), pct);
    }
    QVERIFY(menuEnabled(w, QStringLiteral("FilePrint")));
    // One picture is enough for the three rows of data.
    if (giveMethod == 0)
        screenshot(w, QStringLiteral("testAnalysis-categories"));

    // A quiz without a set: the warning, no rows, nothing to print.
    vdrQuiz plain(QStringLiteral("Plain.vdr2"));
    plain.getMyData() << makeQuestion(0, "A");
    writeQuiz(plain, QStringLiteral("Plain.vdr2"));
    storeTake(QStringLiteral("Plain.vdr2"), 3, 0, QStringLiteral("1 of 1"), QString());
    // The window is already open, so its list must be filled again before it knows the test just
    // stored.
    w->populateTestList();
    w->TestList()->clearSelection();
    w = openAndChoose(QStringLiteral("Plain"));
    QVERIFY(panel->noCatsWarn()->isVisible());
    QCOMPARE(panel->noCatsWarn()->text(), QStringLiteral("There are no categories assigned to this test."));
    QCOMPARE(list->ListCount(), 0);
    QVERIFY(!menuEnabled(w, QStringLiteral("FilePrint")));
}

void TestTestAnalysis::surveys()
{
    const QString name = QStringLiteral("Survey.vdr2");
    vdrQuiz quiz(name);
    // Counting from 0, question 0 is graded, 1 offers five responses and 2 takes only a comment.
    // The nine plain questions after them move the last survey question to 12, so that numbers of
    // two digits are covered.
    quiz.getMyData() << makeQuestion(0, "Graded")
                     << makeQuestion(7, "How did it go?", 0, {"Poor", "Fair", "Good", "Great", "Superb"})
                     << makeQuestion(9, "Anything else?");
    for (int i = 3; i < 12; ++i)
        quiz.getMyData() << makeQuestion(0, QStringLiteral("Q%1").arg(i));
    // Each answer text holds two responses with a tab between them. The first halves are responses
    // 0 to 4 and the second halves 5 to 9, so the "j" of the fifth text is expected in field 9.
    quiz.getMyData() << makeQuestion(8, "Which?", 0, {"a\tf", "b\tg", "c\th", "d\ti", "e\tj"});
    writeQuiz(quiz, name);
    storeTake(name, 1, 12, QStringLiteral("1 of 1"), QString());
    // Ten people answer question 1: four choose response 2 and six response 0, so "Good" gets 40%.
    for (int i = 0; i < 10; ++i)
        DBCtrl::sv_InsertSurvey(name, 1, i < 4 ? QStringLiteral("2") : QStringLiteral("0"));
    // The part before ^ holds the chosen responses and the part after it the comment. Here nothing
    // is chosen, and the comment starts with a bullet that must not be shown.
    DBCtrl::sv_InsertSurvey(name, 2, QStringLiteral("^") + QChar(0x95) + QStringLiteral(" Loved it"));
    // Two responses separated by a comma, followed by a comment.
    DBCtrl::sv_InsertSurvey(name, 12, QStringLiteral("0,9^more please"));
    // An answer to another quiz with the same question number; the total of 10 below shows that it
    // is not mixed in.
    DBCtrl::sv_InsertSurvey(QStringLiteral("Other.vdr2"), 1, QStringLiteral("2"));
    scoresScrn2 *w = openAndChoose(QStringLiteral("Survey"));
    QVERIFY(w);
    TestDetCtr *panel = w->myTestDet();
    panel->tabPanel1()->setCurrentIndex(2);
    // Only questions with stored answers are listed. Their numbers count from 0 and are padded to
    // three digits, so that sorting them as text keeps them in order.
    QCOMPARE(panel->myQuesList, (QStringList{"001", "002", "012"}));
    QCOMPARE(panel->ctFld()->text(), QStringLiteral("1 of 3"));
    QCOMPARE(panel->quesFld()->toPlainText(), QStringLiteral("How did it go?"));
    QCOMPARE(panel->respFld(2)->text(), QStringLiteral("Good"));
    // The question has five responses, so field 4 is the last one in use and field 5 is hidden.
    QVERIFY(panel->respFld(4)->isVisible());
    QVERIFY(!panel->respFld(5)->isVisible());
    QCOMPARE(panel->curTotsArray.at(2), qint64(4));
    QCOMPARE(panel->mySurveyData()->totRespsByQ, qint64(10));
    // The first of three questions has nothing before it, so only the way forward is offered.
    QVERIFY(!panel->survPrevBtn()->isVisible());
    QVERIFY(panel->survNextBtn()->isVisible() && panel->nextTxt()->isVisible());
    // 40 %: the bar reaches x 120, grey after it.
    const QImage bar = panel->survGraphCnv(2)->grab().toImage();
    // The bar is 300 wide and 40% of that is 120, so x 100 is coloured and x 200 is not.
    QCOMPARE(bar.pixelColor(100, 3), TestAnalysis::barColor(100, 300));
    QCOMPARE(bar.pixelColor(200, 3), QColor(221, 221, 221));
    screenshot(w, QStringLiteral("testAnalysis-survey"));

    WindowTest::click(panel->survNextBtn());
    QCOMPARE(panel->ctFld()->text(), QStringLiteral("2 of 3"));
    QCOMPARE(panel->commentsFld()->toPlainText().trimmed(), QStringLiteral("Loved it"));
    // A question with a comment alone must hide the response fields left over from the question
    // before.
    for (int n = 0; n < 10; ++n)
        QVERIFY(!panel->respFld(n)->isVisible());
    WindowTest::click(panel->survNextBtn());
    QCOMPARE(panel->ctFld()->text(), QStringLiteral("3 of 3"));
    // The tenth field, out of reach for the first question, is in use here.
    QCOMPARE(panel->respFld(9)->text(), QStringLiteral("j"));
    QVERIFY(!panel->survNextBtn()->isVisible() && panel->survPrevBtn()->isVisible() && panel->prevTxt()->isVisible());

    // One question answered: 1 of 1, no arrows. None: the notice.
    storeTake(QStringLiteral("One.vdr2"), 2, 12, QStringLiteral("1 of 1"), QString());
    quiz.quizName = QStringLiteral("One.vdr2");
    writeQuiz(quiz, QStringLiteral("One.vdr2"));
    DBCtrl::sv_InsertSurvey(QStringLiteral("One.vdr2"), 1, QStringLiteral("1"));
    storeTake(QStringLiteral("None.vdr2"), 3, 12, QStringLiteral("1 of 1"), QString());
    writeQuiz(quiz, QStringLiteral("None.vdr2"));
    w->populateTestList();
    openAndChoose(QStringLiteral("One"));
    QCOMPARE(panel->ctFld()->text(), QStringLiteral("1 of 1"));
    QVERIFY(!panel->survPrevBtn()->isVisible() && !panel->survNextBtn()->isVisible());
    QVERIFY(!panel->prevTxt()->isVisible() && !panel->nextTxt()->isVisible());
    // Without this One would stay selected beside None.
    w->TestList()->clearSelection();
    openAndChoose(QStringLiteral("None"));
    // The quiz does have survey questions; the notice goes by the stored answers, and there are
    // none.
    QCOMPARE(panel->quesFld()->toPlainText(), QStringLiteral("No surveys in this quiz."));
    QVERIFY(panel->ctFld()->text().isEmpty());
    QVERIFY(!menuEnabled(w, QStringLiteral("FilePrint")));
}

void TestTestAnalysis::printing()
{
    const QString name = QStringLiteral("Print.vdr2");
    const QString sets = gPrefs->getDefaultLocations(2) + QStringLiteral("/VDR_Category Sets");
    QVERIFY(QDir().mkpath(sets));
    QFile set(sets + QStringLiteral("/Rocks.txt"));
    QVERIFY(set.open(QIODevice::WriteOnly));
    set.write("Granite\nBasalt\n");
    set.close();
    vdrQuiz quiz(name);
    quiz.myParams.categorySet = QStringLiteral("Rocks");
    // The categories alternate, so Granite and Basalt get 60 graded questions each. With the
    // survey question added below there are 121, and the last index is 120.
    for (int i = 0; i < 120; ++i)
        quiz.getMyData() << makeQuestion(0, QStringLiteral("Q%1").arg(i), quint8(i % 2));
    quiz.getMyData() << makeQuestion(
        7, "Rate the rocks", 0, {"Dull", "Fine", "Grand", "Great", "A very long response text that runs on and on"});
    writeQuiz(quiz, name);
    // Missed questions count from 1: question 1 is Granite's and question 120 is Basalt's, so each
    // category lost one of its 60.
    storeTake(name, 1, 120, QStringLiteral("100 of 120"), QStringLiteral("1, 120, "));
    // Survey questions count from 0, so 120 is the survey question added last and not the missed
    // question 120. Response 3 is "Great", and as the only answer it has 100%.
    DBCtrl::sv_InsertSurvey(name, 120, QStringLiteral("3^Shiny"));
    // Set beforehand, since this test queues only print answers and none for a page setup.
    gPrinterSettings = QStringLiteral("portrait");
    scoresScrn2 *w = openAndChoose(QStringLiteral("Print"));
    QVERIFY(w);
    TestDetCtr *panel = w->myTestDet();

    const QString pdf = QDir(env->home()).filePath(QStringLiteral("analysis.pdf"));
    env->prompter.queuePrint(pdf);
    chooseMenu(w, QStringLiteral("FilePrint"));
    QString text = pdfText(pdf);
    // 100 of 120 is about 83%, so the distribution prints no A's. "# 1" and "# 120" show that the
    // table of misses reaches from the beginning to the end.
    for (const char *part : {"Results for: Print.vdr2", "Grade Distribution", "A's = 0", "Data Analysis",
                             "Std. Deviation:", "# of Misses", "# 1", "# 120"})
        QVERIFY2(text.contains(QString::fromLatin1(part)), part);
    QVERIFY(text.contains(u'\f')); // 121 rows run onto further columns and a second page

    panel->tabPanel1()->setCurrentIndex(1);
    env->prompter.queuePrint(pdf);
    chooseMenu(w, QStringLiteral("FilePrint"));
    text = pdfText(pdf);
    // 59 of 60 correct is 98.3%, printed as 98%.
    for (const char *part : {"Category Data from: Print.vdr2", "Percent Correct", "Granite", "Basalt", "98%"})
        QVERIFY2(text.contains(QString::fromLatin1(part)), part);

    panel->tabPanel1()->setCurrentIndex(2);
    env->prompter.queuePrint(pdf);
    chooseMenu(w, QStringLiteral("FilePrint"));
    text = pdfText(pdf);
    // The last response is too long for its place on the page and has to be cut off with three
    // dots.
    for (const char *part :
         {"Survey Data from: Print.vdr2", "Rate the rocks", "Great", "100%", "Shiny", "A very long response..."})
        QVERIFY2(text.contains(QString::fromLatin1(part)), part);

    // Giving up at the print question must end the printing without a further prompt, for which no
    // answer is queued.
    env->prompter.queuePrintCancel();
    chooseMenu(w, QStringLiteral("FilePrint"));
}

// Checks the calculations directly, without a window or stored takes.
void TestTestAnalysis::arithmetic()
{
    // The last index 4 makes five places. Question 2 occurs once and question 5 three times; the
    // empty text, 0, 7, -1 and x add nothing.
    QCOMPARE(TestAnalysis::missesPerQuestion({"2, 5, ", "5, ", "", "0, 7, -1, x, 5"}, 4),
             (QList<qint64>{0, 1, 0, 0, 3}));
    // Without takes there is still one place for each question, and a last index of 0 means one
    // question.
    QCOMPARE(TestAnalysis::missesPerQuestion({}, 0), QList<qint64>{0});
    // 3 of 8 is 37.5% and is rounded up here.
    QCOMPARE(TestAnalysis::boundedPercent(3, 8), 38);
    // More misses than given questions would leave a negative count, which is held at 0.
    QCOMPARE(TestAnalysis::boundedPercent(-2, 10), 0);
    // Nothing possible gives 0 and no division by zero.
    QCOMPARE(TestAnalysis::boundedPercent(1, 0), 0);
    QCOMPARE(TestAnalysis::barColor(0, 300), QColor(118, 162, 221));
    // Halfway between the two end colours: (118 + 221) / 2 is 169.5, cut to 169, and likewise 84
    // and 140.
    QCOMPARE(TestAnalysis::barColor(150, 300), QColor(169, 84, 140));
    QCOMPARE(TestAnalysis::barColor(300, 300), QColor(221, 6, 59));
    // The leading dot, the slashes and the tab each become an underscore, so the name can neither
    // step into another folder nor be hidden. Later dots and the brackets stay.
    QCOMPARE(TestAnalysis::safeFileComponent(QStringLiteral("../a/b\tc(TSV).txt")),
             QStringLiteral("_._a_b_c(TSV).txt"));
    // A bullet goes together with the space after it; a line without one is left as it is, and the
    // line breaks stay.
    QCOMPARE(TestAnalysis::shownComments(QStringLiteral("\x95 one\n\x95 two\nthree\n")),
             QStringLiteral("one\ntwo\nthree\n"));
}

VENDREL_WINDOW_TEST_MAIN(TestTestAnalysis)
#include "tst_testAnalysis.moc"
