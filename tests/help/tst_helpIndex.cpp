// ctest: waits
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "help/HelpTopics.h"
#include "help/indexCtnr.h"
#include "help/indexLB.h"
#include "platform/Errors.h"
#include "platform/widgets/Canvas.h"

#include <QImage>
#include <QSignalSpy>

// The help index pane: its table, its rows and stripes, and what a selection reports.
class TestHelpIndex : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void rowsAsBuilt();
    void getTopic_data();
    void getTopic();
    void windowTopicsNameTheirWindows();
    void stripesBelowTheLastRow();
    void selectionReportsThePage();
    void arrowKeysReportEachRow();
    void titleDrawnWithShadow();

private:
    std::unique_ptr<indexCtnr> pane(QSize size = QSize(200, 540));
};

// Builds the pane on its own, without a help window around it. The caller owns it through the
// returned pointer, so it is destroyed when the test function ends.
std::unique_ptr<indexCtnr> TestHelpIndex::pane(QSize size)
{
    auto p = std::make_unique<indexCtnr>();
    p->resize(size);
    p->show();
    // QVERIFY contains a bare return and cannot be used in a function that returns a value, so the
    // failure is recorded with qFail. That does not stop the test: the pane is still returned and
    // the caller goes on.
    if (!QTest::qWaitForWindowExposed(p.get(), eventLimitMs()))
        QTest::qFail("the index pane was never shown", __FILE__, __LINE__);
    return p;
}

void TestHelpIndex::rowsAsBuilt()
{
    auto p = pane();
    indexLB *list = p->myIndexLB();
    // The count comes first because a failed QCOMPARE leaves the function, so the loop does not
    // ask for items that are missing.
    QCOMPARE(list->ListCount(), 28);
    // The heading rows are written out here rather than read from the table, so a heading that
    // moves fails the loop below.
    const QList<int> sections{0, 8, 15, 18, 22};
    for (int row = 0; row < 28; ++row) {
        const QString entry = indexCtnr::table().at(row);
        // An entry is a title and a page joined by a comma: "Creating/Editing Quizzes:,folder"
        // gives the title "Creating/Editing Quizzes:" and the tag "folder".
        const QString title = entry.section(u',', 0, 0);
        const bool section = sections.contains(row);
        QCOMPARE(list->Cell(row, 0), section ? title : QStringLiteral("   ") + title);
        QCOMPARE(list->topLevelItem(row)->font(0).bold(), section);
        QCOMPARE(list->CellTag(row), section ? QStringLiteral("folder") : entry.section(u',', 1, 1));
        QCOMPARE(section, title.endsWith(u':'));
    }
    // The loop compares the list with the table it shows; this literal also pins the wording and
    // the three-space indent of one row.
    QCOMPARE(list->Cell(5, 0), QStringLiteral("   Pics_Movies_Sound"));
    QVERIFY(list->selectedItems().isEmpty());
}

void TestHelpIndex::getTopic_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("page");
    QTest::newRow("1") << 1 << "A_01.html";
    // Row 7 leads to A_08, not A_07, so a page name cannot be worked out from the row number.
    QTest::newRow("7 importing") << 7 << "A_08.html";
    QTest::newRow("11") << 11 << "B_03.html";
    QTest::newRow("16 classes") << 16 << "C_01.html";
    QTest::newRow("27 FAQ") << 27 << "vdrFAQ.html";
    // A heading is a valid row: it returns the word "folder" instead of throwing, and callers have
    // to tell it from a page.
    QTest::newRow("0 section") << 0 << "folder";
    QTest::newRow("8 section") << 8 << "folder";
    QTest::newRow("18 section") << 18 << "folder";
}

void TestHelpIndex::getTopic()
{
    QFETCH(int, row);
    QFETCH(QString, page);
    indexCtnr p;
    QCOMPARE(p.getTopic(row), page);
    // A number outside the table is the caller's mistake, reported as one.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, p.getTopic(28));
    // With 28 rows the valid numbers are 0 to 27, so 28 and -1 are the nearest wrong numbers at
    // either end.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, p.getTopic(-1));
}

void TestHelpIndex::windowTopicsNameTheirWindows()
{
    // Each window's number reaches a topic row (never a section heading) whose title names the window.
    const QList<QPair<int, QString>> topics = {
        {HelpTopic::QuizEditor, "Getting Started"},
        {HelpTopic::Importing, "Importing"},
        {HelpTopic::PrintingQuizzes, "Printing Quizzes"},
        {HelpTopic::SpeakingTheQuiz, "Speaking the Quiz"},
        {HelpTopic::Downloading, "Downloading Tests"},
        {HelpTopic::CreatingClasses, "Creating Classes"},
        {HelpTopic::Preferences, "Preferences"},
        {HelpTopic::ScoresByTest, "See Scores By Test"},
        {HelpTopic::ScoresByStudent, "See Scores By Student"},
        {HelpTopic::Essays, "Essays"},
        {HelpTopic::Installation, "Installation"},
    };
    indexCtnr p;
    for (const auto &[topic, title] : topics) {
        QCOMPARE(indexCtnr::table().at(topic).section(u',', 0, 0), title);
        QVERIFY(p.getTopic(topic) != u"folder");
    }
    // The editor's topic directly follows a heading, so a table shifted by one row would open on
    // "folder".
    QCOMPARE(indexCtnr::table().at(HelpTopic::QuizEditor - 1), QStringLiteral("Creating/Editing Quizzes:,folder"));
}

void TestHelpIndex::stripesBelowTheLastRow()
{
    // Tall enough for empty rows under the last entry.
    auto p = pane(QSize(200, 900));
    indexLB *list = p->myIndexLB();
    screenshot(p.get(), QStringLiteral("helpIndex-stripes"));
    // Only the viewport is grabbed, so row 0 starts at y = 0 and a row's position is its number
    // times the row height.
    const QImage shot = list->viewport()->grab().toImage();
    const int h = list->rowHeight();
    const int x = shot.width() - 4; // right of every title
    // Samples the middle of a row, away from its borders. With a row height of 20, row 28 is read
    // at y = 570.
    const auto colourOfRow = [&](int row) { return QColor(shot.pixel(x, row * h + h / 2)); };
    QCOMPARE(colourOfRow(0), indexCtnr::evenRowColor());
    QCOMPARE(colourOfRow(1), indexCtnr::oddRowColor());
    QCOMPARE(colourOfRow(2), indexCtnr::evenRowColor());
    QCOMPARE(colourOfRow(27), indexCtnr::oddRowColor());
    // Row 30 ends at 31 row heights, so the image must be taller than that before the empty rows
    // are sampled.
    QVERIFY(shot.height() > 31 * h);
    // The last entry, row 27, is odd, so the first empty row takes the even colour and the stripes
    // go on unbroken.
    QCOMPARE(colourOfRow(28), indexCtnr::evenRowColor());
    QCOMPARE(colourOfRow(29), indexCtnr::oddRowColor());
    QCOMPARE(colourOfRow(30), indexCtnr::evenRowColor());
}

void TestHelpIndex::selectionReportsThePage()
{
    auto p = pane();
    QSignalSpy spy(p.get(), &indexCtnr::linkClicked);
    indexLB *list = p->myIndexLB();
    // Uses a real mouse click, so the signal comes from the list's own selection handling.
    // visualItemRect gives viewport coordinates, which is why the viewport is clicked.
    const auto clickRow = [list](int row) {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        WindowTest::clickAt(list->viewport(), r.center());
    };
    clickRow(7);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("A_08.html"));
    clickRow(7); // already selected: nothing new
    QCOMPARE(spy.count(), 1);
    // A heading can be selected too and reports "folder"; whoever receives the signal must not
    // load that as a page.
    clickRow(8);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("folder"));
    // A selection that becomes empty reports nothing.
    list->clearSelection();
    QCOMPARE(spy.count(), 2);
}

void TestHelpIndex::arrowKeysReportEachRow()
{
    auto p = pane();
    QSignalSpy spy(p.get(), &indexCtnr::linkClicked);
    indexLB *list = p->myIndexLB();
    list->setFocus();
    WindowTest::clickAt(list->viewport(), list->visualItemRect(list->topLevelItem(1)).center());
    // Drops the report made by the click on row 1, so that index 0 below belongs to the first key
    // press.
    spy.clear();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("A_02.html"));
    // Three presses from row 1 pass rows 2, 3 and 4, so the last report is row 4's page.
    QCOMPARE(spy.at(2).at(0).toString(), QStringLiteral("A_04.html"));
}

void TestHelpIndex::titleDrawnWithShadow()
{
    auto p = pane();
    const QImage title = p->titleCnv()->grab().toImage();
    bool blue = false, black = false;
    // Both edges start one past the last column, so the first matching pixel always replaces them.
    int leftBlue = title.width(), leftBlack = title.width();
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x) {
            const QColor c(title.pixel(x, y));
            // Colours must match exactly; pixels blended at the edge of a letter count as neither
            // blue nor black.
            if (c == QColor(65, 117, 189)) {
                blue = true;
                leftBlue = qMin(leftBlue, x);
            } else if (c == QColor(Qt::black)) {
                black = true;
                leftBlack = qMin(leftBlack, x);
            }
        }
    // Without both colours an edge would still hold the image width, and the difference below
    // would mean nothing.
    QVERIFY(blue && black);
    // The black shadow lies two pixels to the right of the blue title.
    QCOMPARE(leftBlack - leftBlue, 2);
}

VENDREL_WINDOW_TEST_MAIN(TestHelpIndex)
#include "tst_helpIndex.moc"
