// ctest: busy
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MatchGroupStore.h"
#include "panels/MatchLabels.h"

#include "support/TestBase.h"

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>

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
        QCOMPARE(quiz.getQuizFldTextByIndex(5, 2, false), QString("sechs\tsieben\tacht"));
        QCOMPARE(quiz.getQuizFldTextByIndex(1, 5, false), QString("Match the numbers."));
        // Each answer is stored once, in list order; the keys are the labels given.
        for (int i = 0; i < 5; ++i) {
            quiz.curQNum = 1 + i;
            QCOMPARE(quiz.getQuizFldText(1, false), rows.answers.at(i));
            QCOMPARE(quiz.getCorAnsArray().value(0), rows.labels.at(i).toUpper());
        }

        const MatchGroupRows back = MatchGroupRows::load(quiz, 3);
        QCOMPARE(back.questions, rows.questions);
        QCOMPARE(back.answers, rows.answers);
        QCOMPARE(back.labels, QStringList({"B", "D", "A", "H", "C"}));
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
        QCOMPARE(quiz.getQuizFldText(1, false), QString("zwei"));
        QCOMPARE(quiz.getQuizFldTextByIndex(2, 2, false).split('\t').size(), 6);
    }

    // Two items sharing one answer: every answer is stored once and both items keep
    // the key the author gave, so the answers a take shows are the ones typed.
    void sharedLabelsKeepTheirAnswers()
    {
        vdrQuiz quiz("Animals.vdr2");
        quiz.getMyData().append(qData(0));
        const MatchGroupRows rows = animals();
        rows.store(quiz, 1);
        QCOMPARE(quiz.getTotalQs(), 3);
        QCOMPARE(itemAnswers(quiz, 1, 3), QStringList({"feline", "canine", "bird"}));
        QCOMPARE(itemKeys(quiz, 1, 3), QStringList({"A", "A", "B"}));
        QCOMPARE(quiz.getQuizFldTextByIndex(3, 2, false), QString());
        QCOMPARE(answersNamed(quiz, 1), QStringList({"feline", "feline", "canine"}));

        const MatchGroupRows back = MatchGroupRows::load(quiz, 2);
        QCOMPARE(back.questions, rows.questions);
        QCOMPARE(back.labels, rows.labels);
        QCOMPARE(back.answers, rows.answers);
    }

    // Groups written as the quiz file lays them out: item answers in item order, extras
    // in the last item, each key the label a take gives the answer. Loading puts each
    // key on the answer row it names; storing again names the same answers.
    void keysFollowTheStoredAnswers_data()
    {
        QTest::addColumn<QStringList>("fieldOne");
        QTest::addColumn<QString>("extras");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("answers");   // the answer list loaded
        QTest::addColumn<QStringList>("labels");    // the label cells loaded
        QTest::addColumn<QStringList>("keysAfter"); // the keys when stored again
        QTest::newRow("answers out of item order")
            << QStringList{"x", "y", "z"} << "p\tq" << QStringList{"C", "A", "B"}
            << QStringList{"x", "y", "z", "p", "q"} << QStringList{"C", "A", "B"} << QStringList{"C", "A", "B"};
        QTest::newRow("extras as keys") << QStringList{"x", "y", "z"} << "p\tq" << QStringList{"E", "D", "b"}
                                        << QStringList{"x", "y", "z", "p", "q"} << QStringList{"E", "D", "B"}
                                        << QStringList{"E", "D", "B"};
        QTest::newRow("an item without answer")
            << QStringList{"x", "", "z"} << "p\tq" << QStringList{"D", "B", "A"} << QStringList{"x", "z", "p", "q"}
            << QStringList{"C", "B", "A"} << QStringList{"C", "B", "A"};
        QTest::newRow("keys naming nothing")
            << QStringList{"x", "y", ""} << "" << QStringList{"C", "*", "ab"} << QStringList{"x", "y"}
            << QStringList{"", "", ""} << QStringList{"*", "*", "*"};
    }
    void keysFollowTheStoredAnswers()
    {
        QFETCH(QStringList, fieldOne);
        QFETCH(QString, extras);
        QFETCH(QStringList, keys);
        vdrQuiz quiz("Written.vdr2");
        for (int i = 0; i < 3; ++i) {
            qData item(2);
            item.setCurrentText(0, QString("%1) q").arg(i + 1));
            item.setCurrentText(1, fieldOne.at(i));
            item.setCorAns(keys.at(i));
            quiz.getMyData().append(item);
        }
        quiz.getMyData()[0].setCurrentText(3, "First Match");
        quiz.getMyData()[2].setCurrentText(3, "Last Match");
        quiz.getMyData()[2].setCurrentText(2, extras);
        const QStringList named = answersNamed(quiz, 0);

        const MatchGroupRows rows = MatchGroupRows::load(quiz, 0);
        QTEST(rows.answers, "answers");
        QTEST(rows.labels, "labels");
        rows.store(quiz, 0);
        QTEST(itemKeys(quiz, 0, 3), "keysAfter");
        QCOMPARE(answersNamed(quiz, 0), named);
    }

    // The shared-label group saved, opened again and taken: the right answers score every point.
    void reopenedGroupGrades()
    {
        QTemporaryDir dir;
        vdrQuiz quiz("Animals.vdr2");
        quiz.myParams.init();
        quiz.curFileLocation = dir.path();
        animals().store(quiz, 0);
        QVERIFY(quiz.beginSave(false));

        vdrQuiz back("Untitled.vdr2");
        QVERIFY(back.openQuiz_setRead(QDir(dir.path()).filePath("Animals.vdr2"), false));
        back.myParams.giveMethod = 0;
        back.myParams.seqLo = 0;
        back.myParams.seqHi = 2;
        back.initForTake();
        for (const QString &given : {"A", "a", "B"}) {
            back.setStudentAns(given);
            back.incTakeNum();
        }
        tester taker;
        back.gradeTheTest(taker);
        QCOMPARE(taker.getPtsEarned(), qint64(3));
        QVERIFY(taker.getMissesNums().isEmpty());

        // Shown in the editor and stored again, the group keeps its keys.
        const MatchGroupRows rows = MatchGroupRows::load(back, 0);
        QCOMPARE(rows.labels, animals().labels);
        QCOMPARE(rows.answers, animals().answers);
        rows.store(back, 0);
        QCOMPARE(itemKeys(back, 0, 3), QStringList({"A", "A", "B"}));
    }

private:
    static MatchGroupRows animals()
    {
        MatchGroupRows rows;
        rows.questions = {"1) cat", "2) lion", "3) wolf"};
        rows.labels = {"A", "A", "B"};
        rows.answers = {"feline", "canine", "bird"};
        return rows;
    }
    static QStringList itemAnswers(vdrQuiz &quiz, qint64 first, qint64 count)
    {
        QStringList out;
        for (qint64 q = first; q < first + count; ++q)
            out << quiz.getQuizFldTextByIndex(q, 1, false);
        return out;
    }
    static QStringList itemKeys(vdrQuiz &quiz, qint64 first, qint64 count)
    {
        QStringList out;
        for (qint64 q = first; q < first + count; ++q)
            out << quiz.getMyData(q).getCorAnsAsString();
        return out;
    }
    // The answer text each item's key names as a take labels the group: the item answers
    // in item order (items without one skipped), then the extras from the number of items.
    static QStringList answersNamed(vdrQuiz &quiz, qint64 first)
    {
        const qint64 last = quiz.matchGroupEnd(first);
        const qint64 count = last - first + 1;
        QMap<QString, QString> byLabel;
        qint64 n = 0;
        for (qint64 q = first; q <= last; ++q) {
            const QString answer = quiz.getQuizFldTextByIndex(q, 1, false);
            if (!answer.isEmpty())
                byLabel.insert(MatchLabels::label(n++), answer);
        }
        const QString extras = quiz.getQuizFldTextByIndex(last, 2, false);
        if (!extras.isEmpty()) {
            const QStringList parts = extras.split('\t');
            for (qsizetype j = 0; j < parts.size(); ++j)
                byLabel.insert(MatchLabels::label(count + j), parts.at(j));
        }
        QStringList out;
        for (qint64 q = first; q <= last; ++q)
            out << byLabel.value(quiz.getMyData(q).getCorAnsAsString().toUpper(), "-");
        return out;
    }
};

VENDREL_TEST_MAIN(TestMatchLabels, QApplication)
#include "tst_matchLabels.moc"
