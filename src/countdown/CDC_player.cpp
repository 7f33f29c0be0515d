/*
 * Keeps the score: points wait in ptsThisQ until addPts() moves them into the total.
 */
#include "countdown/CDC_player.h"
#include "countdown/CDCResultsScrn.h"

#include <QtGlobal>

CDC_player::CDC_player(const tester &taker)
{
    name = taker.name;
    ID = taker.ID;
    quizName = taker.quizName;
    stClass = taker.stClass;
}

void CDC_player::reinitCDC()
{
    ansMade = -1;
    ptsThisQ = 0;
}

void CDC_player::addPts()
{
    runningPtTotal += ptsThisQ;
}

QString CDC_player::resultText(qint64 questions) const
{
    return QString::number(runningPtTotal) + QStringLiteral(" OF ") + QString::number(questions * 1000);
}

void CDC_player::showResults(QWidget *parent, qint64 questions)
{
    // At least one question is counted, so the division never meets zero; 1500 points in three
    // questions give 0.5.
    const qint64 most = qMax<qint64>(questions, 1) * 1000;
    CDCResultsScrn::showResult(parent, name, resultText(questions), double(runningPtTotal) / double(most));
}
