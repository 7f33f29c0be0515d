// Grading a finished take into the test taker, and the score texts.
#include "model/vdrQuiz.h"

#include "app/Globals.h"
#include "model/NumberText.h"
#include "model/tester.h"

namespace {
// An answer with this text counts as no answer in the multiple choice graders.
const QString kTimeOut = QStringLiteral("*Time");
// Stored in place of a correct answer in a short answer question; matchCaseReq looks for it there.
const QString kMatchCase = QStringLiteral("match case");

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Each part followed by a tab, without the tabs at the end.
QString missText(const QStringList &parts)
{
    return parts.join(QLatin1Char('\t'));
}
} // namespace

void vdrQuiz::gradeTheTest()
{
    if (Globals::gCurTester)
        gradeTheTest(*Globals::gCurTester);
}

void vdrQuiz::gradeTheTest(tester &taker)
{
    // Clears the earlier results first, so that grading again does not add to them.
    taker.reinitVars();
    for (qint64 p = 0; p <= takeCount && p < takeArray.size(); ++p) {
        // The graders read the question through curQNum, so the take position is set before
        // setTakeQues. Neither number is put back after grading.
        takeCurNum = p;
        setTakeQues();
        if (!hasQuestion(curQNum))
            continue;
        const quint8 kind = myData.at(curQNum).QType();
        switch (kind) {
        case 0:
            gradeMult1(taker);
            break;
        case 1:
            gradeMult5(taker);
            break;
        case 2:
            // gradeMatch grades the whole group and returns the position of its last item; the
            // loop's own step then goes past it. For items at positions 3 to 5 it returns 5, and
            // grading goes on at 6.
            p = gradeMatch(taker);
            break;
        case 3:
            gradeSA1(taker);
            break;
        case 4:
            gradeSA5(taker);
            break;
        case 5:
        case 6:
            // Essays earn no points here: the text is handed over with the points it can earn, and
            // the question is listed among the misses as "***".
            taker.addEssay(currentAnswer(), curQNum, myData.at(curQNum).QPts());
            taker.addToMisses(curQNum, QStringLiteral("***"));
            break;
        case 7:
        case 8:
        case 9:
            // Survey answers are only collected; they give neither points nor misses.
            taker.addToSurvey(curQNum, currentAnswer());
            break;
        case 10:
            gradeRank(taker);
            break;
        default:
            break;
        }
    }
}

void vdrQuiz::gradeMult1(tester &taker)
{
    const QString answer = currentAnswer();
    const qData &q = myData.at(curQNum);
    bool right = false;
    // An empty or unreadable answer names no answer field: it is wrong, never field 0.
    if (!sameText(answer, kTimeOut)) {
        // The answer is the number of the chosen field, counted from 0: "2" is right for the flags
        // 0, 0, 1, 0.
        if (const std::optional<qint64> chosen = NumberText::leadingInteger(answer)) {
            const QStringList flags = q.getCorAnsAsArray();
            right = *chosen >= 0 && *chosen < flags.size() && flags.at(*chosen).trimmed() == QLatin1String("1");
        }
    }
    if (right)
        taker.addToPoints(q.QPts());
    else
        taker.addToMisses(curQNum, answer);
}

// Each field is judged by itself, so leaving a wrong field unmarked counts as much as marking a
// right one. With flags 1, 0, 1, 0, x and the answer "0,1", fields 0 and 3 are right and the
// misses are 1 and 2.
void vdrQuiz::gradeMult5(tester &taker)
{
    const QString answer = currentAnswer();
    const qData &q = myData.at(curQNum);
    const QStringList entries = answer.isEmpty() ? QStringList() : answer.split(QLatin1Char(','));
    if (entries.size() == 1 && sameText(entries.first().trimmed(), kTimeOut)) {
        taker.addToMisses(curQNum, QStringLiteral("T"));
        return;
    }
    QList<qint64> chosen;
    for (const QString &e : entries) {
        if (sameText(e.trimmed(), kTimeOut))
            continue;
        if (const std::optional<qint64> n = NumberText::leadingInteger(e))
            chosen.append(*n);
    }
    const QStringList flags = q.getCorAnsAsArray();
    QStringList wrong;
    qint64 rightFields = 0;
    qint64 examined = 0;
    for (qint64 j = 0; j < 7 && j < flags.size(); ++j) {
        const QString flag = flags.at(j).trimmed();
        // An "x" flag ends the fields in use, so the ones after it are neither examined nor
        // counted.
        if (sameText(flag, QStringLiteral("x")))
            break;
        ++examined;
        const bool isChosen = chosen.contains(j);
        if ((flag == QLatin1String("1") && isChosen) || (flag == QLatin1String("0") && !isChosen))
            ++rightFields;
        else
            wrong.append(QString::number(j));
    }
    // Nothing marked earns nothing; a question never gives more than its points.
    if (!chosen.isEmpty()) {
        const qint64 pts = q.QPts();
        // A question worth one point is all or nothing; otherwise each right field earns a point
        // up to the question's value. Two right fields of four earn 2 of 4 points, but 0 of 1.
        const qint64 earned = pts == 1 ? (rightFields == examined ? 1 : 0) : qMin(rightFields, pts);
        if (earned > 0)
            taker.addToPoints(earned);
    }
    // Without this second case, a question whose flags are all 0 would show no miss when nothing
    // was marked, although it earned nothing.
    if (!wrong.isEmpty())
        taker.addToMisses(curQNum, missText(wrong));
    else if (chosen.isEmpty())
        taker.addToMisses(curQNum, answer);
}

qint64 vdrQuiz::gradeMatch(tester &taker)
{
    for (;;) {
        setTakeQues();
        const qData &item = myData.at(curQNum);
        QString answer = currentAnswer();
        // The asterisk makes an unanswered item visible among the misses, and keeps it from
        // equalling an empty correct answer.
        if (answer.isEmpty())
            answer = QStringLiteral("*");
        if (sameText(answer, item.CorAns()))
            taker.addToPoints(item.QPts());
        else
            taker.addToMisses(curQNum, answer);
        // Read before incTakeNum moves the take on to the next item.
        const bool lastItem = isLastMatch(curQNum);
        incTakeNum();
        // The group ends at its last item, at the end of the take, or where matching items stop.
        if (lastItem || takeCurNum > takeCount || takeCurNum >= takeArray.size() ||
            !hasQuestion(takeArray.at(takeCurNum)) || myData.at(takeArray.at(takeCurNum)).QType() != 2)
            return takeCurNum - 1;
    }
}

bool vdrQuiz::isSA1Right(const QString &answer) const
{
    const QString given = answer.trimmed();
    const Qt::CaseSensitivity cs = matchCaseReq() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Any one accepted answer is enough. Blank ones are left out by getSAAnswerArray, so an empty
    // answer is never right.
    for (const QString &accepted : getSAAnswerArray()) {
        if (given.compare(accepted.trimmed(), cs) == 0)
            return true;
    }
    return false;
}

void vdrQuiz::gradeSA1(tester &taker)
{
    const QString answer = currentAnswer();
    if (isSA1Right(answer))
        taker.addToPoints(myData.at(curQNum).QPts());
    else
        taker.addToMisses(curQNum, answer);
}

// The answers may come in any order. Each accepted answer looks for a given one, and given answers
// that match nothing cost no points.
void vdrQuiz::gradeSA5(tester &taker)
{
    const QString answer = currentAnswer();
    QStringList given = answer.isEmpty() ? QStringList() : answer.split(QLatin1Char('\t'));
    const Qt::CaseSensitivity cs = matchCaseReq() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringList accepted = getSAAnswerArray();
    qint64 found = 0;
    QStringList wrong;
    for (const QString &a : accepted) {
        const QString want = a.trimmed();
        qsizetype hit = -1;
        // With Paris and Rome accepted and case ignored, "Paris" and "paris" find one answer: the
        // first is used up by Paris, and Rome is listed as incorrect.
        for (qsizetype i = 0; i < given.size() && hit < 0; ++i) {
            if (given.at(i).trimmed().compare(want, cs) == 0)
                hit = i;
        }
        if (hit >= 0) {
            ++found;
            given.removeAt(hit); // one given answer finds one accepted answer
        } else {
            wrong.append(QStringLiteral("incorrect"));
        }
    }
    const qint64 pts = myData.at(curQNum).QPts();
    // One point is given only when every accepted answer was found; a higher value gives a point
    // per answer found, up to that value.
    const qint64 earned = pts == 1 ? (found == accepted.size() ? 1 : 0) : qMin(found, pts);
    if (earned > 0)
        taker.addToPoints(earned);
    if (!wrong.isEmpty())
        taker.addToMisses(curQNum, missText(wrong));
}

void vdrQuiz::gradeRank(tester &taker)
{
    const QString answer = currentAnswer();
    const QStringList right = myData.at(curQNum).CorAns().split(QLatin1Char('\t'));
    const QStringList given = answer.split(QLatin1Char('\t'));
    // The order must match at every place, with no part credit: B, A, C against A, B, C is a miss.
    // The lengths are compared first, so the loop never reads past the shorter list.
    bool same = right.size() == given.size();
    for (qsizetype i = 0; same && i < right.size(); ++i)
        same = sameText(right.at(i), given.at(i));
    if (same)
        taker.addToPoints(myData.at(curQNum).QPts());
    else
        taker.addToMisses(curQNum, answer);
}

// ---- Score texts and read-only queries ------------------------------------------------------

QString vdrQuiz::getRawScore() const
{
    return Globals::gCurTester ? getRawScore(*Globals::gCurTester) : getRawScore(tester());
}

QString vdrQuiz::getRawScore(const tester &taker) const
{
    return QString::number(taker.getPtsEarned()) + QStringLiteral(" of ") + QString::number(calcTestPoints());
}

QString vdrQuiz::getPercent() const
{
    return Globals::gCurTester ? getPercent(*Globals::gCurTester) : getPercent(tester());
}

QString vdrQuiz::getPercent(const tester &taker) const
{
    const qint64 possible = calcTestPoints();
    // Without points to earn, as in a quiz of surveys alone, there is no percentage to work out,
    // so dashes are shown.
    if (possible <= 0)
        return QStringLiteral("---");
    return QString::number(qint64(Globals::calcPercent(taker.getPtsEarned(), possible))) + QLatin1Char('%');
}

bool vdrQuiz::isMatchMiss(const QList<qint64> &missed) const
{
    return missed.contains(curQNum);
}

QStringList vdrQuiz::getSAAnswerArray() const
{
    QStringList out;
    if (!hasQuestion(curQNum))
        return out;
    const qData &q = myData.at(curQNum);
    // Field 0 is the question's own text, so the accepted answers start at field 1.
    for (int f = 1; f < qData::kFieldCount; ++f) {
        const QString text = q.getQorATextOnly(f);
        if (!text.trimmed().isEmpty())
            out.append(text);
    }
    return out;
}

bool vdrQuiz::matchCaseReq() const
{
    return hasQuestion(curQNum) && sameText(myData.at(curQNum).CorAns(), kMatchCase);
}

QString vdrQuiz::getCorAnsForRank() const
{
    return hasQuestion(curQNum) ? myData.at(curQNum).CorAns() : QString();
}

qint64 vdrQuiz::getCurPts() const
{
    // Gives 0 without a current question, where getQuesPts gives 1.
    return hasQuestion(curQNum) ? myData.at(curQNum).QPts() : 0;
}
