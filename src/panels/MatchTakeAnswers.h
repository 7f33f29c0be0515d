#pragma once

#include <QString>

class vdrQuiz;

// The take-side answers of a match group, read and written through the quiz's take
// order: the answer stored for the question at the take position, and the answer
// stored for the current question. Kept in one place so the panel does not reach
// into the quiz's take fields itself.
class MatchTakeAnswers
{
public:
    // Stores answer for the question at the quiz's take position; nothing outside the take.
    static void store(vdrQuiz &quiz, const QString &answer);
    // The answer stored for the quiz's current question; empty when none.
    static QString given(const vdrQuiz &quiz);
    // Moves the take position on by one.
    static void advance(vdrQuiz &quiz);
};
