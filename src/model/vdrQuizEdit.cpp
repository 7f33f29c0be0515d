// Editing the current question, moving over match groups, and changing the
// question list as the editor, the panels and the take window ask.
#include "model/vdrQuiz.h"

#include "app/Globals.h"
#include "model/ModelFolders.h"
#include "platform/Errors.h"
#include "platform/Prompter.h"
#include "platform/rtf/Rtf.h"

#include <algorithm>

namespace {
const QString kFirstMatch = QStringLiteral("First Match");
const QString kLastMatch = QStringLiteral("Last Match");
// Matching items keep group data in two of their fields: field 3 holds the first or last marker,
// and field 2 of the last item holds the extra answers, separated by tabs.
constexpr int kMarkerField = 3;
constexpr int kExtrasField = 2;
} // namespace

// ---- The current question ---------------------------------------------------

qData &vdrQuiz::current()
{
    // curQNum can rest outside the list, for example one past the end after a deletion, so it is
    // checked on each call. The reference returned holds only until the list is next changed.
    if (!hasQuestion(curQNum))
        throw OutOfBoundsException(QStringLiteral("question %1 of the quiz").arg(curQNum));
    return myData[curQNum];
}

const qData &vdrQuiz::current() const
{
    if (!hasQuestion(curQNum))
        throw OutOfBoundsException(QStringLiteral("question %1 of the quiz").arg(curQNum));
    return myData.at(curQNum);
}

bool vdrQuiz::setQuizFlds(quint8 field, const QString &text)
{
    // Tested first because current() throws when curQNum names no question; here that case is
    // reported as false.
    if (!hasQuestion(curQNum))
        return false;
    current().setCurrentText(field, text);
    return true;
}

QString vdrQuiz::getQuizFldText(qint64 field, bool plainOnly) const
{
    return getQuizFldTextByIndex(curQNum, field, plainOnly);
}

void vdrQuiz::setCorAns(const QString &text)
{
    current().setCorAns(text);
}

QStringList vdrQuiz::getCorAnsArray() const
{
    return current().getCorAnsAsArray();
}

void vdrQuiz::setExplData(const QString &text)
{
    current().setExplanation(text);
}

QString vdrQuiz::getExplData()
{
    if (!hasQuestion(curQNum))
        return QString();
    // A match group shares the explanation of its first item: in a group at 2 to 5, asking at 4
    // reads question 2. setExplData writes to the current question itself.
    const qint64 from = isMatchItem(curQNum) ? matchGroupStart(curQNum) : curQNum;
    return myData.at(from).getExplanation();
}

QString vdrQuiz::getMediaNames() const
{
    return hasQuestion(curQNum) ? myData.at(curQNum).getMediaAsString() : QString();
}

quint8 vdrQuiz::getType() const
{
    // 255 stands for no current question, and CheckUbound passes it on to its caller.
    return hasQuestion(curQNum) ? myData.at(curQNum).QType() : quint8(255);
}

void vdrQuiz::setQuesType(quint8 kind)
{
    if (hasQuestion(curQNum))
        myData[curQNum].setQType(kind);
}

void vdrQuiz::setQuesPts(quint8 points)
{
    if (hasQuestion(curQNum))
        myData[curQNum].setQPts(points);
}

qint64 vdrQuiz::getQuesPts() const
{
    return hasQuestion(curQNum) ? myData.at(curQNum).QPts() : 1;
}

// The new question goes to the end of the list while curQNum moves on by just one, so it becomes
// the current one only if curQNum was on the last question. duplQues calls setCurrentToMax first
// for this reason. The kind is taken over from the current question, or is 0 without one.
void vdrQuiz::newQues()
{
    const quint8 kind = curQNum >= 0 && hasQuestion(curQNum) ? myData.at(curQNum).QType() : quint8(0);
    ++curQNum;
    myData.append(qData(kind));
}

// curQNum stays as it is, so it then names the question that followed, or lies one past the end if
// the last one was deleted. CheckUbound brings it back in that case.
void vdrQuiz::deleteCurQ()
{
    if (hasQuestion(curQNum))
        myData.removeAt(curQNum);
}

void vdrQuiz::changeCt(qint64 step)
{
    // No range check is made here; a caller that needs a valid index clamps it, as insertQues
    // does.
    curQNum += step;
}

bool vdrQuiz::isLastQ() const
{
    // getTotalQs() is the index of the last question, not their number: 10 questions give 9.
    return curQNum >= getTotalQs();
}

void vdrQuiz::setCurrentToMax()
{
    curQNum = getTotalQs();
}

// ---- Match groups -----------------------------------------------------------

bool vdrQuiz::isMatchMarker(const QString &stored, bool first)
{
    return stored.compare(first ? kFirstMatch : kLastMatch, Qt::CaseInsensitive) == 0;
}

bool vdrQuiz::isFirstMatch(qint64 question) const
{
    return isMatchItem(question) && isMatchMarker(myData.at(question).getQorA(kMarkerField), true);
}

bool vdrQuiz::isLastMatch(qint64 question) const
{
    return isMatchItem(question) && isMatchMarker(myData.at(question).getQorA(kMarkerField), false);
}

// Also accepts the question just after a group: with a group at 2 to 4 and another kind at 5, both
// 3 and 5 give 2. deleteSingleMatchItem relies on this to return to the group when its last item
// is gone. A question neither in nor just after a group is returned unchanged.
qint64 vdrQuiz::matchGroupStart(qint64 question) const
{
    qint64 s = question;
    if (!isMatchItem(s)) {
        if (s <= 0 || !isMatchItem(s - 1))
            return question;
        --s;
    }
    // Neighbouring groups are kept apart by either marker: the walk stops on a first item, or
    // before an item that closes the group ahead of it.
    while (s > 0 && !isFirstMatch(s) && isMatchItem(s - 1) && !isLastMatch(s - 1))
        --s;
    return s;
}

qint64 vdrQuiz::matchGroupEnd(qint64 question) const
{
    if (!isMatchItem(question))
        return question;
    qint64 e = question;
    // Stops at the last marker, before the next group's first marker, or where matching items end,
    // so a group with a marker missing still has an end.
    while (!isLastMatch(e) && isMatchItem(e + 1) && !isFirstMatch(e + 1))
        ++e;
    return e;
}

qint64 vdrQuiz::countMatchItems() const
{
    qint64 n = 0;
    for (const qData &q : myData)
        n += q.QType() == 2 ? 1 : 0;
    return n;
}

void vdrQuiz::decMatchCount(bool inTake)
{
    // In the editor curQNum moves over question indexes; in a take takeCurNum moves over positions
    // in takeArray, whose entries are the question indexes.
    if (!inTake) {
        if (curQNum <= 0 || isFirstMatch(curQNum))
            return;
        curQNum = matchGroupStart(curQNum);
        return;
    }
    if (takeCurNum < 0 || takeCurNum >= takeArray.size())
        return;
    qint64 p = takeCurNum;
    // Neighbours are compared in the order of the take, which need not be the order of the quiz.
    while (p > 0 && !isFirstMatch(takeArray.at(p)) && isMatchItem(takeArray.at(p - 1)) &&
           !isLastMatch(takeArray.at(p - 1)))
        --p;
    takeCurNum = p;
}

// The two modes end in different places: the editor is left on the group's last item, the take one
// position past it. For a group at 2 to 5, curQNum becomes 5 but takeCurNum becomes 6.
void vdrQuiz::incMatchCount(bool inTake)
{
    if (!inTake) {
        if (curQNum < 0 || curQNum >= getTotalQs())
            return;
        curQNum = matchGroupEnd(curQNum);
        return;
    }
    if (takeCurNum < 0 || takeCurNum >= takeArray.size())
        return;
    qint64 p = takeCurNum;
    while (p < takeCount && p + 1 < takeArray.size() && !isLastMatch(takeArray.at(p)) &&
           isMatchItem(takeArray.at(p + 1)) && !isFirstMatch(takeArray.at(p + 1)))
        ++p;
    takeCurNum = p + 1;
}

bool vdrQuiz::isTopMatchGroup()
{
    // incMatchCount works on curQNum itself, so the value is saved and put back to leave the
    // editor where it was.
    const qint64 keep = curQNum;
    incMatchCount(false);
    const bool top = curQNum >= getTotalQs();
    curQNum = keep;
    return top;
}

void vdrQuiz::setParamsDefault()
{
    myParams.init();
    curFileLocation = ModelFolders::defaultLocation(0);
    paramsSet = true;
}

void vdrQuiz::limitHiRange()
{
    myParams.limitSeqHi(getTotalQs());
    myParams.limitRndHi(getTotalQs());
    // A range whose questions were deleted from under its start keeps its top.
    if (getTotalQs() >= 0 && myParams.seqLo > myParams.seqHi)
        myParams.seqLo = quint16(matchGroupStart(myParams.seqHi));
}

bool vdrQuiz::verifyHiQwithMatch(qint64 index) const
{
    if (!isMatchItem(index))
        return true;
    return isLastMatch(index);
}

bool vdrQuiz::verifyLoQwithMatch(qint64 index) const
{
    return !isMatchItem(index) || matchGroupStart(index) == index;
}

void vdrQuiz::checkMatchTotalsErr(bool isRandom)
{
    if (isRandom) {
        // With 5 matching items a randomTot of 3 is raised to 4; the cap keeps the value within
        // its 16 bits.
        const qint64 n = countMatchItems();
        if (n > 0 && qint64(myParams.randomTot) < n - 1) {
            myParams.randomTot = quint16(qMin<qint64>(n - 1, 0xFFFF));
            Globals::gShowMsg(false, QStringLiteral("The Total cannot be less than the total matches in this quiz."),
                              QStringLiteral("The Total questions to give has been adjusted."));
        }
        return;
    }
    // A top number inside a group is moved to the group's end: with a group at 6 to 9, a seqHi of
    // 7 becomes 9.
    const qint64 h = myParams.seqHi;
    if (!isMatchItem(h) || isLastMatch(h))
        return;
    myParams.seqHi = quint16(qMin<qint64>(matchGroupEnd(h), 0xFFFF));
    Globals::gShowMsg(false, QStringLiteral("The High Number of the give order splits a Match Group."),
                      QStringLiteral("The High Number has been adjusted to include the whole group."));
}

QString vdrQuiz::calcValPerPt(qint64 totalPoints) const
{
    if (totalPoints <= 0)
        return QString();
    const double value = 100.0 / double(totalPoints);
    // The text is cut, not rounded, to four characters: 7 points give 14.28571 and so "14.2%". For
    // 2000000 points the 'g' form is 5e-05, which would be cut to "5e-0"; written out it gives
    // "0.00%".
    QString digits = QString::number(value, 'g', 7);
    if (digits.contains(QLatin1Char('e'))) // a tiny share: written out, not in exponent form
        digits = QString::number(value, 'f', 12);
    return digits.left(4) + QLatin1Char('%');
}

// ---- The question list --------------------------------------------------------

void vdrQuiz::insertQues(qint64 kind)
{
    // A negative kind means the kind of the current question, or 0 when there is none. The new
    // question goes after the current one and becomes current.
    const bool onQuestion = hasQuestion(curQNum);
    const quint8 newKind = kind >= 0 ? quint8(kind) : (onQuestion ? myData.at(curQNum).QType() : quint8(0));
    if (onQuestion && isMatchItem(curQNum)) {
        const qint64 end = matchGroupEnd(curQNum);
        if (newKind != 2) {
            // A question of another kind never lands between the items of a group.
            curQNum = end;
        } else if (curQNum == end && isLastMatch(end)) {
            // The new item becomes the group's last, taking the marker and the extra answers.
            qData &old = myData[end];
            // The fields are moved over before the insertion, because inserting into the list can
            // invalidate the reference to the old item.
            qData item(2);
            item.setCurrentText(kMarkerField, old.getQorA(kMarkerField));
            item.setCurrentText(kExtrasField, old.getQorA(kExtrasField));
            old.setCurrentText(kMarkerField, QString());
            old.setCurrentText(kExtrasField, QString());
            changeCt(1);
            myData.insert(curQNum, std::move(item));
            return;
        }
    }
    changeCt(1);
    // Clamping lets an insertion work from any curQNum: in an empty quiz an index of 0 steps to 1
    // and is brought back to 0.
    curQNum = qBound<qint64>(0, curQNum, myData.size());
    myData.insert(curQNum, qData(newKind));
}

void vdrQuiz::duplQues()
{
    const qint64 from = isMatchItem(curQNum) ? matchGroupStart(curQNum) : curQNum;
    const qint64 to = isMatchItem(curQNum) ? matchGroupEnd(curQNum) : curQNum;
    (void)current(); // fails before anything is appended when there is no question
    const qint64 copyStart = myData.size();
    for (qint64 i = from; i <= to; ++i) {
        // A copy rather than a reference, since newQues appends to the same list and may move its
        // contents.
        const qData source = myData.at(i);
        // newQues and the setters below all work through curQNum, so it must be on the last
        // question before each append.
        setCurrentToMax();
        newQues();
        myData[curQNum].setQType(source.QType());
        for (int f = 0; f < qData::kFieldCount; ++f)
            setQuizFlds(quint8(f), source.getQorA(quint8(f)));
        setQuesCat(source.QCat());
        setQuesPts(source.QPts());
        setURLData(source.getURLData());
    }
    // Ends on the first copy: duplicating a group at 2 to 4 in a quiz of 10 puts the copies at 10
    // to 12 and makes 10 current.
    curQNum = copyStart;
}

void vdrQuiz::deleteSingleMatchItem(qint64 question)
{
    if (!hasQuestion(question))
        return;
    curQNum = question;
    const qData &item = myData.at(question);
    const QString marker = item.getQorA(kMarkerField);
    // The markers bound the group, so a deleted end item hands its marker to its neighbour first.
    // A last item also hands over its extra answers, unless it has none, which leaves the
    // neighbour's field 2 alone.
    if (isMatchMarker(marker, false)) {
        if (question > 0) {
            qData &before = myData[question - 1];
            before.setCurrentText(kMarkerField, kLastMatch);
            const QString extras = item.getQorA(kExtrasField);
            if (!extras.isEmpty())
                before.setCurrentText(kExtrasField, extras);
        }
    } else if (isMatchMarker(marker, true) && question < getTotalQs()) {
        myData[question + 1].setCurrentText(kMarkerField, kFirstMatch);
    }
    deleteCurQ();
    // After the deletion curQNum names whatever followed the item; this goes back to the start of
    // the group, unless a new group starts there.
    decMatchCount(false);
}

void vdrQuiz::deleteCurMatchGroup()
{
    if (!hasQuestion(curQNum))
        return;
    const qint64 from = isMatchItem(curQNum) ? matchGroupStart(curQNum) : curQNum;
    const qint64 to = isMatchItem(curQNum) ? matchGroupEnd(curQNum) : curQNum;
    myData.remove(from, to - from + 1);
    // When the group stood at the end of the quiz, this index is one past the last question.
    curQNum = from;
}

quint8 vdrQuiz::getSizeOfMatchGroup() const
{
    if (!hasQuestion(curQNum))
        return 0;
    const qint64 end = matchGroupEnd(curQNum);
    // Counts from the current item, so the whole group is counted only from its first item. Items
    // 2 to 5 with two extra answers give 4 + 2 = 6.
    qint64 count = end - curQNum + 1;
    const QString extras = myData.at(end).getQorA(kExtrasField);
    if (!extras.isEmpty())
        count += extras.count(QLatin1Char('\t')) + 1;
    return quint8(qMin<qint64>(count, 255));
}

quint16 vdrQuiz::wereMatchQsAdded(quint16 lastRow) const
{
    if (curQNum < 0 || curQNum >= getTotalQs())
        return 0;
    // lastRow is an offset from the current question. From 2, a lastRow of 5 reaches 7; if the
    // group ends at 5, the result is 2.
    const qint64 target = curQNum + lastRow;
    if (isLastMatch(target))
        return 0;
    const qint64 g = matchGroupEnd(curQNum);
    return quint16(qBound<qint64>(0, target - g, qint64(0xFFFF)));
}

quint8 vdrQuiz::CheckUbound()
{
    // Steps back by one only, which is enough after deleteCurQ or deleteCurMatchGroup has removed
    // the end of the quiz.
    if (curQNum > getTotalQs())
        --curQNum;
    return getType();
}

void vdrQuiz::ClearMyData()
{
    current().ClearCurData();
}

void vdrQuiz::subQ_appendQData(quint8 kind)
{
    // Unlike newQues, this leaves curQNum where it is.
    myData.append(qData(kind));
}

// Returns true when no question is left to give. Empty questions stay in myData; their indexes are
// noted in leftOutOfTake. Matching items are never counted as empty.
bool vdrQuiz::CheckForEmptyQs()
{
    leftOutOfTake.clear();
    if (myData.isEmpty())
        return true;
    qint64 remaining = myData.size();
    for (qint64 n = getTotalQs(); n >= 0; --n) {
        const qData &q = myData.at(n);
        if (q.QType() == 2 || !Rtf::isBlank(q.getQorA(0)))
            continue;
        // The walk runs from last to first, so prepending keeps the list ascending, as the binary
        // search in isLeftOutOfTake requires.
        leftOutOfTake.prepend(n);
        if (--remaining == 0)
            return true;
        Prompter::instance().alert(QStringLiteral("Question #") + QString::number(n + 1) +
                                   QStringLiteral(" is empty. It has been removed."));
    }
    if (getTotalQs() < qint64(myParams.seqHi))
        myParams.seqHi = quint16(qMax<qint64>(getTotalQs(), 0));
    return false;
}

bool vdrQuiz::isLeftOutOfTake(qint64 question) const
{
    return std::binary_search(leftOutOfTake.cbegin(), leftOutOfTake.cend(), question);
}

void vdrQuiz::setMediaNames(const QString &names)
{
    current().setMediaAsArray(names);
}

bool vdrQuiz::doIContainMedia() const
{
    for (const qData &q : myData)
        if (!q.getMediaAsString().isEmpty())
            return true;
    return false;
}

QStringList vdrQuiz::getAllMedia() const
{
    QStringList all;
    for (const qData &q : myData) {
        const QString names = q.getMediaAsString();
        if (!names.isEmpty())
            all.append(names.split(QLatin1Char('\t')));
    }
    return all;
}

qData &vdrQuiz::getMyData(qint64 question)
{
    if (!hasQuestion(question))
        throw OutOfBoundsException(QStringLiteral("question %1 of the quiz").arg(question));
    return myData[question];
}
