#pragma once

// The quiz the take benchmarks take: single-answer choice questions, written as the
// editor writes a quiz file.

#include "BenchEnvironment.h"
#include "model/qData.h"
#include "model/vdrQuiz.h"

#include <QDir>
#include <QString>

#include <functional>

namespace Bench {

// Writes a quiz named name of count questions ("Question 1?" and on, four colours, the
// second right) into the file at path, taken again and again (no grade stored stops the
// next take); setUp sets it up further. False when the file could not be written.
inline bool writeChoiceQuiz(const QString &path, const QString &name, int count,
                            const std::function<void(vdrQuiz &)> &setUp = {})
{
    vdrQuiz quiz(name);
    quiz.setParamsDefault();
    for (int q = 0; q < count; ++q) {
        qData d(0);
        d.setCurrentText(0, QStringLiteral("Question %1?").arg(q + 1));
        d.setCurrentText(1, QStringLiteral("red"));
        d.setCurrentText(2, QStringLiteral("green"));
        d.setCurrentText(3, QStringLiteral("blue"));
        d.setCurrentText(4, QStringLiteral("white"));
        d.setCorAns(QStringLiteral("0,1,0,0,x,x,x"));
        quiz.getMyData().append(d);
    }
    quiz.myParams.seqLo = 0;
    quiz.myParams.seqHi = quint16(count - 1);
    quiz.setBooleanParams(1, true);
    if (setUp)
        setUp(quiz);
    return quiz.writeFile(path);
}

// What a take needs around it: the screen of a laptop, the database, the quizzes folder;
// the folder, or nothing (said on standard output) when the database could not be made.
inline QString surroundingsOfATake()
{
    Globals::gStrdScrnWdt = 1440;
    Globals::gStrdScrnHgt = 900;
    if (!openDatabase())
        return {};
    const QString quizzes = Globals::gPrefs->getDefaultLocations(0);
    QDir().mkpath(quizzes);
    return quizzes;
}

} // namespace Bench
