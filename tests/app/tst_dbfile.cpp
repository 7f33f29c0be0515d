// ctest: busy
#include "DbFixture.h"
#include "app/SqlDatabase.h"
#include "support/TestBase.h"

#include <QFileInfo>
#include <QGuiApplication>

using namespace DbFixture;

// Checks how the database file is created, brought up to date and reported when it cannot be used.
// Tests prepare the file through the DbFixture helpers, call DBCtrl, and then read the result back
// with sqlite() or look at the messages that the environment's prompter collected. DBCtrl keeps
// its connection between calls, so init closes it before each test and the next call meets the
// file as that test left it.
class TestDbFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { DBCtrl::closeDatabase(); }

    void newDatabaseHasTheSixTablesAsSpecified()
    {
        TestEnvironment env;
        freshDatabase();
        QVERIFY(env.prompter.shown().isEmpty());
        // SQLite adds sqlite_sequence by itself for the AUTOINCREMENT column, so it is left out;
        // the rowid order is the order of creation.
        const QString schema = sqlite(QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid"));
        // SQLite keeps the text of each CREATE statement as it was given, so even the spacing has
        // to match.
        const QStringList expected = {
            "CREATE TABLE ClassData ( Serial INTEGER PRIMARY KEY, ClassNms VarChar )",
            "CREATE TABLE StudentData ( Serial INTEGER PRIMARY KEY, StID INTEGER, StClass VarChar, FName VarChar, "
            "LName VarChar, UniqueID VarChar, PW VarChar, StPic Blob)",
            "CREATE TABLE ScoreData ( Serial INTEGER PRIMARY KEY, TakeID INTEGER, StID INTEGER, TotQs INTEGER, "
            "QName VarChar, StName VarChar, StClass VarChar, TakeDate VarChar, rawScore VarChar, missList VarChar )",
            "CREATE TABLE SurveyData ( Serial INTEGER PRIMARY KEY, testNm VarChar, QNum INTEGER, AnsMade VarChar )",
            "CREATE TABLE testsInProg (Serial INTEGER PRIMARY KEY, stID INTEGER, quiz VarChar, takeQs VarChar, "
            "prevAns VarChar )",
            "CREATE TABLE reviewTests (recID INTEGER PRIMARY KEY AUTOINCREMENT,stID INTEGER,testName Varchar,"
            "missList Varchar)"};
        QCOMPARE(schema, expected.join(QLatin1Char('\n')));
        // The look-ups are served by indexes, which change no table.
        QVERIFY(sqlite("EXPLAIN QUERY PLAN SELECT * FROM ScoreData WHERE QName = 'x'").contains("USING INDEX"));
        QVERIFY(sqlite("EXPLAIN QUERY PLAN SELECT * FROM StudentData WHERE StClass = 'x'").contains("USING INDEX"));
        QCOMPARE(sqlite("PRAGMA integrity_check"), QStringLiteral("ok"));
        // Names and scores are the user's alone from the moment the file exists.
        QCOMPARE(QFileInfo(databasePath()).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    }

    void olderDatabaseGetsReviewTestsAndKeepsItsRows_data()
    {
        QTest::addColumn<QString>("reviewTable");
        QTest::newRow("missing") << QString();
        // SQLite compares table names without regard to case, so creating reviewTests beside this
        // one would fail. The table has to be recognised and left alone.
        QTest::newRow("other letter case") << QStringLiteral("CREATE TABLE REVIEWTESTS (recID INTEGER PRIMARY KEY);");
    }
    void olderDatabaseGetsReviewTestsAndKeepsItsRows()
    {
        QFETCH(QString, reviewTable);
        TestEnvironment env;
        QDir().mkpath(dataFolder());
        QFile::remove(databasePath());
        // Builds the older file with plain SQL while DBCtrl has no connection, so check4Database
        // finds it as an earlier session would have left it.
        sqlite(QStringLiteral("CREATE TABLE ClassData ( Serial INTEGER PRIMARY KEY, ClassNms VarChar );"
                              "INSERT INTO ClassData (ClassNms) VALUES ('Room 4');") +
               reviewTable);
        DBCtrl::check4Database();
        QVERIFY(env.prompter.shown().isEmpty());
        QCOMPARE(sqlite("SELECT ClassNms FROM ClassData"), QStringLiteral("Room 4"));
        // LIKE ignores the case of ASCII letters and so finds the table under either spelling,
        // where = would not.
        const QString tables = sqlite("SELECT sql FROM sqlite_master WHERE name LIKE 'reviewtests'");
        if (reviewTable.isEmpty())
            QVERIFY(tables.startsWith("CREATE TABLE reviewTests (recID INTEGER PRIMARY KEY AUTOINCREMENT"));
        else
            QCOMPARE(tables, QStringLiteral("CREATE TABLE REVIEWTESTS (recID INTEGER PRIMARY KEY)"));
    }

    void databaseThatCannotBeCreatedIsReportedWithItsPath()
    {
        TestEnvironment env;
        QDir(dataFolder()).removeRecursively(); // no data folder: the file cannot be made
        DBCtrl::check4Database();
        QCOMPARE(env.prompter.shown().size(), 1);
        const auto shown = env.prompter.shown().first();
        QVERIFY(shown.caution);
        QCOMPARE(shown.text, QStringLiteral("Database Error\nThere was an error when creating the database at <") +
                                 QDir::toNativeSeparators(databasePath()) + QStringLiteral(">"));
        QCOMPARE(shown.explanation, QStringLiteral("Please contact Norwend Software for assistance"));
        // Without a database the result has no value, which differs from an empty list.
        QVERIFY(!DBCtrl::getAllClasses());
        // Puts back the folder removed above, so that later tests find it.
        QDir().mkpath(dataFolder());
    }

    void corruptFileShowsTheDatabaseErrorEverywhere()
    {
        TestEnvironment env;
        freshDatabase();
        corruptDatabase();
        // 26 is SQLite's SQLITE_NOTADB, whose text appears as the explanation.
        QCOMPARE(env.prompter.messages(), QStringList{"Database Error: 26"});
        QCOMPARE(env.prompter.shown().first().explanation, QStringLiteral("file is not a database"));
        // Emptied so that the count at the end covers only the calls below.
        env.prompter.clear();
        // Reads find nothing; writes name the fault; nothing crashes.
        QVERIFY(!DBCtrl::getAllClasses());
        QVERIFY(!DBCtrl::sc_GetScoresByTest("Unit 3"));
        QCOMPARE(DBCtrl::hasReviewTest(1, "Unit 3.vdr2"), QString());
        QVERIFY(!DBCtrl::insertClass("Room 4"));
        QCOMPARE(DBCtrl::sc_InsertScore({}, QString()), 0);
        // Two messages for the two writes, insertClass and sc_InsertScore; the three reads before
        // them added none.
        QCOMPARE(env.prompter.messages(), (QStringList{"Database Error: 26", "Database Error: 26"}));
    }

    void databaseNotOpenShowsTheDatabaseError()
    {
        TestEnvironment env;
        DBCtrl::closeDatabase();
        DBCtrl::sv_InsertSurvey("Unit 3.vdr2", 0, "4");
        // 21 is SQLite's SQLITE_MISUSE, reported here for a call made with no open connection.
        QCOMPARE(env.prompter.messages(), QStringList{"Database Error: 21"});
        QCOMPARE(env.prompter.shown().first().explanation, QStringLiteral("The database is not open."));
    }

    void sqlizeDoublesSingleQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("apostrophe") << "O'Neil"
                                    << "O''Neil";
        QTest::newRow("two") << "'a'"
                             << "''a''";
        // % and _ mean something only to LIKE, so they pass through unchanged.
        QTest::newRow("none") << "100%_done"
                              << "100%_done";
        QTest::newRow("empty") << ""
                               << "";
    }
    void sqlizeDoublesSingleQuotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DBCtrl::SQLize(text), expected);
    }
};

VENDREL_TEST_MAIN(TestDbFile, QGuiApplication)
#include "tst_dbfile.moc"
