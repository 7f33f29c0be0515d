/*
 * Reads and writes a quiz's stored answers, turning the take position into a question number
 * before it stores.
 */
#include "panels/MatchTakeAnswers.h"

#include "model/vdrQuiz.h"

void MatchTakeAnswers::store(vdrQuiz &quiz, const QString &answer)
{
    if (quiz.takeCurNum < 0 || quiz.takeCurNum >= quiz.takeArray.size())
        return;
    const qint64 q = quiz.takeArray.at(quiz.takeCurNum);
    if (q < 0 || q > quiz.getTotalQs())
        return;
    // Question numbers up to and including getTotalQs are accepted, hence the extra slot; answers
    // already stored survive the resize.
    if (quiz.ansMade.size() <= q)
        quiz.ansMade.resize(quiz.getTotalQs() + 1);
    quiz.ansMade[q] = answer;
}

QString MatchTakeAnswers::given(const vdrQuiz &quiz)
{
    const qint64 q = quiz.curQNum;
    return q >= 0 && q < quiz.ansMade.size() ? quiz.ansMade.at(q) : QString();
}

void MatchTakeAnswers::advance(vdrQuiz &quiz)
{
    ++quiz.takeCurNum;
}
