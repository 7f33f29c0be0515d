/*
 * Shows how each class did on one test, as a list on screen and as a table on paper. The
 * constructor lays out the controls, connects the two buttons, installs the cell painter and then
 * calls SetData, which reads the database. SetData leaves names and counts in the list and the
 * averages in ccAverages, where index n belongs to list row n. The cell painter and printOneCopy
 * both read that pair by row number, so neither goes back to the database, and the two must be
 * filled in the same order.
 */
#include "roster/classCompareScrn.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "model/NumberText.h"
#include "model/scoresCalculator.h"
#include "platform/Keys.h"
#include "platform/PrintJob.h"
#include "roster/RosterPictures.h"
#include "scores/ScoresControls.h"
#include "scores/test_analysis/TestAnalysis.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

using namespace Globals;

namespace {
const QColor kCompareHeading(65, 117, 189);
constexpr int kCompareStep = 16;
constexpr int kCompareRowHeight = 20;
const QString kNoClasses = QStringLiteral("No Classes");

} // namespace

classCompareScrn *classCompareScrn::open(const QString &testName)
{
    auto *w = new classCompareScrn(testName);
    w->show();
    return w;
}

classCompareScrn::classCompareScrn(const QString &testName)
    : VendrelWindow("classCompareScrn",
                    [] {
                        Frame f{Kind::Document, QStringLiteral("Compare Scores of All Classes"), QSize(680, 600)};
                        f.resizable = false;
                        f.minimiseBox = f.maximiseBox = false;
                        return f;
                    }()),
      ccTestName(testName)
{
    // fixedList takes 2 off the list width of 602 before it works out the shares, so the columns
    // of 220, 80 and 300 become 36.67%, 13.33% and 50.00%.
    buildControls({
        {"Label1", ScoresControls::makeLabel(), QRect(40, 12, 57, 20), Lock::TopLeft, QStringLiteral("TEST:")},
        {"testNameFld", ScoresControls::makeLabel(Qt::AlignLeft | Qt::AlignVCenter, Qt::black, true),
         QRect(106, 12, 510, 20), Lock::TopLeft, gStripFileExt(ccTestName)},
        {"dataBox",
         ScoresControls::fixedList(
             {QStringLiteral("Class Names"), QStringLiteral("# Scores"), QStringLiteral("Class Average")},
             {220, 80, 300}, 602),
         QRect(40, 50, 600, 479)},
        {"printBtn", make<newCnvBtn>(), QRect(40, 551, 120, 29)},
        {"closeBtn", make<newCnvBtn>(), QRect(280, 551, 120, 29)},
    });
    connect(closeBtn(), &newCnvBtn::Open, this, &classCompareScrn::closeBtn_Open);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, &classCompareScrn::closeBtn_MouseUp);
    connect(printBtn(), &newCnvBtn::Open, this, &classCompareScrn::printBtn_Open);
    connect(printBtn(), &newCnvBtn::MouseUp, this, &classCompareScrn::printBtn_MouseUp);
    // SetData puts no text in the third column; the average exists on screen only through this
    // painter, which finds its value in ccAverages by row.
    dataBox()->setCellPainter([this](QPainter &g, const QRect &cell, int row, int column) {
        dataBox_CellBackgroundPaint(g, cell, row, column);
    });
    SetData();
}

QLabel *classCompareScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QLabel *classCompareScrn::testNameFld() const
{
    return control<QLabel>(QStringLiteral("testNameFld"));
}
printingLB *classCompareScrn::dataBox() const
{
    return control<printingLB>(QStringLiteral("dataBox"));
}
newCnvBtn *classCompareScrn::printBtn() const
{
    return control<newCnvBtn>(QStringLiteral("printBtn"));
}
newCnvBtn *classCompareScrn::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}

void classCompareScrn::SetData()
{
    ccAverages.clear();
    printingLB *list = dataBox();
    list->DeleteAllRows();
    // A closed database and a query without a result both end as nullopt and give the "No Classes"
    // row. A database that answers with an empty list gives an empty table instead, without that
    // row.
    const std::optional<QStringList> classes =
        DBCtrl::isConnected() ? DBCtrl::getAllClasses() : std::optional<QStringList>();
    auto addRow = [](const QStringList &cells) {
        QTreeWidgetItem *row = printingLB::NewRow(cells);
        row->setSizeHint(0, QSize(0, kCompareRowHeight));
        return row;
    };
    // The placeholder row adds nothing to ccAverages. The painter and the printing code recognise
    // it by that, so an average must not be appended here.
    if (!classes) {
        list->addTopLevelItem(addRow({kNoClasses}));
        return;
    }
    QList<QTreeWidgetItem *> rows;
    rows.reserve(classes->size());
    for (const QString &name : *classes) {
        const scoresCalculator scores(ccTestName, name);
        rows.append(addRow({name, QString::number(scores.getTakeCt())}));
        // "---" (no counted take) reads as 0.
        ccAverages.append(NumberText::leadingIntegerOr0(scores.getGroupAvgAsStr()));
    }
    list->AddRows(rows);
}

void classCompareScrn::dataBox_CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column)
{
    if (column != 2 || row < 0 || row >= dataBox()->ListCount())
        return;
    // A row past the end of ccAverages is the "No Classes" placeholder: it gets a bare "0" in the
    // palette's text colour, with no bar and no percent sign.
    if (row >= ccAverages.size()) {
        g.setPen(palette().color(QPalette::Text));
        g.drawText(146, 14, QStringLiteral("0"));
        return;
    }
    const qint64 average = ccAverages.at(row);
    // Three pixels stand for one percent, so 75 gives a bar of 225 and 100 fills 300. Only the bar
    // is clamped: an average of 120 would draw 300 pixels and still read "120%".
    TestAnalysis::drawBar(g, int(std::clamp<qint64>(average, 0, 100) * 3), cell.width(), 2, cell.height() - 4);
    g.setPen(Qt::black);
    TestAnalysis::barFont(g, 10, true);
    g.drawText(146, 14, QString::number(average) + QLatin1Char('%'));
}

// ---- Buttons and keys ------------------------------------------------------------------

void classCompareScrn::closeBtn_Open()
{
    closeBtn()->setCaption(QStringLiteral("Close"), true, 0, false);
}

void classCompareScrn::closeBtn_MouseUp()
{
    closeBtn()->hndlMouseUp();
    close();
}

void classCompareScrn::printBtn_Open()
{
    printBtn()->setCaption(QStringLiteral("Print"), false, 0, false);
}

void classCompareScrn::printBtn_MouseUp()
{
    printBtn()->hndlMouseUp();
    hndlPrint();
}

void classCompareScrn::keyPressEvent(QKeyEvent *e)
{
    // Enter closes the window as the Close button does. The event is accepted here so that it is
    // not passed on; other keys get the base class's handling.
    if (gIsEnterKey(Keys::keyText(e))) {
        close();
        e->accept();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void classCompareScrn::paintContent(QPainter &g)
{
    const QImage &bkg = RosterPictures::picture("PlatnBkgNew");
    g.drawImage(QRect(QPoint(0, 0), content()->size()), bkg, bkg.rect());
}

// ---- Printing --------------------------------------------------------------------------

void classCompareScrn::hndlPrint()
{
    TestAnalysis::printReport(QStringLiteral("Compare Scores of All Classes"),
                              QStringLiteral("The class comparison could not be printed."),
                              [this](QPainter &g, PrintJob &job) { printOneCopy(g, job); });
}

void classCompareScrn::printOneCopy(QPainter &g, PrintJob &job)
{
    const int H = int(job.pageRect().height());
    TestAnalysis::printFont(g, TestAnalysis::defaultStyleSize(), true);
    g.setPen(Qt::black);
    g.drawText(0, 16, QStringLiteral("Results for: ") + testNameFld()->text());
    g.drawText(0, 32, QStringLiteral("Date of Printing: ") + TestAnalysis::printDate());
    auto headings = [&g](int y) {
        g.setPen(kCompareHeading);
        g.drawText(0, y, QStringLiteral("Class Names"));
        g.drawText(216, y, QStringLiteral("# Scores"));
        g.drawText(288, y, QStringLiteral("Class Avg."));
        g.setPen(Qt::black);
    };
    headings(64);
    const printingLB *list = dataBox();
    // Rows start below the title lines and the headings, 16 apart. On a page 700 high the row with
    // n = 38 is drawn at 688; the next would be at 704, so it opens a new page. The test on n
    // keeps the first row on the first page however short that page is.
    int y = 80;
    for (int n = 0; n < list->ListCount(); ++n) {
        // A row that would fall below the page starts the next one, under the headings again.
        if (y > H && n > 0) {
            job.newPage();
            // Later pages have no title lines, so the headings move up to 16 and the first row to
            // 32.
            headings(kCompareStep);
            y = 2 * kCompareStep;
        }
        // The name is cut at 232 because the count starts at 240; a longer one would run into it.
        g.drawText(0, y, g.fontMetrics().elidedText(list->Cell(n, 0), Qt::ElideRight, 232));
        g.drawText(240, y, list->Cell(n, 1));
        if (n < ccAverages.size())
            g.drawText(308, y, QString::number(ccAverages.at(n)) + QLatin1Char('%'));
        y += kCompareStep;
    }
}
