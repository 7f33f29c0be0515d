/*
 * Carries classes and students from an old class file into the database in two stages.
 * Construction reads the file into lists, where one index across the five student lists stands for
 * one student; writeDataToDB later inserts the classes and then the students. Passwords are
 * unscrambled on reading and scrambled again on writing, so they are plain only in between.
 */
#include "model/recoverClassData.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/SqlStatement.h"
#include "model/PrevVersData.h"
#include "platform/BinaryReader.h"

#include <QDir>
#include <QFile>

using namespace Globals;

recoverClassData::recoverClassData() : recoverClassData(PrevVersData::findDataFolder()) {}

recoverClassData::recoverClassData(const QString &folder) : dataF(folder)
{
    if (!dataF.isEmpty())
        loadData();
}

void recoverClassData::loadData()
{
    QFile file(QDir(dataF).filePath(QStringLiteral("ClassData.vdd")));
    // A missing file is told apart from an unreadable one: the first gives the default class
    // without a message, the second a message and no class.
    if (!file.exists()) {
        ClassNm.append(QStringLiteral("Default Class"));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reportUnreadable();
        return;
    }
    BinaryReader in(&file, file.size());
    readRecords(in);
}

void recoverClassData::reportUnreadable()
{
    gShowMsg(true, QStringLiteral("Unable to read the previous Class and Names data file. '"),
             QStringLiteral("You can still create new data"));
}

void recoverClassData::readRecords(BinaryReader &in)
{
    // No count precedes the class names: an empty name or "***" ends them, and the student records
    // start right after it.
    while (!in.atEnd()) {
        const QString name = PrevVersData::readShortString(in);
        // Must come before the test for an empty name, or a broken read could pass for the end of
        // the class list.
        if (in.failed()) {
            reportUnreadable();
            return;
        }
        if (name.isEmpty() || name == QLatin1String("***"))
            break;
        ClassNm.append(name);
    }
    while (!in.atEnd()) {
        const qint16 id = in.readS16();
        const QString full = PrevVersData::readShortString(in);
        const QString pw = PrevVersData::readShortString(in);
        const QString cls = PrevVersData::readShortString(in);
        const QString num = PrevVersData::readShortString(in);
        // All five values are read before one is appended, so a broken record cannot leave the
        // student lists with unequal lengths.
        if (in.failed()) {
            reportUnreadable(); // a record cut short: the students before it are kept
            return;
        }
        StudID.append(id);
        StudName.append(full);
        StudPW.append(unscrambleStr(pw));
        StudClass.append(cls);
        StudNum.append(num);
    }
}

int recoverClassData::writeDataToDB()
{
    const int classes = PrevVersData::insertRows("INSERT INTO ClassData (ClassNms) VALUES (?)", ClassNm.size(),
                                                 [this](SqlStatement &st, qsizetype i) { st.bind(1, ClassNm[i]); });
    if (classes < 0)
        return -1; // no student is written after a failed class
    const int students = PrevVersData::insertRows(
        "INSERT INTO StudentData (StID, StClass, FName, LName, UniqueID, PW) VALUES (?, ?, ?, ?, ?, ?)", StudID.size(),
        [this](SqlStatement &st, qsizetype i) {
            st.bind(1, StudID[i])
                .bind(2, StudClass[i])
                .bind(3, parseName(StudName[i], QStringLiteral("first")))
                .bind(4, parseName(StudName[i], QStringLiteral("last")))
                .bind(5, StudNum[i])
                .bind(6, scrambleStr(StudPW[i]));
        });
    // The result counts both tables: 3 classes and 40 students give 43.
    return students < 0 ? -1 : classes + students;
}

// A name with a comma is turned round before it is split at spaces: "Smith, John" becomes "John
// Smith", so first is "John" and last "Smith". A single word counts as the first name and leaves
// the last name empty. Any part other than "first", in upper or lower case, returns the last name.
QString recoverClassData::parseName(const QString &fullName, const QString &part)
{
    QString working = fullName;
    const QStringList fields = fullName.split(QLatin1Char(','));
    if (fields.size() > 1)
        working = fields[1].trimmed() + QLatin1Char(' ') + fields[0].trimmed();
    const QStringList words = working.split(QLatin1Char(' '));
    const qsizetype n = words.size();
    QString first, last;
    if (n < 2) {
        first = working;
    } else if (n == 2) {
        first = words[0];
        last = words[1];
    } else {
        // k is the number of closing words that form the last name. "John Smith Jr." has n = 3 and
        // k = 2, which gives "Smith Jr." and "John". With at least three words here, one is always
        // left for the first name.
        const int k = parseCheckJr(words.last());
        last = words.mid(n - k).join(QLatin1Char(' '));
        first = words.mid(0, n - k).join(QLatin1Char(' '));
    }
    return part.compare(QLatin1String("first"), Qt::CaseInsensitive) == 0 ? first : last;
}

int recoverClassData::parseCheckJr(const QString &word)
{
    // The whole word must match, ignoring case: "jr." is a suffix, "Jrs" is not.
    for (const char *suffix : {"Jr", "Jr.", "Sr", "Sr.", "II", "III", "IV"})
        if (word.compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0)
            return 2;
    return 1;
}
