// Printing the class details and exporting the class's scores.
#include "app/Globals.h"
#include "controls/printingLB.h"
#include "model/scoresCalculator.h"
#include "platform/PrintJob.h"
#include "scores/class_details/ClassDetCtr.h"
#include "scores/class_details/ClassDetails.h"
#include "scores/class_details/classDataLbl.h"
#include "scores/class_details/statFld.h"
#include "scores/exportInfoScrn.h"
#include "scores/test_analysis/TestAnalysis.h"

#include <QLabel>
#include <QPainter>
#include <QTextEdit>

using namespace Globals;

namespace {
const QColor kClassPrintHeading(65, 117, 189);
// Distance between two baselines; the fixed gaps between the blocks are multiples of it too.
constexpr int kClassPrintStep = 16;
// Room for the name before the "Avg." column starts 160 units to its right.
constexpr int kClassPrintNameWidth = 154;
} // namespace

void ClassDetCtr::hndlPrint(const QString &title)
{
    TestAnalysis::printReport(title, QStringLiteral("The class details could not be printed."),
                              [&](QPainter &g, PrintJob &job) { printOneCopy(g, job, title); });
}

// Draws the heading block, grades and statistics down the left side, then goes back up and draws
// the student list beside them. The texts come from the panel's own controls, so the page shows
// what they hold at that moment.
void ClassDetCtr::printOneCopy(QPainter &g, PrintJob &job, const QString &title)
{
    const QRectF page = job.pageRect();
    const int L = 0, T = 0, W = int(page.width()), H = int(page.height());
    const int size = TestAnalysis::defaultStyleSize();
    // drawText takes y as the baseline, so the first line starts one step down; at 0 the title
    // would stand above the page.
    int y = T + kClassPrintStep;
    TestAnalysis::printFont(g, size, true);
    g.setPen(Qt::black);
    g.drawText(L, y, title);
    y += kClassPrintStep;
    g.drawText(L, y, QStringLiteral("Test Name: ") + gStripFileExt(locTestName));
    y += kClassPrintStep;
    g.drawText(L, y, TestAnalysis::printDate());
    TestAnalysis::printFont(g, size, false);

    y += 2 * kClassPrintStep;
    const int listTop = y;
    g.setPen(kClassPrintHeading);
    g.drawText(L, y, StaticText1()->text());
    g.setPen(Qt::black);
    const QStringList grades = DistFld()->toPlainText().split(u'\n');
    for (qsizetype i = 0; i < grades.size() && i < 5; ++i)
        g.drawText(L, y + kClassPrintStep * int(i + 1), grades.at(i));
    // The move down is seven steps whatever the number of grades: up to five lines, one empty
    // line, then the next heading.
    y += 7 * kClassPrintStep;
    g.setPen(kClassPrintHeading);
    g.drawText(L, y, QStringLiteral("Data Analysis"));
    g.setPen(Qt::black);
    for (int i = 0; i < 6; ++i) {
        y += kClassPrintStep;
        g.drawText(L, y, classDataLbl(i)->text());
        g.drawText(L + 108, y, statFld(i)->text());
    }

    // On a page 540 wide the list starts at 540 / 2 - 72 = 198, with the averages at 358 and the
    // dates at 418.
    int x = L + W / 2 - 72;
    y = listTop;
    const printingLB *list = takenBox();
    const int rows = list->ListCount();
    if (rows == 0) {
        g.drawText(x, y, QStringLiteral("No student scores available."));
        return;
    }
    g.setPen(kClassPrintHeading);
    g.drawText(x, y, QStringLiteral("Student"));
    g.drawText(x + 160, y, QStringLiteral("Avg."));
    g.drawText(x + 220, y, QStringLiteral("Date"));
    g.setPen(Qt::black);
    y += kClassPrintStep;
    // A row whose baseline falls exactly on H is still drawn. With H = 720 the first page takes
    // baselines 96 to 720, which is 40 rows, and a following page 16 to 720, which is 45. The
    // break also asks for a row still to come, so the list never ends with an empty page.
    for (int r = 0; r < rows; ++r) {
        g.drawText(x, y, g.fontMetrics().elidedText(list->Cell(r, 0), Qt::ElideRight, kClassPrintNameWidth));
        g.drawText(x + 160, y, list->Cell(r, 1));
        g.drawText(x + 220, y, list->Cell(r, 2));
        y += kClassPrintStep;
        // The rows that are left go on at the top left of the next page.
        if (y > H && r + 1 < rows) {
            job.newPage();
            y = T + kClassPrintStep;
            x = L;
        }
    }
}

// ---- The class scores export -----------------------------------------------------------

void ClassDetCtr::beginExport()
{
    // createTextFile uses m_classData without a check of its own, so this test has to come before
    // it.
    if (!m_loaded || !m_classData) {
        gShowMsg(true, QStringLiteral("There are no class scores to export."),
                 QStringLiteral("Choose a test and a class, then export the class's scores."));
        return;
    }
    const std::optional<exportInfoScrn::Flags> flags = exportInfoScrn::getExData(window());
    if (!flags)
        return;
    createTextFile(*flags);
}

void ClassDetCtr::createTextFile(const std::array<bool, 7> &flags)
{
    QStringList withoutScore;
    const printingLB *list = takenBox();
    // A student without a score is known by the "---" in the average column. The names are
    // gathered whatever flags[0] says; exportText decides whether they are written.
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Cell(r, 1) == QLatin1String("---"))
            withoutScore.append(list->Cell(r, 0));
    const QString text =
        ClassDetails::exportText(locTestName, locClassName, flags, m_classData->getAllDataAsTSV(), withoutScore);
    TestAnalysis::saveExport(locClassName + QStringLiteral("(TSV).txt"), text.toUtf8(),
                             QStringLiteral("The class scores could not be exported."));
}
