#pragma once

#include "model/TextRun.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Totals of the survey answers stored by graded takes: which tests have any,
// which survey questions of a test were answered, and how often each answer
// choice 0 to 9 of one question was picked, with the written comments apart.
// Reads every survey row once, when made.
class surveyData
{
public:
    qint64 totRespsByQ = 0; // responses found by the last getTotRespByQNum
    QString commentsByQ;    // their comments, each followed by a line end

    // Loads every survey row.
    surveyData();
    // Loads only the survey rows of that test (a quiz file name).
    explicit surveyData(const QString &testName);
    virtual ~surveyData();

    // True when a row has that test name (a quiz file name, letter case ignored).
    virtual bool checkForATest(const QString &testName) const;
    // The test's answered survey question numbers, three digits or more, ascending.
    virtual QStringList findQuesForATest(const QString &testName) const;
    // How often each choice 0 to 9 was picked for the question; sets totRespsByQ and commentsByQ.
    virtual QList<qint64> getTotRespByQNum(const QString &testName, qint64 questionNumber);

    // The number of rows loaded, and each row's test name, question number and answer (row from 0).
    qsizetype rowCount() const { return qsizetype(survQuesNum.size()); }
    QString testNameOf(qsizetype row) const { return m_testNames.at(m_testOfRow.at(size_t(row))); }
    qint64 questionOf(qsizetype row) const { return survQuesNum.at(size_t(row)); }
    QString answerOf(qsizetype row) const { return m_answers.textAt(row); }

private:
    // Loads the rows of testName, or every row when it is empty.
    void acquireSurvData(const QString &testName = QString());
    // Marks the loaded test names equal to name (ignoring case); false when none is.
    bool matchingTests(const QString &name, QList<bool> &matches) const;

    // A million rows are held: each row's test is an index into the distinct names (so a
    // scan compares numbers), and the answers stand end to end in their UTF-8 bytes.
    // (Standard vectors: their appends inline into the reading loop, which a list's do not.)
    std::vector<qint64> survQuesNum;
    std::vector<qint32> m_testOfRow;
    QStringList m_testNames;
    TextRun m_answers;
    qint64 totalItems = -1;
};
