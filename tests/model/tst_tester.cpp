#include "TakeQuiz.h"
#include "support/TestBase.h"

#include "app/DBCtrl.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocale>

using namespace TakeQuiz;

namespace {
// An essay file as the essay grading window reads it, read here on its own terms.
struct EssayFile
{
    qint16 student = 0, points = 0, question = 0;
    QString name, stClass, quiz, date, essay;
    qint32 essayBytes = 0;
    bool complete = false;
};

EssayFile readEssay(const QString &path)
{
    EssayFile e;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    QDataStream in(&f);
    in.setByteOrder(QDataStream::BigEndian);
    in >> e.student >> e.points >> e.question;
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
    e.essay = QString::fromUtf8(QByteArray::fromBase64(QByteArray(b64).replace('\n', "")));
    e.complete = whole && in.atEnd() && !b64.contains('\r');
    for (const QByteArray &line : b64.split('\n'))
        e.complete = e.complete && line.size() <= 76;
    return e;
}

QString essayFolder()
{
    return QDir(Globals::gPrefs->getDefaultLocations(2)).filePath("Essays");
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
        Globals::setClock([] { return QDateTime(QDate(2024, 3, 9), QTime(10, 30)); });
        Globals::renewToday();
    }
    void cleanup()
    {
        env->checkNoUnexpectedDialogs();
        env.reset();
        Globals::setClock({});
    }

    void essayFileNames_data()
    {
        QTest::addColumn<qint64>("student");
        QTest::addColumn<QString>("quiz");
        QTest::addColumn<qint64>("question");
        QTest::addColumn<QString>("file");
        QTest::newRow("periods, commas, blanks")
            << qint64(12) << "Unit 3, Part 1.vdr2" << qint64(4) << "st#12_Q#5_Unit3Part1vdr2.vsy";
        QTest::newRow("dotted name") << qint64(7) << "My.Quiz, Part B.vdr2" << qint64(0)
                                     << "st#7_Q#1_MyQuizPartBvdr2.vsy";
        QTest::newRow("slash") << qint64(12) << "Unit 3/Part 1.vdr2" << qint64(4) << "st#12_Q#5_Unit3Part1vdr2.vsy";
        QTest::newRow("backslash") << qint64(7) << "..\\Term\\1.vdr2" << qint64(0) << "st#7_Q#1_Term1vdr2.vsy";
        QTest::newRow("only a slash") << qint64(3) << "/" << qint64(0) << "st#3_Q#1_.vsy";
    }

    void essayFileNames()
    {
        QFETCH(qint64, student);
        QFETCH(QString, quiz);
        QFETCH(qint64, question);
        tester t(student, "Ann Lee", "Room 4", "U-77", quiz);
        QTEST(t.essayFileName(question), "file");
    }

    // The nine fields, read back by a reader of its own; a second essay under the same name gets a number.
    void essayFileLayout()
    {
        tester t(12, QString::fromUtf8("Zoë Ångström"), "Room 4", "U-77", "Unit 3, Part 1.vdr2");
        const QString essay = QString::fromUtf8("Ça va? ") + QString(200, QChar(0x4E2D)) + "\nEnd.";
        t.addEssay(essay, 4, 10);
        t.addEssay("second", 4, 10);
        const QString first = QDir(essayFolder()).filePath("st#12_Q#5_Unit3Part1vdr2.vsy");
        const QString second = QDir(essayFolder()).filePath("st#12_Q#5_Unit3Part1vdr2_2.vsy");

        const EssayFile e = readEssay(first);
        QVERIFY(e.complete);
        QCOMPARE(e.student, qint16(12));
        QCOMPARE(e.points, qint16(10));
        QCOMPARE(e.question, qint16(4));
        QCOMPARE(e.name, QString::fromUtf8("Zoë Ångström"));
        QCOMPARE(e.stClass, QStringLiteral("Room 4"));
        QCOMPARE(e.quiz, QStringLiteral("Unit 3, Part 1.vdr2"));
        QCOMPARE(e.date, QLocale().toString(QDate(2024, 3, 9), QLocale::ShortFormat));
        QCOMPARE(e.essay, essay);
        QCOMPARE(readEssay(second).essay, QStringLiteral("second"));
        QCOMPARE(t.essays(), (QStringList{essay, "second"}));

        // Long texts keep their first 255 bytes, cut at a whole character.
        tester longName(70000, QString(200, QChar(0xE9)), "c", "", "q.vdr2");
        QCOMPARE(longName.essayFileName(0), QStringLiteral("st#70000_Q#1_qvdr2.vsy"));
        longName.addEssay("x", 0, 1);
        const EssayFile l = readEssay(QDir(essayFolder()).filePath("st#70000_Q#1_qvdr2.vsy"));
        QCOMPARE(l.student, qint16(70000 & 0xFFFF));
        QCOMPARE(l.name, QString(127, QChar(0xE9)));
    }

    // A quiz name holding a path separator still gives a file in the essays folder.
    void essayOfANameWithASeparatorIsSaved()
    {
        tester t(12, "Ann Lee", "Room 4", "U-77", "Term 2/Unit 3.vdr2");
        t.addEssay("kept", 0, 1);
        QCOMPARE(env->prompter.messages(), QStringList());
        QCOMPARE(readEssay(QDir(essayFolder()).filePath("st#12_Q#1_Term2Unit3vdr2.vsy")).essay, QStringLiteral("kept"));
    }

    void essayWithoutAFolderIsKept()
    {
        Globals::gPrefs.reset(); // no data folder
        tester t(12, "Ann Lee", "Room 4", "U-77", "q.vdr2");
        t.addEssay("kept", 0, 1);
        QCOMPARE(t.essays(), QStringList{"kept"});
        QCOMPARE(env->prompter.messages(), QStringList{"Unable to write to the 'VDR_Data/Essays' folder"});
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
        for (const QString &a : answers) {
            quiz->setStudentAns(a);
            quiz->incTakeNum();
        }
        quiz->gradeTheTest();
        QCOMPARE(t->getPtsEarned(), qint64(2));
        QCOMPARE(t->getMissesNums(), QList<qint64>{1});
        QCOMPARE(t->getAWrongAnswer(0), QStringLiteral("***"));
        QCOMPARE(DbFixture::sqlite("SELECT group_concat(testNm || ':' || QNum || ':' || AnsMade, '|') FROM SurveyData"),
                 QString::fromUtf8("Unit 3.vdr2:2:2|Unit 3.vdr2:3:0,3,9^Nice|Unit 3.vdr2:4:^\u0095 (no comment)"));
        QVERIFY(QFile::exists(QDir(essayFolder()).filePath("st#12_Q#2_Unit3vdr2.vsy")));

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
        QCOMPARE(plain.getEmailBody("1, 4").split('\n').size(), 10);
        QVERIFY(plain.getEmailBody("1, 4").endsWith("Missed Questions from original order: 1, 4\n"));

        // The score row of the take comes from the taker and the quiz.
        t->quizTotalQs = quiz->getTotalQs();
        QCOMPARE(t->insertScore(*quiz, "2"), qint64(1));
        QCOMPARE(DbFixture::sqlite("SELECT StID, TotQs, QName, StName, StClass, rawScore, missList FROM ScoreData"),
                 QStringLiteral("12|4|Unit 3|Ann Lee|Room 4|2 of 8|2"));
        Globals::gCurQuiz.reset();
    }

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
