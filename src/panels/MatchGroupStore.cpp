#include "panels/MatchGroupStore.h"

#include "model/vdrQuiz.h"
#include "panels/MatchLabels.h"

namespace {
constexpr int kQuestionField = 0;
constexpr int kAnswerField = 1;
constexpr int kExtrasField = 2;
constexpr int kMarkerField = 3;
constexpr int kInstrField = 5;
} // namespace

MatchGroupRows MatchGroupRows::load(const vdrQuiz &quiz, qint64 first)
{
    MatchGroupRows rows;
    if (first < 0 || first > quiz.getTotalQs() || quiz.getType(first) != 2)
        return rows;
    const qint64 start = quiz.matchGroupStart(first);
    const qint64 end = quiz.matchGroupEnd(first);
    rows.instructions = quiz.getQuizFldTextByIndex(start, kInstrField, true);
    for (qint64 q = start; q <= end; ++q) {
        rows.questions.append(quiz.getQuizFldTextByIndex(q, kQuestionField, true));
        const QString answer = quiz.getQuizFldTextByIndex(q, kAnswerField, true);
        if (answer.isEmpty()) {
            rows.labels.append(QString());
        } else {
            rows.labels.append(MatchLabels::label(rows.answers.size()));
            rows.answers.append(answer);
        }
    }
    const QString extras = quiz.getQuizFldTextByIndex(end, kExtrasField, true);
    if (!extras.isEmpty())
        rows.answers.append(extras.split(u'\t'));
    return rows;
}

void MatchGroupRows::store(vdrQuiz &quiz, qint64 first) const
{
    QList<qData> &data = quiz.getMyData();
    qint64 start = qBound<qint64>(0, first, data.size());
    qint64 oldCount = 0;
    if (start < data.size() && data.at(start).QType() == 2) {
        start = quiz.matchGroupStart(start);
        oldCount = quiz.matchGroupEnd(start) - start + 1;
    }
    const qint64 count = questions.size();
    // Keep the records already there (their points, media, explanation and link) and
    // add or drop items at the end of the group.
    while (oldCount > count) {
        data.removeAt(start + oldCount - 1);
        --oldCount;
    }
    while (oldCount < count) {
        data.insert(start + oldCount, qData(2));
        ++oldCount;
    }

    QList<bool> used(answers.size(), false);
    qint64 stored = 0;
    for (qint64 i = 0; i < count; ++i) {
        qData &item = data[start + i];
        item.setQType(2);
        item.setCurrentText(kQuestionField, questions.at(i));
        const qint64 row = MatchLabels::rowIn(labels.value(i).toUpper(), answers.size());
        const QString answer = row >= 0 ? answers.at(row) : QString();
        item.setCurrentText(kAnswerField, answer);
        if (answer.isEmpty()) {
            item.setCorAns(QStringLiteral("*"));
        } else {
            used[row] = true;
            item.setCorAns(MatchLabels::label(stored++));
        }
        item.setCurrentText(kExtrasField, QString());
        item.setCurrentText(kMarkerField, i == 0           ? QStringLiteral("First Match")
                                          : i == count - 1 ? QStringLiteral("Last Match")
                                                           : QString());
        if (i == 0)
            item.setCurrentText(kInstrField, instructions);
    }
    if (count > 0) {
        QStringList extras;
        for (qsizetype a = 0; a < answers.size(); ++a)
            if (!used.at(a))
                extras.append(answers.at(a));
        data[start + count - 1].setCurrentText(kExtrasField, extras.join(u'\t'));
    }
    quiz.curQNum = start;
}
