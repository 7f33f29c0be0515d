#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class BinaryReader;

// The previous version's survey answers ("SurveyData.vdd"), read when the object is made.
class recoverSurveyData
{
public:
    // Reads the survey file of the previous version's data folder, when there is one.
    recoverSurveyData();
    // Reads the survey file of the given folder (an empty folder: nothing is read).
    explicit recoverSurveyData(const QString &folder);

    // Adds one SurveyData row per answer read: the rows written, or -1 after a database error.
    int writeSurvDataToDB();
    // Reads the answers of a survey file's bytes into the lists; bytes cut short are
    // reported, and the answers before them kept.
    void readRecords(BinaryReader &in);

    QString surveyF;
    QStringList survTestName;
    QList<qint64> survQuesNum;
    QStringList survAnsMade;

private:
    void acquireSurvData();
};
