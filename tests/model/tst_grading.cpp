// ctest: half-busy
#include "TakeQuiz.h"
#include "support/TestBase.h"

#include <QCoreApplication>

using namespace TakeQuiz;

namespace {
// The misses of a taker as "index:marker" joined by "|"; "-" for none.
QString missesOf(const tester &t)
{
    // The numbers of the missed questions and the wrong answers are parallel lists: entry i of one
    // belongs to entry i of the other.
    QStringList out;
    for (qsizetype i = 0; i < t.getMissesNums().size(); ++i)
        out.append(QString::number(t.getMissesNums().at(i)) + QLatin1Char(':') + t.getAWrongAnswer(i));
    return out.isEmpty() ? QStringLiteral("-") : out.join(QLatin1Char('|'));
}
} // namespace

// Grades quizzes built by make, where the layout text has one character for each plain question. A
// test fills in right answers and points, calls initForTake, stores the taker's answers with
// setStudentAns and has gradeTheTest write points and misses into a tester. The columns "earned"
// and "miss" are compared through QTEST, which looks them up by name.
class TestGrading : public TakeTest
{
    Q_OBJECT
private Q_SLOTS:
    // One question of each kind, graded right, wrong, empty and timed out.
    void singleQuestion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("corAns");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("earned");
        QTest::addColumn<QString>("miss");

        // The flags stand for the answer fields in order and the taker's answer is a field index
        // from 0, so "1" is right here.
        const QString mc = "0,1,0,0";
        QTest::newRow("0 right") << 0 << mc << QStringList{} << 2 << "1" << 2 << "-";
        QTest::newRow("0 wrong") << 0 << mc << QStringList{} << 2 << "2" << 0 << "0:2";
        // The right answer is field 0 in this row and the next. An empty text or "x" turned
        // carelessly into a number also gives 0, and must not pass as right.
        QTest::newRow("0 empty") << 0 << "1,0" << QStringList{} << 2 << "" << 0 << "0:";
        QTest::newRow("0 not a number") << 0 << "1,0" << QStringList{} << 2 << "x" << 0 << "0:x";
        QTest::newRow("0 no such field") << 0 << mc << QStringList{} << 2 << "9" << 0 << "0:9";
        QTest::newRow("0 time") << 0 << mc << QStringList{} << 2 << "*Time" << 0 << "0:*Time";

        // Fields 0 and 2 are right, field 1 is wrong, and x marks fields that are not used.
        const QString flags = "1,0,1,x,x,x,x";
        QTest::newRow("1 right") << 1 << flags << QStringList{} << 3 << "0,2" << 3 << "-";
        // Ticking 0 alone gets fields 0 and 1 right and misses field 2, so 2 of the 3 points are
        // earned and 2 is noted as the miss.
        QTest::newRow("1 part") << 1 << flags << QStringList{} << 3 << "0" << 2 << "0:2";
        // With a single point there is nothing to share out: one wrong field costs it all.
        QTest::newRow("1 all or nothing") << 1 << flags << QStringList{} << 1 << "0" << 0 << "0:2";
        // Fields 0 and 2 were left out and 1 was ticked wrongly, so all three are noted. Field 3
        // is unused and does not appear among the misses.
        QTest::newRow("1 wrong fields") << 1 << flags << QStringList{} << 3 << "1,3" << 0 << "0:0\t1\t2";
        // Leaving field 1 unticked is right in itself, yet a wholly empty answer earns no part of
        // the points.
        QTest::newRow("1 empty earns nothing") << 1 << flags << QStringList{} << 3 << "" << 0 << "0:0\t2";
        QTest::newRow("1 time") << 1 << flags << QStringList{} << 3 << "*Time" << 0 << "0:T";
        QTest::newRow("1 seven fields") << 1 << "0,1,1,0,0,0,0" << QStringList{} << 7 << "1,2" << 7 << "-";
        // All seven fields are right, but the question's 2 points are the ceiling.
        QTest::newRow("1 never above its points") << 1 << "1,0,0,0,0,0,0" << QStringList{} << 2 << "0" << 2 << "-";

        const QStringList paris{"Paris", "", "Lutetia\n"}; // plain text of a styled field ends its paragraph
        QTest::newRow("3 right") << 3 << "" << paris << 2 << "paris" << 2 << "-";
        QTest::newRow("3 both sides trimmed") << 3 << "" << paris << 2 << " lutetia " << 2 << "-";
        // The right-answer text of this kind holds an option instead of flags; without "match
        // case", "paris" is accepted for "Paris".
        QTest::newRow("3 match case") << 3 << "match case" << paris << 2 << "paris" << 0 << "0:paris";
        QTest::newRow("3 wrong") << 3 << "" << paris << 2 << "Rome" << 0 << "0:Rome";
        QTest::newRow("3 empty") << 3 << "" << paris << 2 << "" << 0 << "0:";
        QTest::newRow("3 time") << 3 << "" << paris << 2 << "*Time" << 0 << "0:*Time";

        const QStringList colours{"red", "blue", "green"};
        // The order of the answers and their case play no part in this kind.
        QTest::newRow("4 right") << 4 << "" << colours << 3 << "green\tred\tBLUE" << 3 << "-";
        // Two of the three answers are found, which earns 2 of the 5 points; the one wrong entry
        // adds one "incorrect".
        QTest::newRow("4 part") << 4 << "" << colours << 5 << "blue\tRED\tpink" << 2 << "0:incorrect";
        QTest::newRow("4 all or nothing") << 4 << "" << colours << 1 << "blue\tRED" << 0 << "0:incorrect";
        // An answer counts once, so the second "red" is wrong and earns nothing.
        QTest::newRow("4 repeated answer")
            << 4 << "" << QStringList{"red", "blue"} << 2 << "red\tred" << 1 << "0:incorrect";
        QTest::newRow("4 never above its points") << 4 << "" << colours << 2 << "red\tblue\tgreen" << 2 << "-";
        QTest::newRow("4 empty") << 4 << "" << colours << 3 << "" << 0 << "0:incorrect\tincorrect\tincorrect";
        QTest::newRow("4 time") << 4 << "" << colours << 3 << "*Time" << 0 << "0:incorrect\tincorrect\tincorrect";

        const QString rank = "a\tb\tc";
        QTest::newRow("10 right") << 10 << rank << QStringList{} << 4 << "A\tb\tc" << 4 << "-";
        // The first entry is in its place, but a ranking is right as a whole or not at all.
        QTest::newRow("10 wrong order") << 10 << rank << QStringList{} << 4 << "a\tc\tb" << 0 << "0:a\tc\tb";
        QTest::newRow("10 too few") << 10 << rank << QStringList{} << 4 << "a\tb" << 0 << "0:a\tb";
        QTest::newRow("10 empty") << 10 << rank << QStringList{} << 4 << "" << 0 << "0:";
        QTest::newRow("10 time") << 10 << rank << QStringList{} << 4 << "*Time" << 0 << "0:*Time";
    }

    void singleQuestion()
    {
        QFETCH(int, kind);
        QFETCH(QString, corAns);
        QFETCH(QStringList, fields);
        QFETCH(int, points);
        QFETCH(QString, answer);
        // The layout gives a kind one character, and "10" would read as two questions. Kind 10
        // therefore starts out as 0 and gets its real kind through setQType.
        auto quiz = make(QString::number(kind == 10 ? 0 : kind));
        qData &q = quiz->getMyData()[0];
        q.setQType(quint8(kind));
        q.setCorAns(corAns);
        q.setQPts(quint8(points));
        // The answer fields start at 1, hence the shift by one.
        for (int f = 0; f < fields.size(); ++f)
            q.setCurrentText(f + 1, fields.at(f));
        quiz->initForTake();
        quiz->setStudentAns(answer);
        // The same tester serves both gradings below, so gradeTheTest must start its points and
        // misses afresh instead of adding to them.
        tester t;
        quiz->gradeTheTest(t);
        QTEST(int(t.getPtsEarned()), "earned");
        QTEST(missesOf(t), "miss");
        // Grading again gives the same result.
        quiz->gradeTheTest(t);
        QTEST(int(t.getPtsEarned()), "earned");
        QTEST(missesOf(t), "miss");
    }

    void matchGroups_data()
    {
        // The custom column lists question indexes in the order they are taken, and answers
        // follows that order. Misses are named by question index, so in the second row the take 1,
        // 2, 3, 0 yields them in that sequence.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QStringList>("answers"); // per take position
        QTest::addColumn<int>("earned");
        QTest::addColumn<QString>("miss");
        // Items 1 to 3 (labels A, B, C) and a choice question after them whose right answer is 0.
        QTest::newRow("items one by one") << "0[m]"
                                          << "1,2,3,0" << QStringList{"A", "", "c", "0"} << 3 << "2:*";
        QTest::newRow("time") << "0[m]"
                              << "1,2,3,0" << QStringList{"*Time", "*Time", "*Time", "*Time"} << 0
                              << "1:*Time|2:*Time|3:*Time|0:*Time";
        // The take stops after item 2, so item 3 is neither earned nor missed.
        QTest::newRow("take ends inside the group") << "0[m]"
                                                    << "0,1,2" << QStringList{"0", "A", "x"} << 2 << "2:x";
        QTest::newRow("group cut short by a choice") << "0[m]"
                                                     << "1,2,0" << QStringList{"A", "B", "0"} << 3 << "-";
    }

    void matchGroups()
    {
        QFETCH(QString, layout);
        QFETCH(QString, custom);
        QFETCH(QStringList, answers);
        auto quiz = make(layout);
        quiz->getMyData()[0].setCorAns("1,0");
        const char *labels[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            quiz->getMyData()[i + 1].setCorAns(QString::fromLatin1(labels[i]));
        // The method and its order are set before initForTake so that the take is prepared with
        // them.
        quiz->myParams.giveMethod = 3;
        quiz->myParams.customOrder = custom;
        quiz->initForTake();
        for (const QString &a : answers) {
            // setStudentAns stores at the current position of the take, so the position moves on
            // after each answer; otherwise the answers would overwrite one another.
            quiz->setStudentAns(a);
            quiz->incTakeNum();
        }
        tester t;
        quiz->gradeTheTest(t);
        QTEST(int(t.getPtsEarned()), "earned");
        QTEST(missesOf(t), "miss");
        // isMatchMiss judges the current question, so curQNum is set to item 2 first; an empty
        // list of misses never contains it.
        quiz->curQNum = 2;
        QCOMPARE(quiz->isMatchMiss(t.getMissesNums()), missesOf(t).contains("2:"));
        QVERIFY(!quiz->isMatchMiss({}));
    }

    void scoreTexts_data()
    {
        QTest::addColumn<QList<int>>("points"); // of the questions, all answered right but the last
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("percent");
        QTest::newRow("85%") << QList<int>{17, 3} << "17 of 20"
                             << "85%";
        // 2 of 3 is 66.67 percent, rounded up to 67.
        QTest::newRow("67%") << QList<int>{2, 1} << "2 of 3"
                             << "67%";
        // With no points in the quiz there is nothing to divide by, so dashes stand in for the
        // percentage.
        QTest::newRow("nothing to earn") << QList<int>{0, 0} << "0 of 0"
                                         << "---";
    }

    void scoreTexts()
    {
        QFETCH(QList<int>, points);
        auto quiz = make("00");
        for (int i = 0; i < 2; ++i) {
            quiz->getMyData()[i].setCorAns("1,0");
            quiz->getMyData()[i].setQPts(quint8(points.at(i)));
        }
        quiz->initForTake();
        // Just the first question is answered, and the other stays empty: 17 earned of 17 + 3.
        quiz->setStudentAns("0");
        // No tester is passed to the grading below, so a fresh one is put in place as the current
        // taker beforehand.
        Globals::gCurTester = std::make_shared<tester>();
        quiz->gradeTheTest();
        QTEST(quiz->getRawScore(), "raw");
        QTEST(quiz->getPercent(), "percent");
        QCOMPARE(quiz->calcTestPoints(), qint64(points.at(0) + points.at(1)));
    }

    void answerQueries()
    {
        auto quiz = make("43");
        quiz->curQNum = 0;
        qData &q = quiz->getMyData()[0];
        q.setCurrentText(1, "red");
        q.setCurrentText(3, "blue\n");
        // A field of white space counts as no answer, and so does the unset field 2; two answers
        // remain of the fields used.
        q.setCurrentText(4, " \n");
        q.setCorAns("MATCH CASE");
        q.setQPts(6);
        QCOMPARE(quiz->getSAAnswerArray().size(), 2);
        QCOMPARE(quiz->getSAAnswerArray().at(0), QStringLiteral("red"));
        QVERIFY(quiz->getSAAnswerArray().at(1).startsWith("blue"));
        QVERIFY(quiz->matchCaseReq());
        QCOMPARE(quiz->getCorAnsForRank(), QStringLiteral("MATCH CASE"));
        QCOMPARE(quiz->getCurPts(), qint64(6));
        // The option belongs to the question, so moving to one without it changes the result.
        quiz->curQNum = 1;
        QVERIFY(!quiz->matchCaseReq());
    }
};

VENDREL_TEST_MAIN(TestGrading, QCoreApplication)
#include "tst_grading.moc"
