/*
 * Brings the previous version's data into the database once. recoverPrevVersData() runs the three
 * recoveries in turn, classes first, and then sets the mark that makes later calls return at once.
 * The other functions are shared tools: finding the old folder, reading its two kinds of strings,
 * inserting rows in one transaction and telling the user about a damaged end.
 */
#include "model/PrevVersData.h"
#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/SqlStatement.h"
#include "model/recoverClassData.h"
#include "model/recoverScoresData.h"
#include "model/recoverSurveyData.h"
#include "platform/BinaryReader.h"
#include "platform/rtf/RtfCodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace PrevVersData {

QString findDataFolder()
{
    // Any one of these is enough. The bases are tried in the order Qt lists them, and the first
    // folder with a match wins, even if a later one holds more of the files.
    static const char *const files[] = {"ClassData.vdd", "ScoresData.vdd", "ScoresData11.vdd", "SurveyData.vdd"};
    // On this platform the folder can be the program's own data folder, which always
    // exists: only a folder holding one of the old files counts as the previous version's.
    for (const QString &base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QDir folder(base + QStringLiteral("/NWS/VDR_Data"));
        for (const char *name : files)
            if (QFileInfo::exists(folder.filePath(QLatin1String(name))))
                return folder.path();
    }
    return QString();
}

int insertRows(const char *sql, qsizetype count, const std::function<void(SqlStatement &, qsizetype)> &bind)
{
    // Nothing to insert is a success with 0 rows, and no transaction is opened for it.
    if (count == 0)
        return 0;
    SqlDatabase &db = DBCtrl::VDRData();
    if (!db.begin()) {
        DBCtrl::DisplayDatabaseError();
        return -1;
    }
    SqlStatement st = db.prepare(sql);
    for (qsizetype i = 0; i < count; ++i) {
        // The same statement serves each row, so it is reset before bind fills it again; bind gets
        // the row's index, counted from 0.
        st.reset();
        bind(st, i);
        if (!st.exec()) {
            DBCtrl::DisplayDatabaseError();
            return -1;
        }
    }
    if (!db.commit()) {
        DBCtrl::DisplayDatabaseError();
        return -1;
    }
    return int(count);
}

void reportCutShort(const QString &fileName)
{
    Globals::gShowMsg(
        true, QStringLiteral("The end of the previous version's ") + fileName + QStringLiteral(" file is damaged."),
        QStringLiteral("Everything before the damage was recovered."));
}

QString decodeText(const QByteArray &bytes)
{
    // Stateless, so that a sequence cut off at the end is an error and sends the text to Mac
    // Roman.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // The previous version's platform wrote its text in Mac Roman.
    QString roman;
    // Mac Roman has one character for each byte, so the byte count is enough room.
    roman.reserve(bytes.size());
    RtfCodePage(RtfCodePage::MacRoman).decode(bytes, roman);
    return roman;
}

QString readShortString(BinaryReader &in)
{
    // The returned text cannot tell an empty string from a failed read; a caller who needs to know
    // must ask the reader.
    return decodeText(in.readBytes(ByteCount::U8));
}

QString readCountedString(BinaryReader &in)
{
    return decodeText(in.readBytes(ByteCount::U16));
}

void recoverPrevVersData()
{
    const std::optional<bool> done = DBCtrl::prevVersRecoveryDone();
    // No answer from the database is treated like "done": importing without knowing could add the
    // same rows twice.
    if (!done || *done)
        return;
    App &app = App::instance();
    // A result of 0 or -1 only leaves out the start-up line; the next recovery runs all the same.
    if (recoverClassData().writeDataToDB() > 0)
        app.SetStartUpMsg(QStringLiteral("Class and Names were recovered from the previous version."), false);
    if (recoverScoresData().writeAllScoresToDB() > 0)
        app.SetStartUpMsg(QStringLiteral("Scores were recovered from the previous version."), false);
    if (recoverSurveyData().writeSurvDataToDB() > 0)
        app.SetStartUpMsg(QStringLiteral("Survey Data was recovered from the previous version."), false);
    // Marked whatever was found, so that deleting every class later never imports the same rows again.
    DBCtrl::markPrevVersRecoveryDone();
}

} // namespace PrevVersData
