// ctest: busy
#include "DbFixture.h"
#include "support/TestBase.h"

#include <QGuiApplication>

using namespace DbFixture;

// Checks how paused takes in testsInProg and review lists in reviewTests are kept per student and
// quiz. Each test starts from the database rebuilt by init(), writes through DBCtrl and reads back
// through DBCtrl or, for whole tables, through sqlite(). Quiz names match without regard to letter
// case, but the underscore and percent sign stand only for themselves. Paused takes add up row by
// row, while a new review list replaces the old one; the last test makes writes fail and checks
// that the stored rows survive.
class TestDbTakes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { freshDatabase(); }

    void pausedTakesAreFoundPerStudentAndQuiz()
    {
        TestEnvironment env;
        // Commas, a tab, carets and the character 0x95 all have to come back unchanged in prevAns.
        const QString answers = QStringLiteral("a,b\tc^d") + QChar(0x95) + QStringLiteral("^^^^x");
        DBCtrl::insertTestInProg(7, "Unit 3.vdr2", "4,0,2", answers);
        DBCtrl::insertTestInProg(7, "Unit_1.vdr2", "1", "");
        DBCtrl::insertTestInProg(7, "O'Neil 100%.vdr2", "2", "z");
        DBCtrl::insertTestInProg(7, "O'Neil 100X.vdr2", "3", "y");

        QVERIFY(DBCtrl::hasSavedTestInProg(7, "unit 3.VDR2"));
        QVERIFY(!DBCtrl::hasSavedTestInProg(70, "Unit 3.vdr2"));
        QVERIFY(!DBCtrl::hasSavedTestInProg(7, "Unit 4.vdr2"));
        QVERIFY(!DBCtrl::hasSavedTestInProg(7, "Unit11.vdr2"));
        // As a pattern, this name would match both the 100% and the 100X quiz.
        QVERIFY(!DBCtrl::hasSavedTestInProg(7, "O'Neil 100_.vdr2"));
        std::optional<RecordSet> row = DBCtrl::getSavedTestInProg(7, "UNIT 3.vdr2");
        QCOMPARE(row->rowCount(), 1);
        QCOMPARE(row->text("takeQs"), QStringLiteral("4,0,2"));
        QCOMPARE(row->text("prevAns"), answers);
        QCOMPARE(DBCtrl::getSavedTestInProg(7, "Unit_1.vdr2")->text("prevAns"), QString());
        // A quiz paused only by another student gives a record set without rows.
        QCOMPARE(DBCtrl::getSavedTestInProg(8, "Unit_1.vdr2")->rowCount(), 0);

        // What is found is what is deleted: the quote and the letter case make no difference.
        DBCtrl::deleteSavedTake("7", "o'neil 100%.vdr2");
        QVERIFY(!DBCtrl::hasSavedTestInProg(7, "O'Neil 100%.vdr2"));
        // Had the percent sign in the deleted name worked as a wildcard, this row would be gone
        // too.
        QVERIFY(DBCtrl::hasSavedTestInProg(7, "O'Neil 100X.vdr2"));
        DBCtrl::deleteSavedTake("%", "Unit 3.vdr2");
        DBCtrl::deleteSavedTake("70", "Unit 3.vdr2");
        // Four takes were stored and one deleted; the calls for students % and 70 removed nothing.
        QCOMPARE(sqlite("SELECT count(*) FROM testsInProg"), QStringLiteral("3"));
        env.checkNoUnexpectedDialogs();
    }

    // insertTestInProg does not replace an earlier pause, so a caller wanting a single row must
    // delete first. deleteSavedTake then removes every row for that student and quiz, here both.
    void aSecondPauseAddsARow()
    {
        TestEnvironment env;
        DBCtrl::insertTestInProg(7, "Unit 3.vdr2", "1,2", "a");
        DBCtrl::insertTestInProg(7, "Unit 3.vdr2", "1,2", "a^^b");
        QCOMPARE(DBCtrl::getSavedTestInProg(7, "Unit 3.vdr2")->rowCount(), 2);
        DBCtrl::deleteSavedTake("7", "Unit 3.vdr2");
        QCOMPARE(sqlite("SELECT count(*) FROM testsInProg"), QStringLiteral("0"));
    }

    void reviewListsAreReplacedPerStudentAndTest()
    {
        TestEnvironment env;
        QCOMPARE(DBCtrl::hasReviewTest(7, "Unit_1.vdr2"), QString());
        QCOMPARE(DBCtrl::insertRevTest(7, "Unit_1.vdr2", "2,5"), 1);
        QCOMPARE(DBCtrl::insertRevTest(7, "Unit11.vdr2", "9"), 1);
        QCOMPARE(DBCtrl::insertRevTest(8, "Unit_1.vdr2", "1"), 1);
        QCOMPARE(DBCtrl::hasReviewTest(7, "Unit_1.vdr2"), QStringLiteral("2,5"));
        // The old list is found in spite of the letter case and replaced, and the new spelling is
        // stored. Unit11 and student 8 keep their lists.
        QCOMPARE(DBCtrl::insertRevTest(7, "UNIT_1.vdr2", "3"), 1);
        // The replacement gets a new, higher recID, so student 7's UNIT_1 moves from first place
        // to last.
        QCOMPARE(sqlite("SELECT stID || ':' || testName || ':' || missList FROM reviewTests ORDER BY recID"),
                 QStringLiteral("7:Unit11.vdr2:9\n8:Unit_1.vdr2:1\n7:UNIT_1.vdr2:3"));
        QCOMPARE(DBCtrl::hasReviewTest(7, "unit_1.vdr2"), QStringLiteral("3"));
        QCOMPARE(DBCtrl::hasReviewTest(7, "Unit%1.vdr2"), QString());
        env.checkNoUnexpectedDialogs();
    }

    void failuresKeepWhatWasStored()
    {
        TestEnvironment env;
        QCOMPARE(DBCtrl::insertRevTest(7, "Unit 3.vdr2", "2"), 1);
        DBCtrl::insertTestInProg(7, "Unit 3.vdr2", "1", "");
        readOnlyDatabase();
        QCOMPARE(DBCtrl::insertRevTest(7, "Unit 3.vdr2", "4"), 0);
        DBCtrl::insertTestInProg(7, "Unit 4.vdr2", "1", "");
        DBCtrl::deleteSavedTake("7", "Unit 3.vdr2");
        // One message each for the review list, the paused take and the delete.
        QCOMPARE(env.prompter.messages(), QStringList(3, QStringLiteral("Database Error: 8")));
        QCOMPARE(DBCtrl::hasReviewTest(7, "Unit 3.vdr2"), QStringLiteral("2"));
        QVERIFY(DBCtrl::hasSavedTestInProg(7, "Unit 3.vdr2"));
        env.prompter.clear();

        // The insert fails after the delete: the rollback keeps the old list.
        freshDatabase();
        QCOMPARE(DBCtrl::insertRevTest(7, "Unit 3.vdr2", "2"), 1);
        // The trigger lets the delete of the old list through and stops the insert after it, so
        // the failure falls in the middle of the replacement. RAISE(ABORT) is reported as SQLite's
        // constraint error, code 19.
        sqlite("CREATE TRIGGER refuse BEFORE INSERT ON reviewTests BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QCOMPARE(DBCtrl::insertRevTest(7, "Unit 3.vdr2", "4"), 0);
        QCOMPARE(env.prompter.messages(), QStringList{"Database Error: 19"});
        QCOMPARE(env.prompter.shown().first().explanation, QStringLiteral("refused"));
        QCOMPARE(DBCtrl::hasReviewTest(7, "Unit 3.vdr2"), QStringLiteral("2"));
        env.prompter.clear();

        // The largest record number cannot be read: the alert sound, nothing stored.
        sqlite("DROP TABLE reviewTests");
        QCOMPARE(DBCtrl::insertRevTest(7, "Unit 3.vdr2", "4"), 0);
        QCOMPARE(env.prompter.beeps(), 1);
        QVERIFY(env.prompter.shown().isEmpty());
        // With the table gone the result is the same empty string as for a student without a list,
        // so callers cannot tell the two apart.
        QCOMPARE(DBCtrl::hasReviewTest(7, "Unit 3.vdr2"), QString());
        QVERIFY(!DBCtrl::hasSavedTestInProg(7, "Unit 3.vdr2"));
    }
};

VENDREL_TEST_MAIN(TestDbTakes, QGuiApplication)
#include "tst_dbtakes.moc"
