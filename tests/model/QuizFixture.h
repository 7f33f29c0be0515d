#pragma once

#include "model/vdrQuiz.h"
#include "platform/rtf/Rtf.h"

#include <QString>
#include <QTextDocument>

// Quizzes built in memory for the model's tests, described by a short text:
// one letter per question, a digit for a question of that kind and "[", "=", "]"
// for the first, a middle and the last item of a match group. "0[=]5" is a
// kind-0 question, a group of three and an essay question.
namespace QuizFixture {

// The HTML as stored styled text.
inline QString styled(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return Rtf::fromDocument(doc);
}

inline QString markerOf(QChar c)
{
    if (c == u'[')
        return QStringLiteral("First Match");
    if (c == u']')
        return QStringLiteral("Last Match");
    return QString();
}

// Question i gets the RTF text "Q<i>" in field 0 and, in field 1, "A<i>".
inline void fill(vdrQuiz &quiz, const QString &layout)
{
    QList<qData> &data = quiz.getMyData();
    for (const QChar c : layout) {
        const bool match = c == u'[' || c == u'=' || c == u']';
        qData q(match ? 2 : quint8(c.digitValue()));
        const int i = int(data.size());
        q.setCurrentText(0, Rtf::fromPlainText(QStringLiteral("Q%1").arg(i)));
        q.setCurrentText(1, Rtf::fromPlainText(QStringLiteral("A%1").arg(i)));
        if (match)
            q.setCurrentText(3, markerOf(c));
        q.setCorAns(QStringLiteral("1"));
        data.append(q);
    }
    quiz.curQNum = data.isEmpty() ? -1 : 0;
}

// The layout of a quiz again, from its kinds and markers.
inline QString layoutOf(vdrQuiz &quiz)
{
    QString out;
    for (qint64 i = 0; i <= quiz.getTotalQs(); ++i) {
        const qData &q = quiz.getMyData(i);
        if (q.QType() != 2) {
            out += QString::number(q.QType());
            continue;
        }
        const QString m = q.getQorA(3);
        out += vdrQuiz::isMatchMarker(m, true) ? u'[' : vdrQuiz::isMatchMarker(m, false) ? u']' : u'=';
    }
    return out;
}

// The plain question texts, joined by " ", to see which questions remain and in what order.
inline QString textsOf(vdrQuiz &quiz)
{
    QStringList t;
    for (qint64 i = 0; i <= quiz.getTotalQs(); ++i)
        t << quiz.getQuizFldTextByIndex(i, 0, true).trimmed();
    return t.join(u' ');
}

} // namespace QuizFixture
