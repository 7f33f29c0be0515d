/*
 * Brings survey answers from an old data file into the database. Construction reads the file into
 * three lists, and writeSurvDataToDB later inserts one SurveyData row per index, so the lists must
 * stay equal in length.
 */
#include "model/recoverSurveyData.h"
#include "app/SqlStatement.h"
#include "model/PrevVersData.h"
#include "platform/BinaryReader.h"

#include <QDir>
#include <QFile>

recoverSurveyData::recoverSurveyData() : recoverSurveyData(PrevVersData::findDataFolder()) {}

recoverSurveyData::recoverSurveyData(const QString &folder) : surveyF(folder)
{
    if (!surveyF.isEmpty())
        acquireSurvData();
}

void recoverSurveyData::acquireSurvData()
{
    QFile file(QDir(surveyF).filePath(QStringLiteral("SurveyData.vdd")));
    // A missing file and one that cannot be opened end alike: the lists stay empty and no message
    // is shown.
    if (!file.open(QIODevice::ReadOnly))
        return;
    BinaryReader in(&file, file.size());
    readRecords(in);
}

void recoverSurveyData::readRecords(BinaryReader &in)
{
    while (!in.atEnd()) {
        const QString test = PrevVersData::readShortString(in);
        const quint32 question = in.readU32();
        const QString answer = PrevVersData::readCountedString(in);
        // Tested before the appends: with two whole records and half of a third, the message
        // appears and indexes 0 and 1 remain.
        if (in.failed()) {
            PrevVersData::reportCutShort(QStringLiteral("SurveyData"));
            return;
        }
        survTestName.append(test);
        survQuesNum.append(question);
        survAnsMade.append(answer);
    }
}

int recoverSurveyData::writeSurvDataToDB()
{
    return PrevVersData::insertRows("INSERT INTO SurveyData (testNm, QNum, AnsMade) VALUES (?, ?, ?)",
                                    survTestName.size(), [this](SqlStatement &st, qsizetype i) {
                                        st.bind(1, survTestName[i]).bind(2, survQuesNum[i]).bind(3, survAnsMade[i]);
                                    });
}
