// ctest: busy
#include "TakeQuiz.h"
#include "support/TestBase.h"
#include "support/TestClock.h"

#include "app/DBCtrl.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocale>

using namespace TakeQuiz;

namespace {
// An essay file as the essay grading window reads it, read here field by field on its own terms.
struct EssayOnDisk
{
    // Set when the file begins with the bytes "VSYF". The older layout has no mark of its own and
    // begins directly with the student number.
    bool current = false; // the layout with the take
    quint16 version = 0;
    qint64 take = 0, student = 0;
    qint32 points = 0, question = 0;
    QString name, stClass, quiz, date, essay;
    // Counts the stored base64 text with its line breaks, not the decoded essay.
    qint32 essayBytes = 0;
    bool complete = false;
};

// A file that cannot be opened gives back the default values with complete still false, so a wrong
// file name shows up as a failed comparison in the calling test.
EssayOnDisk readEssay(const QString &path)
{
    EssayOnDisk e;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    QDataStream in(&f);
    in.setByteOrder(QDataStream::BigEndian);
    // Peeking leaves the read position at the start, so in the older layout the same bytes can
    // still be read as numbers.
    e.current = f.peek(4) == "VSYF";
    if (e.current) {
        quint32 magic = 0;
        in >> magic >> e.version >> e.take >> e.student >> e.points >> e.question;
    } else {
        // The older layout stores three 16-bit numbers and has neither version nor take, which
        // therefore stay 0. From the name on, both layouts are read by the same code.
        qint16 student = 0, points = 0, question = 0;
        in >> student >> points >> question;
        e.student = student;
        e.points = points;
        e.question = question;
    }
    // A text is one length byte followed by that many bytes of UTF-8, so it holds 255 bytes at
    // most. Each call moves the stream on, so the calls below must keep the order of the fields in
    // the file.
    auto text = [&in] {
        quint8 n = 0;
        in >> n;
        QByteArray b(n, '\0');
        in.readRawData(b.data(), n);
        return QString::fromUtf8(b);
    };
    e.name = text();
    e.stClass = text();
    e.quiz = text();
    e.date = text();
    in >> e.essayBytes;
    QByteArray b64(qMax(e.essayBytes, 0), '\0');
    const bool whole = in.readRawData(b64.data(), e.essayBytes) == e.essayBytes;
    // The line breaks are taken out of a copy, because the check of the line lengths below still
    // needs them in b64.
    e.essay = QString::fromUtf8(QByteArray::fromBase64(QByteArray(b64).replace('\n', "")));
    e.complete = whole && in.atEnd() && !b64.contains('\r');
    // Lines end with a bare line feed and hold up to 76 characters. The long essay in
    // essayFileLayout has 613 bytes, which makes 820 base64 characters and so needs at least
    // eleven lines.
    for (const QByteArray &line : b64.split('\n'))
        e.complete = e.complete && line.size() <= 76;
    return e;
}

// Asks the preferences on each call, so it must not be used after a test has dropped gPrefs, as
// essayWithoutAFolderIsKept does.
QString essayFolder()
{
    return QDir(Globals::gPrefs->getDefaultLocations(2)).filePath("Essays");
}

QString essayPath(const QString &name)
{
    return QDir(essayFolder()).filePath(name);
}
} // namespace

class TestTester : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        freshData();
        // Files left by an earlier test would change the file counts and push new essays to
        // numbered names such as "_2".
        QDir(essayFolder()).removeRecursively();
        // The date written into essay files and the e-mail body is compared with 9 March 2024, so
        // the clock is set before renewToday is called.
        TestClock::install().setDate(QDateTime(QDate(2024, 3, 9), QTime(10, 30)));
        Globals::renewToday();
    }
    void cleanup()
    {
        // The dialogs are checked while the environment still exists; the line after this one
        // destroys it.
        env->checkNoUnexpectedDialogs();
        env.reset();
        TestClock::uninstall();
        Globals::renewToday();
    }

    // Questions count from 0 in the code and from 1 in the file name, so question 4 gives "Q#5".
    // Take 0 leaves out the "T#" part. Of the quiz name only the punctuation, blanks and
    // separators are lost; the letters of the extension stay.
    void essayFileNames_data()
    {
        QTest::addColumn<qint64>("student");
        QTest::addColumn<QString>("quiz");
        QTest::addColumn<qint64>("question");
        QTest::addColumn<qint64>("take");
        QTest::addColumn<QString>("file");
        QTest::newRow("periods, commas, blanks")
            << qint64(12) << "Unit 3, Part 1.vdr2" << qint64(4) << qint64(0) << "st#12_Q#5_Unit3Part1vdr2.vsy";
        QTest::newRow("dotted name") << qint64(7) << "My.Quiz, Part B.vdr2" << qint64(0) << qint64(0)
                                     << "st#7_Q#1_MyQuizPartBvdr2.vsy";
        QTest::newRow("slash") << qint64(12) << "Unit 3/Part 1.vdr2" << qint64(4) << qint64(0)
                               << "st#12_Q#5_Unit3Part1vdr2.vsy";
        QTest::newRow("backslash") << qint64(7) << "..\\Term\\1.vdr2" << qint64(0) << qint64(0)
                                   << "st#7_Q#1_Term1vdr2.vsy";
        // Nothing of this quiz name survives, yet the numbers alone still make a usable file name.
        QTest::newRow("only a slash") << qint64(3) << "/" << qint64(0) << qint64(0) << "st#3_Q#1_.vsy";
        QTest::newRow("with its take") << qint64(70000) << "Unit 3, Part 1.vdr2" << qint64(4) << qint64(41)
                                       << "st#70000_Q#5_T#41_Unit3Part1vdr2.vsy";
    }

    void essayFileNames()
    {
        QFETCH(qint64, student);
        QFETCH(QString, quiz);
        QFETCH(qint64, question);
        QFETCH(qint64, take);
        tester t(student, "Ann Lee", "Room 4", "U-77", quiz);
        QTEST(t.essayFileName(question, take), "file");
    }

    // The fields as written, read back by a reader of its own: with the take and the whole
    // student number once the score row is stored, in the older layout when it could not be.
    void essayFileLayout()
    {
        // The student number is too large for 16 bits and the name has letters of two bytes in
        // UTF-8, so a shortened number or a wrong encoding would show.
        tester t(70000, QString::fromUtf8("Zoë Ångström"), "Room 4", "U-77", "Unit 3, Part 1.vdr2");
        const QString essay = QString::fromUtf8("Ça va? ") + QString(200, QChar(0x4E2D)) + "\nEnd.";
        t.addEssay(essay, 4, 10);
        t.addEssay("second", 6, 3);
        QCOMPARE(t.pendingEssayCount(), qint64(2));
        QVERIFY(!QDir(essayFolder()).exists() || QDir(essayFolder()).isEmpty()); // nothing before the row is stored
        // Writing empties the pending list, while essays() goes on returning both texts, as
        // checked further down.
        QVERIFY(t.writeEssayFiles(41));
        QCOMPARE(t.pendingEssayCount(), qint64(0));

        const EssayOnDisk e = readEssay(essayPath("st#70000_Q#5_T#41_Unit3Part1vdr2.vsy"));
        QVERIFY(e.complete);
        QVERIFY(e.current);
        QCOMPARE(e.version, quint16(2));
        QCOMPARE(e.take, qint64(41));
        QCOMPARE(e.student, qint64(70000));
        QCOMPARE(e.points, 10);
        // The file keeps the question number counted from 0, although its name says "Q#5".
        QCOMPARE(e.question, 4);
        QCOMPARE(e.name, QString::fromUtf8("Zoë Ångström"));
        QCOMPARE(e.stClass, QStringLiteral("Room 4"));
        QCOMPARE(e.quiz, QStringLiteral("Unit 3, Part 1.vdr2"));
        QCOMPARE(e.date, QLocale().toString(QDate(2024, 3, 9), QLocale::ShortFormat));
        QCOMPARE(e.essay, essay);
        QCOMPARE(readEssay(essayPath("st#70000_Q#7_T#41_Unit3Part1vdr2.vsy")).essay, QStringLiteral("second"));
        QCOMPARE(t.essays(), (QStringList{essay, "second"}));
        QVERIFY(t.writeEssayFiles(42)); // nothing is written twice
        // Hidden files are counted too, so a temporary file left behind would also fail here.
        QCOMPARE(QDir(essayFolder()).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // No row stored: the older layout, the low 16 bits of the number; long texts keep their
        // first 255 bytes, cut at a whole character; a taken name gets a number, never replaced.
        tester older(70000, QString(200, QChar(0xE9)), "c", "", "q.vdr2");
        older.addEssay("x", 0, 1);
        QVERIFY(older.writeEssayFiles(0));
        older.addEssay("y", 0, 1);
        // Both 0 and -1 stand for a take without a stored row and lead to the older layout.
        QVERIFY(older.writeEssayFiles(-1));
        const EssayOnDisk l = readEssay(essayPath("st#70000_Q#1_qvdr2.vsy"));
        QVERIFY(l.complete);
        QVERIFY(!l.current);
        // 70000 - 65536 = 4464 is what remains in the 16-bit field; the file name still carries
        // the whole number.
        QCOMPARE(l.student, qint64(qint16(70000 & 0xFFFF)));
        QCOMPARE(l.points, 1);
        QCOMPARE(l.question, 0);
        // Each of the 200 letters takes two bytes. 127 of them fill 254 bytes, and a 128th would
        // need byte 256, so the cut falls before it.
        QCOMPARE(l.name, QString(127, QChar(0xE9)));
        QCOMPARE(l.essay, QStringLiteral("x"));
        QCOMPARE(readEssay(essayPath("st#70000_Q#1_qvdr2_2.vsy")).essay, QStringLiteral("y"));
    }

    // Takes of quizzes whose names differ only in punctuation or blanks never share a file.
    void essaysOfLookAlikeQuizzesStayApart()
    {
        tester a(12, "Ann Lee", "Room 4", "U-77", "Unit 3.vdr2");
        tester b(12, "Ann Lee", "Room 4", "U-77", "Unit3.vdr2");
        // Both quiz names shrink to "Unit3vdr2". Without a take the second file needs the "_2", so
        // the order of this list decides who gets it; with takes 5 and 6 the names differ already.
        const QList<std::pair<tester *, qint64>> takes{{&a, 0}, {&b, 0}, {&a, 5}, {&b, 6}};
        for (auto [t, take] : takes) {
            t->addEssay("essay", 0, 1);
            QVERIFY(t->writeEssayFiles(take));
        }
        QCOMPARE(readEssay(essayPath("st#12_Q#1_Unit3vdr2.vsy")).quiz, QStringLiteral("Unit 3.vdr2"));
        QCOMPARE(readEssay(essayPath("st#12_Q#1_Unit3vdr2_2.vsy")).quiz, QStringLiteral("Unit3.vdr2"));
        QCOMPARE(readEssay(essayPath("st#12_Q#1_T#5_Unit3vdr2.vsy")).quiz, QStringLiteral("Unit 3.vdr2"));
        QCOMPARE(readEssay(essayPath("st#12_Q#1_T#6_Unit3vdr2.vsy")).quiz, QStringLiteral("Unit3.vdr2"));
    }

    // A quiz name holding a path separator still gives a file in the essays folder.
    void essayOfANameWithASeparatorIsSaved()
    {
        tester t(12, "Ann Lee", "Room 4", "U-77", "Term 2/Unit 3.vdr2");
        t.addEssay("kept", 0, 1);
        QVERIFY(t.writeEssayFiles(3));
        QCOMPARE(env->prompter.messages(), QStringList());
        QCOMPARE(readEssay(essayPath("st#12_Q#1_T#3_Term2Unit3vdr2.vsy")).essay, QStringLiteral("kept"));
    }

    // Without preferences the write fails with a message, and the essay must still be held by the
    // taker.
    void essayWithoutAFolderIsKept()
    {
        Globals::gPrefs.reset(); // no data folder
        tester t(12, "Ann Lee", "Room 4", "U-77", "q.vdr2");
        t.addEssay("kept", 0, 1);
        QVERIFY(!t.writeEssayFiles(1));
        QCOMPARE(t.essays(), QStringList{"kept"});
        QCOMPARE(env->prompter.messages(), QStringList{"Unable to write to the 'VDR_Data/Essays' folder"});
    }

    // A taker that goes before its results were stored still leaves its essays to be graded.
    void essaysOfAnUnstoredTakeAreNotLost()
    {
        {
            // The inner block ends the taker's life before the checks. Nobody calls
            // writeEssayFiles here, so the file comes from its destructor, under the name without
            // a take.
            tester t(12, "Ann Lee", "Room 4", "U-77", "q.vdr2");
            t.addEssay("first try", 0, 1);
            t.addEssay("graded again", 0, 1); // the same question: one file
        }
        QCOMPARE(QDir(essayFolder()).entryList(QDir::Files).size(), 1);
        QCOMPARE(readEssay(essayPath("st#12_Q#1_qvdr2.vsy")).essay, QStringLiteral("graded again"));
        QCOMPARE(env->prompter.messages(), QStringList());
    }

    // Essays and survey answers of a graded take; the e-mail body line by line.
    void gradedTakeAndEmailBody()
    {
        auto quiz = make("05789", "Unit 3.vdr2");
        Globals::gCurQuiz = quiz;
        auto t = takeAs(quiz->quizName);
        quiz->getMyData()[0].setCorAns("1,0");
        quiz->getMyData()[0].setQPts(2);
        quiz->getMyData()[1].setQPts(3);
        quiz->initForTake();
        const QStringList answers{"0", "An essay.", "2", "0,3,9^Nice", "^\u0095 (no comment)"};
        // Each answer goes to the current question before incTakeNum moves on, so the place in the
        // list is the question's number.
        for (const QString &a : answers) {
            quiz->setStudentAns(a);
            quiz->incTakeNum();
        }
        quiz->gradeTheTest();
        QCOMPARE(t->getPtsEarned(), qint64(2));
        // The essay, question 1, is listed as missed with "***" in place of a wrong answer, and
        // grading leaves it pending as a file to write.
        QCOMPARE(t->getMissesNums(), QList<qint64>{1});
        // The index counts the misses in the order they were added, not the questions.
        QCOMPARE(t->getAWrongAnswer(0), QStringLiteral("***"));
        QCOMPARE(DbFixture::sqlite("SELECT group_concat(testNm || ':' || QNum || ':' || AnsMade, '|') FROM SurveyData"),
                 QString::fromUtf8("Unit 3.vdr2:2:2|Unit 3.vdr2:3:0,3,9^Nice|Unit 3.vdr2:4:^\u0095 (no comment)"));
        QCOMPARE(t->pendingEssayCount(), qint64(1));

        const QString date = QLocale().toString(QDate(2024, 3, 9), QLocale::ShortFormat);
        const QStringList head{"Student: Ann Lee",  "Student ID: U-77",    "Student's Class: Room 4",
                               "Quiz: Unit 3",      "Date Taken: " + date, "",
                               "Raw Score: 2 of 8", "Percent: 25%"};
        QCOMPARE(t->getEmailBody("2").split('\n'), (head + QStringList{"Missed Questions from original order: 2",
                                                                       "Student Essay(s): ", "An essay.", "", ""}));
        // Graded again, the essay is listed twice; the body without essays has nine lines.
        quiz->gradeTheTest();
        QCOMPARE(t->getEmailBody("").split('\n'),
                 (head + QStringList{"Missed Questions from original order: ", "Student Essay(s): ", "An essay.", "",
                                     "An essay.", "", ""}));
        tester plain(3, "Bo Kim", "Room 5", "B-1", "Unit 3.vdr2");
        // Each of the nine lines ends with a line break, so splitting gives a tenth, empty piece.
        QCOMPARE(plain.getEmailBody("1, 4").split('\n').size(), 10);
        QVERIFY(plain.getEmailBody("1, 4").endsWith("Missed Questions from original order: 1, 4\n"));

        // The score row of the take comes from the taker and the quiz.
        t->quizTotalQs = quiz->getTotalQs();
        QCOMPARE(t->insertScore(*quiz, "2"), qint64(1));
        QCOMPARE(DbFixture::sqlite("SELECT StID, TotQs, QName, StName, StClass, rawScore, missList FROM ScoreData"),
                 QStringLiteral("12|4|Unit 3|Ann Lee|Room 4|2 of 8|2"));
        // The take is the 1 that insertScore returned. Although the essay was listed twice after
        // the second grading, it is one pending essay for one question.
        QVERIFY(t->writeEssayFiles(1));
        QCOMPARE(readEssay(essayPath("st#12_Q#2_T#1_Unit3vdr2.vsy")).essay, QStringLiteral("An essay."));
        Globals::gCurQuiz.reset();
    }

    // Two misses of the same question are kept as separate entries, and an index past the last
    // gives an empty text. reinitVars drops points and misses but leaves the essays and the ID.
    void reinitKeepsEssaysAndIdentity()
    {
        tester t(5, "Ann Lee", "Room 4", "U-77", "q.vdr2");
        t.addToPoints(4);
        t.addToMisses(2, "x");
        t.addToMisses(2, "y");
        t.addEssay("e", 1, 1);
        QCOMPARE(t.getAWrongAnswer(1), QStringLiteral("y"));
        QCOMPARE(t.getAWrongAnswer(2), QString());
        t.reinitVars();
        QCOMPARE(t.getPtsEarned(), qint64(0));
        QVERIFY(t.getMissesNums().isEmpty());
        QCOMPARE(t.essays(), QStringList{"e"});
        QCOMPARE(t.ID, qint64(5));
    }
};

VENDREL_TEST_MAIN(TestTester, QCoreApplication)
#include "tst_tester.moc"
