#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class PrintJob;
class QByteArray;
class QPainter;
class QTextEdit;
class scoresCalculator;
class vdrQuiz;

// The arithmetic of the test analysis, apart from its controls: misses per
// question, the answers possible and correct per category, the export text and
// the colour of the percentage bars; and what the score panels share of
// statistics, printing and exporting.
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
// Sets g's font to its own family at points, bold or not (the figures over the bars).
void barFont(QPainter &g, int points, bool bold);
// Draws the bars' one-pixel lines x = 0 to length (none when length is 0 or less) from top to bottom.
void drawBar(QPainter &g, int length, int width, int top, int bottom);
// Draws a bar's figure from x in a list cell, centred on the cell's height.
void drawBarFigure(QPainter &g, int x, const QRect &cell, const QString &figure);

// A survey comment as it is shown: without the mark the comment questions put before it.
QString shownComments(const QString &comments);

// The six statistics rows of a set of takes: mean, median, highest, lowest, deviation, count.
QStringList statisticTexts(scoresCalculator &scores);
// Collapses any selection in a read-only text area to an insertion point.
void collapseSelection(QTextEdit *area);

// The default text style's font at points (one unit a point on the printed page).
void printFont(QPainter &g, int points, bool bold);
// The default text style's size in points; 12 when it holds none that fits.
int defaultStyleSize();
// Today in the system's short date form, the clock read anew.
QString printDate();
// Prints one report under title: the kept page setup (or the page-setup dialog), the
// print dialog, then draw on a painter whose unit is one point from the printable
// area's corner. Copies are the printer's. False when cancelled or not printed (said
// under failureHeadline).
bool printReport(const QString &title, const QString &failureHeadline,
                 const std::function<void(QPainter &g, PrintJob &job)> &draw);
// Asks where to save an export (suggestedName made one safe file name) and writes
// bytes there whole; an old file stays as it was unless the new one is complete.
// A failure is shown under failureHeadline. False when nothing was written.
bool saveExport(const QString &suggestedName, const QByteArray &bytes, const QString &failureHeadline);

} // namespace TestAnalysis
