// Times the roster pane on a school of 500 classes and 20,000 students: filling
// the class list, listing a class of 1,000 students, and importing a roster
// file of 2,000 lines (and of a class of 30 whose lines carry passwords). Each figure is set beside the same work done
// bare through the SQLite C API on the same file (the floor). Prints the figures; it checks nothing.
#include "../BenchDatabase.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/PictureData.h"
#include "app/SqlDatabase.h"
#include "app/vdrPrefs.h"
#include "controls/printingLB.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/ScriptedPrompter.h"
#include "roster/nameListCtr.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kClasses = 500, kStudents = 20000, kBigClass = 1000, kImportLines = 2000;

QString className(int i)
{
    return QStringLiteral("Class %1").arg(i, 3, 10, QLatin1Char('0'));
}

double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double timeOnce(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

void report(const char *what, double ours, double floor, double goalMs)
{
    std::printf("%-40s %9.2f ms   floor %9.2f ms   goal < %5.0f ms   %s\n", what, ours, floor, goalMs,
                ours < goalMs ? "goal met" : "GOAL MISSED");
}

// Steps a statement and reads every column of every row, as bare as the C API allows.
void bareRead(sqlite3 *db, const char *sql, const QByteArray &text = QByteArray())
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (!text.isNull())
        sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    const int n = sqlite3_column_count(st);
    volatile qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c)
            sink = sink + sqlite3_column_bytes(st, c);
    sqlite3_finalize(st);
}

void exec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The school: every class 39 or 40 students, and "Class 001" 1,000 of them; "Class 000" is empty.
void fillSchool(sqlite3 *db, const QByteArray &picture)
{
    exec(db, "BEGIN");
    sqlite3_stmt *cls = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ClassData (ClassNms) VALUES (?)", -1, &cls, nullptr);
    for (int c = 0; c < kClasses; ++c) {
        const QByteArray name = className(c).toUtf8();
        sqlite3_bind_text(cls, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(cls);
        sqlite3_reset(cls);
    }
    sqlite3_finalize(cls);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO StudentData (StID, StClass, FName, LName, UniqueID, PW, StPic) "
                       "VALUES (?, ?, ?, ?, ?, '', ?)",
                       -1, &st, nullptr);
    for (int i = 1; i <= kStudents; ++i) {
        const int c = i <= kBigClass ? 1 : 2 + (i % (kClasses - 2));
        const QByteArray cl = className(c).toUtf8(), first = QStringLiteral("First%1").arg(i).toUtf8(),
                         last = QStringLiteral("Last%1").arg(i).toUtf8(), uid = QByteArray::number(100000 + i);
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, cl.constData(), int(cl.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, first.constData(), int(first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, last.constData(), int(last.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 6, picture.constData(), int(picture.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
}

// The import's floor: the same rows inserted bare, one statement in one transaction,
// each with its new number read first as the program reads it.
void bareImport(sqlite3 *db, const QString &cls, const QByteArray &picture)
{
    exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt *next = nullptr, *ins = nullptr;
    sqlite3_prepare_v2(db, "SELECT MAX(StID) FROM StudentData", -1, &next, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO StudentData (StID, StClass, FName, LName, UniqueID, PW, StPic) "
                       "VALUES (?, ?, ?, ?, ?, '', ?)",
                       -1, &ins, nullptr);
    const QByteArray cl = cls.toUtf8();
    for (int i = 0; i < kImportLines; ++i) {
        sqlite3_step(next);
        const qint64 id = sqlite3_column_int64(next, 0) + 1;
        sqlite3_reset(next);
        const QByteArray first = QStringLiteral("New%1").arg(i).toUtf8(), last = QByteArrayLiteral("Pupil");
        sqlite3_bind_int64(ins, 1, id);
        sqlite3_bind_text(ins, 2, cl.constData(), int(cl.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, first.constData(), int(first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, last.constData(), int(last.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 5, "", 0, SQLITE_STATIC);
        sqlite3_bind_blob(ins, 6, picture.constData(), int(picture.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(next);
    sqlite3_finalize(ins);
    exec(db, "COMMIT");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // the database lives here and goes with it
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    ScriptedPrompter prompter(ScriptedPrompter::Lenient);
    Prompter::install(&prompter);
    Globals::gPrefs = std::make_shared<vdrPrefs>();
    QDir().mkpath(Globals::gPrefs->getDefaultLocations(2));
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;
    const QByteArray picture = PictureData::toPng(Resources::picture(QStringLiteral("nopic2")));
    fillSchool(db, picture);
    std::printf("%d classes, %d students (one class of %d), a roster file of %d lines\n", kClasses, kStudents,
                kBigClass, kImportLines);

    // The class list: the pane opening on the school ("Class 000", the first, has no students).
    std::vector<double> ours, floor;
    for (int i = 0; i < 15; ++i) {
        floor.push_back(timeOnce([&] { bareRead(db, "SELECT * FROM ClassData"); }));
        ours.push_back(timeOnce([&] {
            nameListCtr pane;
            pane.Event_Open();
        }));
    }
    report("class list, 500 classes", median(ours), median(floor), 200);

    // A class of 1,000 students chosen in the pane.
    nameListCtr pane;
    pane.Event_Open();
    ours.clear();
    floor.clear();
    const QByteArray big = className(1).toUtf8();
    for (int i = 0; i < 15; ++i) {
        floor.push_back(timeOnce([&] {
            bareRead(db, "SELECT Serial, StID, StClass, FName, LName, UniqueID, PW FROM StudentData WHERE StClass = ?",
                     big);
        }));
        pane.classList()->setCurrentItem(pane.classList()->topLevelItem(0));
        ours.push_back(timeOnce([&] { pane.classList()->setCurrentItem(pane.classList()->topLevelItem(1)); }));
        if (pane.nameList()->ListCount() != kBigClass)
            std::printf("the class lists %d students\n", pane.nameList()->ListCount());
    }
    report("student list, 1,000 students", median(ours), median(floor), 100);

    // Importing 2,000 lines into an empty class, then the same rows inserted bare.
    QByteArray roster;
    for (int i = 0; i < kImportLines; ++i)
        roster += "New" + QByteArray::number(i) + "\tPupil\n";
    const QString path = home.path() + QStringLiteral("/roster.txt");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(roster);
    f.close();
    ours.clear();
    floor.clear();
    for (int i = 0; i < 5; ++i) {
        const QString cls = QStringLiteral("Import %1").arg(i);
        DBCtrl::insertClass(cls);
        pane.classList()->AddRow({cls});
        pane.classList()->setCurrentItem(pane.classList()->topLevelItem(pane.classList()->ListCount() - 1));
        prompter.queuePath(path);
        ours.push_back(timeOnce([&] { pane.importNames(); }));
        if (pane.nameList()->ListCount() != kImportLines)
            std::printf("the import listed %d students\n", pane.nameList()->ListCount());
        floor.push_back(timeOnce([&] { bareImport(db, QStringLiteral("Bare %1").arg(i), picture); }));
    }
    report("import, 2,000 lines", median(ours), median(floor), 1000);

    // Passwords are hashed one by one, which dominates an import that carries them:
    // a class of 30, each line with a password (no floor: the bare insert is the one above).
    QByteArray withPasswords;
    for (int i = 0; i < 30; ++i)
        withPasswords += "Pw" + QByteArray::number(i) + "\tPupil\t\tsecret" + QByteArray::number(i) + "\n";
    f.open(QIODevice::WriteOnly);
    f.write(withPasswords);
    f.close();
    DBCtrl::insertClass(QStringLiteral("Passwords"));
    pane.classList()->AddRow({QStringLiteral("Passwords")});
    pane.classList()->setCurrentItem(pane.classList()->topLevelItem(pane.classList()->ListCount() - 1));
    prompter.queuePath(path);
    report("import, 30 lines with passwords", timeOnce([&] { pane.importNames(); }), median(floor) * 30 / kImportLines,
           1000);
    return 0;
}
