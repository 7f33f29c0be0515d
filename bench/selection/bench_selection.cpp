// Times the test selection's lists: the test list opening on a quizzes folder of
// 2,000 quiz files and 50 sub-folders, and the name list filled with a class of
// 1,000 students. Each figure is set beside a floor measured in the same run: a
// bare QDir::entryInfoList of the folder, and the bare SQL statement through the
// SQLite C API. The floors are a small part of the lists' work: the goals are the
// times within which a list a click opens is seen at once. Prints the figures; it
// checks nothing.
#include "../BenchEnvironment.h"
#include "controls/printingLB.h"
#include "start/tsName.h"
#include "start/tsTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kQuizzes = 2000, kSubFolders = 50, kStudents = 1000;

void touch(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

void fillClass(sqlite3 *db)
{
    Bench::insertClasses(db, {QStringLiteral("Big")});
    Bench::insertStudents(db, kStudents, [](int index) {
        const int i = index + 1;
        return Bench::StudentRow{.studentID = i,
                                 .className = "Big",
                                 .first = QStringLiteral("First%1").arg(i).toUtf8(),
                                 .last = QStringLiteral("Last%1").arg(i).toUtf8(),
                                 .uniqueID = QByteArray::number(100000 + i)};
    });
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Environment<QApplication> environment(argc, argv);
    const QString quizzes = Globals::gPrefs->getDefaultLocations(0);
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
    Bench::reportPerceived("test list, 2,000 quizzes and 50 sub-folders", listOurs, listFloor, 200,
                           "a list a click opens, seen with the click");

    tsName names;
    const double classFloor = Bench::bestMs(
        none,
        [&] {
            // Every column but the picture, as the name list asks for them.
            Bench::stepAll(db,
                           "SELECT Serial, StID, StClass, FName, LName, UniqueID, PW FROM StudentData "
                           "WHERE StClass = ?",
                           "Big");
        },
        7);
    const double classOurs = Bench::bestMs(
        none, [&] { names.setNameList(QStringLiteral("Big")); }, 7);
    if (names.nameLB()->topLevelItemCount() != kStudents)
        std::printf("the name list holds %d rows\n", names.nameLB()->topLevelItemCount());
    Bench::reportPerceived("name list, 1,000 students", classOurs, classFloor, 100, "a response seen as instant");
    return 0;
}
