// Categories and difficulty of the questions, and the editor's view filter.
#include "model/vdrQuiz.h"

#include "platform/Errors.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

qint64 vdrQuiz::getQuesCatIdx() const
{
    return getQuesCatIdx(curQNum);
}

qint64 vdrQuiz::getQuesCatIdx(qint64 question) const
{
    // The -1 lets callers tell an unreadable question from category 0, which is a valid index.
    return hasQuestion(question) ? myData.at(question).QCat() : -1;
}

qint64 vdrQuiz::getCurCat() const
{
    return current().QCat();
}

void vdrQuiz::setQuesCat(quint8 category)
{
    if (hasQuestion(curQNum))
        myData[curQNum].setQCat(category);
}

QString vdrQuiz::getQuesCatStr() const
{
    return myCurCats.getSingleCatItem(getQuesCatIdx());
}

// Sizes the list by the smaller of the highest category in use and the set's last index. With
// questions in categories 0, 1 and 5 and a set of 3, last is 2: three counts come back and the
// question in category 5 is not counted. An empty set makes last -1 and returns an empty list.
QList<qint64> vdrQuiz::getCatTotalsByItem() const
{
    qint64 highest = 0;
    for (const qData &q : myData)
        highest = qMax<qint64>(highest, q.QCat());
    const qint64 last = qMin(highest, myCurCats.getTotalItemsInCat() - 1);
    if (last < 0)
        return {};
    QList<qint64> counts(last + 1, 0);
    for (const qData &q : myData)
        if (q.QCat() <= last)
            ++counts[q.QCat()];
    return counts;
}

QStringList vdrQuiz::getCatTotals4LimitedTest() const
{
    const qint64 n = myCurCats.getTotalItemsInCat();
    QList<qint64> counts(n, 0);
    for (const qint64 question : takeArray) {
        const qint64 cat = getQuesCatIdx(question);
        // Drops both the -1 of a take entry that matches no question and categories beyond the
        // set; either would index outside counts. The result has one text per category of the set,
        // zeros included.
        if (cat >= 0 && cat < n)
            ++counts[cat];
    }
    QStringList texts;
    texts.reserve(n);
    for (const qint64 c : std::as_const(counts))
        texts.append(QString::number(c));
    return texts;
}

void vdrQuiz::deleteAllCats()
{
    myCurCats.initNewCat(QString(), QString());
    for (qData &q : myData)
        q.setQCat(0);
    // The name is read back after initNewCat, so the parameters and the category set agree on it.
    myParams.categorySet = myCurCats.getSetName();
    myParams.myCatsToGive.clear();
}

void vdrQuiz::verifyCatGiveTotals(bool reset)
{
    if (myCurCats.getSetName().isEmpty())
        return;
    // Counts already present are kept unless reset is set, so a plain call only fills in missing
    // ones.
    if (!reset && !myCurCats.getNumGiveByCatAsString().isEmpty())
        return;
    QStringList counts;
    // The totals end at the highest category in use: in a set of 4 where only 0 and 1 are used,
    // two counts are passed on.
    for (const qint64 total : getCatTotalsByItem())
        counts.append(QString::number(total));
    myCurCats.setCatsToGive(counts);
}

void vdrQuiz::setQuesDiff(qint64 difficulty)
{
    if (hasQuestion(curQNum))
        myData[curQNum].setQDiff(difficulty);
}

qint64 vdrQuiz::getQuesDiff() const
{
    // The minimum of 1 applies only to the value returned; the question keeps its stored
    // difficulty, which getDifficulty reads unchanged.
    return hasQuestion(curQNum) ? qMax<qint64>(1, myData.at(curQNum).QDiff()) : 1;
}

qint64 vdrQuiz::getDifficulty() const
{
    return current().QDiff();
}

qint64 vdrQuiz::getDifficulty(qint64 question) const
{
    if (!hasQuestion(question))
        throw OutOfBoundsException(QStringLiteral("question %1 of the quiz").arg(question));
    return myData.at(question).QDiff();
}

namespace {
// The number text begins with, cut toward zero; 0 when it begins with none.
qint64 leadingNumber(const QString &text)
{
    // Accepts leading spaces, a sign and a decimal part, and ignores what follows: " 12.7 pts"
    // captures "12.7" and ends as 12, "-.5" ends as 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    const double v = std::trunc(m.captured(1).toDouble());
    // Converting a double outside the qint64 range is undefined, so values are capped just short
    // of the limit of about 9.22e18 before the cast.
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}
} // namespace

void vdrQuiz::setDiffLoHi(const QString &low, const QString &high)
{
    myParams.diffRangeLo = leadingNumber(low);
    myParams.diffRangeHi = leadingNumber(high);
}

QList<qint64> vdrQuiz::getDiffLoHI() const
{
    return {qMax<qint64>(1, myParams.diffRangeLo), qMax<qint64>(1, myParams.diffRangeHi)};
}

// A question must pass every criterion that has entries, while entries within one list are
// alternatives: kinds {0, 2} with difficulties {3} keeps questions of kind 0 or 2 whose difficulty
// is 3. The result holds stored indices in ascending order.
QList<qint64> vdrQuiz::initFilterView(const QList<qint64> &kinds, const QStringList &categories,
                                      const QList<qint64> &difficulties) const
{
    QList<qint64> passing;
    for (qint64 i = 0; i < myData.size(); ++i) {
        const qData &q = myData.at(i);
        if (!kinds.isEmpty() && !kinds.contains(qint64(q.QType())))
            continue;
        // Categories are matched by name, ignoring case, so the index is first turned into its
        // name through the current set.
        if (!categories.isEmpty() && !categories.contains(myCurCats.getSingleCatItem(q.QCat()), Qt::CaseInsensitive))
            continue;
        if (!difficulties.isEmpty() && !difficulties.contains(q.QDiff()))
            continue;
        passing.append(i);
    }
    return passing;
}
