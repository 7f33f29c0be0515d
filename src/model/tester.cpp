/*
 * Collects what grading reports about one test taker and passes it on as a score row, survey rows,
 * essay files and an e-mail body. Misses, points and essays build up in memory first. Essays wait
 * until writeEssayFiles receives the take id that insertScore returned, and the destructor writes
 * those still waiting.
 */
#include "model/tester.h"

#include "app/DBCtrl.h"
#include "app/FileUtilities.h"
#include "app/Globals.h"
#include "model/EssayFile.h"
#include "model/ModelFolders.h"
#include "model/vdrQuiz.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <utility>

namespace {
const QString kEssayFolder = QStringLiteral("Essays");

// Follows the default locale, so the same day can read differently on another machine.
QString shortDate(const QDateTime &when)
{
    return QLocale().toString(when.date(), QLocale::ShortFormat);
}
} // namespace

// The class name comes before the unique id in the parameters. Both are strings, so swapped
// arguments would still compile.
tester::tester(qint64 studentNumber, const QString &studentName, const QString &className, const QString &uniqueID,
               const QString &quizFileName)
    : ID(studentNumber), name(studentName), num(uniqueID), quizName(quizFileName), stClass(className)
{
}

tester::~tester()
{
    // A take whose results never came to be stored still leaves its essays to be graded.
    writePendingEssays(0, false);
}

// Both lists grow together, so getAWrongAnswer(i) belongs to missedQNums[i]; reinitVars clears
// both for the same reason.
void tester::addToMisses(qint64 question, const QString &answer)
{
    missedQNums.append(question);
    wrongAnswers.append(answer);
}

void tester::addToPoints(qint64 points)
{
    pointsEarned += points;
}

QString tester::essayFileName(qint64 question, qint64 takeID) const
{
    // The name comes from a record filled just like the one that is written; the essay text and
    // the points are left blank here.
    return essayFile(QString(), question, 0, takeID).fileName();
}

EssayFile tester::essayFile(const QString &essay, qint64 question, qint64 points, qint64 takeID) const
{
    EssayFile e;
    // insertScore reports failure as -1 or 0, and both lead to version 1 with take id 0.
    e.version = takeID > 0 ? EssayFile::kCurrentVersion : 1;
    e.takeID = takeID > 0 ? takeID : 0;
    e.studentNumber = ID;
    e.points = points;
    e.question = question;
    e.studentName = name;
    e.className = stClass;
    e.quizName = quizName;
    e.takeDate = shortDate(Globals::gToday());
    e.essay = essay;
    return e;
}

void tester::addEssay(const QString &essay, qint64 question, qint64 points)
{
    // Listed at once, so that the result e-mail carries the essay even when no file can be written.
    myEssays.append(essay);
    // Keeps one waiting entry per question: grading question 3 again overwrites its entry in
    // place, with the new text and points.
    for (PendingEssay &p : pendingEssays) {
        if (p.question == question) {
            p = PendingEssay{essay, question, points};
            return;
        }
    }
    pendingEssays.append(PendingEssay{essay, question, points});
}

bool tester::writeEssayFiles(qint64 takeID)
{
    return writePendingEssays(takeID, true);
}

bool tester::writePendingEssays(qint64 takeID, bool report)
{
    if (pendingEssays.isEmpty())
        return true;
    // The list is emptied before anything is written. A failed write is therefore not tried again
    // by a later call or by the destructor, and a second call finds nothing to do and returns
    // true.
    const QList<PendingEssay> essays = std::exchange(pendingEssays, {});
    const QString data = ModelFolders::defaultLocation(2);
    if (data.isEmpty()) {
        if (report)
            Globals::gShowMsg(true, QStringLiteral("Unable to write to the 'VDR_Data/Essays' folder"),
                              QStringLiteral("Permissions may not allow writing to this folder."));
        return false;
    }
    const QString folder = QDir(data).filePath(kEssayFolder);
    if (Globals::gCreateNewFolder(folder))
        FileUtilities::keepPrivate(folder); // inside the private data folder; the essay files are 0600
    bool allWritten = true;
    // The write stands to the left of &&, so each essay is still attempted after an earlier one
    // has failed.
    for (const PendingEssay &p : essays)
        allWritten = !essayFile(p.text, p.question, p.points, takeID).writeInto(folder).isEmpty() && allWritten;
    if (!allWritten && report)
        Globals::gShowMsg(true, QStringLiteral("Unable to save Essay to the 'VDR_Data/Essays' folder."),
                          QStringLiteral("Permissions may not allow writing to this folder."));
    return allWritten;
}

QString tester::getEmailBody(const QString &missedList) const
{
    if (Globals::gCurQuiz)
        return getEmailBody(missedList, *Globals::gCurQuiz);
    // Without a current quiz, a temporary one made from the quiz name supplies the score texts; it
    // lives until the call returns.
    return getEmailBody(missedList, vdrQuiz(quizName));
}

QString tester::getEmailBody(const QString &missedList, const vdrQuiz &quiz) const
{
    // Must come before the date line below, which reads the stored date through gToday.
    Globals::renewToday();
    const QString eol = Globals::EOL;
    QString body;
    body += QStringLiteral("Student: ") + name + eol;
    body += QStringLiteral("Student ID: ") + num + eol;
    body += QStringLiteral("Student's Class: ") + stClass + eol;
    body += QStringLiteral("Quiz: ") + Globals::gStripFileExt(quizName) + eol;
    body += QStringLiteral("Date Taken: ") + shortDate(Globals::gToday()) + eol;
    body += eol;
    body += QStringLiteral("Raw Score: ") + quiz.getRawScore(*this) + eol;
    body += QStringLiteral("Percent: ") + quiz.getPercent(*this) + eol;
    body += QStringLiteral("Missed Questions from original order: ") + missedList + eol;
    if (!myEssays.isEmpty()) {
        body += QStringLiteral("Student Essay(s): ") + eol;
        for (const QString &essay : myEssays)
            body += essay + eol + eol;
    }
    return body;
}

void tester::addToSurvey(qint64 question, const QString &answer)
{
    DBCtrl::sv_InsertSurvey(quizName, question, answer);
}

QString tester::getAWrongAnswer(qint64 i) const
{
    // The range check makes a negative or too large index give an empty string instead of an
    // invalid access.
    return i >= 0 && i < wrongAnswers.size() ? wrongAnswers.at(i) : QString();
}

void tester::reinitVars()
{
    missedQNums.clear();
    wrongAnswers.clear();
    pointsEarned = 0;
}

qint64 tester::insertScore(const vdrQuiz &quiz, const QString &missList) const
{
    // The raw score is taken from the quiz at this moment, so grading must be finished and
    // quizTotalQs set before the call.
    TakerInfo info;
    info.ID = ID;
    info.name = name;
    info.stClass = stClass;
    info.quizName = quizName;
    info.quizTotalQs = quizTotalQs;
    info.rawScore = quiz.getRawScore(*this);
    return DBCtrl::sc_InsertScore(info, missList);
}
