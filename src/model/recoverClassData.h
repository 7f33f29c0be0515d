#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class BinaryReader;

// The previous version's classes and students ("ClassData.vdd"), read when the
// object is made and written into the database on request.
class recoverClassData
{
public:
    // Reads "ClassData.vdd" from the previous version's data folder, when there is one.
    recoverClassData();
    // Reads the class file of the given folder (an empty folder: nothing is read).
    explicit recoverClassData(const QString &folder);

    // Reads the class file into the lists; a folder without it gives the class "Default Class".
    void loadData();
    // Reads the class names, then the students, of a class file's bytes into the lists;
    // bytes cut short are reported, and the records before them kept.
    void readRecords(BinaryReader &in);
    // Adds the classes, then the students: the rows written, or -1 after a database error.
    int writeDataToDB();

    // The "first" or "last" name of a full name ("Smith, John" or "John Smith Jr.").
    static QString parseName(const QString &fullName, const QString &part);
    // 2 when the word is a name suffix (Jr, Sr, II, III, IV), otherwise 1.
    static int parseCheckJr(const QString &word);

    QString dataF;
    QStringList ClassNm;
    QList<qint64> StudID;
    QStringList StudName;
    QStringList StudPW; // plain
    QStringList StudClass;
    QStringList StudNum;

private:
    static void reportUnreadable();
};
