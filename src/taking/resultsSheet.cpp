// The results window's official results sheet (printed and copied) and its saved misses list.
#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/printingLB.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "platform/PrintJob.h"
#include "platform/Prompter.h"
#include "taking/resultsScrn.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>

using namespace Globals;

namespace {
// The part of the missed list that fits one line of the sheet.
constexpr qsizetype kSheetMissesWidth = 60;

// The sheet's places, in points from the page's top-left corner.
constexpr int kSheetLabelX = 72;
constexpr int kSheetValueX = 180;
// Added to y for each further line; drawText takes y as the baseline, so text stands above the y
// it is given.
constexpr int kSheetLine = 16;
// Where a continued sheet begins on a further page.
constexpr int kSheetContinuedTop = 72;
} // namespace

// One set of finished texts for both outputs: printOneCopy() draws it and CopyToClip() joins it,
// so the printed and the copied results agree. resultsSheet() fills it afresh for each output.
struct resultsScrn::Sheet
{
    QString version, quizName, student, className, studentID, date, takeID, rawScore, percent, misses;
    QList<QPair<QString, QString>> categories;
    // The two parts of the missed list: the first 60 characters and the rest.
    QString missesFirst() const { return misses.left(kSheetMissesWidth); }
    QString missesRest() const { return misses.mid(kSheetMissesWidth); }
};

// Without a tester the name, class and ID stay blank; without a quiz the score falls to the text
// for scores that may not be seen.
resultsScrn::Sheet resultsScrn::resultsSheet() const
{
    renewToday();
    Sheet s;
    s.version = App::instance().getLongVers();
    s.quizName = gStripFileExt(gCurQuiz ? gCurQuiz->quizName : QString());
    if (gCurTester) {
        s.student = gCurTester->name;
        s.className = gCurTester->stClass;
        s.studentID = gCurTester->num;
    }
    s.date = QLocale().toString(gToday().date(), QLocale::ShortFormat);
    s.takeID = QStringLiteral("#") + resultsTakeID;
    // The null test comes first because the later branches use gCurQuiz. The permission comes
    // before ungradedEssay, so a student who may not see scores gets the same text either way.
    if (!gCurQuiz || !gCurQuiz->getBooleanParams(4)) {
        s.rawScore = QStringLiteral("You are NOT permitted to see your scores.");
        s.percent = QStringLiteral("---");
    } else if (ungradedEssay) {
        s.rawScore = gCurQuiz->getRawScore() + QStringLiteral(" *");
        s.percent = QStringLiteral("inc. - ungraded essay");
    } else {
        s.rawScore = gCurQuiz->getRawScore();
        s.percent = gCurQuiz->getPercent();
    }
    s.misses = missOrigNumList;
    for (int row = 0; row < catsReportLB()->ListCount(); ++row)
        s.categories.append({catsReportLB()->Cell(row, 0), catsReportLB()->Cell(row, 1)});
    return s;
}

// Getting no job ends the printing without a message, while a job that fails to begin is reported.
void resultsScrn::printResults()
{
    // The default page, not the kept page setup: the sheet's places are fixed.
    const std::unique_ptr<PrintJob> job = Prompter::instance().print(QStringLiteral("Official Results"), {}, false);
    if (!job)
        return;
    QPainter g;
    if (!job->begin(g)) {
        gShowMsg(true, QStringLiteral("The results could not be printed."),
                 QStringLiteral("The printer could not be started."));
        return;
    }
    printOneCopy(g, *job, resultsSheet());
    // The painter has to finish before the job it paints on goes away; job is declared first, so
    // it also outlives g on the early return.
    g.end();
}

void resultsScrn::printOneCopy(QPainter &g, PrintJob &job, const Sheet &s)
{
    // The painter starts at the printable area's corner; the sheet counts from the page's.
    const QRectF printable = job.pageLayout().paintRect(QPageLayout::Point);
    // With margins of 18 points, the label column's 72 falls 54 points into the printable area,
    // which is 72 from the page's edge. The bottom below needs no shift, as it is measured from
    // the page's corner like y.
    g.translate(-printable.topLeft());
    const qreal bottom = printable.bottom();

    QFont f(gPrefs && !gPrefs->settings.isEmpty() ? gPrefs->settings.at(0) : QString());
    // A size that is missing, not a number or not above zero becomes 12, and one above 72 is cut
    // to 72.
    const int size = gPrefs && gPrefs->settings.size() > 4 ? gPrefs->settings.at(4).toInt() : 0;
    f.setPixelSize(size > 0 ? qMin(size, 72) : 12);
    g.setFont(f);

    g.setPen(QColor(65, 117, 189));
    g.drawText(kSheetLabelX, 144, s.version);
    g.drawText(kSheetLabelX, 160, QStringLiteral("Official Results"));
    g.setPen(Qt::black);

    const QList<QPair<QString, QString>> head{
        {QStringLiteral("Quiz Name:"), s.quizName}, {QStringLiteral("Student:"), s.student},
        {QStringLiteral("Class:"), s.className},    {QStringLiteral("Student ID:"), s.studentID},
        {QStringLiteral("Date:"), s.date},          {QStringLiteral("Take ID:"), s.takeID},
    };
    int y = 192;
    for (const auto &[label, value] : head) {
        g.drawText(kSheetLabelX, y, label);
        g.drawText(kSheetValueX, y, value);
        y += kSheetLine;
    }
    // The six head lines end at 272, so this start leaves one blank line. It is a fixed place: an
    // eighth head line would be drawn over it.
    y = 304;
    g.drawText(kSheetLabelX, y, QStringLiteral("Raw Score:"));
    g.drawText(kSheetValueX, y, s.rawScore);
    y += kSheetLine;
    g.drawText(kSheetLabelX, y, QStringLiteral("Percentage:"));
    g.drawText(kSheetValueX, y, s.percent);
    y += kSheetLine;
    g.drawText(kSheetLabelX, y, QStringLiteral("Missed Ques #:"));
    g.drawText(kSheetValueX, y, s.missesFirst());
    y += kSheetLine;
    // The rest of a long list runs on in lines of the same width, never off the page's edge.
    const QString rest = s.missesRest();
    // The body runs at least once, so an empty rest still takes up its line. y moves only when
    // more text follows and so stays on the last line drawn: a rest of 130 characters goes to 352,
    // 368 and 384.
    qsizetype from = 0;
    do {
        g.drawText(kSheetValueX, y, rest.mid(from, kSheetMissesWidth));
        from += kSheetMissesWidth;
        if (from < rest.size())
            y += kSheetLine;
    } while (from < rest.size());

    if (s.categories.isEmpty())
        return;
    y += 2 * kSheetLine;
    g.drawText(kSheetLabelX, y, QStringLiteral("Category Results"));
    for (const auto &[category, result] : s.categories) {
        y += kSheetLine;
        // A long report goes on to further pages of the same job.
        if (y > bottom && job.newPage())
            y = kSheetContinuedTop;
        g.drawText(kSheetLabelX, y, category);
        g.drawText(kSheetValueX, y, result);
    }
}

void resultsScrn::CopyToClip()
{
    const Sheet s = resultsSheet();
    const QString eol = EOL;
    QString text = s.version + eol;
    text += QStringLiteral("Official Results") + eol + eol;
    text += QStringLiteral("Quiz Name: ") + s.quizName + eol;
    text += QStringLiteral("Student: ") + s.student + eol;
    text += QStringLiteral("Class: ") + s.className + eol;
    text += QStringLiteral("Student ID: ") + s.studentID + eol;
    text += QStringLiteral("Date: ") + s.date + eol;
    text += QStringLiteral("Take ID: ") + s.takeID + eol + eol;
    text += QStringLiteral("Raw Score: ") + s.rawScore + eol;
    text += QStringLiteral("Percentage: ") + s.percent + eol;
    // Unlike on the printed sheet, the rest stays one unbroken line here, and the line break
    // before it is written even when the rest is empty.
    text += QStringLiteral("Missed Ques #: ") + s.missesFirst() + eol + s.missesRest();
    if (!s.categories.isEmpty()) {
        text += eol + eol + QStringLiteral("Category Results:") + eol;
        for (const auto &[category, result] : s.categories)
            text += category + QStringLiteral(":   ") + result + eol;
    }
    QGuiApplication::clipboard()->setText(text);
    gShowMsg(false, QStringLiteral("The full results are on the Clipboard."),
             QStringLiteral("You can paste them into the program of your choice."));
}

// ---- Saved misses -------------------------------------------------------------

QStringList resultsScrn::savedMissesList() const
{
    QStringList saved;
    if (!gCurQuiz)
        return saved;
    QString numbers = missOrigNumList;
    numbers.remove(u' ');
    for (const QString &piece : numbers.split(u',', Qt::SkipEmptyParts)) {
        // The list counts questions from 1, the quiz from 0. A piece that is not a number converts
        // to 0 and gives -1, which the range test stops before getType() is asked; such a piece is
        // kept unchanged.
        const qint64 q = piece.toLongLong() - 1;
        const bool matching = q >= 0 && q <= gCurQuiz->getTotalQs() && gCurQuiz->getType(q) == 2;
        if (!matching) {
            saved << piece;
            continue;
        }
        // Its group came in with an earlier item of it.
        if (saved.contains(piece))
            continue;
        // One missed item brings in its whole group: if questions 5 to 8 are one group, "2,6,7"
        // becomes 2,5,6,7,8, and the 7 is skipped because the 6 already added it.
        for (qint64 i = gCurQuiz->matchGroupStart(q); i <= gCurQuiz->matchGroupEnd(q); ++i)
            saved << QString::number(i + 1);
    }
    return saved;
}

// Stores the misses that checkIfTestAvailable() can offer at a later take. Nothing is written when
// the list is empty, when there is no tester, or when the student keeps an earlier list.
void resultsScrn::createTestBtn_MouseUp()
{
    const QStringList saved = savedMissesList();
    if (saved.isEmpty() || !gCurTester)
        return;
    // Looked up and stored under the one name the test window looks it up by.
    const QString quiz = gCurTester->quizName;
    if (!DBCtrl::hasReviewTest(gCurTester->ID, quiz).isEmpty() && !askReplaceSavedList())
        return;
    if (DBCtrl::insertRevTest(gCurTester->ID, quiz, saved.join(u',')) > 0) {
        gShowMsg(false,
                 QStringLiteral("Your missed answers have been saved to the database. When you elect to take this test "
                                "again, you will have the chance to take only your missed questions."),
                 QStringLiteral("You may also take the whole test again."));
    } else {
        gShowMsg(true, QStringLiteral("There was an error saving your misses to the database."),
                 QStringLiteral("You will still be able to repeat this test."));
    }
}

bool resultsScrn::askReplaceSavedList()
{
    Prompter::Question q;
    q.message = QStringLiteral("You have a previous misses list for this quiz. Replace the previous list?");
    q.explanation = QStringLiteral("You can keep the previous list is you wish");
    q.action = QStringLiteral("Replace");
    q.cancel = QStringLiteral("Keep Previous");
    // Escape counts as Keep Previous, so it takes an explicit Replace to give up the stored list.
    q.escape = Prompter::Cancel;
    return Prompter::instance().ask(q) == Prompter::Action;
}
