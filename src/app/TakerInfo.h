#pragma once

#include <QString>

// What storing a finished take needs of the test taker and the quiz: the
// callers fill it from the current taker and quiz.
struct TakerInfo
{
    qint64 ID = 0;          // the student number
    QString name;           // the student's name as shown
    QString stClass;        // the student's class
    QString quizName;       // the quiz file name, with its extension
    qint64 quizTotalQs = 0; // the index of the quiz's last question
    QString rawScore;       // points earned, " of ", points possible
};
