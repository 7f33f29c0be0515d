#include "model/vdrQuiz.h"

// The given rank-order answer of the current question, as the review shows it.
QString vdrQuiz::getAnsMadeRank() const
{
    // Given answers are filed under the question's index.
    return curQNum >= 0 && curQNum < ansMade.size() ? ansMade.at(curQNum) : QString();
}
