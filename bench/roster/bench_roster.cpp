// Times the roster pane on a school of 500 classes and 20,000 students: filling
// the class list, listing a class of 1,000 students, and importing a roster
// file of 2,000 lines. Each figure is set beside the same work done bare through the
// SQLite C API on the same file (the floor). Then rosters of 30 and of 1,000 whose lines
// carry passwords, beside the bare hashing of their passwords on as many threads (run
// it under taskset -c 0,1 for the figure on two cores). The goals of the imports with
// passwords are ratios to the bare hashing; the lists' and the plain import's, whose
// bare statements are a small part of their work, are the times a user's eye sets.
// Prints the figures; it checks nothing.
#include "../BenchEnvironment.h"
#include "app/DBCtrl.h"
#include "app/PictureData.h"
#include "controls/printingLB.h"
#include "platform/Resources.h"
#include "roster/nameListCtr.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <QTreeWidgetItem>

#include <openssl/evp.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kClasses = 500, kStudents = 20000, kBigClass = 1000, kImportLines = 2000;
// The goals: the lists and the plain import in milliseconds, the imports with passwords as ratios to their floors.
constexpr double kClassListGoalMs = 200, kStudentListGoalMs = 100, kImportGoalMs = 1000;
constexpr double kPasswordsGoal = 15, kManyPasswordsGoal = 1.5;
const char *const kClassListWhy = "a list a click opens, seen with the click";
const char *const kStudentListWhy = "a response seen as instant";
const char *const kImportWhy = "within 1 s a user's train of thought goes on unbroken";

QString className(int i)
{
    return QStringLiteral("Class %1").arg(i, 3, 10, QLatin1Char('0'));
}

// The school: every class 39 or 40 students, and "Class 001" 1,000 of them; "Class 000" is empty.
void fillSchool(sqlite3 *db, const QByteArray &picture)
{
    QStringList classes;
    for (int c = 0; c < kClasses; ++c)
        classes << className(c);
    Bench::insertClasses(db, classes);
    Bench::insertStudents(db, kStudents, [&picture](int index) {
        const int i = index + 1;
        const int c = i <= kBigClass ? 1 : 2 + (i % (kClasses - 2));
        return Bench::StudentRow{.studentID = i,
                                 .className = className(c).toUtf8(),
                                 .first = QStringLiteral("First%1").arg(i).toUtf8(),
                                 .last = QStringLiteral("Last%1").arg(i).toUtf8(),
                                 .uniqueID = QByteArray::number(100000 + i),
                                 .picture = picture};
    });
}

// The import's floor: the same rows inserted bare, one statement in one transaction,
// each with its new number read first as the program reads it.
void bareImport(sqlite3 *db, const QString &cls, const QByteArray &picture)
{
    Bench::exec(db, "BEGIN IMMEDIATE");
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
        Bench::bindText(ins, 2, cl);
        Bench::bindText(ins, 3, first);
        Bench::bindText(ins, 4, last);
        sqlite3_bind_text(ins, 5, "", 0, SQLITE_STATIC);
        sqlite3_bind_blob(ins, 6, picture.constData(), int(picture.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(next);
    sqlite3_finalize(ins);
    Bench::exec(db, "COMMIT");
}

// The hashing's floor: the same derivations (PBKDF2-HMAC-SHA256, 10,000 rounds, 16 bytes
// of salt, 32 of key) straight through OpenSSL on as many threads as the program uses.
void bareHashing(const QList<QByteArray> &passwords)
{
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        unsigned char salt[16] = {}, key[32];
        for (qsizetype i; (i = next++) < passwords.size();)
            PKCS5_PBKDF2_HMAC(passwords.at(i).constData(), int(passwords.at(i).size()), salt, sizeof salt, 10000,
                              EVP_sha256(), sizeof key, key);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < QThread::idealThreadCount(); ++t)
        threads.emplace_back(work);
    for (std::thread &t : threads)
        t.join();
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Environment<QApplication> environment(argc, argv); // the database lives in its home
    ScriptedPrompter &prompter = environment.prompter();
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
        floor.push_back(Bench::msOf([&] { Bench::stepAll(db, "SELECT * FROM ClassData"); }));
        ours.push_back(Bench::msOf([&] {
            nameListCtr pane;
            pane.Event_Open();
        }));
    }
    Bench::reportPerceived("class list, 500 classes", Bench::median(ours), Bench::median(floor), kClassListGoalMs,
                           kClassListWhy, 40);

    // A class of 1,000 students chosen in the pane.
    nameListCtr pane;
    pane.Event_Open();
    ours.clear();
    floor.clear();
    const QByteArray big = className(1).toUtf8();
    for (int i = 0; i < 15; ++i) {
        floor.push_back(Bench::msOf([&] {
            Bench::stepAll(
                db, "SELECT Serial, StID, StClass, FName, LName, UniqueID, PW FROM StudentData WHERE StClass = ?", big);
        }));
        pane.classList()->setCurrentItem(pane.classList()->topLevelItem(0));
        ours.push_back(Bench::msOf([&] { pane.classList()->setCurrentItem(pane.classList()->topLevelItem(1)); }));
        if (pane.nameList()->ListCount() != kBigClass)
            std::printf("the class lists %d students\n", pane.nameList()->ListCount());
    }
    Bench::reportPerceived("student list, 1,000 students", Bench::median(ours), Bench::median(floor),
                           kStudentListGoalMs, kStudentListWhy, 40);

    // Importing 2,000 lines into an empty class, then the same rows inserted bare.
    QByteArray roster;
    for (int i = 0; i < kImportLines; ++i)
        roster += "New" + QByteArray::number(i) + "\tPupil\n";
    const QString path = environment.home().filePath(QStringLiteral("roster.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(roster);
    f.close();
    // The time the pane takes to import the file into a new class cls, which then lists lines students.
    const auto importInto = [&](const QString &cls, int lines) {
        DBCtrl::insertClass(cls);
        pane.classList()->AddRow({cls});
        pane.classList()->setCurrentItem(pane.classList()->topLevelItem(pane.classList()->ListCount() - 1));
        prompter.queuePath(path);
        const double ms = Bench::msOf([&] { pane.importNames(); });
        if (pane.nameList()->ListCount() != lines)
            std::printf("the import listed %d students\n", pane.nameList()->ListCount());
        return ms;
    };
    ours.clear();
    floor.clear();
    for (int i = 0; i < 5; ++i) {
        ours.push_back(importInto(QStringLiteral("Import %1").arg(i), kImportLines));
        floor.push_back(Bench::msOf([&] { bareImport(db, QStringLiteral("Bare %1").arg(i), picture); }));
    }
    Bench::reportPerceived("import, 2,000 lines", Bench::median(ours), Bench::median(floor), kImportGoalMs, kImportWhy,
                           40);

    // Passwords dominate an import that carries them: a class of 30, each line with a
    // password, beside the bare hashing of the 30.
    QByteArray withPasswords;
    QList<QByteArray> passwords;
    for (int i = 0; i < 30; ++i) {
        passwords.append("secret" + QByteArray::number(i));
        withPasswords += "Pw" + QByteArray::number(i) + "\tPupil\t\t" + passwords.last() + "\n";
    }
    f.open(QIODevice::WriteOnly);
    f.write(withPasswords);
    f.close();
    const double thirtyMs = importInto(QStringLiteral("Passwords"), 30);
    Bench::reportRatio("import, 30 lines with passwords", thirtyMs, Bench::msOf([&] { bareHashing(passwords); }),
                       kPasswordsGoal, 40);

    // A roster of 1,000 with passwords, hashed on the worker threads while the window answers.
    constexpr int kWithPasswords = 1000;
    withPasswords.clear();
    passwords.clear();
    for (int i = 0; i < kWithPasswords; ++i) {
        passwords.append("secret" + QByteArray::number(i));
        withPasswords += "Pw" + QByteArray::number(i) + "\tPupil\t\t" + passwords.last() + "\n";
    }
    f.open(QIODevice::WriteOnly);
    f.write(withPasswords);
    f.close();
    std::printf("%d threads hash\n", QThread::idealThreadCount());
    ours.clear();
    floor.clear();
    for (int i = 0; i < 5; ++i) {
        ours.push_back(importInto(QStringLiteral("Passwords %1").arg(i), kWithPasswords));
        floor.push_back(Bench::msOf([&] { bareHashing(passwords); }));
    }
    Bench::reportRatio("import, 1,000 lines with passwords", Bench::median(ours), Bench::median(floor),
                       kManyPasswordsGoal, 40);
    return 0;
}
