#include "model/recoverScoresData.h"
#include "app/Globals.h"
#include "app/SqlStatement.h"
#include "model/OldDataReader.h"
#include "model/PrevVersData.h"

#include <QDir>
#include <QFile>

using namespace Globals;

recoverScoresData::recoverScoresData() : recoverScoresData(PrevVersData::findDataFolder()) {}

recoverScoresData::recoverScoresData(const QString &folder) : scoresFol(folder)
{
    if (scoresFol.isEmpty())
        return;
    const QDir dir(scoresFol);
    scoresFile = dir.filePath(QStringLiteral("ScoresData11.vdd"));
    if (QFile::exists(scoresFile))
        acquireData();
    else if (QFile::exists(dir.filePath(QStringLiteral("ScoresData.vdd"))))
        acquireUnscramData(dir.filePath(QStringLiteral("ScoresData.vdd")));
}

void recoverScoresData::acquireData()
{
    QFile file(scoresFile);
    if (file.open(QIODevice::ReadOnly))
        readRecords(file.readAll(), true);
}

void recoverScoresData::acquireUnscramData(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        respondToErrors(2, QStringLiteral("ScoresData"));
        return;
    }
    readRecords(file.readAll(), false);
}

void recoverScoresData::readRecords(const QByteArray &bytes, bool base64)
{
    OldDataReader in(bytes);
    auto text = [&in, base64] { return base64 ? in.shortBase64String() : in.shortString(); };
    while (!in.atEnd()) {
        const std::optional<quint32> take = in.uint32(), student = in.uint32(), total = in.uint32();
        std::optional<QString> fields[5];
        bool whole = take && student && total;
        for (auto &f : fields)
            if (whole && !(f = text()))
                whole = false;
        const std::optional<QString> missed = whole ? in.countedString() : std::nullopt;
        if (!missed) {
            PrevVersData::reportCutShort(QStringLiteral("ScoresData"));
            return;
        }
        takeIDList.append(*take);
        stIDList.append(*student);
        quizTotalList.append(*total);
        quizNameList.append(*fields[0]);
        stNameList.append(*fields[1]);
        classList.append(*fields[2]);
        dateList.append(*fields[3]);
        rawList.append(*fields[4]);
        missedList.append(*missed);
    }
}

int recoverScoresData::writeAllScoresToDB()
{
    return PrevVersData::insertRows(
        "INSERT INTO ScoreData (TakeID, StID, TotQs, QName, StName, StClass, TakeDate, rawScore, missList) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        takeIDList.size(), [this](SqlStatement &st, qsizetype i) {
            st.bind(1, takeIDList[i])
                .bind(2, stIDList[i])
                .bind(3, quizTotalList[i])
                .bind(4, gStripFileExt(quizNameList[i]))
                .bind(5, stNameList[i])
                .bind(6, classList[i])
                .bind(7, dateList[i])
                .bind(8, rawList[i])
                .bind(9, missedList[i]);
        });
}
