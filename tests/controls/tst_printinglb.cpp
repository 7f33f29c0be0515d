// ctest: busy
#include "support/EventLimit.h"
#include "support/PrintChecks.h"
#include "support/TestBase.h"

#include "app/Globals.h"
#include "controls/printingLB.h"
#include "platform/PageSetup.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>

using PrintChecks::letterSetup;

namespace {
// The text of each page of a PDF, in its layout.
QStringList pdfPages(const QString &path)
{
    // The "-" argument sends the text to standard output, so no second file is left behind. A run
    // that times out or ends with an error gives an empty list, which fails the callers' page
    // count instead of passing as a blank page.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // pdftotext ends a page with a form feed, so two pages come as "A\fB\f" and split into "A",
    // "B" and an empty piece. That last piece is dropped so that the list size equals the number
    // of sheets.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The left edge, in points, of the first occurrence of each word on the first page.
QHash<QString, double> wordLefts(const QString &path)
{
    QProcess p;
    // With -bbox the tool writes HTML holding a word element with its coordinates in points, and
    // -f 1 -l 1 limits it to the first page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QHash<QString, double> out;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A word met again further down must not replace the first position. A word that is absent
        // reads as 0 through value(), which cannot pass for a column edge at 36 or beyond.
        if (!out.contains(m.captured(2)))
            out.insert(m.captured(2), m.captured(1).toDouble());
    }
    return out;
}

// The row numbers found on a page, from lines "First<n>  Last<n>  <n>" in three columns.
QList<int> rowsOn(const QString &page)
{
    // The back-reference \1 demands the same number in the three columns, so "First7  Last8  7" is
    // not counted. The gaps of two or more blanks show that the cells stand in separate columns,
    // and a heading line fails because it has no digits.
    static const QRegularExpression row(QStringLiteral("^\\s*First(\\d+)\\s{2,}Last\\1\\s{2,}\\1\\s*$"));
    QList<int> out;
    for (const QString &line : page.split(u'\n')) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch())
            out << m.captured(1).toInt();
    }
    return out;
}

// Both ends are included: range(0, 40) holds 41 numbers. If from is greater than to, the list is
// empty.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}
} // namespace

class PrintingListTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function and around each data row, so no
    // rows, selection or sort order pass from one case to the next.
    void init();
    void cleanup();

    void stripes();
    void columnEdges();
    void printsRowsInColumnsOnTheRightPages_data();
    void printsRowsInColumnsOnTheRightPages();
    void printEmptyListAndEmptyHeading();
    void printCancelled();
    void exportReadBack();
    void exportFailures();
    void tagsRemovalAndSorting();

private:
    void fill(int rows);
    QString printTo(int from, int to);

    TestEnvironment env;
    printingLB *list = nullptr;
    QString pdfPath;
};

void PrintingListTest::init()
{
    list = new printingLB;
    list->resize(500, 300);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("Score")});
    list->setColumnWidths(QStringLiteral("40%,40%,20%"));
    pdfPath = env.home() + QStringLiteral("/list.pdf");
    // A file left by an earlier case would look like a fresh print; printCancelled() relies on its
    // absence to show that nothing was written.
    QFile::remove(pdfPath);
    // With no setup held, the next printTo() queues a page setup answer, and printCancelled()
    // starts from the state in which printing asks for one.
    Globals::gPrinterSettings.clear();
}

void PrintingListTest::cleanup()
{
    delete list;
    env.checkNoUnexpectedDialogs();
}

void PrintingListTest::fill(int rows)
{
    // Row i reads "First<i>", "Last<i>", "<i>", the form that rowsOn() recognises. Rows are
    // appended and numbered from 0 on each call, so the tests call this on an empty list.
    for (int i = 0; i < rows; ++i)
        list->AddRow({QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i), QString::number(i)});
}

QString PrintingListTest::printTo(int from, int to)
{
    // The answers must be queued before printMe() runs, since the dialogs are answered while it is
    // running. A page setup answer is added only while no setup is held: a second print in the
    // same test goes on with the setup the first one kept.
    env.prompter.queuePrint(pdfPath, from, to);
    if (Globals::gPrinterSettings.isEmpty())
        env.prompter.queuePageSetup(letterSetup());
    list->printMe(QStringLiteral("Class List"), 0);
    return pdfPath;
}

void PrintingListTest::stripes()
{
    fill(3);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list, eventLimitMs()));
    list->topLevelItem(2)->setSelected(true);
    // NoUpdate clears the current row and leaves the selection alone, so row 2 stays selected but
    // is not also drawn as the current row.
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    const QImage img = list->viewport()->grab().toImage();
    // The colour is taken three pixels inside the right edge of the row, at half its height, where
    // the short cell texts do not reach. The image is of the viewport, the same coordinates that
    // visualItemRect() uses.
    auto colourOfRow = [&](int row) {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        return img.pixelColor(r.right() - 3, r.center().y());
    };
    // Row 0 has the stripe and row 1 does not. Row 2 would have its turn for a stripe again, so it
    // shows that the selection colour wins over the stripe.
    QCOMPARE(colourOfRow(0), printingLB::stripeColor());
    QVERIFY(colourOfRow(1) != printingLB::stripeColor());
    QVERIFY(colourOfRow(2) != printingLB::stripeColor()); // selected: the highlight
    QCOMPARE(colourOfRow(2), list->palette().color(QPalette::Highlight));
}

void PrintingListTest::columnEdges()
{
    auto edges = [&](int W) {
        QList<int> out;
        for (const auto &c : list->printColumns(W))
            out << c.first;
        return out;
    };
    // 40% of 540 is 216, so the second column starts at 216 and the third at 432.
    QCOMPARE(edges(540), (QList<int>{0, 216, 432}));
    list->setColumnWidths(QStringLiteral("40%,40%"));
    // The third column has no width of its own here and gets 180, an even third of 540, not the
    // 108 that the first two leave.
    QCOMPARE(list->printColumns(540).at(2).second, 180);
    // The two halves take 270 each and leave nothing for the starred column, so the second column
    // also starts at 0 and the third at 270.
    list->setColumnWidths(QStringLiteral("*,50%,50%"));
    QCOMPARE(edges(540), (QList<int>{0, 0, 270}));
}

void PrintingListTest::printsRowsInColumnsOnTheRightPages_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<QList<int>>>("pages"); // row numbers on each printed sheet
    QTest::addColumn<bool>("titleOnFirst");
    // 41 rows fit the first sheet (baselines 80 to 720), 45 each later one (16 to 720).
    QTest::newRow("all pages (0 to 0)") << 0 << 0 << QList<QList<int>>{range(0, 40), range(41, 85), range(86, 99)}
                                        << true;
    // A partial print keeps the page breaks of the full one: page 2 begins with row 41 even when
    // page 1 is not printed. The title belongs to page 1, so it is missing from the first sheet
    // here.
    QTest::newRow("pages 2 to 3") << 2 << 3 << QList<QList<int>>{range(41, 85), range(86, 99)} << false;
    QTest::newRow("page 2 only") << 2 << 2 << QList<QList<int>>{range(41, 85)} << false;
    QTest::newRow("pages 1 to 2") << 1 << 2 << QList<QList<int>>{range(0, 40), range(41, 85)} << true;
}

void PrintingListTest::printsRowsInColumnsOnTheRightPages()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<QList<int>>, pages);
    QFETCH(bool, titleOnFirst);
    // 100 rows divide into 41, 45 and 14, which gives three pages with the last one partly filled.
    fill(100);
    const QDateTime before = Globals::gToday();
    printTo(from, to);
    QVERIFY(Globals::gToday() >= before);
    QVERIFY(!Globals::gPrinterSettings.isEmpty()); // the confirmed setup is kept for the run

    const QStringList text = pdfPages(pdfPath);
    // This comes before the loop because a mismatch ends the test here, so text.at(i) and
    // text.first() are not reached with too few pages or with the empty list of a failed
    // conversion.
    QCOMPARE(text.size(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(rowsOn(text.at(i)), pages.at(i));
    const QString first = text.first();
    QCOMPARE(first.contains(QStringLiteral("Class List")), titleOnFirst);
    // gToday is read after printing, so the expected date is the one held once the print is done,
    // even if midnight passed during the test.
    const QString date = QLocale::system().toString(Globals::gToday().date(), QLocale::ShortFormat);
    QCOMPARE(first.contains(date), titleOnFirst);
    // MultilineOption lets ^ and $ match at line ends within the page. The three headings must
    // stand alone on one line, with column gaps between them.
    static const QRegularExpression headings(QStringLiteral("^\\s*First\\s{2,}Last\\s{2,}Score\\s*$"),
                                             QRegularExpression::MultilineOption);
    QCOMPARE(headings.match(first).hasMatch(), titleOnFirst);
    for (const QString &later : text.mid(1))
        QVERIFY(!later.contains(QStringLiteral("Class List")));

    // The columns start at 0, 40% and 80% of the 540-point width, inside the 36-point margin.
    const QHash<QString, double> lefts = wordLefts(pdfPath);
    // The first row of the first printed sheet is measured, such as First41 when printing starts
    // at page 2, because the headings are absent there. The expected edges are 36, 252 and 468
    // points, and rounding absorbs a difference below half a point.
    QCOMPARE(qRound(lefts.value(QStringLiteral("First%1").arg(pages.first().first()))), 36);
    QCOMPARE(qRound(lefts.value(QStringLiteral("Last%1").arg(pages.first().first()))), 36 + 216);
    QCOMPARE(qRound(lefts.value(QString::number(pages.first().first()))), 36 + 432);
}

void PrintingListTest::printEmptyListAndEmptyHeading()
{
    // An empty list still prints one page, with its headings and a notice in place of the rows.
    printTo(0, 0);
    QStringList text = pdfPages(pdfPath);
    QCOMPARE(text.size(), 1);
    QVERIFY(text.first().contains(QStringLiteral("No items in list.")));
    QVERIFY(text.first().contains(QStringLiteral("Score")));

    // A column with an empty heading prints neither heading nor cells.
    fill(3);
    // The cells Last0 to Last2 remain in the list, so finding no "Last" on the page proves that
    // the cells are left out as well as the heading.
    list->headerItem()->setText(1, QString());
    QFile::remove(pdfPath);
    printTo(0, 0);
    text = pdfPages(pdfPath);
    QCOMPARE(text.size(), 1);
    QVERIFY(!text.first().contains(QStringLiteral("Last")));
    // With the middle column gone, the score follows the first name directly.
    QVERIFY(text.first().contains(QRegularExpression(QStringLiteral("First2\\s{2,}2"))));
}

void PrintingListTest::printCancelled()
{
    fill(3);
    env.prompter.queuePageSetup(letterSetup(), false); // page setup cancelled
    list->printMe(QStringLiteral("Class List"));
    QCOMPARE(env.prompter.shown().size(), 1); // no print dialog after it
    // A cancelled setup is not kept, so the next attempt has to ask for it again.
    QVERIFY(Globals::gPrinterSettings.isEmpty());

    env.prompter.queuePageSetup(letterSetup());
    env.prompter.queuePrintCancel();
    list->printMe(QStringLiteral("Class List"));
    QCOMPARE(env.prompter.shown().last().kind, QStringLiteral("print"));
    QCOMPARE(env.prompter.shown().last().text, QStringLiteral("Class List"));
    // The print dialog is handed the setup that was confirmed just before it.
    QCOMPARE(env.prompter.shown().last().detail, letterSetup());
    QVERIFY(!QFile::exists(pdfPath));
    QVERIFY(env.prompter.messages().isEmpty());
}

void PrintingListTest::exportReadBack()
{
    list->setColumnCount(4);
    list->setHeaderLabels({QStringLiteral("Name"), QString(), QStringLiteral("Score"), QStringLiteral("Date")});
    list->AddRow({QStringLiteral("Ann Lee"), QStringLiteral("hidden"), QStringLiteral("90"), QStringLiteral("1/2/24")});
    // Tabs and line ends inside a cell would break the tab-separated layout, so they are expected
    // back as blanks, one for each character: "\r\n" becomes two.
    list->AddRow(
        {QStringLiteral("Tab\there"), QStringLiteral("x"), QStringLiteral("line\nbreak"), QStringLiteral("cr\r\nlf")});
    Globals::renewToday();
    const QString path = env.home() + QStringLiteral("/Exported File.txt");
    env.prompter.queuePath(path);
    list->exportMe(QStringLiteral("Scores of Grade 5"));
    QCOMPARE(env.prompter.shown().last().kind, QStringLiteral("save"));
    QCOMPARE(env.prompter.shown().last().text, QStringLiteral("Export File"));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file must start with the title itself, without a UTF-8 byte order mark.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    const QString date = QLocale::system().toString(Globals::gToday().date(), QLocale::ShortFormat);
    // The column with the empty heading is missing from headings and rows, as in printing. A tab
    // follows the last cell of a line too, and the final line end gives the empty last piece.
    QCOMPARE(lines, (QStringList{QStringLiteral("Scores of Grade 5"), date, QStringLiteral("Name\tScore\tDate\t"),
                                 QStringLiteral("Ann Lee\t90\t1/2/24\t"),
                                 QStringLiteral("Tab here\tline break\tcr  lf\t"), QString()}));

    // An empty list exports its title, date and headings only.
    list->clear();
    env.prompter.queuePath(path);
    list->exportMe(QStringLiteral("Empty"));
    QVERIFY(f.seek(0) || true);
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    // clear() removes the rows but keeps the header. The four pieces are title, date, headings and
    // the empty text after the last line end, which also shows that the second export replaced the
    // first one's content.
    QCOMPARE(QString::fromUtf8(f.readAll()).split(u'\n').size(), 4);
}

void PrintingListTest::exportFailures()
{
    fill(2);
    env.prompter.queuePath(QString()); // save dialog cancelled
    list->exportMe(QStringLiteral("Class List"));
    QVERIFY(env.prompter.messages().isEmpty());

    // The missing folder makes the file impossible to create. Unlike a cancelled dialog, this has
    // to be reported to the user.
    env.prompter.queuePath(env.home() + QStringLiteral("/no such folder/Exported File.txt"));
    list->exportMe(QStringLiteral("Class List"));
    QCOMPARE(env.prompter.messages(), QStringList{QStringLiteral("The list could not be exported.")});
    QVERIFY(env.prompter.shown().last().caution);
}

void PrintingListTest::tagsRemovalAndSorting()
{
    fill(4);
    list->setRowTag(2, 42);
    QCOMPARE(list->RowTag(2).toInt(), 42);
    QVERIFY(!list->RowTag(9).isValid());

    // Removing selected rows is reported once; removing others is not reported.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    int changes = 0;
    connect(list, &QTreeWidget::itemSelectionChanged, list, [&changes] { ++changes; });
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(3)->setSelected(true);
    // Selecting the two rows raised the signal itself, so the count starts again here.
    changes = 0;
    // Row 0 is not selected, so its removal is silent. The selected row 1 then moves up to index
    // 0, and the next call removes that one and is counted.
    list->RemoveRow(0);
    QCOMPARE(changes, 0);
    list->RemoveRow(0);
    QCOMPARE(changes, 1);
    // One selected row is still among the two left, so emptying the list reports a change once
    // more. Emptying it again has nothing to report.
    list->DeleteAllRows();
    QCOMPARE(changes, 2);
    QCOMPARE(list->ListCount(), 0);
    list->DeleteAllRows();
    QCOMPARE(changes, 2);

    // The host's comparison decides where it answers; the text order elsewhere.
    for (const char *score : {"10", "9", "100"})
        list->AddRow({QStringLiteral("x"), QString::fromLatin1(score), QString::fromLatin1(score)});
    // Returning false leaves the decision to the list's text order; returning true makes the sign
    // of result decide. Column 1 thus sorts as 9, 10, 100, while column 2 with the same texts
    // sorts as 10, 100, 9.
    list->setCompareRows([](const QTreeWidgetItem &a, const QTreeWidgetItem &b, int column, int &result) {
        if (column != 1)
            return false;
        result = a.text(1).toInt() - b.text(1).toInt();
        return true;
    });
    list->sortItems(1, Qt::AscendingOrder);
    QCOMPARE(list->Cell(0, 1) + list->Cell(1, 1) + list->Cell(2, 1), QStringLiteral("910100"));
    list->sortItems(2, Qt::AscendingOrder);
    QCOMPARE(list->Cell(0, 2) + list->Cell(1, 2) + list->Cell(2, 2), QStringLiteral("10100"
                                                                                    "9"));

    // A row's own sort key goes before the host's comparison, in its column only;
    // rows of equal keys keep their order.
    const auto column = [this](int c) {
        QStringList cells;
        for (int r = 0; r < list->ListCount(); ++r)
            cells << list->Cell(r, c);
        return cells;
    };
    const auto keyedRows = [] {
        QList<QTreeWidgetItem *> rows;
        const std::pair<const char *, qint64> keyed[] = {{"a", 30}, {"b", -5}, {"c", 30}, {"d", 7}};
        for (const auto &[name, key] : keyed) {
            // The second cell is 100 minus the key: a 70, b 105, c 70, d 93. As numbers they run
            // a, c, d, b, but as text "105" would come first, so a sort by column 1 shows whether
            // the host's comparison was used.
            QTreeWidgetItem *row = printingLB::NewRow({QString::fromLatin1(name), QString::number(100 - key)});
            printingLB::setSortKey(row, 0, key);
            rows.append(row);
        }
        return rows;
    };
    list->DeleteAllRows();
    list->AddRows(keyedRows());
    list->sortItems(0, Qt::AscendingOrder);
    QCOMPARE(column(0), (QStringList{"b", "d", "a", "c"}));
    list->sortItems(0, Qt::DescendingOrder);
    // The rows a and c share the key 30, and a stays ahead of c in descending order too: equal
    // rows are not reversed.
    QCOMPARE(column(0).first(), QStringLiteral("a"));
    QCOMPARE(column(0).last(), QStringLiteral("b"));
    list->sortItems(1, Qt::AscendingOrder);
    QCOMPARE(column(0), (QStringList{"a", "c", "d", "b"}));

    // Rows added to a list sorted by a column come in sorted, equal keys in the order they came.
    list->DeleteAllRows();
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    list->AddRows(keyedRows());
    QCOMPARE(column(0), (QStringList{"b", "d", "a", "c"}));
    list->setSortingEnabled(false);
}

VENDREL_TEST_MAIN(PrintingListTest, QApplication)
#include "tst_printinglb.moc"
