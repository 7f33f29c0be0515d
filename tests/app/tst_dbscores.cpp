// ctest: waits
#include "DbFixture.h"
#include "support/TestBase.h"
#include "support/TestClock.h"

#include "app/SqlDatabase.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>

#include <sqlite3.h>

#include <atomic>
#include <thread>

using namespace DbFixture;

namespace {
// Stores takes and survey answers through DBCtrl in a real SQLite database and checks what comes
// back. init() rebuilds the database before each test, so take numbers start from 1. Takes built
// by taker() go in through sc_InsertScore, and the results are read with DBCtrl's lookups or, past
// DBCtrl, as raw rows through sqlite(). A TestEnvironment collects the messages shown: tests that
// expect none end with checkNoUnexpectedDialogs(), and the failure tests compare the collected
// messages instead.
TakerInfo taker(qint64 id, const QString &quiz, const QString &cls = "Room 4")
{
    // The 19 ends up in TotQs and differs from the 20 in the raw score, so a percentage shows
    // which one it was computed from: 17 of 20 is 85%, while 17 of 19 would be 89%.
    return {id, QStringLiteral("Student %1").arg(id), cls, quiz, 19, QStringLiteral("17 of 20")};
}
} // namespace

class TestDbScores : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so no test sees rows left
    // by another.
    void init() { freshDatabase(); }

    // The next number is the largest in the whole table plus one, whichever student takes the
    // quiz. A gap is not filled: with 2 deleted, 1 and 3 remain and the next take is 4.
    void takeNumbersAreOneAboveTheLargest()
    {
        TestEnvironment env;
        QCOMPARE(DBCtrl::sc_InsertScore(taker(7, "Unit 3.vdr2"), ""), qint64(1));
        QCOMPARE(DBCtrl::sc_InsertScore(taker(7, "Unit 3.vdr2"), ""), qint64(2));
        QCOMPARE(DBCtrl::sc_InsertScore(taker(8, "Unit 3.vdr2"), ""), qint64(3));
        DBCtrl::sc_DeleteSingleScore("2");
        QCOMPARE(DBCtrl::sc_InsertScore(taker(7, "Unit 3.vdr2"), ""), qint64(4));
        // Deleting the highest take frees its number: 1 and 3 remain, so the next insert gets 4
        // again.
        DBCtrl::sc_DeleteSingleScore("4");
        // Were this matched as a pattern, takes 1 and 3 would go too and the list at the end would
        // not read 1,3,4.
        DBCtrl::sc_DeleteSingleScore("%"); // no take has that number
        DBCtrl::sc_DeleteSingleScore("40");
        QCOMPARE(DBCtrl::sc_InsertScore(taker(7, "Unit 3.vdr2"), ""), qint64(4));
        QCOMPARE(sqlite("SELECT group_concat(TakeID) FROM ScoreData"), QStringLiteral("1,3,4"));
        env.checkNoUnexpectedDialogs();
    }

    void aStoredTakeHoldsTheTakerQuizAndDate()
    {
        TestEnvironment env;
        // The date has to be fixed before the insert, since the take is stored with the program's
        // current day.
        TestClock::install().setDate(QDateTime(QDate(2024, 3, 9), QTime(10, 30)));
        // The tab inside the misses is also the field separator of sc_getScoresByTakeID, so code
        // that splits that result must treat everything after the second tab as one field.
        const QString misses = "3, 5,\t7";
        QCOMPARE(DBCtrl::sc_InsertScore(taker(7, "Unit 3.VDR2"), misses), qint64(1));
        QCOMPARE(Globals::gToday().date(), QDate(2024, 3, 9));
        TestClock::uninstall();
        // The current day is renewed before the rows are read, so the 9 March expected below can
        // only come from the stored take.
        Globals::renewToday();
        // QName is stored without its extension, whatever the case of the extension;
        // sc_getAllTests below gives it back with a lower-case .vdr2.
        QCOMPARE(sqlite("SELECT TakeID, StID, TotQs, QName, StName, StClass, rawScore FROM ScoreData"),
                 QStringLiteral("1|7|19|Unit 3|Student 7|Room 4|17 of 20"));
        const QString date = QLocale().toString(QDate(2024, 3, 9), QLocale::ShortFormat);
        QCOMPARE(DBCtrl::sc_getScoresByTakeID("1"), date + "\t17 of 20\t" + misses);
        QCOMPARE(DBCtrl::sc_getScoresByTakeID("2"), QString());
        QCOMPARE(*DBCtrl::sc_GetScoresByStID(7), QStringList{"Unit 3\t17 of 20\t85%\t" + date + "\t1"});
        // A student without takes gets no result at all rather than an empty list. The number 70
        // also shows that 7 is not matched as a prefix.
        QVERIFY(!DBCtrl::sc_GetScoresByStID(70));
        QCOMPARE(*DBCtrl::sc_getAllTests(), QStringList{"Unit 3.vdr2"});
        env.checkNoUnexpectedDialogs();
    }

    // The names hold characters that mean something in SQL: as a LIKE pattern, Unit_1 would also
    // match Unit11, and an unescaped quote would end the string early. The first five inserts get
    // takes 1 to 5 in order, which the checks by take number rely on.
    void testNamesMatchExactly()
    {
        TestEnvironment env;
        QVERIFY(!DBCtrl::sc_getAllTests());
        QVERIFY(!DBCtrl::sc_getScoredTests());
        QVERIFY(!DBCtrl::sc_CheckForATest("Unit_1.vdr2"));
        DBCtrl::sc_InsertScore(taker(1, "Unit_1.vdr2"), "");
        DBCtrl::sc_InsertScore(taker(2, "Unit11.vdr2"), "");
        DBCtrl::sc_InsertScore(taker(3, "O'Neil's 100%.vdr2", "O'Neil"), "");
        DBCtrl::sc_InsertScore(taker(3, "O'Neil's 100%.vdr2", "Room 5"), "");
        DBCtrl::sc_InsertScore(taker(10, "O'Neil's 100%.vdr2", "O'Neil"), "");

        QCOMPARE(DBCtrl::sc_GetScoresByTest("Unit_1")->rowCount(), 1);
        QCOMPARE(DBCtrl::sc_GetScoresByTest("Unit_1")->integer("StID"), 1);
        // A name in another letter case finds nothing, yet the result is still a record set, only
        // without rows.
        QCOMPARE(DBCtrl::sc_GetScoresByTest("unit_1")->rowCount(), 0);
        QCOMPARE(DBCtrl::sc_GetScoresByTest("O'Neil's 100%")->rowCount(), 3);
        QCOMPARE(DBCtrl::sc_GetScoresByTestAndClass("O'Neil's 100%", "O'Neil")->rowCount(), 2);
        QCOMPARE(DBCtrl::sc_GetScoresByTestAndClass("O'Neil's 100%", "O'Nei_")->rowCount(), 0);
        QCOMPARE(DBCtrl::sc_GetSingleScore("3", "O'Neil's 100%")->rowCount(), 2);
        // As a pattern, 1% would match student 10, who has a take of this test.
        QCOMPARE(DBCtrl::sc_GetSingleScore("1%", "O'Neil's 100%")->rowCount(), 0);
        // A take is found only as the student's take of that test.
        QCOMPARE(DBCtrl::sc_GetTakeScore(4, 3, "O'Neil's 100%")->text("StClass"), QStringLiteral("Room 5"));
        QCOMPARE(DBCtrl::sc_GetTakeScore(4, 10, "O'Neil's 100%")->rowCount(), 0);
        QCOMPARE(DBCtrl::sc_GetTakeScore(4, 3, "Unit_1")->rowCount(), 0);
        QVERIFY(DBCtrl::sc_CheckForATest("O'Neil's 100%.vdr2"));
        // The name may be given with or without its extension.
        QVERIFY(DBCtrl::sc_CheckForATest("Unit11"));
        QVERIFY(!DBCtrl::sc_CheckForATest("Unit%1.vdr2"));
        QVERIFY(DBCtrl::sc_CheckPrevTake("1", "Unit_1.vdr2"));
        QVERIFY(!DBCtrl::sc_CheckPrevTake("1", "Unit11.vdr2"));
        QVERIFY(!DBCtrl::sc_CheckPrevTake("%", "Unit_1.vdr2"));
        QVERIFY(DBCtrl::sc_CheckPrevTake("10", "O'Neil's 100%"));
        // One entry per take, not per test: the O'Neil quiz counts three times here, while
        // sc_getScoredTests lists it once.
        QCOMPARE(DBCtrl::sc_getAllTests()->size(), 5);
        // Each test once, in the order of the names' bytes, names of other case apart.
        DBCtrl::sc_InsertScore(taker(4, "UNIT_1.vdr2"), "");
        DBCtrl::sc_InsertScore(taker(5, "Unit11.vdr2"), "");
        // By bytes, N comes before n, so UNIT_1 precedes both Unit names, and the digit 1 comes
        // before the underscore, so Unit11 precedes Unit_1.
        QCOMPARE(*DBCtrl::sc_getScoredTests(),
                 (QStringList{"O'Neil's 100%.vdr2", "UNIT_1.vdr2", "Unit11.vdr2", "Unit_1.vdr2"}));
        env.checkNoUnexpectedDialogs();
    }

    void updateRewritesOneTakeOrSaysItCannot()
    {
        TestEnvironment env;
        DBCtrl::sc_InsertScore(taker(7, "Unit 3.vdr2"), "2,4");
        DBCtrl::sc_InsertScore(taker(8, "Unit 3.vdr2"), "1");
        QVERIFY(DBCtrl::sc_UpdateSingleScore(1, "19 of 20", "4"));
        QCOMPARE(sqlite("SELECT rawScore || '/' || missList FROM ScoreData ORDER BY TakeID"),
                 QStringLiteral("19 of 20/4\n17 of 20/1"));
        DBCtrl::sc_DeleteSingleScore("1");
        // No row has this number any more, so the update changes nothing, returns false and raises
        // one alert. It does not insert the take: the count stays at the one row of student 8.
        QVERIFY(!DBCtrl::sc_UpdateSingleScore(1, "20 of 20", ""));
        QCOMPARE(env.prompter.shown().size(), 1);
        QCOMPARE(env.prompter.shown().first().kind, QStringLiteral("alert"));
        QCOMPARE(env.prompter.shown().first().text, QStringLiteral("Unable to update record"));
        QCOMPARE(sqlite("SELECT count(*) FROM ScoreData"), QStringLiteral("1"));
    }

    void averageOfARawScore_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("percent");
        QTest::newRow("17 of 20") << "17 of 20"
                                  << "85%";
        QTest::newRow("2 of 3") << "2 of 3"
                                << "67%";
        // A total of zero gives 0% instead of a division by zero.
        QTest::newRow("5 of 0") << "5 of 0"
                                << "0%";
        QTest::newRow("0 of 0") << "0 of 0"
                                << "0%";
        QTest::newRow("empty") << ""
                               << "0%";
        QTest::newRow("20 of 20") << "20 of 20"
                                  << "100%";
        // The percentage is not capped at 100.
        QTest::newRow("above") << "30 of 20"
                               << "150%";
        // Both numbers lose their fraction first: 9 of 10 is 90%, while 9.9 of 10.9 would round to
        // 91%.
        QTest::newRow("fractions cut") << "9.9 of 10.9"
                                       << "90%";
        QTest::newRow("no of") << "17"
                               << "0%";
        // Only the first two numbers count: 1 of 4 is 25%.
        QTest::newRow("second of") << "1 of 4 of 9"
                                   << "25%";
    }
    void averageOfARawScore()
    {
        QFETCH(QString, raw);
        QFETCH(QString, percent);
        QCOMPARE(DBCtrl::getStAverage(raw), percent);
    }

    void surveyAnswersAreStoredUnchanged()
    {
        TestEnvironment env;
        // With no surveys stored there is still a record set, unlike sc_getAllTests, which returns
        // nothing for an empty table.
        QVERIFY(DBCtrl::getAllSurveys());
        QCOMPARE(DBCtrl::getAllSurveys()->rowCount(), 0);
        DBCtrl::sv_InsertSurvey("O'Neil 100%.vdr2", 4, "3\tgreat, 'really'");
        std::optional<RecordSet> rows = DBCtrl::getAllSurveys();
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->text("testNm"), QStringLiteral("O'Neil 100%.vdr2"));
        QCOMPARE(rows->integer("QNum"), 4);
        QCOMPARE(rows->text("AnsMade"), QStringLiteral("3\tgreat, 'really'"));
        env.checkNoUnexpectedDialogs();
    }

    void aTakeWaitsForAnotherCopysWrite()
    {
        // Another copy of the program holds the write lock for 2.5 s: the take waits
        // for it, under the busy cursor, and is stored rather than lost.
        TestEnvironment env;
        // The wait limit must stay above the 50 × 50 ms = 2.5 s the lock is held, or the insert
        // would give up first.
        QCOMPARE(SqlDatabase::busyWaitMs(), 5000);
        std::atomic<bool> locked{false}, cursorSeen{false};
        std::thread other([&] {
            sqlite3 *db = nullptr;
            sqlite3_open(QFile::encodeName(databasePath()).constData(), &db);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            // Set only after the lock is taken, so the main thread cannot insert too early and
            // find the database free.
            locked = true;
            for (int i = 0; i < 50; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor)
                    cursorSeen = true;
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        while (!locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QElapsedTimer clock;
        clock.start();
        const qint64 take = DBCtrl::sc_InsertScore(taker(7, "Unit 3.vdr2"), "");
        const qint64 waited = clock.elapsed();
        // The thread is joined before the first check because a failing QCOMPARE returns from the
        // function, and destroying a std::thread that was not joined ends the program.
        other.join();
        QCOMPARE(take, qint64(1));
        // The clock starts a little after the lock is taken, so the bound leaves half a second of
        // slack below 2.5 s.
        QVERIFY2(waited >= 2000, qPrintable(QString::number(waited)));
        QVERIFY(cursorSeen);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(sqlite("SELECT COUNT(*) FROM ScoreData"), QStringLiteral("1"));
        env.checkNoUnexpectedDialogs();
    }

    void failedReadsAndWritesAreReported()
    {
        TestEnvironment env;
        DBCtrl::sc_InsertScore(taker(7, "Unit 3.vdr2"), "");
        readOnlyDatabase();
        // A failed insert returns -1, while a failure to read the largest take number, further
        // down, returns 0.
        QCOMPARE(DBCtrl::sc_InsertScore(taker(7, "Unit 3.vdr2"), ""), -1);
        QVERIFY(!DBCtrl::sc_UpdateSingleScore(1, "1 of 2", ""));
        DBCtrl::sc_DeleteSingleScore("1");
        DBCtrl::sv_InsertSurvey("Unit 3.vdr2", 0, "1");
        // Code 8 is SQLite's read-only error. The insert, update, delete and survey each report it
        // once.
        QCOMPARE(env.prompter.messages(), QStringList(4, QStringLiteral("Database Error: 8")));
        QCOMPARE(sqlite("SELECT rawScore FROM ScoreData"), QStringLiteral("17 of 20"));
        env.prompter.clear();

        // The largest take number cannot be read: the error is shown and nothing is stored.
        freshDatabase();
        sqlite("DROP TABLE ScoreData");
        QCOMPARE(DBCtrl::sc_InsertScore(taker(7, "Unit 3.vdr2"), ""), 0);
        QCOMPARE(env.prompter.messages(), QStringList{"Database Error: 1"});
        QCOMPARE(env.prompter.shown().first().explanation, QStringLiteral("no such table: ScoreData"));
        env.prompter.clear();
        QVERIFY(!DBCtrl::sc_CheckPrevTake("7", "Unit 3"));
        QCOMPARE(env.prompter.shown().size(), 1);
        QCOMPARE(env.prompter.shown().first().text, QStringLiteral("SQL error"));
        // A failed query returns nothing, which callers can tell from a record set with no rows.
        QVERIFY(!DBCtrl::sc_GetScoresByTest("Unit 3"));
        QVERIFY(!DBCtrl::sc_CheckForATest("Unit 3"));
    }
};

// The lock test reads the override cursor, which needs a QGuiApplication.
VENDREL_TEST_MAIN(TestDbScores, QGuiApplication)
#include "tst_dbscores.moc"
