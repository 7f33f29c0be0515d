#include "model/surveyData.h"

#include "app/DBCtrl.h"
#include "app/DBCtrlSurvey.h"
#include "app/Globals.h"
#include "model/NumberText.h"
#include "platform/LargeArrays.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

// The distinct test names met while reading, each found by its UTF-8 bytes in a
// table of open addressing: a look-up a row is most of the reading's own work
// when the rows of many tests interleave, and this one is a few multiplications
// and one comparison.
class TestNames
{
public:
    // The name's index, numbered in the order first met; added when new.
    template <class Added> qint32 indexOf(std::string_view name, Added added)
    {
        size_t slot = hashOf(name) & m_mask;
        for (; m_slots[slot] >= 0; slot = (slot + 1) & m_mask)
            if (m_names[size_t(m_slots[slot])] == name)
                return m_slots[slot];
        const auto index = qint32(m_names.size());
        m_names.emplace_back(name);
        m_slots[slot] = index;
        added();
        if (m_names.size() * 2 > m_slots.size())
            grow();
        return index;
    }
    std::string_view nameAt(qint32 index) const { return m_names[size_t(index)]; }

private:
    static size_t hashOf(std::string_view s)
    {
        quint64 h = 0x9E3779B97F4A7C15ull ^ s.size();
        const char *p = s.data();
        size_t n = s.size();
        for (; n >= 8; p += 8, n -= 8) {
            quint64 v;
            std::memcpy(&v, p, 8);
            h = (h ^ v) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        quint64 v = 0;
        std::memcpy(&v, p, n);
        h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
        return size_t(h ^ (h >> 29));
    }

    void grow()
    {
        m_slots.assign(m_slots.size() * 2, -1);
        m_mask = m_slots.size() - 1;
        for (size_t i = 0; i < m_names.size(); ++i) {
            size_t slot = hashOf(m_names[i]) & m_mask;
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & m_mask;
            m_slots[slot] = qint32(i);
        }
    }

    std::vector<std::string> m_names;
    std::vector<qint32> m_slots = std::vector<qint32>(64, -1);
    size_t m_mask = 63;
};

} // namespace

void surveyData::acquireSurvData(const QString &testName)
{
    // Sized once for every row there can be (the highest row number, found in the index
    // at once, where counting them would be a pass over the table of its own).
    // A row number far beyond any real table is no size to reserve.
    const qsizetype expected =
        testName.isEmpty() ? qsizetype(qBound<qint64>(0, DBCtrl::surveyRowsAtMost(), qint64(1) << 24)) : 0;
    LargeArrays::reserve(survQuesNum, size_t(expected));
    LargeArrays::reserve(m_testOfRow, size_t(expected));
    m_answers.reserve(size_t(expected), size_t(expected) * 8);
    TestNames known;
    // The rows of one take come together: most rows name the test of the row before.
    std::string_view lastTest;
    qint32 lastIndex = -1;
    const auto keep = [&](QByteArrayView test, qint64 question, QByteArrayView answer) {
        const std::string_view key(test.data(), size_t(test.size()));
        if (lastIndex < 0 || key != lastTest) {
            lastIndex = known.indexOf(key, [&] { m_testNames.append(QString::fromUtf8(test)); });
            lastTest = known.nameAt(lastIndex);
        }
        m_testOfRow.push_back(lastIndex);
        survQuesNum.push_back(question);
        // The answers stay in the bytes they are stored in; a look-up decodes the few it reads.
        m_answers.append(answer);
    };
    const bool read = testName.isEmpty() ? DBCtrl::forEachSurvey(keep) : DBCtrl::forEachSurveyOfTest(testName, keep);
    if (!read) { // a failed read leaves no rows
        survQuesNum.clear();
        m_testOfRow.clear();
        m_testNames.clear();
        m_answers.clear();
    }
    totalItems = qsizetype(survQuesNum.size()) - 1;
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
    for (size_t i = 0; i < m_testOfRow.size(); ++i) {
        if (!matches.at(m_testOfRow[i]))
            continue;
        const qint64 q = survQuesNum[i];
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
    for (size_t i = 0; i < m_testOfRow.size(); ++i) {
        if (survQuesNum[i] != questionNumber || !matches.at(m_testOfRow[i]))
            continue;
        const QString text = m_answers.textAt(qsizetype(i));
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
