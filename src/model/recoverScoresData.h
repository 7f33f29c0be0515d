#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class BinaryReader;

// The previous version's scores: "ScoresData11.vdd" (its texts in Base64), or
// else the older "ScoresData.vdd", read when the object is made.
class recoverScoresData
{
public:
    // Reads the score file of the previous version's data folder, when there is one.
    recoverScoresData();
    // Reads the score file of the given folder (an empty folder: nothing is read).
    explicit recoverScoresData(const QString &folder);

    // Adds one ScoreData row per take read: the rows written, or -1 after a database error.
    int writeAllScoresToDB();
    // Reads the takes of a score file's bytes into the lists (base64: the newer file's
    // texts); bytes cut short are reported, and the takes before them kept.
    void readRecords(BinaryReader &in, bool base64);

    QString scoresFol;
    QString scoresFile;
    QList<qint64> takeIDList, stIDList, quizTotalList;
    QStringList quizNameList, stNameList, classList, dateList, rawList, missedList;

private:
    // Reads "ScoresData11.vdd".
    void acquireData();
    // Reads the given older score file.
    void acquireUnscramData(const QString &path);
};
