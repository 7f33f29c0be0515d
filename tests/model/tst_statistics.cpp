// ctest: waits
#include "TakeQuiz.h"
#include "support/TestBase.h"

#include "app/DBCtrl.h"
#include "model/scoresCalculator.h"
#include "model/surveyData.h"

#include <QCoreApplication>

using namespace TakeQuiz;

namespace {
// Saves one finished take for the tests to read back. The missed-questions text is "<student>, 4",
// so the first number in it ties a take's misses to its student, and workedExample relies on that
// to notice data swapped between rows. The insert has to return a positive value.
void storeTake(qint64 student, const QString &raw, const QString &cls = "Room 4", const QString &quiz = "Unit 3.vdr2",
               qint64 totalQs = 9)
{
    TakerInfo t{student, QStringLiteral("Student %1").arg(student), cls, quiz, totalQs, raw};
    QVERIFY(DBCtrl::sc_InsertScore(t, QStringLiteral("%1, 4").arg(student)) > 0);
}

// Picks one tab-separated field out of each line. A line with too few fields yields an empty
// string through value(), so a short line shows up as a failed comparison rather than an index
// assertion.
QStringList column(const QStringList &lines, int field)
{
    QStringList out;
    for (const QString &l : lines)
        out.append(l.split('\t').value(field));
    return out;
}
} // namespace

// Each test stores takes or survey rows first and only then builds a scoresCalculator or
// surveyData over them. Expected results are worked out by hand from the stored rows. In the
// data-driven tests, QTEST compares a result with the named column of the current data row.
class TestStatistics : public TakeTest
{
    Q_OBJECT
private Q_SLOTS:
    // The worked example: each student's last take counts unless every take is asked for.
    // A fourth student's take, when given, makes the count even.
    void workedExample_data()
    {
        QTest::addColumn<bool>("allTakes");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<qint64>("takes");
        QTest::addColumn<QString>("mean");
        QTest::addColumn<QString>("median");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("deviation");
        QTest::addColumn<QString>("grades");
        QTest::addColumn<QStringList>("percents");
        QTest::addColumn<QStringList>("ids");
        // The mean pools points instead of averaging percentages: 7 + 8 + 19 of 10 + 10 + 20 is 34
        // of 40, or 85, while 70, 80 and 95 would average 81.67. The deviation does use the
        // percentages and divides by one less than the count: 316.67 / 2 loses its fraction to
        // give 158, whose root is 12.57.
        QTest::newRow("last takes") << false << "" << qint64(3) << "85"
                                    << "80%"
                                    << "95%"
                                    << "70%"
                                    << "12.57"
                                    << "A's = 1\nB's = 1\nC's = 1\nD's = 0\nF's = 0\n"
                                    << QStringList{"70.00%", "80.00%", "95.00%"} << QStringList{"1", "2", "3"};
        // Pooled points are 43 of 60, which is 71.67 and rounds up to 72. The squared distances
        // from the mean percentage 67 add up to 2380; divided by 4 that is 595, with root 24.39.
        QTest::newRow("every take") << true << "" << qint64(5) << "72"
                                    << "70%"
                                    << "95%"
                                    << "30%"
                                    << "24.39"
                                    << "A's = 1\nB's = 1\nC's = 1\nD's = 1\nF's = 1\n"
                                    << QStringList{"30.00%", "60.00%", "70.00%", "80.00%", "95.00%"}
                                    << QStringList{"1", "2", "1", "2", "3"};
        // 70, 71, 80 and 95: the mean of the middle two, 75.5, loses its half.
        QTest::newRow("even count") << false << "71 of 100" << qint64(4) << "75"
                                    << "75%"
                                    << "95%"
                                    << "70%"
                                    << "11.58"
                                    << "A's = 1\nB's = 1\nC's = 2\nD's = 0\nF's = 0\n"
                                    << QStringList{"70.00%", "71.00%", "80.00%", "95.00%"}
                                    << QStringList{"1", "2", "3", "4"};
    }

    void workedExample()
    {
        QFETCH(bool, allTakes);
        // The preference is set before the calculator is built, so the same stored rows give three
        // takes or five.
        Globals::gPrefs->prShowAllTakes = allTakes;
        storeTake(1, "3 of 10");
        storeTake(2, "6 of 10");
        storeTake(1, "7 of 10");
        storeTake(2, "8 of 10");
        // This take carries 14 total questions where the others carry 9. The even-count row stores
        // a 9 after it, so getTotalQuestions cannot pass by reporting the last row stored.
        storeTake(3, "19 of 20", "Room 5", "Unit 3.vdr2", 14);
        // A later take of another quiz by the same student. It must neither replace the 95% as
        // student 3's last take nor raise the high score to 100%.
        storeTake(3, "1 of 1", "Room 5", "Other.vdr2");
        QFETCH(QString, extra);
        if (!extra.isEmpty())
            storeTake(4, extra);
        scoresCalculator calc("Unit 3.vdr2", "");
        QTEST(calc.getTakeCt(), "takes");
        QTEST(calc.getGroupAvgAsStr(), "mean");
        QTEST(calc.calcMedian(), "median");
        // Asked twice on purpose: working out the median must not change what a second call
        // returns. The id check further down also shows that the takes stay in stored order
        // afterwards.
        QTEST(calc.calcMedian(), "median");
        QTEST(calc.getHiScore(), "high");
        QTEST(calc.getLoScore(), "low");
        QTEST(calc.calcStdDev(), "deviation");
        QTEST(calc.setGradeScale(), "grades");
        QCOMPARE(calc.getTotalQuestions(), qint64(14));
        QStringList percents = column(calc.getAllScoreData(), 1);
        // Sorting as text matches numeric order here only because each percentage has two digits
        // before the point.
        std::sort(percents.begin(), percents.end());
        QTEST(percents, "percents");
        // The remaining takes keep their stored order.
        const QStringList ids = column(calc.getAllScoreData(), 4);
        QTEST(ids, "ids");
        QCOMPARE(calc.getListsOfMisses().size(), ids.size());
        QCOMPARE(calc.getAllNamesInGroup().size(), ids.size());
        // Each remaining take keeps its own raw score and missed questions.
        for (const QString &line : calc.getAllDataAsTSV()) {
            const QStringList f = line.split('\t');
            const QStringList raw = f.at(4).split(QStringLiteral(" of "));
            // Recomputes the percentage from the raw score in the same line with whole-number
            // division, for example 19 * 100 / 20 = 95, so a percentage paired with another take's
            // raw score fails.
            QCOMPARE(f.at(1), QString::number(raw.at(0).toInt() * 100 / raw.at(1).toInt()) + QStringLiteral(".00%"));
            QCOMPARE(f.at(6), f.at(3) + QStringLiteral(", 4"));
        }
    }

    void linesAndClasses()
    {
        storeTake(1, "8 of 10");
        storeTake(2, "45 of 50", "Room 5");
        // A take of zero questions counts as a 0% take without dividing by zero. It adds nothing
        // to the pooled mean, 53 of 60 or 88, but pulls the deviation up to 49.33.
        storeTake(4, "0 of 0");
        // The name is given without its ".vdr2" ending and still finds the takes. The empty class
        // name selects all classes, so the Room 5 take is included.
        scoresCalculator all("Unit 3", "");
        QCOMPARE(all.getGroupAvgAsStr(), QStringLiteral("88"));
        QCOMPARE(all.calcStdDev(), QStringLiteral("49.33")); // percentages 80, 90, 0
        const QStringList tsv = all.getAllDataAsTSV();
        QCOMPARE(tsv.size(), 3);
        const QStringList first = tsv.at(0).split('\t');
        QCOMPARE(first.size(), 7);
        QCOMPARE(first.at(0), QStringLiteral("Student 1"));
        QCOMPARE(first.at(1), QStringLiteral("80.00%"));
        QCOMPARE(first.at(3), QStringLiteral("1"));
        QCOMPARE(first.at(4), QStringLiteral("8 of 10"));
        QCOMPARE(first.at(5), QStringLiteral("1"));
        QCOMPARE(first.at(6), QStringLiteral("1, 4"));
        QCOMPARE(tsv.at(2).split('\t').at(1), QStringLiteral("00.00%"));
        QCOMPARE(all.getIndivNameAvgTakeAsList().at(1), QStringLiteral("Student 2\t90.00%\t2"));

        scoresCalculator room5("Unit 3.vdr2", "Room 5");
        QCOMPARE(room5.getTakeCt(), qint64(1));
        QCOMPARE(room5.calcMedian(), QStringLiteral("90%"));
        // With one take the divisor, count less one, would be zero; the result is ".00", written
        // without a leading zero.
        QCOMPARE(room5.calcStdDev(), QStringLiteral(".00"));
        QCOMPARE(room5.getHiScore(), QStringLiteral("90%"));
        QCOMPARE(room5.getLoScore(), QStringLiteral("90%"));
    }

    void noTakes_data()
    {
        QTest::addColumn<QString>("test");
        QTest::addColumn<QString>("className");
        QTest::newRow("no such test") << "Nothing.vdr2"
                                      << "";
        // An empty test name matches nothing, unlike an empty class name, which places no limit on
        // the class.
        QTest::newRow("empty test name") << ""
                                         << "";
        QTest::newRow("class without takes") << "Unit 3.vdr2"
                                             << "Room 9";
    }

    void noTakes()
    {
        // One real take is stored so that the empty results come from the filter and not from an
        // empty table.
        storeTake(1, "8 of 10");
        QFETCH(QString, test);
        QFETCH(QString, className);
        scoresCalculator calc(test, className);
        QCOMPARE(calc.getTakeCt(), qint64(0));
        QCOMPARE(calc.getTotalQuestions(), qint64(0));
        // Statistics without takes are shown as "---", whereas the grade list keeps its five lines
        // with zero counts.
        for (const QString &s :
             {calc.getGroupAvgAsStr(), calc.calcMedian(), calc.getHiScore(), calc.getLoScore(), calc.calcStdDev()})
            QCOMPARE(s, QStringLiteral("---"));
        QCOMPARE(calc.setGradeScale(), QStringLiteral("A's = 0\nB's = 0\nC's = 0\nD's = 0\nF's = 0\n"));
        QVERIFY(calc.getAllScoreData().isEmpty());
        QVERIFY(calc.getAllDataAsTSV().isEmpty());
    }

    void gradeBoundsAndScale()
    {
        storeTake(1, "90 of 100");
        storeTake(2, "59 of 100");
        storeTake(3, "60 of 100");
        scoresCalculator calc("Unit 3.vdr2", "");
        // Lower bounds are inclusive: 90 is an A and 60 a D, while 59 is an F.
        QCOMPARE(calc.setGradeScale(), QStringLiteral("A's = 1\nB's = 0\nC's = 0\nD's = 1\nF's = 1\n"));
        // The scale is changed after the calculator was built, so setGradeScale has to read it on
        // each call. Spaces around the numbers are accepted: 90 now lies between 85 and 95 and is
        // a B, and with the unreadable third entry both 59 and 60 count as C.
        Globals::gPrefs->prGrScale = " 95, 85 ,x,50";
        QCOMPARE(calc.setGradeScale(), QStringLiteral("A's = 0\nB's = 1\nC's = 2\nD's = 0\nF's = 0\n"));
    }

    void surveyTotals()
    {
        const QString bullet = QString(QChar(0x95)) + " ";
        // Pairs of question number and answer text, with chosen answers before the first "^" and a
        // comment after it. Question 3 is stored under an upper-case test name to show that
        // lookups ignore case.
        const QList<QPair<qint64, QString>> rows{
            {3, "2"},           {12, "0,3,9^Nice"}, {3, "2"}, {3, "5"}, {12, "^"}, {12, "^" + bullet + "(no comment)"},
            {12, "4^cut^here"}, {12, "11,-1,7"},
        };
        for (const auto &row : rows)
            DBCtrl::sv_InsertSurvey(row.first == 12 ? "Unit 3.vdr2" : "UNIT 3.VDR2", row.first, row.second);
        DBCtrl::sv_InsertSurvey("Other.vdr2", 1, "1");
        surveyData data;
        QCOMPARE(data.rowCount(), 9);
        QVERIFY(data.checkForATest("unit 3.vdr2"));
        // The ".vdr2" ending is required here, in contrast to scoresCalculator.
        QVERIFY(!data.checkForATest("Unit 3"));
        QCOMPARE(data.findQuesForATest("Unit 3.vdr2"), (QStringList{"003", "012"}));
        QCOMPARE(data.findQuesForATest("Nothing.vdr2"), QStringList());

        QCOMPARE(data.getTotRespByQNum("Unit 3.vdr2", 3), (QList<qint64>{0, 0, 2, 0, 0, 1, 0, 0, 0, 0}));
        QCOMPARE(data.totRespsByQ, qint64(3));
        QCOMPARE(data.commentsByQ, QString());
        // The valid choices are 0, 3, 9, 4 and 7, one each. 11 and -1 fall outside the ten
        // counters and are dropped without losing the 7 beside them. The total is 5 because each
        // row counts as a response, even the bare "^".
        QCOMPARE(data.getTotRespByQNum("unit 3.vdr2", 12), (QList<qint64>{1, 0, 0, 1, 1, 0, 0, 1, 0, 1}));
        QCOMPARE(data.totRespsByQ, qint64(5));
        // Comments end at a second "^", so "cut^here" leaves "cut", and an empty comment adds no
        // line. totRespsByQ and commentsByQ describe the latest getTotRespByQNum call, so they are
        // read before the next one.
        QCOMPARE(data.commentsByQ, "Nice\n" + bullet + "(no comment)\ncut\n");
        QCOMPARE(data.getTotRespByQNum("Unit 3.vdr2", 99), QList<qint64>(10, 0));
        QCOMPARE(data.totRespsByQ, qint64(0));
    }

    void manyTestsInterleaved()
    {
        // More names than the name table's first size, each take's rows apart from the next.
        for (int row = 0; row < 600; ++row)
            DBCtrl::sv_InsertSurvey(QStringLiteral("Test %1.vdr2").arg(row % 150), row / 150,
                                    QString::number(row % 10));
        surveyData data;
        QCOMPARE(data.rowCount(), 600);
        // Rows 0 and 150 share one name, as do 149 and 599, which checks both reuse of a name and
        // its last entry.
        for (const int row : {0, 149, 150, 599})
            QCOMPARE(data.testNameOf(row), QStringLiteral("Test %1.vdr2").arg(row % 150));
        QCOMPARE(data.findQuesForATest("test 77.VDR2"), (QStringList{"000", "001", "002", "003"}));
        // Rows 77, 227, 377, 527: answers 7, 7, 7, 7 to questions 0 to 3.
        QCOMPARE(data.getTotRespByQNum("Test 77.vdr2", 2), (QList<qint64>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
        QCOMPARE(data.answerOf(599), QStringLiteral("9"));
    }

    void noSurveys()
    {
        surveyData data;
        QVERIFY(!data.checkForATest("Unit 3.vdr2"));
        QVERIFY(data.findQuesForATest("Unit 3.vdr2").isEmpty());
        // The result has ten counters even when there are no survey rows at all.
        QCOMPARE(data.getTotRespByQNum("Unit 3.vdr2", 0), QList<qint64>(10, 0));
    }
};

VENDREL_TEST_MAIN(TestStatistics, QCoreApplication)
#include "tst_statistics.moc"
