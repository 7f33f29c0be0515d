#pragma once

#include "app/Globals.h"
#include "model/vdrQuiz.h"
#include "platform/rtf/Rtf.h"

#include <memory>

// Makes gCurQuiz, named name, from a layout: a digit is a question of that kind, "[",
// "=" and "]" the first, middle and last items of a match group. Every question is worth
// points; cats gives the questions' category indices (0 beyond its end).
inline vdrQuiz &makeLayoutQuiz(const QString &name, const QString &layout, int points = 1,
                               const QList<quint8> &cats = {})
{
    Globals::gCurQuiz = std::make_shared<vdrQuiz>(name);
    vdrQuiz &quiz = *Globals::gCurQuiz;
    quiz.setParamsDefault();
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const QChar c = layout.at(i);
        const bool match = c == u'[' || c == u'=' || c == u']';
        qData q(match ? 2 : quint8(c.digitValue()));
        q.setCurrentText(0, Rtf::fromPlainText(QStringLiteral("Question %1").arg(i + 1)));
        q.setCurrentText(1, Rtf::fromPlainText(QStringLiteral("Answer")));
        if (c == u'[')
            q.setCurrentText(3, QStringLiteral("First Match"));
        if (c == u']')
            q.setCurrentText(3, QStringLiteral("Last Match"));
        q.setCorAns(QStringLiteral("1"));
        q.setQPts(quint8(points));
        q.setQCat(i < cats.size() ? cats.at(i) : 0);
        quiz.getMyData().append(q);
    }
    quiz.curQNum = 0;
    return quiz;
}
