#include "model/vdrQuiz.h"
#include "panels/MatchGroupStore.h"
#include "panels/MatchLabels.h"

#include "support/TestBase.h"

#include <QApplication>

// Answer labels both ways, and a match group written into the quiz and read back.
class TestMatchLabels : public VendrelTest
{
    Q_OBJECT
private Q_SLOTS:
    void labelsBothWays_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("label");
        QTest::newRow("A") << qint64(0) << "A";
        QTest::newRow("Z") << qint64(25) << "Z";
        QTest::newRow("AA") << qint64(26) << "AA";
        QTest::newRow("BB") << qint64(27) << "BB";
        QTest::newRow("ZZ") << qint64(51) << "ZZ";
        QTest::newRow("AAA") << qint64(52) << "AAA";
    }
    void labelsBothWays()
    {
        QFETCH(qint64, position);
        QFETCH(QString, label);
        QCOMPARE(MatchLabels::label(position), label);
        QCOMPARE(MatchLabels::place(label), position);
        QCOMPARE(MatchLabels::place("*" + label), position);
    }

    // A pasted or half-typed label never names a row outside the answers.
    void lookUpsStayInsideTheAnswers_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("row");
        QTest::newRow("inside") << "C" << qint64(3) << qint64(2);
        QTest::newRow("one past") << "D" << qint64(3) << qint64(-1);
        QTest::newRow("BB of three") << "BB" << qint64(3) << qint64(-1);
        QTest::newRow("below A") << "1" << qint64(3) << qint64(-1);
        QTest::newRow("lower case") << "a" << qint64(30) << qint64(-1);
        QTest::newRow("only stars") << "**" << qint64(3) << qint64(-1);
        QTest::newRow("empty") << "" << qint64(3) << qint64(-1);
        QTest::newRow("long run") << QString(300, u'Z') << qint64(27) << qint64(-1);
    }
    void lookUpsStayInsideTheAnswers()
    {
        QFETCH(QString, label);
        QFETCH(qint64, count);
        QFETCH(qint64, row);
        QCOMPARE(MatchLabels::rowIn(label, count), row);
    }

    void groupStoredAndReread()
    {
        vdrQuiz quiz("Match.vdr2");
        quiz.getMyData().append(qData(0));
        quiz.getMyData().append(qData(1));
        MatchGroupRows rows;
        rows.questions = {"1) one", "2) two", "3) three", "4) four", "5) five"};
        rows.answers = {"eins", "zwei", "drei", "vier", "fuenf", "sechs", "sieben", "acht"};
        // Items take answers out of list order; three answers are used by nobody.
        rows.labels = {"B", "D", "A", "H", "c"};
        rows.instructions = "Match the numbers.";
        rows.store(quiz, 1);

        QCOMPARE(quiz.getTotalQs(), 6);
        QCOMPARE(quiz.curQNum, 1);
        QCOMPARE(quiz.getType(0), quint8(0));
        QCOMPARE(quiz.getType(6), quint8(1));
        QVERIFY(quiz.isFirstMatch(1) && quiz.isLastMatch(5));
        QCOMPARE(quiz.getQuizFldTextByIndex(5, 2, false), QString("fuenf\tsechs\tsieben"));
        QCOMPARE(quiz.getQuizFldTextByIndex(1, 5, false), QString("Match the numbers."));
        const QStringList itemAnswers = {"zwei", "vier", "eins", "acht", "drei"};
        for (int i = 0; i < 5; ++i) {
            quiz.curQNum = 1 + i;
            QCOMPARE(quiz.getQuizFldText(1, false), itemAnswers.at(i));
            QCOMPARE(quiz.getCorAnsArray().value(0), MatchLabels::label(i));
        }

        const MatchGroupRows back = MatchGroupRows::load(quiz, 3);
        QCOMPARE(back.questions, rows.questions);
        QCOMPARE(back.answers, QStringList({"zwei", "vier", "eins", "acht", "drei", "fuenf", "sechs", "sieben"}));
        QCOMPARE(back.labels, QStringList({"A", "B", "C", "D", "E"}));
        QCOMPARE(back.instructions, rows.instructions);

        // Storing the group again with fewer items keeps the question after it.
        MatchGroupRows smaller = back;
        smaller.questions = smaller.questions.mid(0, 2);
        smaller.labels = {"A", "ZZ"};
        smaller.store(quiz, 2);
        QCOMPARE(quiz.getTotalQs(), 3);
        QVERIFY(quiz.isFirstMatch(1) && quiz.isLastMatch(2));
        QCOMPARE(quiz.getType(3), quint8(1));
        quiz.curQNum = 2;
        // A label that names no answer is stored as unanswered.
        QCOMPARE(quiz.getCorAnsArray().value(0), QString("*"));
        QCOMPARE(quiz.getQuizFldText(1, false), QString());
        QCOMPARE(quiz.getQuizFldTextByIndex(2, 2, false).split('\t').size(), 7);
    }
};

VENDREL_TEST_MAIN(TestMatchLabels, QApplication)
#include "tst_matchLabels.moc"
