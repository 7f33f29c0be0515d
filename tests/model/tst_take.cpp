// ctest: waits
#include "TakeQuiz.h"
#include "app/DbFixture.h"
#include "support/TestBase.h"

#include "app/DBCtrl.h"

#include <QCoreApplication>
#include <QSet>

using namespace TakeQuiz;

namespace {
// Turns a list into text such as "4,0,2", so that a whole order can be compared in one step and a
// failure prints it readably. An empty list gives an empty string.
QString joined(const QList<qint64> &list)
{
    QStringList parts;
    for (const qint64 v : list)
        parts.append(QString::number(v));
    return parts.join(QLatin1Char(','));
}

// The reverse of joined. The check for empty text is needed because splitting an empty string
// yields one empty part, which would convert to 0 and turn "no entries" into "question 0".
QList<qint64> listOf(const QString &text)
{
    QList<qint64> out;
    if (!text.isEmpty())
        for (const QString &p : text.split(QLatin1Char(',')))
            out.append(p.toLongLong());
    return out;
}

// Takes its list by value, so sorting leaves the caller's take order untouched.
QList<qint64> sorted(QList<qint64> l)
{
    std::sort(l.begin(), l.end());
    return l;
}

// Walks the take answering each position with the given answers, one per position.
void answerAll(vdrQuiz &quiz, const QStringList &answers)
{
    for (const QString &a : answers) {
        // The question at the current position is loaded before its answer is set, and only then
        // does the position move on. Afterwards takeCurNum has advanced by the number of answers.
        quiz.setTakeQues();
        quiz.setStudentAns(a);
        quiz.incTakeNum();
    }
}
} // namespace

// Tests build a quiz with make(), where each character of the layout sets the kind of one question
// and a bracketed run such as "[m]" is a match group with one question per character. They then
// set myParams, call one of the init methods and read the order from getTakeArray(). That order
// holds question indexes from zero; takeCurNum is a position in the order, not a question index.
class TestTake : public TakeTest
{
    Q_OBJECT
private Q_SLOTS:
    // Seeds the shuffles with a fixed number so that a failing order can be reproduced.
    void initTestCase() { seed(1); }

    // Each give type, with match groups and survey questions in the quiz. The
    // expected order: fixed entries as numbers, "s" for a run of shuffled
    // entries (given as a set after "|").
    void giveTypes_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("give");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("randomTot");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("fixedHead"); // the entries that must come first, in order
        QTest::addColumn<QString>("shuffled");  // the set of entries that follow, any order
        QTest::addColumn<QString>("fixedTail"); // the entries that must come last, in order

        // Both ends of the range are included, so 2 to 5 gives four questions.
        QTest::newRow("sequential") << "0123401234" << 0 << 2 << 5 << 0 << ""
                                    << "2,3,4,5"
                                    << ""
                                    << "";
        QTest::newRow("sequential past the end") << "0123" << 0 << 2 << 9 << 0 << ""
                                                 << "2,3"
                                                 << ""
                                                 << "";
        // randomTot names the last position rather than a count: 4 gives five entries, "*5", and
        // likewise 9 in a later row gives all ten.
        QTest::newRow("random cut") << "0000000000" << 1 << 0 << 0 << 4 << ""
                                    << ""
                                    << "*5"
                                    << "";
        QTest::newRow("random total past the quiz") << "0000000000" << 1 << 0 << 0 << 12 << ""
                                                    << ""
                                                    << "0,1,2,3,4,5,6,7,8,9"
                                                    << "";
        // Kinds 7 and 8 are left out of the draw, so the five entries come from indexes 0 to 7
        // only.
        QTest::newRow("random never gives surveys early") << "0000000078" << 1 << 0 << 0 << 4 << ""
                                                          << ""
                                                          << "*5of0-7"
                                                          << "";
        // Ten entries are wanted but only eight are not survey questions. Those eight are shuffled
        // first, and the surveys follow in quiz order.
        QTest::newRow("random reaching the surveys") << "0000000078" << 1 << 0 << 0 << 9 << ""
                                                     << ""
                                                     << "0,1,2,3,4,5,6,7"
                                                     << "8,9";
        // The brackets take up indexes too, so the group is 2, 3, 4 and the last question, R, is
        // 7. The group leads the take in its own order, and R is held to the end as the survey
        // kinds are.
        QTest::newRow("random with a match group") << "01[m]34R" << 1 << 0 << 0 << 7 << ""
                                                   << "2,3,4"
                                                   << "0,1,5,6"
                                                   << "7";
        // A randomTot of 3 gives four entries. The group fills three of them, leaving room for one
        // of 0, 1 and 5.
        QTest::newRow("match group and total") << "01[m]5" << 1 << 0 << 0 << 3 << ""
                                               << "2,3,4"
                                               << "*1of0,1,5"
                                               << "";
        QTest::newRow("custom") << "01234" << 3 << 0 << 0 << 0 << "4,0,2"
                                << "4,0,2"
                                << ""
                                << "";
        // Entries outside the quiz are dropped, and so is "x", which must not be read as question
        // 0.
        QTest::newRow("custom drops what the quiz lacks") << "01234" << 3 << 0 << 0 << 0 << "4,9,-1,x,2"
                                                          << "4,2"
                                                          << ""
                                                          << "";
        QTest::newRow("empty custom") << "01234" << 3 << 0 << 0 << 0 << ""
                                      << ""
                                      << ""
                                      << "";
        QTest::newRow("unknown give type") << "01234" << 5 << 0 << 0 << 0 << ""
                                           << ""
                                           << ""
                                           << "";
    }

    void giveTypes()
    {
        QFETCH(QString, layout);
        QFETCH(int, give);
        auto quiz = make(layout);
        quiz->myParams.giveMethod = quint8(give);
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(int, randomTot);
        QFETCH(QString, custom);
        quiz->myParams.seqLo = quint16(lo);
        quiz->myParams.seqHi = quint16(hi);
        quiz->myParams.randomTot = quint16(randomTot);
        quiz->myParams.customOrder = custom;
        // The random state moves on between rounds, so the rules are checked over many orders.
        // Calling initForTake again on the same quiz also has to start a fresh take each time.
        for (int round = 0; round < 20; ++round) {
            quiz->initForTake();
            checkOrder(quiz->getTakeArray());
            // takeCount is the index of the last position, one less than the number of questions,
            // and is therefore -1 for an empty take.
            QCOMPARE(quiz->takeCount, quiz->getTakeArray().size() - 1);
            QCOMPARE(quiz->takeCurNum, qint64(0));
            QCOMPARE(quiz->checkForUnansQs().size(), quiz->getTakeArray().size());
        }
    }

    void categoriesAndDifficulty_data()
    {
        QTest::addColumn<int>("give");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QString>("expected"); // sorted
        QTest::addColumn<int>("giveAfter");
        QTest::addColumn<QString>("message");
        // Questions 0-5: categories 0,1,1,0,1,1 and difficulties 1,2,3,4,5,261 (low byte 5).
        QTest::newRow("per category") << 2 << QStringList{"1", "2"} << "0,1,2" << 2 << "";
        QTest::newRow("every count 0") << 2 << QStringList{"0", "0"} << "" << 2 << "";
        // Without any counts the take falls back to all questions and giveMethod itself becomes 1.
        // Explicit zero counts differ: they give an empty take and keep type 2.
        QTest::newRow("no counts: all at random") << 2 << QStringList{} << "0,1,2,3,4,5" << 1 << "";
        // Category 1 has questions but no count. This also falls back to all questions at random,
        // but with a message to the user.
        QTest::newRow("a category without a count")
            << 2 << QStringList{"3"} << "0,1,2,3,4,5" << 1 << "There was an error in adding categories.";
        QTest::newRow("difficulty range") << 4 << QStringList{} << "3,4,5" << 4 << "";
        // 40 is a marker used only in this test: it stands for type 4 with the range 50 to 60,
        // which no question falls into. The take is empty, and there is no fallback or message.
        QTest::newRow("difficulty range without questions") << 40 << QStringList{} << "" << 4 << "";
    }

    void categoriesAndDifficulty()
    {
        QFETCH(int, give);
        QFETCH(QStringList, counts);
        auto quiz = make("000000");
        const int cats[] = {0, 1, 1, 0, 1, 1};
        const int diffs[] = {1, 2, 3, 4, 5, 261};
        for (int i = 0; i < 6; ++i) {
            quiz->getMyData()[i].setQCat(quint8(cats[i]));
            quiz->getMyData()[i].setQDiff(diffs[i]);
        }
        quiz->myCurCats.setCatsToGive(counts);
        quiz->myParams.giveMethod = quint8(give == 40 ? 4 : give);
        quiz->myParams.diffRangeLo = give == 40 ? 50 : 4;
        quiz->myParams.diffRangeHi = give == 40 ? 60 : 5;
        quiz->initForTake();
        QFETCH(QString, expected);
        QFETCH(int, giveAfter);
        QFETCH(QString, message);
        QCOMPARE(joined(sorted(quiz->getTakeArray())), expected);
        QCOMPARE(int(quiz->myParams.giveMethod), giveAfter);
        QCOMPARE(env->prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The filtered give types over a quiz with a match group and survey questions.
    void filtersKeepGroupsFirstAndSurveysLast_data()
    {
        QTest::addColumn<int>("give");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<int>("size");
        // A count of 9 exceeds the eight questions, so all are given. The next row's 4 leaves room
        // for the group and one more question.
        QTest::newRow("categories, all") << 2 << QStringList{"9"} << 8;
        QTest::newRow("categories, cut") << 2 << QStringList{"4"} << 4;
        QTest::newRow("difficulty") << 4 << QStringList{} << 8;
    }

    void filtersKeepGroupsFirstAndSurveysLast()
    {
        QFETCH(int, give);
        QFETCH(QStringList, counts);
        auto quiz = make("00[m]078");
        quiz->myCurCats.setCatsToGive(counts);
        quiz->myParams.giveMethod = quint8(give);
        quiz->myParams.diffRangeHi = 255;
        quiz->initForTake();
        QCOMPARE(joined(quiz->getTakeArray().mid(0, 3)), QStringLiteral("2,3,4"));
        QTEST(int(quiz->getTakeArray().size()), "size");
        // Surveys at indexes 6 and 7 can only be checked when nothing was cut from the take.
        if (quiz->getTakeArray().size() == 8)
            QCOMPARE(joined(quiz->getTakeArray().mid(6)), QStringLiteral("6,7"));
        QCOMPARE(int(quiz->myParams.giveMethod), give);
    }

    // Questions left out as empty before the take are never given, whatever builds the take.
    void emptyQuestionsLeftOut_data()
    {
        QTest::addColumn<int>("give");
        QTest::addColumn<QString>("expected"); // sorted
        QTest::newRow("sequential") << 0 << "0,2,3";
        QTest::newRow("random") << 1 << "0,2,3";
        QTest::newRow("custom") << 3 << "2";
    }

    void emptyQuestionsLeftOut()
    {
        QFETCH(int, give);
        auto quiz = make("0000");
        quiz->getMyData()[1].setCurrentText(0, QString());
        // This call has to come before the take is built, since it is what leaves the blank
        // question out. It returns false here although a blank question exists.
        QVERIFY(!quiz->CheckForEmptyQs());
        quiz->myParams.giveMethod = quint8(give);
        quiz->myParams.customOrder = "1,2";
        quiz->initForTake();
        QTEST(joined(sorted(quiz->getTakeArray())), "expected");
        // The misses list counts from one, so "2,3" means indexes 1 and 2. Index 1 is the blank
        // question, which leaves only 2.
        quiz->setMissesOnlyList("2,3");
        quiz->initForMissesOnly();
        QCOMPARE(joined(quiz->getTakeArray()), QStringLiteral("2"));
    }

    void seededShufflesRepeatAndAreFair()
    {
        auto quiz = make("0000");
        quiz->myParams.giveMethod = 1;
        // The last position of a four-question quiz, so every question is given and only the order
        // varies.
        quiz->myParams.randomTot = 3;
        seed(77);
        quiz->initForTake();
        const QList<qint64> first = quiz->getTakeArray();
        seed(77);
        quiz->initForTake();
        QCOMPARE(quiz->getTakeArray(), first);

        // Every one of the 24 orders appears, each near its share.
        QHash<QString, int> seen;
        // Four questions have 4! = 24 orders, so each should appear about 400 times in 9600
        // rounds. The spread expected by chance is about 20, which puts the limits of 300 and 500
        // some five spreads away. Each round has its own fixed seed, so the counts do not change
        // from run to run.
        const int rounds = 24 * 400;
        for (int s = 0; s < rounds; ++s) {
            seed(quint32(s));
            quiz->initForTake();
            ++seen[joined(quiz->getTakeArray())];
        }
        QCOMPARE(seen.size(), 24);
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(it.value() > 300 && it.value() < 500, qPrintable(it.key()));
    }

    void shuffleWithMatchesKeepsGroupsWhole()
    {
        // A random total smaller than the matching items still gives every item and every non-survey question.
        auto quiz = make("[m]0178");
        quiz->myParams.giveMethod = 1;
        quiz->myParams.randomTot = 1;
        quiz->initForTake();
        QCOMPARE(joined(quiz->getTakeArray().mid(0, 3)), QStringLiteral("0,1,2"));
        QCOMPARE(joined(sorted(quiz->getTakeArray())), QStringLiteral("0,1,2,3,4"));
    }

    void smallerOperations()
    {
        auto quiz = make("10050");
        quiz->myParams.giveMethod = 3;
        quiz->myParams.customOrder = "0,1,2,3";
        quiz->initForTake();
        // Keeps only the kind 0 questions already in the take. Question 4 is also kind 0 but is
        // not added, and takeCount follows the shorter list.
        quiz->removeNonMC1Ques();
        QCOMPARE(joined(quiz->getTakeArray()), QStringLiteral("1,2"));
        QCOMPARE(quiz->takeCount, qint64(1));

        // The filter replaces the take and keeps its own order; 7 is dropped because the quiz has
        // five questions. Passing no filter leaves the current take as it is.
        quiz->initPrintWithFilter(QList<qint64>{4, 7, 0});
        QCOMPARE(joined(quiz->getTakeArray()), QStringLiteral("4,0"));
        quiz->initPrintWithFilter(std::nullopt);
        QCOMPARE(joined(quiz->getTakeArray()), QStringLiteral("4,0"));

        for (int i = 0; i < 5; ++i)
            quiz->getMyData()[i].setQPts(quint8(i + 1));
        quiz->myParams.giveMethod = 0;
        quiz->myParams.seqLo = 1;
        quiz->myParams.seqHi = 9;
        // Question i is worth i + 1 points, so indexes 1 to 4 give 14. The call also changes the
        // quiz: a seqHi past the end is pulled back to the last index, 4.
        QCOMPARE(quiz->calcTotPoints(), qint64(2 + 3 + 4 + 5));
        QCOMPARE(int(quiz->myParams.seqHi), 4);
        quiz->myParams.giveMethod = 1;
        quiz->myParams.randomTot = 2;
        // A random take smaller than the quiz reports 0 points instead of a sum.
        QCOMPARE(quiz->calcTotPoints(), qint64(0));
        QVERIFY(quiz->rndHiLessThanTotal());
        quiz->myParams.giveMethod = 3;
        QCOMPARE(quiz->calcTotPoints(), qint64(15));

        quiz->myParams.seqHi = 2;
        quiz->myParams.lockRangeTop = true;
        // A locked range returns the stored top; an unlocked one returns the last index of the
        // quiz.
        QCOMPARE(quiz->getSeqHi(), qint64(2));
        quiz->myParams.lockRangeTop = false;
        QCOMPARE(quiz->getSeqHi(), qint64(4));
        QVERIFY(!quiz->containsMatchTypes());
        QVERIFY(make("0[]")->containsMatchTypes());
        // Only the three group items are counted, not the plain question beside them.
        QCOMPARE(make("[m]0")->getCatTotalsForMatchTypes(0), qint64(3));
    }

    void walkingTheTake()
    {
        auto quiz = make("0000[m]");
        quiz->myParams.giveMethod = 3;
        quiz->myParams.customOrder = "3,0,4,5,6";
        quiz->initForTake();
        // Position 1 holds question 0. The answer is filed under the position alone, without
        // loading the question first.
        quiz->takeCurNum = 1;
        quiz->setStudentAns("b");
        // The five positions run from 0 to 4, so 5 is past the end: the answer is dropped and
        // endOfTest is true.
        quiz->takeCurNum = 5;
        quiz->setStudentAns("never stored");
        QVERIFY(quiz->endOfTest());
        quiz->takeCurNum = 4;
        QVERIFY(!quiz->endOfTest());
        quiz->takeCurNum = 1;
        quiz->setTakeQues();
        QCOMPARE(quiz->curQNum, qint64(0));
        // getOrigQNum counts from one where curQNum counts from zero.
        QCOMPARE(quiz->getOrigQNum(), qint64(1));
        QCOMPARE(quiz->getAnsMade(false), QStringList{"b"});
        // Unanswered questions are returned as question indexes in take order, not as positions.
        QCOMPARE(joined(quiz->checkForUnansQs()), QStringLiteral("3,4,5,6"));
        QCOMPARE(quiz->getTakeNumFromIndex(5), qint64(3));
        // A question that is not in the take gives 0, the same value as the first position, so the
        // result alone does not show that it was found.
        QCOMPARE(quiz->getTakeNumFromIndex(9), qint64(0));

        // The first item of a group filling the last three positions is the last question.
        quiz->takeCurNum = 2;
        quiz->setTakeQues();
        QVERIFY(quiz->isLastTakeQ());
        quiz->takeCurNum = 0;
        quiz->setTakeQues();
        QVERIFY(!quiz->isLastTakeQ());

        quiz->takeCurNum = 2;
        // Fills positions 2 to 4 with "*Time" and moves past the end. Question 3, skipped earlier
        // at position 0, lies before the current position and stays unanswered.
        quiz->finishRemainingQuestions();
        QVERIFY(quiz->endOfTest());
        QCOMPARE(joined(quiz->checkForUnansQs()), QStringLiteral("3"));
        quiz->takeCurNum = 4;
        quiz->setTakeQues();
        QCOMPARE(quiz->getAnsMade(false), QStringList{"*Time"});

        // Reviews over the group 4 to 6 in a list of missed questions.
        const QList<qint64> review{0, 4, 5, 6};
        // Position 1 in the review list is the first item of the group. Moving forward jumps to
        // the group's last item at position 3, and moving back returns to position 1 and makes
        // question 4 current again.
        quiz->reviewCount = 1;
        quiz->incMatchForRev(review);
        QCOMPARE(quiz->reviewCount, qint64(3));
        quiz->decMatchForRev(review);
        QCOMPARE(quiz->reviewCount, qint64(1));
        QCOMPARE(quiz->curQNum, qint64(4));
    }

    void answersSplitByKind_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("parts");
        // The separator depends on the kind: commas for kind 1, tabs for kind 4 and none for kind
        // 3. Kind 8 splits at commas too, but the comment after "^" stays attached to the last
        // choice.
        QTest::newRow("kind 1") << "1"
                                << "0,2" << QStringList{"0", "2"};
        QTest::newRow("kind 4") << "4"
                                << "red\tblue" << QStringList{"red", "blue"};
        QTest::newRow("kind 3 keeps commas") << "3"
                                             << "a, b" << QStringList{"a, b"};
        QTest::newRow("kind 8") << "8"
                                << "1,3^fine" << QStringList{"1", "3^fine"};
    }

    void answersSplitByKind()
    {
        QFETCH(QString, layout);
        QFETCH(QString, answer);
        auto quiz = make(layout);
        quiz->initForTake();
        quiz->setStudentAns(answer);
        QTEST(quiz->getAnsMade(true), "parts");
    }

    // A pause and a resume give back the position and every answer exactly,
    // whatever the answers hold; a second pause replaces the first.
    void pauseAndResume_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("plain") << QStringList{"1", "0,2"};
        QTest::newRow("one empty") << QStringList{""};
        // These answers contain the "^^" and "^" marks of the plain stored form, as well as text
        // that already looks percent-encoded, so saving must neither split nor decode them
        // wrongly.
        QTest::newRow("separators inside") << QStringList{"2,3^", "^\u0095 (no comment)", "a^^b", "100%5E", "", "x"};
    }

    void pauseAndResume()
    {
        QFETCH(QStringList, answers);
        auto quiz = make("0123456");
        takeAs(quiz->quizName);
        quiz->myParams.giveMethod = 3;
        quiz->myParams.customOrder = "4,0,2,6,1,5,3";
        quiz->initForTake();
        // First pause, with one answer stored. Going back to position 0 and pausing again must
        // leave a single row, which the count in the query checks.
        answerAll(*quiz, {"old"});
        quiz->saveCurrentState();
        quiz->takeCurNum = 0;
        answerAll(*quiz, answers);
        quiz->saveCurrentState();
        QCOMPARE(DbFixture::sqlite("SELECT count(*), takeQs FROM testsInProg"), QStringLiteral("1|4,0,2,6,1,5,3"));

        // A newly made quiz resumes the take, so the order and answers can only come from the
        // saved row.
        auto fresh = make("0123456");
        QVERIFY(fresh->initForResume());
        QCOMPARE(joined(fresh->getTakeArray()), QStringLiteral("4,0,2,6,1,5,3"));
        QCOMPARE(fresh->takeCurNum, qint64(answers.size()));
        QCOMPARE(fresh->takeCount, qint64(6));
        for (qsizetype p = 0; p < 7; ++p) {
            fresh->takeCurNum = p;
            fresh->setTakeQues();
            // An answer given before moving back stays with the take.
            const QString kept = p == 0 ? QStringLiteral("old") : QString();
            QCOMPARE(fresh->getAnsMadeRank(), p < answers.size() ? answers.at(p) : kept);
        }

        fresh->deleteSavedState();
        // With the row deleted, resuming fails and shows the message. It appears once in the list,
        // so the successful resume above showed none.
        QVERIFY(!make("0123456")->initForResume());
        QCOMPARE(env->prompter.messages(),
                 QStringList{"There was an error recovering the data from your previous take"});
    }

    void resumeReadsPlainRowsAndDropsLostQuestions()
    {
        takeAs("Unit 3.vdr2");
        // A row in the plain form, naming a question the quiz has lost (index 9) at an answered position.
        DBCtrl::insertTestInProg(12, "Unit 3.vdr2", "4,9,0,2", "1^^lost^^0,2");
        auto quiz = make("01234");
        QVERIFY(quiz->initForResume());
        QCOMPARE(joined(quiz->getTakeArray()), QStringLiteral("4,0,2"));
        QCOMPARE(quiz->takeCurNum, qint64(2));
        quiz->takeCurNum = 1;
        QCOMPARE(quiz->getAnsMade(true), QStringList{"0,2"});
        // Empty text means no answers, not one empty answer. Separators are matched from the left,
        // so in "a^^^b" the third "^" belongs to the second answer.
        QCOMPARE(vdrQuiz::splitPausedAnswers(QString()), QStringList());
        QCOMPARE(vdrQuiz::splitPausedAnswers("a^^^b"), (QStringList{"a", "^b"}));

        DBCtrl::deleteSavedTake("12", "Unit 3.vdr2");
        // Neither question exists in a five-question quiz. Nothing is left to give, so resuming
        // fails with a message instead of starting an empty take.
        DBCtrl::insertTestInProg(12, "Unit 3.vdr2", "8,9", "");
        QVERIFY(!make("01234")->initForResume());
        QCOMPARE(env->prompter.messages().size(), 1);
    }

    void missesOnlyRetake_data()
    {
        QTest::addColumn<QString>("misses");
        QTest::addColumn<QString>("order");
        // Counting from one, "3,5,6" names indexes 2, 4 and 5. Index 4 is kind 5 and is left out.
        QTest::newRow("essays left out") << "3,5,6"
                                         << "2,5";
        // 99 is past the end, 0 would be index -1 and "x" is no number; all three are dropped,
        // leaving 0 and 1.
        QTest::newRow("lost questions dropped") << "1,99,0,x,2"
                                                << "0,1";
        QTest::newRow("empty") << ""
                               << "";
    }

    void missesOnlyRetake()
    {
        auto quiz = make("0000503");
        QFETCH(QString, misses);
        quiz->setMissesOnlyList(misses);
        quiz->initForMissesOnly();
        QTEST(joined(quiz->getTakeArray()), "order");
        QCOMPARE(quiz->takeCount, qint64(quiz->getTakeArray().size() - 1));
        QCOMPARE(quiz->takeCurNum, qint64(0));
    }

private:
    // Checks an order in three parts against the columns of the current data row: the exact head,
    // the exact tail and the shuffled entries between them. It can be called only from a test
    // whose data has those columns.
    void checkOrder(const QList<qint64> &order)
    {
        QFETCH(QString, fixedHead);
        QFETCH(QString, shuffled);
        QFETCH(QString, fixedTail);
        const QList<qint64> head = listOf(fixedHead);
        const QList<qint64> tail = listOf(fixedTail);
        QCOMPARE(order.mid(0, head.size()), head);
        if (!tail.isEmpty())
            QCOMPARE(order.mid(order.size() - tail.size()), tail);
        // Everything between head and tail, so an extra or missing question changes its size and
        // fails below.
        const QList<qint64> middle = order.mid(head.size(), order.size() - head.size() - tail.size());
        if (shuffled.startsWith(QLatin1Char('*'))) {
            // "*n" n distinct entries; "*nofa-b" of the range a..b; "*nofa,b,c" of the list.
            const QStringList shape = shuffled.mid(1).split(QStringLiteral("of"));
            QCOMPARE(middle.size(), shape.at(0).toInt());
            // A set drops repeats, so equal sizes prove that no question is given twice.
            QCOMPARE(QSet<qint64>(middle.begin(), middle.end()).size(), middle.size());
            if (shape.size() > 1) {
                QList<qint64> allowed;
                // "5of0-7" allows each index from 0 to 7, while "1of0,1,5" allows only the three
                // listed.
                if (shape.at(1).contains(QLatin1Char('-'))) {
                    const QStringList ends = shape.at(1).split(QLatin1Char('-'));
                    for (int v = ends.at(0).toInt(); v <= ends.at(1).toInt(); ++v)
                        allowed.append(v);
                } else {
                    allowed = listOf(shape.at(1));
                }
                for (const qint64 v : middle)
                    QVERIFY(allowed.contains(v));
            }
        } else {
            // The entries may come in any order, so they are sorted first; the column must
            // therefore list them in ascending order.
            QCOMPARE(sorted(middle), listOf(shuffled));
        }
    }
};

// The .moc file is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same source.
VENDREL_TEST_MAIN(TestTake, QCoreApplication)
#include "tst_take.moc"
