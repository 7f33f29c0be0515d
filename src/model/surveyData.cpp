#include "model/surveyData.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "model/NumberText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

surveyData::surveyData()
{
    acquireSurvData();
}

surveyData::surveyData(const QString &testName)
{
    // An empty name matches no row, as every stored row names its test.
    if (!testName.isEmpty())
        acquireSurvData(testName);
}

surveyData::~surveyData() = default;

namespace {
// Test names by their UTF-8 bytes, looked up without making a copy of the bytes.
struct BytesHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
} // namespace

void surveyData::acquireSurvData(const QString &testName)
{
    // Sized once for every row there can be (the highest row number, found in the index
    // at once, where counting them would be a pass over the table of its own).
    // A row number far beyond any real table is no size to reserve.
    const qsizetype expected =
        testName.isEmpty() ? qsizetype(qBound<qint64>(0, DBCtrl::surveyRowsAtMost(), qint64(1) << 24)) : 0;
    survQuesNum.reserve(expected);
    m_testOfRow.reserve(expected);
    m_answerEnd.reserve(expected);
    m_answers.reserve(expected * 8);
    std::unordered_map<std::string, qint32, BytesHash, std::equal_to<>> known;
    // The rows of one take come together: most rows name the test of the row before.
    std::string_view lastTest;
    qint32 lastIndex = -1;
    const auto keep = [&](QByteArrayView test, qint64 question, QByteArrayView answer) {
        const std::string_view key(test.data(), size_t(test.size()));
        if (lastIndex < 0 || key != lastTest) {
            auto it = known.find(key);
            if (it == known.end()) {
                it = known.emplace(std::string(key), qint32(m_testNames.size())).first;
                m_testNames.append(QString::fromUtf8(test));
            }
            lastTest = it->first;
            lastIndex = it->second;
        }
        m_testOfRow.append(lastIndex);
        survQuesNum.append(question);
        // The answers stay in the bytes they are stored in; a look-up decodes the few it reads.
        m_answers.append(answer);
        m_answerEnd.append(m_answers.size());
    };
    const bool read = testName.isEmpty() ? DBCtrl::forEachSurvey(keep) : DBCtrl::forEachSurveyOfTest(testName, keep);
    if (!read) { // a failed read leaves no rows
        survQuesNum.clear();
        m_testOfRow.clear();
        m_testNames.clear();
        m_answers.clear();
        m_answerEnd.clear();
    }
    totalItems = survQuesNum.size() - 1;
}

QByteArrayView surveyData::answerView(qsizetype row) const
{
    const qsizetype start = row == 0 ? 0 : m_answerEnd.at(row - 1);
    return QByteArrayView(m_answers).sliced(start, m_answerEnd.at(row) - start);
}

bool surveyData::matchingTests(const QString &name, QList<bool> &matches) const
{
    matches.fill(false, m_testNames.size());
    bool any = false;
    for (qsizetype i = 0; i < m_testNames.size(); ++i) {
        if (m_testNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            matches[i] = any = true;
    }
    return any;
}

bool surveyData::checkForATest(const QString &testName) const
{
    QList<bool> matches;
    return matchingTests(testName, matches);
}

QStringList surveyData::findQuesForATest(const QString &testName) const
{
    QList<bool> matches;
    if (!matchingTests(testName, matches))
        return {};
    QSet<qint64> seen;
    QStringList out;
    for (qsizetype i = 0; i < m_testOfRow.size(); ++i) {
        if (!matches.at(m_testOfRow.at(i)))
            continue;
        const qint64 q = survQuesNum.at(i);
        if (seen.contains(q))
            continue;
        seen.insert(q);
        out.append(q < 0 ? QString::number(q) : QStringLiteral("%1").arg(q, 3, 10, QLatin1Char('0')));
    }
    std::sort(out.begin(), out.end());
    return out;
}

QList<qint64> surveyData::getTotRespByQNum(const QString &testName, qint64 questionNumber)
{
    QList<qint64> counts(10, 0);
    totRespsByQ = 0;
    commentsByQ.clear();
    QList<bool> matches;
    if (!matchingTests(testName, matches))
        return counts;
    for (qsizetype i = 0; i < m_testOfRow.size(); ++i) {
        if (survQuesNum.at(i) != questionNumber || !matches.at(m_testOfRow.at(i)))
            continue;
        const QString text = QString::fromUtf8(answerView(i));
        const QStringView answer(text);
        const qsizetype caret = answer.indexOf(QLatin1Char('^'));
        const QStringView choices = caret < 0 ? answer : answer.left(caret);
        QStringView comment;
        if (caret >= 0) {
            comment = answer.mid(caret + 1);
            const qsizetype second = comment.indexOf(QLatin1Char('^'));
            if (second >= 0)
                comment = comment.left(second);
        }
        if (!choices.isEmpty()) {
            for (const QStringView field : choices.split(QLatin1Char(','))) {
                // A choice outside 0 to 9 has no counter and is passed over.
                const qint64 c = NumberText::leadingIntegerOr0(field);
                if (c >= 0 && c <= 9)
                    ++counts[c];
            }
        }
        if (!comment.isEmpty()) {
            commentsByQ += comment;
            commentsByQ += Globals::EOL;
        }
        ++totRespsByQ;
    }
    return counts;
}
