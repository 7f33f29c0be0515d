// Times the main queries on a database of years of scores: 100,000 takes over
// 1,000 tests and 5,000 students with 200 KB pictures. Each figure is set
// beside the same statement run bare through the SQLite C API on the same file
// (the floor). Prints the figures; it checks nothing.
#include "../BenchDatabase.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/vdrPrefs.h"
#include "platform/Prompter.h"
#include "platform/ScriptedPrompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTakes = 100000, kTests = 1000, kStudents = 5000, kClasses = 50, kPictureBytes = 200 * 1024;

QString testName(int i)
{
    return QStringLiteral("Test %1").arg(i, 4, 10, QLatin1Char('0'));
}
QString className(int i)
{
    return QStringLiteral("Class %1").arg(i, 2, 10, QLatin1Char('0'));
}

double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Times ours and the floor in turns (so that both meet the same disk and caches) and
// prints their median times in milliseconds.
void compare(const char *what, const std::function<void()> &ours, const std::function<void()> &floor)
{
    std::vector<double> a, b;
    for (int i = 0; i < 41; ++i) {
        for (auto [run, times] : {std::pair{&floor, &b}, std::pair{&ours, &a}}) {
            QElapsedTimer timer;
            timer.start();
            (*run)();
            times->push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    const double o = median(a), f = median(b);
    std::printf("%-34s %8.3f ms   floor %8.3f ms   ratio %5.2f   %s\n", what, o, f, o / f,
                o < 5.0 && o <= 2.0 * f ? "goal met" : "GOAL MISSED");
}

// Prepares, binds, steps and reads every column of every row, as bare as the C API allows.
void bareQuery(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &bind)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    bind(st);
    const int n = sqlite3_column_count(st);
    volatile qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c)
            sink = sink + sqlite3_column_bytes(st, c) +
                   (sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_text(st, c)[0] : 0);
    sqlite3_finalize(st);
}

void bindText(sqlite3_stmt *st, int i, const QString &s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void fill(sqlite3 *db)
{
    QByteArray picture(kPictureBytes, Qt::Uninitialized);
    QRandomGenerator rng(7);
    rng.fillRange(reinterpret_cast<quint32 *>(picture.data()), kPictureBytes / 4);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *cls = nullptr, *st = nullptr, *sc = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ClassData (ClassNms) VALUES (?)", -1, &cls, nullptr);
    for (int c = 0; c < kClasses; ++c) {
        bindText(cls, 1, className(c));
        sqlite3_step(cls);
        sqlite3_reset(cls);
    }
    sqlite3_prepare_v2(db,
                       "INSERT INTO StudentData (StID, StClass, FName, LName, UniqueID, PW, StPic) "
                       "VALUES (?, ?, ?, ?, '', '', ?)",
                       -1, &st, nullptr);
    for (int s = 1; s <= kStudents; ++s) {
        sqlite3_bind_int64(st, 1, s);
        bindText(st, 2, className(s % kClasses));
        bindText(st, 3, QStringLiteral("First%1").arg(s));
        bindText(st, 4, QStringLiteral("Last%1").arg(s));
        sqlite3_bind_blob(st, 5, picture.constData(), int(picture.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_prepare_v2(db,
                       "INSERT INTO ScoreData (TakeID, StID, TotQs, QName, StName, StClass, TakeDate, "
                       "rawScore, missList) VALUES (?, ?, 24, ?, ?, ?, '3/9/24', ?, '2,5,9')",
                       -1, &sc, nullptr);
    for (int t = 1; t <= kTakes; ++t) {
        const int s = int(rng.bounded(kStudents)) + 1;
        sqlite3_bind_int64(sc, 1, t);
        sqlite3_bind_int64(sc, 2, s);
        bindText(sc, 3, testName(int(rng.bounded(kTests))));
        bindText(sc, 4, QStringLiteral("First%1 Last%1").arg(s));
        bindText(sc, 5, className(s % kClasses));
        bindText(sc, 6, QStringLiteral("%1 of 25").arg(rng.bounded(26)));
        sqlite3_step(sc);
        sqlite3_reset(sc);
    }
    sqlite3_finalize(cls);
    sqlite3_finalize(st);
    sqlite3_finalize(sc);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // the database lives here and goes with it
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QGuiApplication app(argc, argv);
    ScriptedPrompter prompter(ScriptedPrompter::Lenient);
    Prompter::install(&prompter);
    Globals::gPrefs = std::make_shared<vdrPrefs>();
    QDir().mkpath(Globals::gPrefs->getDefaultLocations(2));
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;

    QElapsedTimer setup;
    setup.start();
    fill(db);
    std::printf("database: %d takes, %d tests, %d students with %d KB pictures, %lld MB, filled in %.1f s\n", kTakes,
                kTests, kStudents, kPictureBytes / 1024, QFileInfo(DBCtrl::VDRData().path()).size() / (1024 * 1024),
                setup.elapsed() / 1000.0);

    // The stored takes go to another student than the one whose takes are listed.
    TakerInfo taker{4999,         QStringLiteral("First4999 Last4999"),
                    className(0), testName(500) + ".vdr2",
                    24,           QStringLiteral("20 of 25")};
    compare(
        "sc_InsertScore", [&taker] { DBCtrl::sc_InsertScore(taker, QStringLiteral("1,2")); },
        [db] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db,
                               "INSERT INTO ScoreData (TakeID, StID, TotQs, QName, StName, StClass, "
                               "TakeDate, rawScore, missList) VALUES (?, 4999, 24, 'Test 0500', "
                               "'First4999 Last4999', 'Class 00', '3/9/24', '20 of 25', '1,2')",
                               -1, &st, nullptr);
            sqlite3_bind_int64(st, 1, 900000);
            sqlite3_step(st);
            sqlite3_finalize(st);
        });

    const QString test = testName(500);
    compare(
        "sc_GetScoresByTest (one test)", [&test] { DBCtrl::sc_GetScoresByTest(test); },
        [db, &test] {
            bareQuery(db, "SELECT * FROM ScoreData WHERE QName = ?",
                      [&test](sqlite3_stmt *st) { bindText(st, 1, test); });
        });

    compare(
        "sc_GetScoresByStID (one student)", [] { DBCtrl::sc_GetScoresByStID(2500); },
        [db] {
            bareQuery(db, "SELECT QName, rawScore, TakeDate, TakeID FROM ScoreData WHERE StID = ?",
                      [](sqlite3_stmt *st) { sqlite3_bind_int64(st, 1, 2500); });
        });

    const QString cls = className(25);
    compare(
        "getStudNamesByClass (one class)", [&cls] { DBCtrl::getStudNamesByClass(cls); },
        [db, &cls] {
            bareQuery(db,
                      "SELECT Serial, StID, StClass, FName, LName, UniqueID, PW FROM StudentData "
                      "WHERE StClass = ?",
                      [&cls](sqlite3_stmt *st) { bindText(st, 1, cls); });
        });

    if (!prompter.messages().isEmpty())
        std::printf("messages shown: %s\n", qPrintable(prompter.messages().join("; ")));
    DBCtrl::closeDatabase();
    return 0;
}
