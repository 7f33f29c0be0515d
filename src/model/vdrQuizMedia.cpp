#include "model/vdrQuiz.h"

// The current question's media names, web address record, explanation and
// given rank answer. Every accessor treats a curQNum outside the list as
// "no current question": readers get an empty text, writers change nothing.

namespace {
bool names(qint64 index, qsizetype count)
{
    return index >= 0 && index < count;
}
} // namespace

quint8 vdrQuiz::getType() const
{
    return names(curQNum, myData.size()) ? myData.at(curQNum).QType() : quint8(255);
}

QString vdrQuiz::getMediaNames() const
{
    return names(curQNum, myData.size()) ? myData.at(curQNum).getMediaAsString() : QString();
}

void vdrQuiz::setMediaNames(const QString &list)
{
    if (names(curQNum, myData.size()))
        myData[curQNum].setMediaAsArray(list);
}

QString vdrQuiz::getURLData() const
{
    return names(curQNum, myData.size()) ? myData.at(curQNum).getURLData() : QString();
}

void vdrQuiz::setURLData(const QString &record)
{
    if (names(curQNum, myData.size()))
        myData[curQNum].setURL(record);
}

QString vdrQuiz::getExplData() const
{
    return names(curQNum, myData.size()) ? myData.at(curQNum).getExplanation() : QString();
}

QString vdrQuiz::getAnsMadeRank() const
{
    // Given answers are filed under the question's index.
    return names(curQNum, ansMade.size()) ? ansMade.at(curQNum) : QString();
}
