#pragma once

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

// A real database file in the test's own data folder, and the sqlite3 tool to read it back.
namespace DbFixture {

inline QString dataFolder()
{
    if (!Globals::gPrefs)
        Globals::gPrefs = std::make_shared<vdrPrefs>();
    return Globals::gPrefs->getDefaultLocations(2);
}

inline QString databasePath()
{
    return QDir(dataFolder()).filePath(QStringLiteral("VDRData.rdb"));
}

// Closes the connection, removes the file and lets start-up create a new one.
inline void freshDatabase()
{
    DBCtrl::closeDatabase();
    QDir().mkpath(dataFolder());
    QFile::remove(databasePath());
    DBCtrl::check4Database();
}

// Runs sql on the database with the sqlite3 command-line tool; its output, trimmed.
inline QString sqlite(const QString &sql, const QString &path = databasePath())
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, sql});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        qWarning() << "sqlite3 failed:" << p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Replaces the database file with bytes that are no database and reconnects to it.
inline void corruptDatabase()
{
    DBCtrl::closeDatabase();
    QFile f(databasePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));
    f.close();
    DBCtrl::connectToDB(databasePath());
}

// Reopens the database read-only (as a write-protected file opens; tests run as root,
// whom file permissions do not stop).
inline void readOnlyDatabase()
{
    DBCtrl::closeDatabase();
    QVERIFY(DBCtrl::connectToDB(databasePath(), true));
}

} // namespace DbFixture
