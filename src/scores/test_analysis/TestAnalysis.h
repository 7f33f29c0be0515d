#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QPainter;
class vdrQuiz;

// The arithmetic of the test analysis, apart from its controls: misses per
// question, the answers possible and correct per category, the export text and
// the colour of the percentage bars.
namespace TestAnalysis {

// Per question index 0 to lastIndex: how many of the stored missed-question lists
// (numbers from 1, each followed by ", ") name it. Numbers outside the test count nothing.
QList<qint64> missesPerQuestion(const QStringList &missLists, qint64 lastIndex);

struct CategoryTotals
{
    QList<qint64> possible; // per category name: the answers possible over all takes
    QList<qint64> correct;  // per category name: possible less the misses, within 0 and possible
};
// The totals of each category of the quiz's set over takes takes. A category's give
// count times the takes is its possible answers when the quiz gives questions at random
// from categories and the count is above 0; otherwise its scored questions times the takes.
CategoryTotals categoryTotals(vdrQuiz &quiz, const QList<qint64> &misses, qint64 takes);

// The whole percentage of part in whole, held within 0 and 100 (0 when whole is not above 0).
int boundedPercent(qint64 part, qint64 whole);

// The misses export: "Test: " and the name, the heading line, one line per question.
QString missesExportText(const QString &testName, const QList<qint64> &misses);

// A name made one safe file name component: separators and control characters become
// "_", and a leading "." too, so the name can never climb out of its folder.
QString safeFileComponent(const QString &name);

// The bar's colour at x in a cell width wide: blue at the left edge to red at the right.
QColor barColor(int x, int width);
// Draws the bars' one-pixel lines x = 0 to length (none when length is 0 or less) from top to bottom.
void drawBar(QPainter &g, int length, int width, int top, int bottom);

// A survey comment as it is shown: without the mark the comment questions put before it.
QString shownComments(const QString &comments);

} // namespace TestAnalysis
