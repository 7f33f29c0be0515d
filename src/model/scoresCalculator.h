#pragma once

#include "model/TextRun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The statistics of the stored scores of one test, of one class or of all
// classes: the takes counted, the percentage of each, the group average, the
// median, the highest and lowest percentage, the standard deviation, the
// letter-grade counts and the per-take lines. Reads the scores once, when made.
class scoresCalculator
{
public:
    // Reads and totals the scores of the test (a quiz file name) in the class (empty: all classes).
    // Only each student's last take counts unless the preferences include every take.
    scoresCalculator(const QString &testName, const QString &className);
    virtual ~scoresCalculator();

    // The median percentage and "%", or "---" without takes.
    virtual QString calcMedian();
    // The sample standard deviation of the percentages as "###.00", "---" without takes.
    virtual QString calcStdDev() const;
    // The points-weighted average percentage without "%", or "---".
    virtual QString getGroupAvgAsStr() const;
    virtual QString getHiScore() const;
    virtual QString getLoScore() const;
    virtual qint64 getTakeCt() const { return cdTakeCt; }
    // Five lines "A's = n" to "F's = n" by the preferences' grade scale.
    virtual QString setGradeScale() const;
    // "name<TAB>percentage<TAB>take id" per take.
    virtual QStringList getIndivNameAvgTakeAsList() const;
    // The missed-question list of each take.
    virtual const QStringList &getListsOfMisses() const;
    // The largest question count among the takes.
    virtual qint64 getTotalQuestions() const { return totalQues; }
    // "name<TAB>percentage<TAB>date<TAB>take id<TAB>student id" per take.
    virtual QStringList getAllScoreData() const;
    // The fields of getAllScoreData, take by take in the same order, without joining them into lines.
    using TakeFields = std::function<void(const QString &name, const QString &percentage, const QString &date,
                                          const QString &takeID, const QString &studentID)>;
    void forEachTake(const TakeFields &take) const;
    virtual const QStringList &getAllNamesInGroup() const { return namesInGroup; }
    // Loads the rows of the test in the class (empty: all classes).
    virtual void acquireData(const QString &testName, const QString &className);
    // "name, percentage, date, student id, raw score, take id, misses" joined by tabs, per take.
    virtual QStringList getAllDataAsTSV() const;

private:
    void removeDuplTakes();
    // Counts one take into the totals; returns its percentage.
    qint64 calcMyTotals(qint64 earned, qint64 possible);

    qint64 cdTakeCt = 0;
    QList<qint64> allScores;
    qint64 HiScore = 0;
    qint64 LoScore = 100;
    qint64 totCorrect = 0;
    qint64 totPct = 0;
    qint64 totPoints = 0;
    QStringList namesInGroup;
    QStringList avgForGroup;
    QStringList takeIDForGroup;
    // Wanted as texts only now and then: the missed questions by the test analysis, the
    // raw scores by an export.
    TextRun cdMissList;
    mutable std::optional<QStringList> missTexts;
    qint64 totalQues = 0;
    QStringList takeDateForGroup;
    QStringList stIDForGroup;
    TextRun rawScores;
};
