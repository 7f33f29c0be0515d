#pragma once

#include "model/tester.h"

class QWidget;

// The player of one countdown game: a copy of the test taker with the pick
// and points of the question on screen and the game's running total. Nothing
// of it is stored.
class CDC_player : public tester
{
public:
    // Copies the name, number, quiz and class of taker; the total starts at 0.
    explicit CDC_player(const tester &taker);

    qint64 ansMade = -1; // the picked row (0 the top row); -1 while nothing is picked
    qint64 runningPtTotal = 0;
    qint64 ptsThisQ = 0; // the points on offer when the pick was made

    // Forgets the pick and its points, for a new question.
    virtual void reinitCDC();
    // Adds the pick's points to the total (a right answer).
    virtual void addPts();
    // The total, " OF " and the most a game of questions questions can earn.
    virtual QString resultText(qint64 questions) const;
    // Shows the result window over parent for a game of questions questions and
    // returns once it has closed.
    virtual void showResults(QWidget *parent, qint64 questions);
};
