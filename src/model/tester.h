#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class vdrQuiz;
struct EssayFile;

// The person taking a test and what grading gave them: points, the missed
// questions with the answer recorded for each, and the essay answers. It writes
// what leaves the quiz: one essay file per essay answer (in "VDR_Data/Essays",
// waiting for hand grading, once the take's score row is stored) and one survey
// row per survey answer.
class tester
{
public:
    QList<qint64> missedQNums; // question indices, in the order recorded
    qint64 quizTotalQs = 0;    // the quiz's last question index, set by the test window
    qint64 ID = 0;             // the student number
    QString name;              // first name, a blank, last name
    QString num;               // the student's unique id
    QString quizName;          // the quiz file name with its extension
    QString stClass;

    tester() = default;
    tester(qint64 studentNumber, const QString &studentName, const QString &className, const QString &uniqueID,
           const QString &quizFileName);
    virtual ~tester();

    // Records a miss of the question with the answer or marker that goes with it.
    virtual void addToMisses(qint64 question, const QString &answer);
    virtual void addToPoints(qint64 points);
    // Keeps the essay for the result e-mail and for its essay file, which writeEssayFiles()
    // writes once the take's score row is stored. A second essay for the same question (the
    // take graded again) replaces the first one's file.
    virtual void addEssay(const QString &essay, qint64 question, qint64 points);
    // Writes the essay files of the essays kept since the last call and forgets them: with
    // the take id of the stored score row (takeID above 0), or in the older layout without a
    // take when none could be stored. False when a file could not be written (shown once).
    bool writeEssayFiles(qint64 takeID);
    // The number of essays whose files wait for writeEssayFiles().
    qint64 pendingEssayCount() const { return pendingEssays.size(); }
    virtual qint64 getPtsEarned() const { return pointsEarned; }
    // The record's own list of missed question indices.
    virtual const QList<qint64> &getMissesNums() const { return missedQNums; }
    // The plain-text result e-mail body, with the score texts of the current quiz.
    // Renews today's date: call it on the interface thread and hand the text to the sender.
    virtual QString getEmailBody(const QString &missedList) const;
    // The body with the score texts of the given quiz.
    virtual QString getEmailBody(const QString &missedList, const vdrQuiz &quiz) const;
    // Stores one survey answer as a row of the database under this quiz's name.
    virtual void addToSurvey(qint64 question, const QString &answer);
    // The answer recorded with miss i (from 0); empty outside the list.
    virtual QString getAWrongAnswer(qint64 i) const;
    // Clears points and misses; the essays and the identity stay.
    virtual void reinitVars();

    // The essay answers handed over, in the order graded.
    const QStringList &essays() const { return myEssays; }
    // Stores the finished take of quiz as a score row: the new take number,
    // -1 after a failed insert, 0 when the take numbers could not be read.
    qint64 insertScore(const vdrQuiz &quiz, const QString &missList) const;

    // The essay file name of this taker's answer to the question at index, with the take
    // id when there is one: the quiz name without its periods, commas, blanks and path separators.
    QString essayFileName(qint64 question, qint64 takeID = 0) const;
    // The essay file of this taker's answer: identity, points, question index, today's date,
    // the text, and the take when takeID is above 0 (the older layout otherwise).
    EssayFile essayFile(const QString &essay, qint64 question, qint64 points, qint64 takeID) const;

private:
    struct PendingEssay
    {
        QString text;
        qint64 question;
        qint64 points;
    };
    bool writePendingEssays(qint64 takeID, bool report);

    QStringList wrongAnswers;
    qint64 pointsEarned = 0;
    QStringList myEssays;
    QList<PendingEssay> pendingEssays;
};
