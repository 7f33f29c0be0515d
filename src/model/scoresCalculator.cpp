/*
 * Turns the stored raw scores of one test into class statistics and tab-separated lines. The
 * constructor does the work in a fixed order: it loads the rows into parallel lists, drops
 * superseded takes, then totals each remaining row and stores its percentage text. Row i of each
 * list belongs to the same take, so a change to one list must be made to the others. The getters
 * then read the finished totals and lists, and those without takes to report on answer "---".
 */
#include "model/scoresCalculator.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/NumberText.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {
const QString kNone = QStringLiteral("---");
// The blanks belong to the separator: "17 of 20" splits into "17" and "20" with nothing left to
// trim.
constexpr QByteArrayView kOf(" of ");

// The preferences' grade scale; the default scale when there are no preferences.
const vdrPrefs &gradePrefs()
{
    // Built once, on the first call, and then shared. The choice below is made anew on each call,
    // so preferences that appear later take over from the fallback.
    static const vdrPrefs fallback = [] {
        vdrPrefs p{vdrPrefs::NoLoad{}};
        p.prGrScale = QStringLiteral("90,80,70,60");
        return p;
    }();
    return Globals::gPrefs ? *Globals::gPrefs : fallback;
}

// Joins row i of each column with tabs. The shortest column sets the number of lines, so no index
// runs past a list. At least one column is required, because without one n would stay at its huge
// starting value.
QStringList joinColumns(std::initializer_list<const QStringList *> columns)
{
    qsizetype n = std::numeric_limits<qsizetype>::max();
    for (const QStringList *c : columns)
        n = qMin(n, c->size());
    QStringList out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        QString line;
        bool first = true;
        for (const QStringList *c : columns) {
            if (!first)
                line += QLatin1Char('\t');
            line += c->at(i);
            first = false;
        }
        out.append(line);
    }
    return out;
}

// A percentage as the takes list shows it: two decimals, at least two digits before the point ("07.00%").
QString percentText(qint64 percent)
{
    QString text = QString::number(percent) + QStringLiteral(".00%");
    // Only 0 to 9 get the extra zero: 7 becomes "07.00%", while -3 stays "-3.00%" and 100 stays
    // "100.00%".
    if (percent >= 0 && percent < 10)
        text.prepend(QLatin1Char('0'));
    return text;
}
} // namespace

scoresCalculator::scoresCalculator(const QString &testName, const QString &className)
{
    // Duplicates have to go before the loop below, because calcMyTotals counts each row it is
    // given and nothing is subtracted afterwards. Without preferences only the last takes count.
    acquireData(testName, className);
    if (!(Globals::gPrefs && Globals::gPrefs->prShowAllTakes))
        removeDuplTakes();
    avgForGroup.clear();
    avgForGroup.reserve(rawScores.size());
    // Most percentages are whole numbers from 0 to 100: each of their texts is made once and shared.
    std::array<QString, 101> sharedTexts;
    for (qsizetype i = 0; i < rawScores.size(); ++i) {
        const QByteArrayView raw = rawScores.at(i);
        const qsizetype of = raw.indexOf(kOf);
        const QByteArrayView earned = of < 0 ? raw : raw.first(of);
        QByteArrayView possible;
        // Only the text between the first and second separator is the possible score: "8 of 10 of
        // 12" gives 8 and 10. Without a separator the whole text is the earned score and the
        // possible score is 0.
        if (of >= 0) {
            possible = raw.sliced(of + kOf.size());
            const qsizetype next = possible.indexOf(kOf);
            if (next >= 0)
                possible = possible.first(next);
        }
        const qint64 percent =
            calcMyTotals(NumberText::leadingIntegerOr0(earned), of < 0 ? 0 : NumberText::leadingIntegerOr0(possible));
        // The array has a slot for 0 to 100 only. A percentage outside that range, such as 105,
        // gets a text of its own instead of indexing past the end.
        if (percent < 0 || percent >= qint64(sharedTexts.size())) {
            avgForGroup.append(percentText(percent));
            continue;
        }
        QString &text = sharedTexts[percent];
        if (text.isNull())
            text = percentText(percent);
        avgForGroup.append(text);
    }
}

scoresCalculator::~scoresCalculator() = default;

// Decodes the lists on the first call and keeps them. The returned reference points into that
// cache, so it is valid only until acquireData or removeDuplTakes resets it.
const QStringList &scoresCalculator::getListsOfMisses() const
{
    if (!missTexts)
        missTexts = cdMissList.texts();
    return *missTexts;
}

void scoresCalculator::acquireData(const QString &testName, const QString &className)
{
    // These starting values let the first take replace both: a take of 75 gives max(0, 75) and
    // min(100, 75), so highest and lowest are both 75.
    LoScore = 100;
    HiScore = 0;
    const QString name = Globals::gStripFileExt(testName);
    if (name.isEmpty())
        return;
    // The rows are streamed: a test of many takes is never held twice.
    bool first = true;
    const bool read =
        DBCtrl::forEachScoreOfTest(name, className,
                                   [&](QByteArrayView raw, QByteArrayView student, QByteArrayView take,
                                       QByteArrayView misses, QByteArrayView date, QByteArrayView id, qint64 total) {
                                       rawScores.append(raw);
                                       namesInGroup.append(QString::fromUtf8(student));
                                       takeIDForGroup.append(QString::fromUtf8(take));
                                       cdMissList.append(misses);
                                       takeDateForGroup.append(QString::fromUtf8(date));
                                       stIDForGroup.append(QString::fromUtf8(id));
                                       // The first row sets the value outright, and later rows can
                                       // only raise it: totals of 20, 25 and 22 end as 25.
                                       totalQues = first ? total : qMax(totalQues, total);
                                       first = false;
                                   });
    if (!read) { // a failed read counts no take
        for (QStringList *l : {&namesInGroup, &takeIDForGroup, &takeDateForGroup, &stIDForGroup})
            l->clear();
        rawScores.clear();
        cdMissList.clear();
        totalQues = 0;
    }
    // The decoded texts belong to the earlier rows, so the next getListsOfMisses call must build
    // them again.
    missTexts.reset();
}

void scoresCalculator::removeDuplTakes()
{
    // Each student's last stored take stays; the rows that remain keep their order.
    QHash<QString, qsizetype> lastRow;
    lastRow.reserve(stIDForGroup.size());
    // Inserting an existing key overwrites its value, so each student id ends up with its highest
    // row number. As many keys as rows means that no student has two takes.
    for (qsizetype i = 0; i < stIDForGroup.size(); ++i)
        lastRow.insert(stIDForGroup.at(i), i);
    if (lastRow.size() == stIDForGroup.size())
        return;
    const qsizetype rows = stIDForGroup.size();
    QStringList *lists[] = {&namesInGroup, &takeIDForGroup, &takeDateForGroup, &stIDForGroup};
    const qsizetype sizes[] = {rawScores.size(), cdMissList.size(), namesInGroup.size(), takeIDForGroup.size(),
                               takeDateForGroup.size()};
    // The lists are compacted by one shared row mask, so they must all be as long as the id list.
    // If one differs, nothing is removed and the user is told.
    for (const qsizetype size : sizes) {
        if (size != rows) {
            Globals::gShowMsg(true,
                              QStringLiteral("Error in the scores. Please go to Preferences and check 'Include "
                                             "multiple takes when showing Class Details'"),
                              QStringLiteral("Then view scores again."));
            return;
        }
    }
    // The mask is finished before any list changes, since stIDForGroup is itself compacted below.
    // For the ids A, B, A the last rows are A=2 and B=1, so the mask is false, true, true and the
    // rows B, A remain.
    QList<bool> keep(rows);
    for (qsizetype i = 0; i < rows; ++i)
        keep[i] = lastRow.value(stIDForGroup.at(i)) == i;
    for (QStringList *l : lists) {
        qsizetype to = 0;
        for (qsizetype i = 0; i < rows; ++i) {
            // Compacting in place works because the write position never passes the read position.
            if (keep.at(i))
                (*l)[to++] = l->at(i);
        }
        l->resize(to);
    }
    rawScores.keepOnly(keep);
    cdMissList.keepOnly(keep);
    missTexts.reset();
}

qint64 scoresCalculator::calcMyTotals(qint64 earned, qint64 possible)
{
    ++cdTakeCt;
    totCorrect += earned;
    totPoints += possible;
    // The cast drops any fraction, so the median, the deviation and the grade counts all work on
    // whole percentages.
    const qint64 p = qint64(Globals::calcPercent(earned, possible));
    allScores.append(p);
    totPct += p;
    HiScore = qMax(HiScore, p);
    LoScore = qMin(LoScore, p);
    return p;
}

QString scoresCalculator::calcMedian()
{
    if (allScores.isEmpty())
        return kNone;
    // Sorts allScores itself, after which its order no longer matches the rows. The per-take lines
    // are unaffected, as they read avgForGroup.
    std::sort(allScores.begin(), allScores.end());
    const qsizetype n = allScores.size();
    // An even count averages the two middle values in whole numbers: 80 and 85 give 82.
    const qint64 median = n % 2 ? allScores.at(n / 2) : (allScores.at(n / 2 - 1) + allScores.at(n / 2)) / 2;
    return QString::number(median) + QLatin1Char('%');
}

QString scoresCalculator::calcStdDev() const
{
    const qint64 n = cdTakeCt;
    if (n < 1)
        return kNone;
    if (allScores.size() != n)
        return QStringLiteral("err");
    // The arithmetic is partly in whole numbers: the mean is rounded and the variance truncated.
    // For 80, 80 and 81 the mean is 80, the sum 1, and 1 / 2 becomes 0, so the result is ".00". A
    // single take is not divided, which avoids a zero divisor.
    const qint64 mean = qint64(std::round(double(totPct) / double(n)));
    double sum = 0;
    for (const qint64 p : allScores)
        sum += double(p - mean) * double(p - mean);
    qint64 whole = qint64(sum);
    if (n > 1)
        whole /= n - 1;
    QString text = QString::number(std::sqrt(double(whole)), 'f', 2);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1); // "###.00" shows no digit before the point below 1
    return text;
}

QString scoresCalculator::getGroupAvgAsStr() const
{
    // Uses summed points, not the mean of the percentages: 5 of 10 and 90 of 90 are passed on as
    // 95 of 100.
    return cdTakeCt > 0 ? QString::number(qint64(Globals::calcPercent(totCorrect, totPoints))) : kNone;
}

QString scoresCalculator::getHiScore() const
{
    return cdTakeCt > 0 ? QString::number(HiScore) + QLatin1Char('%') : kNone;
}

QString scoresCalculator::getLoScore() const
{
    return cdTakeCt > 0 ? QString::number(LoScore) + QLatin1Char('%') : kNone;
}

QString scoresCalculator::setGradeScale() const
{
    const vdrPrefs &prefs = gradePrefs();
    qint64 counts[5] = {0, 0, 0, 0, 0};
    const std::array<double, 4> bounds = prefs.letterGradeBounds();
    // gradeIndex is used unchecked as an index, so it must stay within 0 to 4, in the order of the
    // labels below.
    for (const qint64 p : allScores)
        ++counts[vdrPrefs::gradeIndex(double(p), bounds)];
    static const char *const labels[] = {"A's = ", "B's = ", "C's = ", "D's = ", "F's = "};
    QString out;
    for (int i = 0; i < 5; ++i)
        out += QLatin1String(labels[i]) + QString::number(counts[i]) + Globals::EOL;
    return out;
}

QStringList scoresCalculator::getIndivNameAvgTakeAsList() const
{
    return joinColumns({&namesInGroup, &avgForGroup, &takeIDForGroup});
}

QStringList scoresCalculator::getAllScoreData() const
{
    return joinColumns({&namesInGroup, &avgForGroup, &takeDateForGroup, &takeIDForGroup, &stIDForGroup});
}

void scoresCalculator::forEachTake(const TakeFields &take) const
{
    const qsizetype n = std::min(
        {namesInGroup.size(), avgForGroup.size(), takeDateForGroup.size(), takeIDForGroup.size(), stIDForGroup.size()});
    for (qsizetype i = 0; i < n; ++i)
        take(namesInGroup.at(i), avgForGroup.at(i), takeDateForGroup.at(i), takeIDForGroup.at(i), stIDForGroup.at(i));
}

QStringList scoresCalculator::getAllDataAsTSV() const
{
    // Held in a local variable because joinColumns takes pointers, which must stay valid until the
    // lines are built.
    const QStringList raw = rawScores.texts();
    return joinColumns(
        {&namesInGroup, &avgForGroup, &takeDateForGroup, &stIDForGroup, &raw, &takeIDForGroup, &getListsOfMisses()});
}
