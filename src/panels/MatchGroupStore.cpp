#include "panels/MatchGroupStore.h"

#include "model/vdrQuiz.h"
#include "panels/MatchLabels.h"

namespace {
constexpr int kQuestionField = 0;
constexpr int kAnswerField = 1;
constexpr int kExtrasField = 2;
constexpr int kMarkerField = 3;
constexpr int kInstrField = 5;

const QString kNoAnswer = QStringLiteral("*");
} // namespace

MatchGroupRows MatchGroupRows::load(vdrQuiz &quiz, qint64 first)
{
    MatchGroupRows rows;
    if (first < 0 || first > quiz.getTotalQs() || quiz.getType(first) != 2)
        return rows;
    const qint64 start = quiz.matchGroupStart(first);
    const qint64 end = quiz.matchGroupEnd(first);
    const qint64 count = end - start + 1;
    rows.instructions = quiz.getQuizFldTextByIndex(start, kInstrField, true);
    QStringList keys;
    for (qint64 q = start; q <= end; ++q) {
        rows.questions.append(quiz.getQuizFldTextByIndex(q, kQuestionField, true));
        const QString answer = quiz.getQuizFldTextByIndex(q, kAnswerField, true);
        if (!answer.isEmpty())
            rows.answers.append(answer);
        keys.append(quiz.getMyData(q).getCorAnsAsArray().value(0).trimmed().toUpper());
    }
    const qint64 itemAnswers = rows.answers.size();
    const QString extras = quiz.getQuizFldTextByIndex(end, kExtrasField, true);
    if (!extras.isEmpty())
        rows.answers.append(extras.split(u'\t'));

    // The stored label n names the n-th item answer below the number of items and the
    // extra n - count from there on; the labels between name nothing.
    for (const QString &key : std::as_const(keys)) {
        const qint64 n = MatchLabels::isUniform(key) ? MatchLabels::place(key) : -1;
        qint64 row = -1;
        if (n >= 0 && n < itemAnswers)
            row = n;
        else if (n >= count && itemAnswers + (n - count) < rows.answers.size())
            row = itemAnswers + (n - count);
        rows.labels.append(MatchLabels::label(row));
    }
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

    // The label a take gives each answer row: item answers count only when they have a
    // text; the extras keep their row's own label.
    QStringList stored;
    qint64 itemAnswers = 0;
    for (qsizetype a = 0; a < answers.size(); ++a) {
        if (a >= count)
            stored.append(MatchLabels::label(a));
        else if (answers.at(a).isEmpty())
            stored.append(QString());
        else
            stored.append(MatchLabels::label(itemAnswers++));
    }

    for (qint64 i = 0; i < count; ++i) {
        qData &item = data[start + i];
        item.setQType(2);
        item.setCurrentText(kQuestionField, questions.at(i));
        item.setCurrentText(kAnswerField, answers.value(i));
        const qint64 row = MatchLabels::rowIn(labels.value(i).toUpper(), answers.size());
        const QString key = row >= 0 ? stored.at(row) : QString();
        item.setCorAns(key.isEmpty() ? kNoAnswer : key);
        item.setCurrentText(kExtrasField, QString());
        item.setCurrentText(kMarkerField, i == 0           ? QStringLiteral("First Match")
                                          : i == count - 1 ? QStringLiteral("Last Match")
                                                           : QString());
        if (i == 0)
            item.setCurrentText(kInstrField, instructions);
    }
    if (count > 0)
        data[start + count - 1].setCurrentText(kExtrasField, answers.mid(count).join(u'\t'));
    quiz.curQNum = start;
}
