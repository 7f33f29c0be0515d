#pragma once

#include "app/DBCtrl.h"
#include "app/SqlDatabase.h"
#include "support/WindowTest.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

// What the roster tests share: the database read back by the sqlite3 tool,
// and clicks on list rows.
namespace RosterTest {

// The rows sqlite3 prints for query on the program's database, fields joined by "|".
inline QStringList sqlite(const QString &query)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-separator"), QStringLiteral("|"), DBCtrl::VDRData().path(), query});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(p.readAllStandardError())};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The students as "class|first|last|id", in stored order.
inline QStringList students()
{
    return sqlite(QStringLiteral("SELECT StClass, FName, LName, UniqueID FROM StudentData ORDER BY StID"));
}

// Clicks row of list (modifiers held).
inline void clickRow(QTreeWidget *list, int row, Qt::KeyboardModifiers mods = {})
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    QVERIFY(item);
    list->scrollToItem(item);
    WindowTest::clickAt(list->viewport(), list->visualItemRect(item).center(), mods);
}

// The text a tool prints for a PDF file.
inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace RosterTest
