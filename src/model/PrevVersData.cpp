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

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

// Mac Roman, bytes 0x80 to 0xFF: the previous version's platform wrote its text in it.
const char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

} // namespace

namespace PrevVersData {

QString findDataFolder()
{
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
    if (count == 0)
        return 0;
    SqlDatabase &db = DBCtrl::VDRData();
    if (!db.begin()) {
        DBCtrl::DisplayDatabaseError();
        return -1;
    }
    SqlStatement st = db.prepare(sql);
    for (qsizetype i = 0; i < count; ++i) {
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
        false, QStringLiteral("The end of the previous version's ") + fileName + QStringLiteral(" file is damaged."),
        QStringLiteral("Everything before the damage was recovered."));
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QString roman;
    roman.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = quint8(c);
        roman.append(b < 0x80 ? QChar(b) : QChar(kMacRoman[b - 0x80]));
    }
    return roman;
}

QString readShortString(BinaryReader &in)
{
    return decodeText(in.readBytes(ByteCount::U8));
}

QString readCountedString(BinaryReader &in)
{
    return decodeText(in.readBytes(ByteCount::U16));
}

void recoverPrevVersData()
{
    const std::optional<bool> done = DBCtrl::prevVersRecoveryDone();
    if (!done || *done)
        return;
    App &app = App::instance();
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
