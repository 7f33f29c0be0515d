/*
 * Holds the calculations and the drawing, printing and saving helpers behind the test analysis.
 * Stored miss lists are first turned into a count per question; those counts then feed both the
 * category totals and the export text. Printing runs through printReport, which prepares the job
 * and hands a ready painter to the caller's drawing function, while saveExport asks for a path and
 * writes finished bytes. The functions keep no results between calls, so callers pass the counts
 * from one to the next.
 */
#include "scores/test_analysis/TestAnalysis.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/NumberText.h"
#include "model/scoresCalculator.h"
#include "model/vdrQuiz.h"
#include "platform/PrintJob.h"
#include "platform/Prompter.h"

#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextEdit>

namespace TestAnalysis {

namespace {
constexpr quint8 kRandomFromCategories = 2;

bool isSurveyKind(quint8 kind)
{
    return kind >= 7 && kind <= 9;
}
} // namespace

// lastIndex is zero-based while the lists number questions from 1. With lastIndex 4 there are five
// counters, and the list "2, 5" raises counters 1 and 4. A lastIndex of -1 gives an empty result.
QList<qint64> missesPerQuestion(const QStringList &missLists, qint64 lastIndex)
{
    QList<qint64> counts(qMax<qint64>(0, lastIndex + 1), 0);
    for (const QString &list : missLists) {
        for (const QStringView piece : QStringView(list).split(u", ")) {
            const qint64 n = NumberText::leadingIntegerOr0(piece);
            // Drops numbers outside the quiz, and also pieces without a number, which arrive here
            // as 0.
            if (n >= 1 && n <= counts.size())
                ++counts[n - 1];
        }
    }
    return counts;
}

// Works out, per category, the points possible over all takes and subtracts the misses. Four
// questions and 10 takes give 40 possible; 7 misses leave 33 correct.
CategoryTotals categoryTotals(vdrQuiz &quiz, const QList<qint64> &misses, qint64 takes)
{
    CategoryTotals out;
    const QStringList *names = quiz.myCurCats.getCatItemsList();
    const qsizetype cats = names ? names->size() : 0;
    const QStringList &gives = quiz.myCurCats.getNumGiveByCatAsArray();
    QList<qint64> questions(cats, 0);
    // getTotalQs serves as the last index here, hence the inclusive bound.
    for (qint64 q = 0; q <= quiz.getTotalQs(); ++q) {
        const qint64 c = quiz.getQuesCatIdx(q);
        if (c >= 0 && c < cats && !isSurveyKind(quiz.getType(q)))
            ++questions[c];
    }
    const bool byCategory = quiz.myParams.giveMethod == kRandomFromCategories;
    for (qsizetype i = 0; i < cats; ++i) {
        const double give = i < gives.size() ? gives.at(i).trimmed().toDouble() : 0.0;
        // When questions are drawn by category, a take holds only the drawn number: 3 drawn out of
        // 8 over 10 takes makes 30 possible, not 80. A missing, zero or unreadable number falls
        // back to the full count.
        const qint64 perTake = byCategory && give > 0 ? qint64(give) : questions.at(i);
        out.possible.append(perTake * takes);
    }
    out.correct = out.possible;
    for (qsizetype k = 0; k < misses.size(); ++k) {
        const qint64 c = quiz.getQuesCatIdx(k);
        if (c >= 0 && c < cats)
            out.correct[c] -= misses.at(k);
    }
    // Keeps the result within 0 and the possible total: 8 misses against 5 possible give 0, not
    // -3.
    for (qsizetype i = 0; i < cats; ++i)
        out.correct[i] = qBound<qint64>(0, out.correct.at(i), out.possible.at(i));
    return out;
}

int boundedPercent(qint64 part, qint64 whole)
{
    // Covers a category without questions or a test without takes, where there is nothing to
    // divide by.
    if (whole <= 0)
        return 0;
    return int(qBound(0.0, Globals::calcPercent(part, whole), 100.0));
}

QString missesExportText(const QString &testName, const QList<qint64> &misses)
{
    // A tab or line break inside the test name would add columns or rows to the tab-separated
    // text, so each becomes a space.
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
    const QString eol = Globals::EOL;
    QString out = QStringLiteral("Test: ") + QString(testName).replace(breaks, QStringLiteral(" ")) + eol;
    out += QStringLiteral("Question #\tTotal Misses") + eol;
    for (qsizetype k = 0; k < misses.size(); ++k)
        out += QStringLiteral("Question #%1\t%2").arg(k + 1).arg(misses.at(k)) + eol;
    return out;
}

// Replaces characters one for one, so the length stays the same: ".a/b" becomes "_a_b". The
// leading dot goes because it would hide the file on Unix-like systems.
QString safeFileComponent(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? QChar(u'_') : c;
    if (out.startsWith(u'.'))
        out[0] = u'_';
    return out;
}

QColor barColor(int x, int width)
{
    // t runs from 0 at the left edge to 1 at the full width, blending (118, 162, 221) into (221,
    // 6, 59); halfway gives (169, 84, 140). A width of 0 keeps the left colour.
    const double t = width > 0 ? double(x) / width : 0.0;
    return QColor(int(221 * t + 118 * (1 - t)), int(6 * t + 162 * (1 - t)), int(59 * t + 221 * (1 - t)));
}

void barFont(QPainter &g, int points, bool bold)
{
    QFont f = g.font();
    f.setPointSize(points);
    f.setBold(bold);
    g.setFont(f);
}

void drawBar(QPainter &g, int length, int width, int top, int bottom)
{
    // Columns 0 to length are drawn, one more than length, so a zero length needs its own test to
    // draw nothing. The colour follows the full width, so a short bar shows just the start of the
    // blend.
    for (int x = 0; x <= length && length > 0; ++x) {
        g.setPen(barColor(qMin(x, width), width));
        g.drawLine(x, top, x, bottom);
    }
}

void drawBarFigure(QPainter &g, int x, const QRect &cell, const QString &figure)
{
    // A fixed baseline sank below the bar, and was cut at the row's foot, once the
    // rows grew shorter than the figure's font; centring keeps it on its bar.
    g.drawText(QRect(x, 0, qMax(0, cell.width() - x), cell.height()), Qt::AlignLeft | Qt::AlignVCenter, figure);
}

QString shownComments(const QString &comments)
{
    // The multiline option lets ^ match at the start of every line, so the mark and one following
    // space go from each line, not just the first.
    static const QRegularExpression mark(QStringLiteral("^\\x{0095} ?"), QRegularExpression::MultilineOption);
    return QString(comments).remove(mark);
}

QStringList statisticTexts(scoresCalculator &scores)
{
    // The position in the list is the only label a figure has, so a new order here must be matched
    // by whoever reads it.
    return {scores.getGroupAvgAsStr(), scores.calcMedian(), scores.getHiScore(),
            scores.getLoScore(),       scores.calcStdDev(), QString::number(scores.getTakeCt())};
}

void collapseSelection(QTextEdit *area)
{
    QTextCursor c = area->textCursor();
    if (!c.hasSelection())
        return;
    // textCursor returns a copy, so the change takes effect only when the cursor is set back.
    c.clearSelection();
    area->setTextCursor(c);
}

void printFont(QPainter &g, int points, bool bold)
{
    QFont f = g.font();
    const QStringList &style = Globals::gPrefs ? Globals::gPrefs->getSettings() : QStringList();
    if (!style.value(0).isEmpty())
        f.setFamily(style.at(0));
    // The size is set in pixels, so its printed height depends on the painter's scale. Qt rejects
    // pixel sizes below 1, hence the lower bound.
    f.setPixelSize(qMax(1, points));
    f.setBold(bold);
    g.setFont(f);
}

int defaultStyleSize()
{
    const qint64 size = Globals::gPrefs ? NumberText::leadingIntegerOr0(Globals::gPrefs->getSettings().value(4)) : 0;
    // Accepts 1 to 99: "14" gives 14, while a missing entry, "0" or "120" gives 12.
    return size > 0 && size < 100 ? int(size) : 12;
}

QString printDate()
{
    // The shared date is renewed before it is read, so a session running past midnight does not
    // print the day before.
    Globals::renewToday();
    return QLocale::system().toString(Globals::gToday().date(), QLocale::ShortFormat);
}

// Returns false without a message when the setup or the job is not obtained; only a failed start
// is reported. True means the drawing ran to its end.
bool printReport(const QString &title, const QString &failureHeadline,
                 const std::function<void(QPainter &g, PrintJob &job)> &draw)
{
    QString setupText;
    if (!Globals::gGetPrinterSetup(setupText))
        return false;
    const std::unique_ptr<PrintJob> job = Prompter::instance().print(title, setupText, false);
    if (!job)
        return false;
    QPainter g;
    if (!job->begin(g)) {
        Globals::gShowMsg(true, failureHeadline, QStringLiteral("The printer could not be started."));
        return false;
    }
    draw(g, *job);
    // Ended explicitly while the job still exists, since the painter draws on it.
    g.end();
    return true;
}

bool saveExport(const QString &suggestedName, const QByteArray &bytes, const QString &failureHeadline)
{
    const QString path = Prompter::instance().saveFile(
        QStringLiteral("Save the exported data"), QStringLiteral("Choose a location for the data file."),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), safeFileComponent(suggestedName),
        FileTypes1::dialogFilter(FileTypes1::Text().Name));
    if (path.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or short
    // write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Globals::gShowMsg(true, failureHeadline,
                          QStringLiteral("The file \"") + QFileInfo(path).fileName() +
                              QStringLiteral("\" could not be written: ") + file.errorString());
        return false;
    }
    return true;
}

} // namespace TestAnalysis
