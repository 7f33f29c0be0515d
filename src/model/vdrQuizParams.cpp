// The quiz's give-order, take and notice parameters as the windows set and read them.
#include "model/vdrQuiz.h"

namespace {
// A count or time in seconds as the file keeps it: clamped, never wrapped.
quint16 to16(qint64 value)
{
    // A negative value becomes 0 and 70000 becomes 65535; a bare cast would have turned 70000 into
    // 4464.
    return quint16(qBound<qint64>(0, value, qint64(0xFFFF)));
}
} // namespace

// The index numbers must stay the same as in getBooleanParams. There is no flag 6: it falls to the
// default and is ignored, like any other unknown index.
void vdrQuiz::setBooleanParams(quint8 index, bool value)
{
    switch (index) {
    case 1:
        myParams.allowExit = value;
        break;
    case 2:
        myParams.allowPreGradeRev = value;
        break;
    case 3:
        myParams.allowSeeRev = value;
        break;
    case 4:
        myParams.allowSeeScore = value;
        break;
    case 5:
        myParams.enabled = value;
        break;
    case 7:
        myParams.varyAns = value;
        break;
    case 8:
        myParams.lockPtsToDiff = value;
        break;
    default:
        break;
    }
}

// An unknown index reads as false, so a caller cannot tell it from a flag that is off.
bool vdrQuiz::getBooleanParams(quint8 index) const
{
    switch (index) {
    case 1:
        return myParams.allowExit;
    case 2:
        return myParams.allowPreGradeRev;
    case 3:
        return myParams.allowSeeRev;
    case 4:
        return myParams.allowSeeScore;
    case 5:
        return myParams.enabled;
    case 7:
        return myParams.varyAns;
    case 8:
        return myParams.lockPtsToDiff;
    default:
        return false;
    }
}

void vdrQuiz::setSeqLo(qint64 value)
{
    myParams.seqLo = to16(value);
}

qint64 vdrQuiz::getSeqLo() const
{
    return myParams.seqLo;
}

// The value may not last: unless lockRangeTop is set, getSeqHi raises it to the last question's
// index.
void vdrQuiz::setSeqHi(qint64 value)
{
    myParams.seqHi = to16(value);
}

// This is the last position of a random take rather than a count: initForTake cuts the order to
// randomTot + 1 questions, so 9 gives up to ten.
void vdrQuiz::setRndTotal(qint64 value)
{
    myParams.randomTot = to16(value);
}

qint64 vdrQuiz::getRndTotal() const
{
    return myParams.randomTot;
}

void vdrQuiz::setQuesTime(qint64 seconds)
{
    myParams.quesTime = to16(seconds);
}

qint64 vdrQuiz::getQuesTime() const
{
    return myParams.quesTime;
}

void vdrQuiz::setQuizTime(qint64 seconds)
{
    myParams.quizTime = to16(seconds);
}

qint64 vdrQuiz::getQuizTime() const
{
    return myParams.quizTime;
}

void vdrQuiz::setNotice(const QString &text)
{
    myParams.notice = text;
}

QString vdrQuiz::getNotice() const
{
    return myParams.notice;
}

void vdrQuiz::setEmailDest(const QString &address)
{
    myParams.emailDest = address;
}

QString vdrQuiz::getEmailDest() const
{
    return myParams.emailDest;
}

// Names are separated by tabs. The empty text is handled apart because split would turn it into a
// list with one empty name.
void vdrQuiz::setDisallowedClasses(const QString &names)
{
    myParams.disAllowedClasses = names.isEmpty() ? QStringList() : names.split(QLatin1Char('\t'));
}

// The reference is to the live list, so a later setDisallowedClasses changes what the caller sees.
const QStringList &vdrQuiz::getDisallowedClasses() const
{
    return myParams.disAllowedClasses;
}

void vdrQuiz::setLockingPW(const QString &password)
{
    myParams.testLockingPW = password;
}

QString vdrQuiz::getLockingPW() const
{
    return myParams.testLockingPW;
}

// Items must hold no comma, or getCustomOrder returns them in pieces. initForTake reads the same
// text as zero-based question indices.
void vdrQuiz::setCustomOrder(const QStringList &items)
{
    myParams.customOrder = items.join(QLatin1Char(','));
}

QStringList vdrQuiz::getCustomOrder() const
{
    return myParams.customOrder.isEmpty() ? QStringList() : myParams.customOrder.split(QLatin1Char(','));
}

// For a match item the record comes from the first question of its group, whichever item is
// current.
QString vdrQuiz::getURLData()
{
    if (!hasQuestion(curQNum))
        return QString();
    const qint64 from = isMatchItem(curQNum) ? matchGroupStart(curQNum) : curQNum;
    return myData.at(from).getURLData();
}

void vdrQuiz::setURLData(const QString &record)
{
    if (hasQuestion(curQNum))
        myData[curQNum].setURL(record);
}
