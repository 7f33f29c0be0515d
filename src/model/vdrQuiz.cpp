/*
 * Gives index-checked access to the quiz's stored questions and checks them for gaps. Reading a
 * question's kind outside the list throws, while reading its text there gives an empty string, so
 * callers must handle both outcomes. The two checks go through the list in stored order: one stops
 * at the first question without text and names it, the other goes through the whole list and
 * gathers its findings into one message.
 */
#include "model/vdrQuiz.h"

#include "app/Globals.h"
#include "platform/Errors.h"
#include "platform/rtf/Rtf.h"

vdrQuiz::vdrQuiz(const QString &name) : quizName(name), myCurCats(QString()) {}

vdrQuiz::~vdrQuiz() = default;

qint64 vdrQuiz::getTotalQs() const
{
    return myData.size() - 1;
}

QList<qData> &vdrQuiz::getMyData()
{
    return myData;
}

quint8 vdrQuiz::getType(qint64 question) const
{
    if (question < 0 || question >= myData.size())
        throw OutOfBoundsException(QStringLiteral("question %1 of the quiz").arg(question));
    return myData.at(question).QType();
}

QString vdrQuiz::getQuizFldTextByIndex(qint64 question, qint64 field, bool plainOnly) const
{
    if (question < 0 || question >= myData.size() || field < 0 || field >= qData::kFieldCount)
        return QString();
    const qData &q = myData.at(question);
    // The range check above must come before this narrowing to quint8: without it, field 256 would
    // wrap to 0 and return the question text.
    return plainOnly ? q.getQorATextOnly(field) : q.getQorA(quint8(field));
}

bool vdrQuiz::hasEmptyQ()
{
    for (qsizetype i = 0; i < myData.size(); ++i) {
        if (myData.at(i).getQorA(0).isEmpty()) {
            // The message counts from 1, so index 0 is shown as question 1. Returning here means
            // one notice at most, however many questions are empty.
            Globals::gShowMsg(true,
                              QStringLiteral("Question number ") + QString::number(i + 1) + QStringLiteral(" is empty"),
                              QStringLiteral("Please delete or complete this question."));
            return true;
        }
    }
    return false;
}

void vdrQuiz::flightCheck()
{
    // An empty quiz has no last index to clamp to (it would read as 65535).
    if (!myData.isEmpty())
        myParams.CheckHiTotals(quint16(qMin<qint64>(getTotalQs(), 0xFFFF)));

    // Each slot keeps the last finding of its kind.
    QString content; // an empty question or a missing correct answer
    QString points;  // a question worth nothing or a rank order too short
    const QString noAnswer = QStringLiteral("WARNING! At least 1 question does not have a correct answer set.");
    for (const qData &q : std::as_const(myData)) {
        const quint8 kind = q.QType();
        // Kind 2 is exempt from the blank-text test but still goes through the answer and points
        // tests below.
        if (kind != 2 && Rtf::isBlank(q.getQorA(0))) {
            content = QStringLiteral("At least 1 question is empty. Be sure to correct before giving this test.");
            // A blank question skips the remaining tests, so its missing answer or points are not
            // reported as well.
            continue;
        }
        if (kind <= 2 && q.CorAns().isEmpty())
            content = noAnswer;
        // For kinds 3 and 4 the answer is looked for in field 1, not in CorAns.
        if ((kind == 3 || kind == 4) && q.getQorA(1).isEmpty())
            content = noAnswer;
        if (kind <= 6 && q.QPts() == 0)
            points = QStringLiteral("At least 1 question does not have the proper number of points");
        // Splitting an empty string still yields one entry, so "fewer than 2" covers no items as
        // well as a single one; "A", tab, "B" gives 2 and passes.
        if (kind == 10 && q.CorAns().split(QLatin1Char('\t')).size() < 2)
            points = QStringLiteral("The rank_order question must have at least 2 items.");
    }
    if (content.isEmpty() && points.isEmpty())
        return;
    Globals::gShowMsg(true, content + Globals::EOL + points, QStringLiteral("The save will continue."));
}
