// ctest: busy
#include "../app/DbFixture.h"
#include "app/App.h"
#include "model/PrevVersData.h"
#include "model/recoverClassData.h"
#include "platform/BinaryReader.h"
#include "support/TestBase.h"

#include <QGuiApplication>
#include <QStandardPaths>

using namespace DbFixture;

namespace {

// Builds a file in the previous version's layout: big-endian numbers, short and counted strings.
struct OldFile
{
    QByteArray bytes;
    // The cast to unsigned comes before the shift, so a negative number keeps its bit pattern: -1
    // becomes FF FF, and 12 becomes 00 0C.
    OldFile &i16(qint16 v) { return raw(QByteArray(1, char(quint16(v) >> 8)) + char(v & 0xff)); }
    OldFile &u32(quint32 v)
    {
        return raw(QByteArray(1, char(v >> 24)) + char((v >> 16) & 0xff) + char((v >> 8) & 0xff) + char(v & 0xff));
    }
    // One length byte, then the text, which may therefore have at most 255 bytes. In b64 the limit
    // applies to the longer encoded form.
    OldFile &str(const QByteArray &s) { return raw(QByteArray(1, char(s.size())) + s); }
    OldFile &b64(const QByteArray &s) { return str(s.toBase64()); }
    // Two length bytes, high byte first, for texts that may pass 255 bytes, such as missed
    // questions and survey answers.
    OldFile &counted(const QByteArray &s)
    {
        return raw(QByteArray(1, char(s.size() >> 8)) + char(s.size() & 0xff) + s);
    }
    // Every other builder ends here and gets the object back, so calls can be chained in file
    // order. Used directly, it writes broken lengths for the damage tests.
    OldFile &raw(const QByteArray &b)
    {
        bytes += b;
        return *this;
    }
    // Truncating replaces an earlier file of that name, so the content is exactly the bytes
    // collected so far.
    void save(const QString &name) const
    {
        QFile f(QDir(dataFolder()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

// Appends one score record to a copy of f and returns it, so calls can be nested to write several
// records. The order is take number, student number, question count 9, five short strings and the
// counted list of missed questions. Only the five strings are ever Base64; the newer file uses
// that form, the older one plain text.
OldFile scoreRecord(OldFile f, quint32 take, quint32 student, bool base64, const QByteArray &quiz)
{
    f.u32(take).u32(student).u32(9);
    for (const QByteArray &s :
         {quiz, QByteArray("Ann Lee"), QByteArray("Room 4"), QByteArray("3/9/24"), QByteArray("8 of 10")})
        base64 ? f.b64(s) : f.str(s);
    f.counted("2, 7");
    return f;
}

// A file left by one test would be imported by the next, since each test starts with a database
// that has seen no import.
void removeOldFiles()
{
    for (const char *n : {"ClassData.vdd", "ScoresData.vdd", "ScoresData11.vdd", "SurveyData.vdd"})
        QFile::remove(QDir(dataFolder()).filePath(QLatin1String(n)));
}

} // namespace

// Tests the import of class, score and survey files from the previous version. Each test writes
// small files with OldFile, runs recoverPrevVersData and looks at three results: the rows read by
// plain SQL, the start-up message naming what was recovered, and the dialogs shown. The name and
// text decoding helpers are also tested alone.
class TestRecover : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test and every data row. The start-up message is cleared because the tests
    // compare its complete text.
    void init()
    {
        freshDatabase();
        removeOldFiles();
        App::instance().SetStartUpMsg(QString(), true);
    }

    void fullNamesAreSplit_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // With a comma the last name comes first; without one the last word is the last name and
        // all words before it are the first name.
        QTest::newRow("comma") << "Smith, John"
                               << "John"
                               << "Smith";
        QTest::newRow("plain") << "John Smith"
                               << "John"
                               << "Smith";
        QTest::newRow("three") << "Mary Ann Smith"
                               << "Mary Ann"
                               << "Smith";
        // A suffix such as Jr. or iv joins the word before it, so the last name becomes Smith Jr.
        // and not just Jr.
        QTest::newRow("Jr.") << "John Smith Jr."
                             << "John"
                             << "Smith Jr.";
        QTest::newRow("iv") << "John Paul Smith iv"
                            << "John Paul"
                            << "Smith iv";
        QTest::newRow("suffix before comma") << "Smith Jr., John"
                                             << "John"
                                             << "Smith Jr.";
        QTest::newRow("third field dropped") << "Smith, John, Jr."
                                             << "John"
                                             << "Smith";
        // With only two words the suffix has to serve as the last name itself; joining it to John
        // would leave no first name.
        QTest::newRow("two words") << "John Jr."
                                   << "John"
                                   << "Jr.";
        // A single word counts as the first name, and the last name stays empty.
        QTest::newRow("one word") << "Cher"
                                  << "Cher"
                                  << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void fullNamesAreSplit()
    {
        QFETCH(QString, full);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QCOMPARE(recoverClassData::parseName(full, "first"), first);
        QCOMPARE(recoverClassData::parseName(full, "last"), last);
    }

    void oldTextIsUtf8OrMacRoman_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("O'Neil") << "O'Neil";
        QTest::newRow("utf-8") << QByteArray("Se\xc3\xa1n") << QStringLiteral("Seán");
        // The byte 87 cannot follow a plain letter in UTF-8, so the text is decoded as Mac Roman,
        // where 87 is á and D2 and D3 are the curly quotes.
        QTest::newRow("mac roman") << QByteArray("Se\x87n \xd2ok\xd3 \x8e\xa5") << QStringLiteral("Seán “ok” é•");
    }
    void oldTextIsUtf8OrMacRoman()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(PrevVersData::decodeText(bytes), text);
    }

    void lengthsBeyondTheEndReadAsNothing()
    {
        // The size is given because the data holds a zero byte. The literal is split after the
        // length byte, since a, b and c would otherwise be read as more hex digits.
        BinaryReader in(QByteArray("\x09"
                                   "abc"
                                   "\x00\xff"
                                   "x",
                                   7));
        QCOMPARE(PrevVersData::readShortString(in), QString()); // says 9 bytes, has 6
        QVERIFY(in.failed());
        // Claims 65535 bytes where two remain. The result is empty and the reader is marked as
        // failed, which is how a caller can tell damage from a text that is really empty.
        BinaryReader counted(QByteArray("\xff\xff"
                                        "ab",
                                        4));
        QCOMPARE(PrevVersData::readCountedString(counted), QString());
        QVERIFY(counted.failed());
    }

    void oldFilesAreImportedOnceWithTheirFields()
    {
        TestEnvironment env;
        OldFile cls;
        // The class names come first and end with three asterisks; the student records follow. The
        // quote, percent sign and underscore must reach the database unchanged.
        cls.str("Room 4").str("O'Neil 100%_").str("***");
        // A student record holds number, full name, scrambled password, class and unique ID. The
        // number is signed, so -1 must survive.
        cls.i16(-1).str("Smith, John").str(Globals::scrambleStr("pw'1").toUtf8()).str("Room 4").str("A-1");
        cls.i16(12).str("Se\x87n O'Neil").str("").str("O'Neil 100%_").str("");
        cls.save("ClassData.vdd");
        // The first take number has its top bit set: 0x80000001 must arrive as 2147483649, not as
        // a negative number. One quiz name has an extension to drop, the other an underscore to
        // keep.
        OldFile newer = scoreRecord(scoreRecord({}, 0x80000001u, 12, true, "Algebra.vd9"), 2, 12, true, "Unit_1");
        newer.save("ScoresData11.vdd");
        scoreRecord({}, 5, 5, false, "Older").save("ScoresData.vdd"); // ignored: the newer file is there
        // A survey record is quiz name, question number and counted answer. The second answer is
        // empty and must still produce a row.
        OldFile survey;
        survey.str("Algebra.vd9").u32(3).counted("4\tfine").str("Algebra.vd9").u32(4).counted("");
        survey.save("SurveyData.vdd");

        PrevVersData::recoverPrevVersData();
        PrevVersData::recoverPrevVersData(); // once per database
        QVERIFY(!DBCtrl::getAllClasses()->isEmpty());
        QCOMPARE(App::instance().GetStartUpMsg(),
                 QStringLiteral("Class and Names were recovered from the previous version.\n"
                                "Scores were recovered from the previous version.\n"
                                "Survey Data was recovered from the previous version.\n"));
        QCOMPARE(sqlite("SELECT group_concat(ClassNms, '|') FROM ClassData"), QStringLiteral("Room 4|O'Neil 100%_"));
        QCOMPARE(sqlite("SELECT StID, StClass, FName, LName, UniqueID FROM StudentData ORDER BY Serial"),
                 QStringLiteral("-1|Room 4|John|Smith|A-1\n12|O'Neil 100%_|Seán|O'Neil|"));
        // The file holds the scrambled form, so reading back the plain text shows that the
        // password was taken over in a form the program can still unscramble.
        QCOMPARE(DBCtrl::getStudentPWbyID(-1), QStringLiteral("pw'1"));
        QCOMPARE(DBCtrl::getStudentPWbyID(12), QString());
        QCOMPARE(sqlite("SELECT TakeID, StID, TotQs, QName, StName, StClass, TakeDate, rawScore, missList "
                        "FROM ScoreData ORDER BY Serial"),
                 QStringLiteral("2147483649|12|9|Algebra|Ann Lee|Room 4|3/9/24|8 of 10|2, 7\n"
                                "2|12|9|Unit_1|Ann Lee|Room 4|3/9/24|8 of 10|2, 7"));
        // Survey rows keep the extension in the quiz name, while score rows lose it.
        QCOMPARE(sqlite("SELECT testNm || ':' || QNum || ':' || AnsMade FROM SurveyData ORDER BY Serial"),
                 QStringLiteral("Algebra.vd9:3:4\tfine\nAlgebra.vd9:4:"));
        QCOMPARE(sqlite("PRAGMA user_version"), QStringLiteral("1"));
        // The old files are left as they were.
        QVERIFY(QFile::exists(QDir(dataFolder()).filePath("ScoresData.vdd")));
        // A new student's number lies above every imported one.
        QCOMPARE(DBCtrl::insertName("New", "One", "", "", "Room 4", QImage()), qint64(13));
        env.checkNoUnexpectedDialogs();
    }

    void olderScoreFileIsReadAsPlainText()
    {
        TestEnvironment env;
        scoreRecord({}, 5, 6, false, "Unit 3.vdr2").save("ScoresData.vdd");
        PrevVersData::recoverPrevVersData();
        QCOMPARE(sqlite("SELECT TakeID, StID, QName, rawScore FROM ScoreData"), QStringLiteral("5|6|Unit 3|8 of 10"));
        // No class file beside it: the one class "Default Class".
        QCOMPARE(*DBCtrl::getAllClasses(), QStringList{"Default Class"});
        env.checkNoUnexpectedDialogs();
    }

    void noOldFilesImportNothing()
    {
        TestEnvironment env;
        QVERIFY(PrevVersData::findDataFolder().isEmpty());
        PrevVersData::recoverPrevVersData();
        // With no classes the result is a null pointer, not an empty list, so callers must test it
        // before use.
        QVERIFY(!DBCtrl::getAllClasses());
        QCOMPARE(App::instance().GetStartUpMsg(), QString());
        // The mark is set even when nothing was found, which is why the class file written below
        // is ignored.
        QCOMPARE(sqlite("PRAGMA user_version"), QStringLiteral("1"));
        // Files that come later are not imported into this database.
        OldFile cls;
        cls.str("Late").str("***");
        cls.save("ClassData.vdd");
        PrevVersData::recoverPrevVersData();
        QVERIFY(!DBCtrl::getAllClasses());
        env.checkNoUnexpectedDialogs();
    }

    void damagedFilesKeepWhatCameBefore()
    {
        TestEnvironment env;
        OldFile cls;
        cls.str("Room 4").str("***");
        cls.i16(1).str("Ann Lee").str("").str("Room 4").str("");
        // The password claims 0x40 = 64 bytes but only five follow. Ann's complete record before
        // it is kept and Bob's is dropped.
        cls.i16(2).str("Bob Ray").raw("\x40"
                                      "short");
        cls.save("ClassData.vdd");
        OldFile scores = scoreRecord({}, 1, 1, true, "Unit");
        // The second record stops after the take and student numbers, before its question count.
        scores.u32(2).u32(2);
        scores.save("ScoresData11.vdd");
        OldFile survey;
        // The last answer claims 0x0100 = 256 bytes and none follow. The size passed to QByteArray
        // keeps the zero byte, which would otherwise end the text.
        survey.str("Unit.vdr2").u32(1).counted("3").str("Unit.vdr2").u32(2).raw(QByteArray("\x01\x00", 2));
        survey.save("SurveyData.vdd");
        PrevVersData::recoverPrevVersData();
        // Each damaged file gives one message, and damage in one does not keep the next from being
        // read.
        QCOMPARE(env.prompter.messages(),
                 (QStringList{"Unable to read the previous Class and Names data file. '",
                              "The end of the previous version's ScoresData file is damaged.",
                              "The end of the previous version's SurveyData file is damaged."}));
        QCOMPARE(sqlite("SELECT group_concat(FName) FROM StudentData"), QStringLiteral("Ann"));
        QCOMPARE(sqlite("SELECT count(*) FROM ScoreData"), QStringLiteral("1"));
        QCOMPARE(sqlite("SELECT count(*) FROM SurveyData"), QStringLiteral("1"));
    }

    void databaseErrorRollsBackItsTableAndTheOthersStillRun()
    {
        TestEnvironment env;
        OldFile cls;
        cls.str("A").str("B").str("C").str("***").i16(1).str("Ann Lee").str("").str("A").str("");
        cls.save("ClassData.vdd");
        scoreRecord({}, 1, 1, true, "Unit").save("ScoresData11.vdd");
        OldFile survey;
        survey.str("Unit.vdr2").u32(1).counted("3");
        survey.save("SurveyData.vdd");
        // The trigger counts the rows already there: A and B go in, then C finds two and is
        // refused. The failure thus comes when there is already something to roll back.
        sqlite("CREATE TRIGGER third BEFORE INSERT ON ClassData WHEN (SELECT count(*) FROM ClassData) >= 2 "
               "BEGIN SELECT RAISE(ABORT, 'full'); END");
        PrevVersData::recoverPrevVersData();
        // 19 is SQLite's code for a constraint failure, which RAISE(ABORT) produces.
        QCOMPARE(env.prompter.messages(), QStringList{"Database Error: 19"});
        QCOMPARE(sqlite("SELECT count(*) FROM ClassData"), QStringLiteral("0"));
        // Classes and students stand or fall together, so Ann is not left behind without her
        // class.
        QCOMPARE(sqlite("SELECT count(*) FROM StudentData"), QStringLiteral("0"));
        QCOMPARE(sqlite("SELECT count(*) FROM ScoreData"), QStringLiteral("1"));
        QCOMPARE(sqlite("SELECT count(*) FROM SurveyData"), QStringLiteral("1"));
        // Only imports that succeeded are named, so the line about classes and names is absent.
        QCOMPARE(App::instance().GetStartUpMsg(),
                 QStringLiteral("Scores were recovered from the previous version.\n"
                                "Survey Data was recovered from the previous version.\n"));
    }
};

VENDREL_TEST_MAIN(TestRecover, QGuiApplication)
#include "tst_recover.moc"
