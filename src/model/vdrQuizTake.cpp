// The take order built from the give type, the take position, paused takes
// and misses-only retakes.
#include "model/vdrQuiz.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "model/NumberText.h"
#include "model/tester.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {
constexpr quint8 kMatchKind = 2;
// Kinds 7 and above (the survey kinds and rank order) are never shuffled and come last.
constexpr quint8 kFirstLateKind = 7;

// A paused take's answers text in the escaped form begins with this character;
// inside it "%" and "^" are written as "%25" and "%5E", so no answer holds "^".
const QChar kEscapedForm(0x1E);
// After the escaped form's mark, this character and a decimal take position
// begin a text that holds the answers of every take position.
const QChar kPositionMark(0x1F);
const QString kPauseSeparator = QStringLiteral("^^");

// Working one character at a time keeps the "%" of a new code from being escaped again: "50%^"
// becomes "50%25%5E". The position mark is escaped too, so that a first answer beginning with it
// is not taken for a stored position.
QString escapeAnswer(const QString &answer)
{
    QString out;
    out.reserve(answer.size());
    for (const QChar c : answer) {
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%25");
        else if (c == QLatin1Char('^'))
            out += QStringLiteral("%5E");
        else if (c == kPositionMark)
            out += QStringLiteral("%1F");
        else
            out += c;
    }
    return out;
}

// A single pass undoes one level of escaping only: "%255E" becomes "%5E" and not "^". A "%" that
// begins no known code is kept as it stands.
QString unescapeAnswer(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 2 < text.size()) {
            const QStringView code = QStringView(text).mid(i + 1, 2);
            if (code.compare(QLatin1String("25"), Qt::CaseInsensitive) == 0) {
                out += QLatin1Char('%');
                i += 2;
                continue;
            }
            if (code.compare(QLatin1String("5E"), Qt::CaseInsensitive) == 0) {
                out += QLatin1Char('^');
                i += 2;
                continue;
            }
            if (code.compare(QLatin1String("1F"), Qt::CaseInsensitive) == 0) {
                out += kPositionMark;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The question indices of a text of decimal numbers joined by ","; entries that are no number are left out.
QList<qint64> indicesOf(const QString &text, qint64 offset)
{
    QList<qint64> out;
    if (text.isEmpty())
        return out;
    for (const QStringView entry : QStringView(text).split(QLatin1Char(','))) {
        if (const std::optional<qint64> n = NumberText::leadingInteger(entry))
            out.append(*n + offset);
    }
    return out;
}
} // namespace

// ---- Walking the take ----------------------------------------------------------------------

void vdrQuiz::setTakeQues()
{
    // Past the end of the take there is no question to make current.
    if (takeCurNum >= 0 && takeCurNum < takeArray.size())
        curQNum = takeArray.at(takeCurNum);
}

// The answer is filed under the question's index, not the take position, so it stays with its
// question however the take was shuffled.
void vdrQuiz::setStudentAns(const QString &answer)
{
    if (takeCurNum < 0 || takeCurNum >= takeArray.size())
        return;
    const qint64 q = takeArray.at(takeCurNum);
    if (q >= 0 && q < ansMade.size())
        ansMade[q] = answer;
}

// takeCount is the last position, not the number of questions: with three questions it is 2, and
// the test ends when takeCurNum reaches 3. An empty take has -1 and is over at once.
bool vdrQuiz::endOfTest() const
{
    return takeCurNum > takeCount;
}

// With setCurrent the call also moves curQNum to the question at the take position. Kinds 1 and 8
// hold several answers joined by commas, kind 4 by tabs. An empty answer still gives a list with
// one empty entry.
QStringList vdrQuiz::getAnsMade(bool setCurrent)
{
    if (setCurrent)
        setTakeQues();
    const QString answer = currentAnswer();
    const quint8 kind = hasQuestion(curQNum) ? myData.at(curQNum).QType() : 255;
    if (kind == 1 || kind == 8)
        return answer.split(QLatin1Char(','));
    if (kind == 4)
        return answer.split(QLatin1Char('\t'));
    return {answer};
}

// Sums the questions of the take as built, unlike calcTotPoints, which works from the give
// parameters before a take exists.
qint64 vdrQuiz::calcTestPoints() const
{
    qint64 total = 0;
    for (qint64 p = 0; p <= takeCount && p < takeArray.size(); ++p) {
        if (hasQuestion(takeArray.at(p)))
            total += myData.at(takeArray.at(p)).QPts();
    }
    return total;
}

QString vdrQuiz::currentAnswer() const
{
    return curQNum >= 0 && curQNum < ansMade.size() ? ansMade.at(curQNum) : QString();
}

// ---- Building the take order ---------------------------------------------------------------

void vdrQuiz::shuffleIndices(QList<qint64> &list) const
{
    Globals::gShuffle(list);
}

// Match items go first and unshuffled, so their groups stay together; then come the shuffled
// questions, then the late kinds. lastIndex is a position in the result: with three match items
// and lastIndex 4, two more questions are added. curQNum serves as the loop variable and ends past
// the last question, so callers must set it again before using it.
QList<qint64> vdrQuiz::createShuffleWithMatches(qint64 lastIndex)
{
    QList<qint64> matching, rest, late, result;
    for (curQNum = 0; curQNum <= getTotalQs(); ++curQNum) {
        if (isGivable(curQNum))
            (myData.at(curQNum).QType() == kMatchKind ? matching : rest).append(curQNum);
    }
    result = matching;
    if (result.size() - 1 == lastIndex)
        return result;
    // Going backwards lets takeAt remove entries without shifting those still to be visited. It
    // leaves late in reverse order, which the backward loop below turns round again.
    for (qsizetype i = rest.size() - 1; i >= 0; --i) {
        if (myData.at(rest.at(i)).QType() >= kFirstLateKind)
            late.append(rest.takeAt(i));
    }
    shuffleIndices(rest);
    for (qsizetype i = 0; i < rest.size() && result.size() - 1 != lastIndex; ++i)
        result.append(rest.at(i));
    for (qsizetype i = late.size() - 1; i >= 0 && result.size() - 1 < lastIndex; --i)
        result.append(late.at(i));
    return result;
}

// Here lastIndex limits which questions are considered, not how many are returned as in
// createShuffleWithMatches. Since the late kinds stand at the end, shortening the result drops
// them first.
QList<qint64> vdrQuiz::CreateShuffleWithSurveys(qint64 lastIndex)
{
    QList<qint64> shuffled, late;
    for (qint64 q = 0; q <= lastIndex && q < myData.size(); ++q) {
        if (isGivable(q))
            (myData.at(q).QType() >= kFirstLateKind ? late : shuffled).append(q);
    }
    shuffleIndices(shuffled);
    return shuffled + late;
}

// Entry n of the counts is how many questions category n may give. The first ones in the list win,
// so a shuffled list makes the choice random: counts 2 and 0 with categories 0, 1, 0, 0 keep the
// first and third question. No value means the filter could not be applied, which differs from an
// empty result.
std::optional<QList<qint64>> vdrQuiz::filterByCategory(const QList<qint64> &list)
{
    const QStringList &counts = myCurCats.getNumGiveByCatAsArray();
    if (counts.isEmpty())
        return std::nullopt;
    QList<qint64> taken(counts.size(), 0);
    QList<qint64> result;
    for (const qint64 q : list) {
        const quint8 cat = hasQuestion(q) ? myData.at(q).QCat() : quint8(255);
        if (!hasQuestion(q) || cat >= counts.size()) {
            Globals::gShowMsg(true, QStringLiteral("There was an error in adding categories."),
                              QStringLiteral("Please contact the test administrator."));
            return std::nullopt;
        }
        if (NumberText::leadingIntegerOr0(counts.at(cat)) > taken.at(cat)) {
            ++taken[cat];
            result.append(q);
        }
    }
    return result;
}

// Both ends of the range are included. A range that matches nothing gives an empty list; no value
// is returned only when an index has no question.
std::optional<QList<qint64>> vdrQuiz::filterByDifficulty(const QList<qint64> &list)
{
    const qint64 lo = myParams.diffRangeLo;
    const qint64 hi = myParams.diffRangeHi;
    QList<qint64> result;
    for (const qint64 q : list) {
        if (!hasQuestion(q)) {
            Globals::gShowMsg(true, QStringLiteral("There was an error in adding questions by difficulty."),
                              QStringLiteral("Please contact the test administrator."));
            return std::nullopt;
        }
        const qint64 d = myData.at(q).QDiff() & 0xFF;
        if (lo <= d && d <= hi)
            result.append(q);
    }
    return result;
}

QList<qint64> vdrQuiz::validIndices(const QList<qint64> &list) const
{
    QList<qint64> out;
    out.reserve(list.size());
    for (const qint64 q : list) {
        if (isGivable(q))
            out.append(q);
    }
    return out;
}

// takeCount becomes the last position, or -1 for an empty take. ansMade is sized by the quiz, not
// the take, because answers are filed by question index. The position goes back to 0, so a caller
// that resumes must set its own afterwards.
void vdrQuiz::finishBuild()
{
    takeCount = takeArray.size() - 1;
    ansMade.resize(myData.size()); // answers already there keep their text
    takeCurNum = 0;
}

void vdrQuiz::initForTake()
{
    takeArray.clear();
    const qint64 last = getTotalQs();
    switch (myParams.giveMethod) {
    case 0: // the sequential range; indices past the last question are not given
        for (qint64 q = myParams.seqLo; q <= myParams.seqHi && q <= last; ++q) {
            if (isGivable(q))
                takeArray.append(q);
        }
        break;
    case 1:
        if (containsMatchTypes()) {
            takeArray = createShuffleWithMatches(myParams.randomTot);
        } else {
            const QList<qint64> all = CreateShuffleWithSurveys(last);
            // The cut comes after the shuffle so that the choice is random as well as the order.
            // With randomTot 9 and thirty questions, the first ten are kept.
            takeArray = all.mid(0, qMin<qsizetype>(all.size(), qsizetype(myParams.randomTot) + 1));
        }
        break;
    case 2:
    case 4: {
        // The filters need the whole order, hence last and not randomTot: a shortened list could
        // lack the questions a category or difficulty asks for.
        const QList<qint64> all =
            containsMatchTypes() ? createShuffleWithMatches(last) : CreateShuffleWithSurveys(last);
        const std::optional<QList<qint64>> kept =
            myParams.giveMethod == 2 ? filterByCategory(all) : filterByDifficulty(all);
        if (kept) {
            takeArray = *kept;
        } else {
            // When the filter cannot be applied, the student gets the whole unfiltered order. The
            // parameter itself changes, so whatever reads giveMethod later sees 1.
            myParams.giveMethod = 1;
            takeArray = all;
        }
        break;
    }
    case 3:
        // The custom order holds zero-based indices, unlike the misses list, so nothing is
        // subtracted. A question listed twice is given twice.
        takeArray = validIndices(indicesOf(myParams.customOrder, 0));
        break;
    default:
        break;
    }
    finishBuild();
}

// Only kind 0 stays. A take of fewer than two questions is left as it is, whatever its kind.
// Removing from the end keeps the positions still to be checked valid.
void vdrQuiz::removeNonMC1Ques()
{
    if (takeArray.size() < 2)
        return;
    for (qsizetype p = takeArray.size() - 1; p >= 0; --p) {
        const qint64 q = takeArray.at(p);
        if (!hasQuestion(q) || myData.at(q).QType() != 0)
            takeArray.removeAt(p);
    }
    takeCount = takeArray.size() - 1;
}

// No value leaves the present take untouched, while an empty list empties it and sets takeCount to
// -1. ansMade is not resized here, as finishBuild would do.
void vdrQuiz::initPrintWithFilter(const std::optional<QList<qint64>> &list)
{
    if (!list)
        return;
    takeArray = validIndices(*list);
    takeCount = takeArray.size() - 1;
    takeCurNum = 0;
}

// The total is known only where the give method fixes the questions; by category, or for a partial
// random draw, it stays 0. The call can also lower seqHi, so it is more than a query.
qint64 vdrQuiz::calcTotPoints()
{
    const qint64 last = getTotalQs();
    qint64 total = 0;
    auto sumOf = [this](qint64 lo, qint64 hi) {
        qint64 sum = 0;
        for (qint64 q = qMax<qint64>(lo, 0); q <= hi && q < myData.size(); ++q)
            sum += myData.at(q).QPts();
        return sum;
    };
    switch (myParams.giveMethod) {
    case 0:
        // The check for last >= 0 matters: in an empty quiz -1 would be cast to 65535.
        if (last >= 0 && last < myParams.seqHi)
            myParams.seqHi = quint16(last);
        total = sumOf(myParams.seqLo, myParams.seqHi);
        break;
    case 1:
        // Only when the draw takes in every question does the sum not depend on chance.
        if (myParams.randomTot == last)
            total = sumOf(0, last);
        break;
    case 3:
        total = sumOf(0, last);
        break;
    case 4: {
        QList<qint64> all;
        for (qint64 q = 0; q <= last; ++q)
            all.append(q);
        total = calcPointsByDiff(filterByDifficulty(all));
        break;
    }
    default:
        break;
    }
    return total;
}

qint64 vdrQuiz::calcPointsByDiff(const std::optional<QList<qint64>> &list)
{
    if (!list)
        return 0;
    qint64 sum = 0;
    for (const qint64 q : *list) {
        if (!hasQuestion(q)) {
            Globals::gShowMsg(true, QStringLiteral("There was an error in getting total points by difficulty."),
                              QStringLiteral("Please contact Norwend Software."));
            return 0;
        }
        sum += myData.at(q).QPts();
    }
    return sum;
}

// Reading can change the parameter: an unlocked top follows a growing quiz. With seqHi 9 and a
// last index of 14 it becomes 14, while lockRangeTop keeps it at 9.
qint64 vdrQuiz::getSeqHi()
{
    const qint64 last = getTotalQs();
    if (!myParams.lockRangeTop && myParams.seqHi < last)
        myParams.seqHi = quint16(last);
    return myParams.seqHi;
}

void vdrQuiz::setSeqHiToMax()
{
    // An empty quiz, whose last index is -1, gives 0.
    myParams.seqHi = quint16(qBound(qint64(0), getTotalQs(), qint64(0xFFFF)));
}

bool vdrQuiz::rndHiLessThanTotal() const
{
    return myParams.randomTot < getTotalQs();
}

bool vdrQuiz::containsMatchTypes() const
{
    for (const qData &q : myData) {
        if (q.QType() == kMatchKind)
            return true;
    }
    return false;
}

qint64 vdrQuiz::getCatTotalsForMatchTypes(qint64 category) const
{
    qint64 n = 0;
    for (const qData &q : myData) {
        if (q.QType() == kMatchKind && q.QCat() == category)
            ++n;
    }
    return n;
}

// ---- The take position ---------------------------------------------------------------------

qint64 vdrQuiz::getTakeNumFromIndex(qint64 question) const
{
    for (qint64 p = 0; p <= takeCount && p < takeArray.size(); ++p) {
        if (takeArray.at(p) == question)
            return p;
    }
    // An absent question gives 0 too, the same as one at the first position.
    return 0;
}

// The take position moves only when the question is found; otherwise it stays, though 0 is
// returned.
qint64 vdrQuiz::setTakeNumToMatchStart(qint64 question)
{
    for (qint64 p = 0; p <= takeCount && p < takeArray.size(); ++p) {
        if (takeArray.at(p) == question) {
            takeCurNum = p;
            return p;
        }
    }
    return 0;
}

QString vdrQuiz::getTakeArrayItemAsStr(quint16 position) const
{
    return position < takeArray.size() ? QString::number(takeArray.at(position)) : QString();
}

// The number is one-based for display, so 0 can mean that there is no question at this position.
qint64 vdrQuiz::getOrigQNum() const
{
    return takeCurNum >= 0 && takeCurNum < takeArray.size() ? takeArray.at(takeCurNum) + 1 : 0;
}

// For a match item the whole group counts as one step, so the search goes on to the next group
// end. With a group at positions 4 to 6 and takeCurNum 4, the result is true if takeCount is 6 and
// false if it is 9.
bool vdrQuiz::isLastTakeQ() const
{
    if (!hasQuestion(curQNum) || myData.at(curQNum).QType() != kMatchKind)
        return takeCurNum == takeCount;
    for (qint64 p = takeCurNum + 1; p <= takeCount && p < takeArray.size(); ++p) {
        if (p >= 0 && isLastMatch(takeArray.at(p)))
            return p == takeCount;
    }
    return true;
}

// The result holds question indices, not take positions. A question marked "*Time" has text and so
// counts as answered.
QList<qint64> vdrQuiz::checkForUnansQs() const
{
    QList<qint64> out;
    for (qint64 p = 0; p <= takeCount && p < takeArray.size(); ++p) {
        const qint64 q = takeArray.at(p);
        if (q < 0 || q >= ansMade.size() || ansMade.at(q).isEmpty())
            out.append(q);
    }
    return out;
}

// The current question is overwritten as well; answers before it stay. Afterwards takeCurNum is
// takeCount + 1, so endOfTest is true.
void vdrQuiz::finishRemainingQuestions()
{
    while (takeCurNum <= takeCount) {
        setStudentAns(QStringLiteral("*Time"));
        ++takeCurNum;
    }
}

// Moves reviewCount on to the last listed item of the current group, so that the next step leaves
// the group. With a group of 3 to 5 and the review at 3, it grows by 2, or by 1 if 4 is not
// listed. This counts on the group's items standing next to each other in ascending order.
void vdrQuiz::incMatchForRev(const QList<qint64> &reviewList)
{
    if (reviewCount < 0 || reviewCount >= reviewList.size())
        return;
    curQNum = reviewList.at(reviewCount);
    const qint64 end = matchGroupEnd(curQNum);
    for (qint64 j = curQNum + 1; j <= end; ++j) {
        if (reviewList.contains(j))
            ++reviewCount;
    }
}

// The counterpart of incMatchForRev: reviewCount goes back to the group's first listed item.
// curQNum ends at the group's true start, even if that question is not in the list.
void vdrQuiz::decMatchForRev(const QList<qint64> &reviewList)
{
    if (reviewCount < 0 || reviewCount >= reviewList.size())
        return;
    curQNum = reviewList.at(reviewCount);
    const qint64 start = matchGroupStart(curQNum);
    for (qint64 j = curQNum - 1; j >= start; --j) {
        if (reviewList.contains(j))
            --reviewCount;
    }
    curQNum = start;
}

// ---- Paused takes --------------------------------------------------------------------------

QString vdrQuiz::joinPausedAnswers(const QStringList &answers, qint64 position)
{
    QString out(kEscapedForm);
    if (position >= 0) {
        // Position 1 with answers A and B gives the two marks and then "1^^A^^B". A separator
        // before each answer keeps an empty list distinct from a single empty answer.
        out += kPositionMark + QString::number(position);
        for (const QString &answer : answers)
            out += kPauseSeparator + escapeAnswer(answer);
        return out;
    }
    if (answers.isEmpty())
        return QString();
    for (qsizetype i = 0; i < answers.size(); ++i) {
        if (i > 0)
            out += kPauseSeparator;
        out += escapeAnswer(answers.at(i));
    }
    return out;
}

// Reads the plain form, the escaped form and the escaped form with a position. A position of -1
// tells the caller that none was stored.
QStringList vdrQuiz::splitPausedAnswers(const QString &text, qint64 *position)
{
    if (position)
        *position = -1;
    if (text.isEmpty())
        return {};
    // Plain text was never escaped, so a "%25" in it is the student's own and must not be decoded.
    if (!text.startsWith(kEscapedForm))
        return text.split(kPauseSeparator); // the plain form
    QStringList out = text.mid(1).split(kPauseSeparator);
    if (text.size() > 1 && text.at(1) == kPositionMark) {
        bool ok = false;
        // The first piece is the position mark and its digits, not an answer, so it must leave the
        // list. An unreadable number counts as position 0.
        const qint64 at = out.takeFirst().mid(1).toLongLong(&ok);
        if (position)
            *position = ok && at >= 0 ? at : 0;
    }
    // Decoding has to follow the split, or an answer containing "^^" would be cut in two.
    for (QString &answer : out)
        answer = unescapeAnswer(answer);
    return out;
}

void vdrQuiz::saveCurrentState()
{
    const std::shared_ptr<tester> taker = Globals::gCurTester;
    if (!taker)
        return;
    QStringList order;
    order.reserve(takeArray.size());
    for (const qint64 q : std::as_const(takeArray))
        order.append(QString::number(q));
    // Every answer given is kept, also those after the take position (the
    // student may have moved back), with the position the take goes on from.
    QStringList answers;
    for (qint64 p = 0; p < takeArray.size(); ++p) {
        const qint64 q = takeArray.at(p);
        // Answers are written in take order, so each lines up with the entry at the same place in
        // the saved order; initForResume pairs them that way.
        answers.append(q >= 0 && q < ansMade.size() ? ansMade.at(q) : QString());
    }
    // The position may equal the size, which means the take had already passed its last question.
    const qint64 position = std::clamp<qint64>(takeCurNum, 0, takeArray.size());
    DBCtrl::replaceTestInProg(taker->ID, quizName, order.join(QLatin1Char(',')), joinPausedAnswers(answers, position));
}

void vdrQuiz::deleteSavedState()
{
    if (const std::shared_ptr<tester> taker = Globals::gCurTester)
        DBCtrl::deleteSavedTake(QString::number(taker->ID), quizName);
}

// Every check that can fail comes before the members are changed, so a failed resume leaves the
// present take as it was.
bool vdrQuiz::initForResume()
{
    auto fail = [] {
        Globals::gShowMsg(true, QStringLiteral("There was an error recovering the data from your previous take"),
                          QStringLiteral("You may re-take the test from the start."));
        return false;
    };
    const std::shared_ptr<tester> taker = Globals::gCurTester;
    if (!taker)
        return fail();
    std::optional<RecordSet> rows = DBCtrl::getSavedTestInProg(taker->ID, quizName);
    if (!rows || rows->rowCount() == 0)
        return fail();
    // Several rows can only come from an older program that added a row per pause: the latest counts.
    rows->moveFirst();
    for (int i = 1; i < rows->rowCount(); ++i)
        rows->moveNext();
    const QString orderText = rows->text(QStringLiteral("takeQs"));
    const QList<qint64> order = indicesOf(orderText, 0);
    qint64 storedPosition = -1;
    const QStringList answers = splitPausedAnswers(rows->text(QStringLiteral("prevAns")), &storedPosition);

    // A position whose question the quiz no longer has is dropped with its answer.
    QList<qint64> kept;
    QStringList keptAnswers;
    qint64 position = 0;
    for (qsizetype p = 0; p < order.size(); ++p) {
        if (!isGivable(order.at(p)))
            continue;
        kept.append(order.at(p));
        if (p < answers.size())
            keptAnswers.append(answers.at(p));
        // Counting only the kept entries keeps the student at the same question. With order 4, 7,
        // 2 and stored position 2, losing question 4 gives position 1, which is still question 2.
        if (p < storedPosition)
            ++position;
    }
    // A saved order that was empty resumes as an empty take; it is an error only if text was saved
    // and nothing usable remains.
    if (kept.isEmpty() && !orderText.isEmpty())
        return fail();

    takeArray = kept;
    // This must come first: it sizes ansMade for the writes below and resets takeCurNum, which
    // would otherwise wipe out the restored position.
    finishBuild();
    // Older rows hold the answers before the position only.
    takeCurNum = storedPosition >= 0 ? position : keptAnswers.size();
    for (qsizetype p = 0; p < keptAnswers.size() && p < takeArray.size(); ++p)
        ansMade[takeArray.at(p)] = keptAnswers.at(p);
    return true;
}

// The misses list counts questions from 1, hence the offset of -1. Kinds 5 and 6 are left out of a
// retake, as are questions that cannot be given.
void vdrQuiz::initForMissesOnly()
{
    takeArray.clear();
    for (const qint64 q : indicesOf(missesOnlyTakeList, -1)) {
        if (!isGivable(q))
            continue;
        const quint8 kind = myData.at(q).QType();
        if (kind != 5 && kind != 6)
            takeArray.append(q);
    }
    finishBuild();
}
