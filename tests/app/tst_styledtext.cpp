// ctest: busy
#include "app/StyledTextUtils.h"
#include "support/TestBase.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

// How tall styled text is on a page: lines times twice the largest ascent.
class TestStyledText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void measuresLinesAndTheLargestAscent();
    void emptyTextAndNoRuns();
};

// Measures against the painter's own device, so the metrics match the page's resolution, and cuts
// the fraction off: an ascent of 22.6 counts as 22.
static int ascentOf(QPainter &g, const QFont &f)
{
    return int(std::trunc(QFontMetricsF(f, g.device()).ascent()));
}

void TestStyledText::measuresLinesAndTheLargestAscent()
{
    QImage page(600, 800, QImage::Format_ARGB32);
    QPainter g(&page);
    QTextDocument doc;
    doc.setTextWidth(400);
    QTextCursor c(&doc);
    QTextCharFormat big, small;
    big.setFontPointSize(24);
    big.setFontWeight(QFont::Bold);
    small.setFontPointSize(10);
    small.setForeground(Qt::red);
    c.insertText(QStringLiteral("Large first line"), big);
    c.insertBlock();
    c.insertText(QStringLiteral("small second line"), small);
    c.insertBlock();
    c.insertText(QStringLiteral("third"), small);

    // Built from the painter's font because the inserted runs set only size, weight and colour,
    // not a family.
    QFont bigFont = g.font();
    bigFont.setPointSizeF(24);
    bigFont.setBold(true);
    const int largest = ascentOf(g, bigFont);
    QCOMPARE(StyledTextUtils::LastLineIndex(doc), 2);
    // Each line is charged at the largest ascent, though only the first is in the big font: with a
    // largest ascent of 22, three lines give 3 * 22 * 2 = 132.
    QCOMPARE(StyledTextUtils::getStyledEFHeight(doc, g), 3 * largest * 2);
    // The painter is left with the last run's style.
    QCOMPARE(g.font().pointSizeF(), 10.0);
    QCOMPARE(g.pen().color(), QColor(Qt::red));

    // A paragraph that wraps counts every wrapped line.
    QTextDocument wrapped;
    wrapped.setTextWidth(60);
    wrapped.setPlainText(QStringLiteral("one two three four five six seven eight"));
    // The index counts from zero, so 3 means at least four lines; how many there are depends on
    // the font.
    QVERIFY(StyledTextUtils::LastLineIndex(wrapped) >= 3);
}

void TestStyledText::emptyTextAndNoRuns()
{
    QImage page(100, 100, QImage::Format_ARGB32);
    QPainter g(&page);
    QTextDocument empty;
    QCOMPARE(StyledTextUtils::LastLineIndex(empty), 0);
    // With no run there is no ascent to multiply, so the height is 0.
    QCOMPARE(StyledTextUtils::getStyledEFHeight(empty, g), 0);
}

VENDREL_TEST_MAIN(TestStyledText, QGuiApplication)
#include "tst_styledtext.moc"
