#include "model/recoverSurveyData.h"
#include "app/SqlStatement.h"
#include "model/OldDataReader.h"
#include "model/PrevVersData.h"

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
    if (!file.open(QIODevice::ReadOnly))
        return;
    OldDataReader in(file.readAll());
    while (!in.atEnd()) {
        const std::optional<QString> test = in.shortString();
        const std::optional<quint32> question = test ? in.uint32() : std::nullopt;
        const std::optional<QString> answer = question ? in.countedString() : std::nullopt;
        if (!answer) {
            PrevVersData::reportCutShort(QStringLiteral("SurveyData"));
            return;
        }
        survTestName.append(*test);
        survQuesNum.append(*question);
        survAnsMade.append(*answer);
    }
}

int recoverSurveyData::writeSurvDataToDB()
{
    return PrevVersData::insertRows("INSERT INTO SurveyData (testNm, QNum, AnsMade) VALUES (?, ?, ?)",
                                    survTestName.size(), [this](SqlStatement &st, qsizetype i) {
                                        st.bind(1, survTestName[i]).bind(2, survQuesNum[i]).bind(3, survAnsMade[i]);
                                    });
}
