// Printing the page shown and exporting the misses per question.
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/NumberText.h"
#include "model/scoresCalculator.h"
#include "model/surveyData.h"
#include "model/vdrQuiz.h"
#include "platform/PrintJob.h"
#include "platform/Prompter.h"
#include "platform/rtf/Rtf.h"
#include "scores/test_analysis/StatTxt.h"
#include "scores/test_analysis/TestAnalysis.h"
#include "scores/test_analysis/TestDetCtr.h"
#include "scores/test_analysis/TstatFld.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

using namespace Globals;

namespace {
const QColor kPrintHeading(65, 117, 189);
// Baseline distance between two rows, in page units. The bars of printGraphic are 8 units thick
// and centred 4 above the baseline, so bars in neighbouring rows do not touch.
constexpr int kPrintStep = 16;
// The text areas lay their text out at the screen's 96 dots an inch; the page counts 72.
constexpr double kPrintAreaToPage = 72.0 / 96.0;

// The room a text area's text takes on the page, laid out width units wide.
int printAreaHeight(QTextEdit *area, int width)
{
    QTextDocument *doc = area->document();
    // Page units become layout units here: a page width of 540 gives a text width of 540 / 0.75 =
    // 720. The width stays set on the document, and drawPrintArea reads it back afterwards.
    doc->setTextWidth(width / kPrintAreaToPage);
    // An empty document still has the height of one line, so it is counted as 0 explicitly.
    // Otherwise a layout height of 100 comes back as 75.
    return doc->toPlainText().isEmpty() ? 0 : int(doc->size().height() * kPrintAreaToPage);
}

// Uses the text width left by the last printAreaHeight call on the same area, so that call must
// come first. The height is in page units and is divided back for the clip rectangle, which lies
// inside the scaled painter.
void drawPrintArea(QPainter &g, QTextEdit *area, int x, int y, int height)
{
    g.save();
    g.translate(x, y);
    g.scale(kPrintAreaToPage, kPrintAreaToPage);
    area->document()->drawContents(&g, QRectF(0, 0, area->document()->textWidth(), height / kPrintAreaToPage));
    g.restore();
}

// A percentage bar in red from x, its figure at x + 64.
void printGraphic(QPainter &g, int x, int y, qint64 whole, qint64 part)
{
    // Three units stand for one percent: 40 percent draws a bar of 120 units, and the division by
    // 3 below gets the 40 back for the figure. With a part of 0 no percentage is computed and no
    // bar drawn, only "0%".
    int length = 0;
    if (part > 0) {
        length = TestAnalysis::boundedPercent(part, whole) * 3;
        g.setPen(QPen(QColor(255, 0, 0), 8, Qt::SolidLine, Qt::FlatCap));
        g.drawLine(x, y - 4, x + length, y - 4);
    }
    // The figure comes after the bar and in black, so it lies on top where a bar of 22 percent or
    // more (66 units) reaches past x + 64.
    g.setPen(Qt::black);
    g.drawText(x + 64, y, QString::number(length / 3) + QLatin1Char('%'));
}

// The text as it fits a response column of 144 units in g's font.
QString truncateRespStr(const QString &text, const QPainter &g)
{
    // The width decides whether to cut, but the cut itself goes by count: the first 20 characters
    // and three dots. A text of exactly 144 units stays whole.
    return g.fontMetrics().horizontalAdvance(text) > 144 ? text.left(20) + QStringLiteral("...") : text;
}
} // namespace

// Stops at the first condition that fails and shows its message. The print routines rely on this:
// printOneCopyCat and printOneCopySurv use m_quiz without testing it. Page 0 needs only the test
// name and its data, so it passes before the quiz is looked at.
bool TestDetCtr::readyToPrint(int page)
{
    if (locTestName.isEmpty() || !m_testData) {
        gShowMsg(true, QStringLiteral("There is no test to print."),
                 QStringLiteral("Choose a test in the list, then print its analysis."));
        return false;
    }
    if (page == 0)
        return true;
    if (!m_quiz) {
        gShowMsg(true, QStringLiteral("The quiz file of ") + locTestName + QStringLiteral(" could not be read."),
                 page == 1 ? QStringLiteral("Without it the category analysis cannot be printed.")
                           : QStringLiteral("Without it the survey analysis cannot be printed."));
        return false;
    }
    // The list may be null as well as empty, and either one means there are no categories to
    // print.
    const QStringList *cats = m_quiz->myCurCats.getCatItemsList();
    if (page == 1 && (!cats || cats->isEmpty())) {
        gShowMsg(false, QStringLiteral("There are no categories assigned to this test."),
                 QStringLiteral("There is no category analysis to print."));
        return false;
    }
    // Only a negative totSurvCt counts as no surveys; 0 passes.
    if (page == 2 && totSurvCt < 0) {
        gShowMsg(false, QStringLiteral("No surveys in this quiz."),
                 QStringLiteral("There is no survey analysis to print."));
        return false;
    }
    return true;
}

void TestDetCtr::hndlPrint()
{
    const int page = tabPanel1()->currentIndex();
    if (!readyToPrint(page))
        return;
    // The tab index picks both the title here and the routine below, so a change in the order of
    // the tabs must be made in all three places.
    static const char *const titles[3] = {"Test Analysis", "Category Analysis", "Survey Analysis"};
    TestAnalysis::printReport(QString::fromLatin1(titles[page]), QStringLiteral("The analysis could not be printed."),
                              [&](QPainter &g, PrintJob &job) {
                                  if (page == 0)
                                      printOneCopy(g, job);
                                  else if (page == 1)
                                      printOneCopyCat(g, job);
                                  else
                                      printOneCopySurv(g, job);
                              });
}

void TestDetCtr::printOneCopy(QPainter &g, PrintJob &job)
{
    const QRectF area = job.pageRect();
    const int L = 0, T = 0, W = int(area.width()), H = int(area.height());
    // The misses start 72 units left of the middle: on a page 540 wide at 270 - 72 = 198, which
    // leaves the left part to the grades and statistics.
    const int X = L + W / 2 - 72;
    TestAnalysis::printFont(g, TestAnalysis::defaultStyleSize(), true);
    g.setPen(Qt::black);
    g.drawText(L, T + 16, QStringLiteral("Results for: ") + locTestName);
    g.drawText(L, T + 32, QStringLiteral("Date of Printing: ") + TestAnalysis::printDate());
    TestAnalysis::printFont(g, TestAnalysis::defaultStyleSize(), false);
    g.setPen(kPrintHeading);
    g.drawText(L, T + 64, StaticText4()->text());
    g.setPen(Qt::black);
    // At most six lines are drawn, on baselines 80 to 160, so the heading at 176 stays clear of
    // them.
    const QStringList grades = DistFld()->toPlainText().split(u'\n');
    for (qsizetype i = 0; i < grades.size() && i < 6; ++i)
        g.drawText(L, T + 80 + kPrintStep * int(i), grades.at(i));
    g.setPen(kPrintHeading);
    g.drawText(L, T + 176, QStringLiteral("Data Analysis"));
    g.setPen(Qt::black);
    for (int n = 0; n < 6; ++n) {
        g.drawText(L, T + 192 + kPrintStep * n, StatTxt(n)->text());
        g.drawText(L + 108, T + 192 + kPrintStep * n, TstatFld(n)->text());
    }

    // The left part is already drawn by now, so a test without misses still prints its grades and
    // statistics.
    if (myMissList.isEmpty()) {
        g.drawText(X, T + 64, QStringLiteral("No question analysis available."));
        return;
    }
    int x = X;
    bool secondColumn = false;
    // Captures x by reference, so a later call puts the headings over whichever column is current.
    auto headings = [&] {
        g.drawText(x, T + 64, QStringLiteral("Question"));
        g.drawText(x + 72, T + 64, QStringLiteral("# of Misses"));
    };
    g.setPen(kPrintHeading);
    headings();
    g.setPen(Qt::black);
    int y = T + 80;
    // The question number is the place in the list plus one. On a page 720 high, a column that
    // starts at 80 holds 41 rows: the last is drawn at 720, and the step to 736 then asks for a
    // new column.
    for (qsizetype k = 0; k < myMissList.size(); ++k) {
        g.drawText(x, y, QStringLiteral("# ") + QString::number(k + 1));
        g.drawText(x + 100, y, QString::number(myMissList.at(k)));
        y += kPrintStep;
        // No column or page is begun for rows that are not there.
        if (y <= H || k + 1 == myMissList.size())
            continue;
        if (!secondColumn) {
            secondColumn = true;
            x += 180;
            headings();
            y = T + 80;
        } else {
            job.newPage();
            secondColumn = false;
            // Later pages carry no grades or statistics, so their first column begins at the left
            // edge and near the top.
            x = L;
            y = T + 16;
        }
    }
}

void TestDetCtr::printOneCopyCat(QPainter &g, PrintJob &job)
{
    const int L = 0, T = 0, H = int(job.pageRect().height());
    TestAnalysis::printFont(g, 12, true);
    g.setPen(Qt::black);
    g.drawText(L, T + 16, QStringLiteral("Category Data from: ") + locTestName);
    g.drawText(L, T + 32, QStringLiteral("Date Printed: ") + TestAnalysis::printDate());
    TestAnalysis::printFont(g, 10, false);
    g.setPen(kPrintHeading);
    g.drawText(L, T + 64, QStringLiteral("Category"));
    g.drawText(L + 216, T + 64, QStringLiteral("Percent Correct"));
    g.setPen(Qt::black);
    const QStringList *names = m_quiz->myCurCats.getCatItemsList();
    // readyToPrint has already turned away a null or empty list; the test here keeps the loop from
    // reading a null pointer whatever the caller did.
    const qsizetype rows = names ? names->size() : 0;
    int y = T + 80;
    for (qsizetype i = 0; i < rows; ++i) {
        g.drawText(L, y, names->at(i));
        // Names and totals are matched by index. value() gives 0 past the end of a total's list,
        // so a category without an actual total prints as 0% instead of failing.
        printGraphic(g, L + 216, y, catItemTotPoss.value(i), catItemTotActual.value(i));
        y += kPrintStep;
        // A page is begun only when another row follows, so a list that ends exactly at the bottom
        // leaves no blank page behind.
        if (y > H && i + 1 < rows) {
            job.newPage();
            y = T + 16;
        }
    }
}

// Loads one question into the fields of the window itself, which double as the layout for the
// page. This overwrites curQNum, curTotsArray and both texts, which is why printOneCopySurv ends
// with parseData.
void TestDetCtr::preparePrintAreas(qint64 question, int W)
{
    // getQuizFldText is given no question number, so the current question has to be set before it
    // is called.
    m_quiz->curQNum = question;
    const QString text = m_quiz->getQuizFldText(0, false);
    if (Rtf::isRtf(text))
        Rtf::toDocument(text, *printQuesFld()->document());
    else
        printQuesFld()->setPlainText(text);
    // Comes before commentsByQ is read here and totRespsByQ in printOneCopySurv, so that both are
    // taken after the request for this question.
    curTotsArray = m_survey->getTotRespByQNum(locTestName, question);
    printCommFld()->setPlainText(TestAnalysis::shownComments(m_survey->commentsByQ));
    // The heights are not needed here; the calls set the text width of both documents to the page
    // width.
    printAreaHeight(printQuesFld(), W);
    printAreaHeight(printCommFld(), W);
}

int TestDetCtr::getHgtOfCurQues(int W) const
{
    // Room for ten response rows of 16 units in a quiz of type 8, for five in the others, even if
    // some labels turn out empty. With a question 30 high and comments 45 high, the smaller case
    // gives 30 + 16 + 80 + 16 + 45 = 187.
    const int responses = m_quiz->getType() == 8 ? 160 : 80;
    return printAreaHeight(printQuesFld(), W) + kPrintStep + responses + kPrintStep +
           printAreaHeight(printCommFld(), W);
}

void TestDetCtr::printOneCopySurv(QPainter &g, PrintJob &job)
{
    const QRectF page = job.pageRect();
    const int L = 0, T = 0, W = int(page.width()), H = int(page.height());
    // The font must be set before the loop, since the measured height of the comments depends on
    // it.
    QFont commentFont = printCommFld()->document()->defaultFont();
    commentFont.setPointSize(10);
    printCommFld()->document()->setDefaultFont(commentFont);
    TestAnalysis::printFont(g, 12, true);
    g.setPen(Qt::black);
    g.drawText(L, T + 16, QStringLiteral("Survey Data from: ") + locTestName);
    g.drawText(L, T + 32, QStringLiteral("Date Printed: ") + TestAnalysis::printDate());
    TestAnalysis::printFont(g, 10, false);
    int y = T + 64;
    for (qsizetype i = 0; i < myQuesList.size(); ++i) {
        const qint64 q = NumberText::leadingIntegerOr0(myQuesList.at(i));
        preparePrintAreas(q, W);
        // A question that does not fit in what is left moves to the next page as a whole: at y =
        // 600 a height of 187 passes 720. At the very top no page is added, because a fresh one
        // would offer no more room.
        if (H < y + getHgtOfCurQues(W) && y > T) {
            job.newPage();
            y = T;
        }
        const int h = printAreaHeight(printQuesFld(), W);
        drawPrintArea(g, printQuesFld(), L, y, h);
        // y was the top edge of the text area; the extra step brings it to the baseline of the
        // first response.
        y += h + kPrintStep;
        g.setPen(Qt::black);
        for (int j = 0; j < 10; ++j) {
            // Fields 1 to 5 hold up to two labels each, parted by a tab. Responses 0 to 4 take the
            // first parts and 5 to 9 the second: j = 7 reads field 3, section 1.
            const QString both = m_quiz->getQuizFldText(j % 5 + 1, true);
            const QString label = both.section(u'\t', j / 5, j / 5);
            if (label.isEmpty())
                continue;
            g.drawText(L, y, truncateRespStr(label, g));
            // j counts the skipped empty labels too, so each label keeps its own total in
            // curTotsArray.
            printGraphic(g, L + 144, y, m_survey->totRespsByQ, curTotsArray.value(j));
            y += kPrintStep;
        }
        if (!printCommFld()->toPlainText().isEmpty()) {
            const int c = printAreaHeight(printCommFld(), W);
            // The clip is 20 units taller than the measured height, which was rounded down; y
            // still moves on by the measured height alone.
            drawPrintArea(g, printCommFld(), L, y, c + 20);
            y += c + kPrintStep;
        }
    }
    // The page shown goes back to its own question.
    parseData();
}

// ---- The misses export -----------------------------------------------------------------

void TestDetCtr::hndlExport()
{
    if (locTestName.isEmpty()) {
        gShowMsg(true, QStringLiteral("There is no test to export."),
                 QStringLiteral("Choose a test in the list, then export its misses."));
        return;
    }
    Prompter::Question q;
    q.message = QStringLiteral("Click the 'Export to Text' button to create a plain text file of Tab Separated "
                               "Values (TSV) ready for importing to a spreadsheet application.");
    q.explanation = QStringLiteral("Press 'Cancel' to exit without creating a file.");
    q.action = QStringLiteral("Export to Text");
    q.cancel = QStringLiteral("Cancel");
    q.escape = Prompter::Cancel;
    // Only the export button writes a file; Cancel, which Escape also stands for, leaves
    // everything as it was.
    if (Prompter::instance().ask(q) == Prompter::Action)
        createTextFile();
}

void TestDetCtr::createTextFile()
{
    TestAnalysis::saveExport(locTestName + QStringLiteral("(TSV).txt"),
                             TestAnalysis::missesExportText(locTestName, myMissList).toUtf8(),
                             QStringLiteral("The misses could not be exported."));
}
