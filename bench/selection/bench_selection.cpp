// Times the test selection's lists: the test list opening on a quizzes folder of
// 2,000 quiz files and 50 sub-folders, and the name list filled with a class of
// 1,000 students. Each figure is set beside a floor measured in the same run: a
// bare QDir::entryInfoList of the folder, and the bare SQL statement through the
// SQLite C API. Prints the figures; it checks nothing.
#include "../BenchDatabase.h"
#include "../BestOf.h"
#include "app/DBCtrl.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/vdrPrefs.h"
#include "controls/printingLB.h"
#include "platform/Prompter.h"
#include "platform/ScriptedPrompter.h"
#include "testing/tsName.h"
#include "testing/tsTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kQuizzes = 2000, kSubFolders = 50, kStudents = 1000;

void report(const char *what, double ours, double floor, double goalMs)
{
    std::printf("%-44s %9.2f ms   floor %9.2f ms   goal < %5.0f ms   %s\n", what, ours, floor, goalMs,
                ours < goalMs ? "goal met" : "GOAL MISSED");
}

void touch(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

void fillClass(sqlite3 *db)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO ClassData (ClassNms) VALUES ('Big')", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO StudentData (StID, StClass, FName, LName, UniqueID, PW) "
                       "VALUES (?, 'Big', ?, ?, ?, '')",
                       -1, &st, nullptr);
    for (int i = 1; i <= kStudents; ++i) {
        const QByteArray first = QStringLiteral("First%1").arg(i).toUtf8(),
                         last = QStringLiteral("Last%1").arg(i).toUtf8(), uid = QByteArray::number(100000 + i);
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, first.constData(), int(first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, last.constData(), int(last.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, uid.constData(), int(uid.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The class's rows read bare: every column but the picture, as the name list asks for them.
void bareClass(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Serial, StID, StClass, FName, LName, UniqueID, PW FROM StudentData WHERE StClass = ?",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "Big", 3, SQLITE_STATIC);
    const int n = sqlite3_column_count(st);
    volatile qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c)
            sink = sink + sqlite3_column_bytes(st, c);
    sqlite3_finalize(st);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    ScriptedPrompter prompter(ScriptedPrompter::Lenient);
    Prompter::install(&prompter);
    FileTypes1::_Initialize();
    Globals::gPrefs = std::make_shared<vdrPrefs>();
    const QString quizzes = Globals::gPrefs->getDefaultLocations(0);
    QDir().mkpath(quizzes);
    QDir().mkpath(Globals::gPrefs->getDefaultLocations(2));
    for (int i = 0; i < kQuizzes; ++i)
        touch(quizzes + QStringLiteral("/Quiz %1.vdr2").arg(i, 4, 10, QLatin1Char('0')));
    for (int s = 0; s < kSubFolders; ++s) {
        const QString sub = quizzes + QStringLiteral("/Unit %1").arg(s, 2, 10, QLatin1Char('0'));
        QDir().mkpath(sub);
        for (int i = 0; i < 10; ++i)
            touch(sub + QStringLiteral("/Part %1.vdr2").arg(i));
    }
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;
    fillClass(db);
    std::printf("a quizzes folder of %d quiz files and %d sub-folders; a class of %d students\n", kQuizzes, kSubFolders,
                kStudents);

    tsTest tests;
    const auto none = [] {};
    const double listFloor = Bench::bestMs(
        none,
        [&] {
            volatile qsizetype n =
                QDir(quizzes)
                    .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                   QDir::Name | QDir::IgnoreCase)
                    .size();
            (void)n;
        },
        7);
    const double listOurs = Bench::bestMs(
        none, [&] { tests.testLB_Open(); }, 7);
    if (tests.testLB()->topLevelItemCount() != kQuizzes + kSubFolders)
        std::printf("the test list holds %d rows\n", tests.testLB()->topLevelItemCount());
    report("test list, 2,000 quizzes and 50 sub-folders", listOurs, listFloor, 200);

    tsName names;
    const double classFloor = Bench::bestMs(
        none, [&] { bareClass(db); }, 7);
    const double classOurs = Bench::bestMs(
        none, [&] { names.setNameList(QStringLiteral("Big")); }, 7);
    if (names.nameLB()->topLevelItemCount() != kStudents)
        std::printf("the name list holds %d rows\n", names.nameLB()->topLevelItemCount());
    report("name list, 1,000 students", classOurs, classFloor, 100);
    return 0;
}
