/*
 * Collects quiz takes from an old score file into lists and inserts them as ScoreData rows on
 * request. The constructor picks the newer file when it exists and otherwise the older one; both
 * go through readRecords, which treats them alike except for decoding the texts. One index across
 * the nine lists stands for one take, and writing depends on that.
 */
#include "model/recoverScoresData.h"
#include "app/Globals.h"
#include "app/SqlStatement.h"
#include "model/PrevVersData.h"
#include "platform/BinaryReader.h"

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
    // The older file is looked for only when the newer one is absent. scoresFile holds the newer
    // file's path even then, which is why the older path is passed as an argument.
    if (QFile::exists(scoresFile))
        acquireData();
    else if (QFile::exists(dir.filePath(QStringLiteral("ScoresData.vdd"))))
        acquireUnscramData(dir.filePath(QStringLiteral("ScoresData.vdd")));
}

void recoverScoresData::acquireData()
{
    QFile file(scoresFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    BinaryReader in(&file, file.size());
    readRecords(in, true);
}

void recoverScoresData::acquireUnscramData(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        respondToErrors(2, QStringLiteral("ScoresData"));
        return;
    }
    BinaryReader in(&file, file.size());
    readRecords(in, false);
}

void recoverScoresData::readRecords(BinaryReader &in, bool base64)
{
    // The newer file keeps its texts in Base64; a text that is not Base64 is taken as it is.
    auto text = [&in, base64] {
        const QByteArray bytes = in.readBytes(ByteCount::U8);
        if (!base64)
            return PrevVersData::decodeText(bytes);
        // With this option one invalid character fails the whole decoding instead of being
        // skipped, and that failure is what selects the raw bytes below.
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
        return PrevVersData::decodeText(decoded ? decoded.decoded : bytes);
    };
    while (!in.atEnd()) {
        // Declarators in one declaration are evaluated from left to right, so the three reads
        // follow the file's order. As arguments of a single call they would have no fixed order.
        const quint32 take = in.readU32(), student = in.readU32(), total = in.readU32();
        QString fields[5];
        for (QString &f : fields)
            f = text();
        // Read outside the lambda, so the Base64 step applies to the five texts before it and not
        // to this one.
        const QString missed = PrevVersData::readCountedString(in);
        // Checked once for the whole record and before the first append, so a take cut short adds
        // to none of the lists.
        if (in.failed()) {
            PrevVersData::reportCutShort(QStringLiteral("ScoresData"));
            return;
        }
        takeIDList.append(take);
        stIDList.append(student);
        quizTotalList.append(total);
        // The order of the texts in the file decides their meaning: quiz name, student name,
        // class, date, raw score.
        quizNameList.append(fields[0]);
        stNameList.append(fields[1]);
        classList.append(fields[2]);
        dateList.append(fields[3]);
        rawList.append(fields[4]);
        missedList.append(missed);
    }
}

int recoverScoresData::writeAllScoresToDB()
{
    return PrevVersData::insertRows(
        "INSERT INTO ScoreData (TakeID, StID, TotQs, QName, StName, StClass, TakeDate, rawScore, missList) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        takeIDList.size(), [this](SqlStatement &st, qsizetype i) {
            // Positions count from 1 and must follow the column list above. The quiz name goes
            // through gStripFileExt only here, so quizNameList keeps it as read.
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
