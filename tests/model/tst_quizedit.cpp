// ctest: busy
#include "QuizFixture.h"
#include "support/TestBase.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/vdrQuiz.h"
#include "platform/Errors.h"

#include <QDir>
#include <QGuiApplication>

using namespace QuizFixture;

namespace {
const QString kLast = QStringLiteral("Last Match");
const QString kFirst = QStringLiteral("First Match");
} // namespace

// Checks how vdrQuiz edits and walks a question list. Most tests draw the quiz as a layout string
// with one character per question, so a character's position is the question's index: a digit is
// the question type, while [, = and ] are the first, middle and last items of a matching group
// (type 2). Qt Test runs each slot whose name has a _data partner once per row of that partner,
// and QFETCH reads the columns by name and type. Each test builds its own vdrQuiz, so no quiz
// state passes from one row to the next.
class TestQuizEdit : public VendrelTest
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the other slots. The preferences object has to exist first,
    // because the directory to create is read from it.
    void initTestCase()
    {
        Globals::gPrefs = std::make_shared<vdrPrefs>();
        QVERIFY(QDir().mkpath(Globals::gPrefs->getDefaultLocations(2)));
    }

    // Pins down what the accessors give when curQNum points at no question: type 255, empty
    // strings, 1 point and a false return from setQuizFlds. Only setCorAns throws, so callers
    // cannot treat all setters alike.
    void withoutCurrentQuestion()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        QCOMPARE(quiz.getType(), quint8(255));
        QCOMPARE(quiz.getQuizFldText(0, false), QString());
        QCOMPARE(quiz.getMediaNames(), QString());
        QCOMPARE(quiz.getExplData(), QString());
        QCOMPARE(quiz.getQuesPts(), qint64(1));
        QVERIFY(!quiz.setQuizFlds(0, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, quiz.setCorAns(QStringLiteral("1")));

        quiz.newQues();
        QCOMPARE(quiz.curQNum, qint64(0));
        // getTotalQs gives the index of the last question, not the count, so a quiz of one
        // question reports 0. Loops over a quiz therefore run while i <= getTotalQs().
        QCOMPARE(quiz.getTotalQs(), qint64(0));
        QCOMPARE(quiz.getType(), quint8(0));
        quiz.setQuesType(5);
        quiz.newQues();
        // The second question was never given a type, so the 5 has been carried over from the
        // question before it.
        QCOMPARE(quiz.getType(), quint8(5));

        // Deleting the last question leaves curQNum one beyond the new last index.
        quiz.deleteCurQ();
        QCOMPARE(quiz.curQNum, qint64(1));
        QCOMPARE(quiz.getTotalQs(), qint64(0));
        QCOMPARE(quiz.getType(), quint8(255));
        // With curQNum at 1 and only question 0 left, the setter has nothing to write to. The next
        // line still reads the fallback of 1, not 9.
        quiz.setQuesPts(9);
        QCOMPARE(quiz.getQuesPts(), qint64(1));
        // CheckUbound repairs the state left by the deletion: it pulls curQNum back from 1 to 0
        // and returns 5, the type of the question it lands on.
        QCOMPARE(quiz.CheckUbound(), quint8(5));
        QCOMPARE(quiz.curQNum, qint64(0));
    }

    // Rows for stepping over groups by quiz index. Several layouts lack a first or last marker, so
    // the group's edge has to be found from its neighbours.
    void moveOverGroups_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("to");

        QTest::newRow("back from question 0") << "[=]0" << 0 << true << 0;
        QTest::newRow("back from the group's last item") << "0[=]0" << 3 << true << 1;
        // Questions 4 to 6 form the group. Starting at 7, the question before is a last item, so
        // the index goes to the group's first item, 4.
        QTest::newRow("back from just after a group") << "0000[=]0" << 7 << true << 4;
        // Question 3, just before, is plain, so the index stays at 4. The ordinary step of one is
        // not part of decMatchCount.
        QTest::newRow("back from a plain question") << "0[]00" << 4 << true << 4;
        QTest::newRow("back from a group at the end") << "00[=]" << 4 << true << 2;
        // The test rewrites the marker of question 2 in lower case. It must still count as a first
        // item, or the walk back from 4 would run on past 2 to 0.
        QTest::newRow("back, first marker in lower case") << "[=[=]" << 4 << true << 2;
        QTest::newRow("back stops at the group before") << "[=][=]" << 4 << true << 3;
        // Question 3 is a middle item with no first marker. The last marker at 2 closes the group
        // before, so the walk back from 5 ends at 3.
        QTest::newRow("back, lost first marker, group before") << "[=]==]" << 5 << true << 3;
        // Forward moves end on the group's last item, here 6, and not on the question after it.
        QTest::newRow("forward from the first item") << "0000[=]0" << 4 << false << 6;
        QTest::newRow("forward from the last question") << "0[=]" << 3 << false << 3;
        QTest::newRow("forward at the start of the quiz") << "[==]00" << 0 << false << 3;
        // Questions 0 to 2 match and 3 is plain, so without a last marker the change of type ends
        // the group at 2.
        QTest::newRow("forward, lost last marker") << "[==00" << 0 << false << 2;
        // The new first marker at 2 ends the unclosed group at 1, although both neighbours are
        // matching questions.
        QTest::newRow("forward, lost last marker, group after") << "[=[=]" << 0 << false << 1;
    }

    void moveOverGroups()
    {
        QFETCH(QString, layout);
        QFETCH(int, from);
        QFETCH(bool, back);
        QFETCH(int, to);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, layout);
        // Only the row tagged "lower case" changes the quiz here. Field 3 of a matching item holds
        // its marker text, so renaming that row would silently drop the case it covers.
        if (QByteArray(QTest::currentDataTag()).contains("lower case"))
            quiz.getMyData(2).setCurrentText(3, QStringLiteral("first match"));
        quiz.curQNum = from;
        // The false argument selects movement by curQNum. The take tests below pass true and move
        // takeCurNum instead.
        if (back)
            quiz.decMatchCount(false);
        else
            quiz.incMatchCount(false);
        QCOMPARE(quiz.curQNum, qint64(to));
    }

    // The groups are questions 1 to 3 and 5 to 7. Only the second reaches the end of the quiz, and
    // asking about it must leave curQNum where it was.
    void topGroupAndHighNumber()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("0[=]0[=]"));
        quiz.curQNum = 1;
        QVERIFY(!quiz.isTopMatchGroup());
        quiz.curQNum = 6;
        QVERIFY(quiz.isTopMatchGroup());
        QCOMPARE(quiz.curQNum, qint64(6));
        // A high number is valid when it doesn't cut a group: plain question 0 and last item 3
        // pass, while 1 and 2 would leave part of the first group outside.
        QVERIFY(quiz.verifyHiQwithMatch(0));
        QVERIFY(!quiz.verifyHiQwithMatch(1));
        QVERIFY(!quiz.verifyHiQwithMatch(2));
        QVERIFY(quiz.verifyHiQwithMatch(3));
        QCOMPARE(quiz.countMatchItems(), qint64(6));
    }

    // Rows for stepping through a shuffled take. Here from and to are positions in the order list,
    // not question indexes.
    void takePositionsOverGroups_data()
    {
        QTest::addColumn<QList<qint64>>("order");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("to");

        // Quiz "00[=]0": the group is questions 2 to 4.
        const QList<qint64> groupLast{5, 0, 1, 2, 3, 4};
        // Position 3 holds question 2, the group's first item. The group fills positions 3 to 5,
        // so the result is 6, one past the end of the take.
        QTest::newRow("forward: group fills the last three") << groupLast << 3 << false << 6;
        QTest::newRow("forward from the group's last item") << groupLast << 5 << false << 6;
        QTest::newRow("back from the group's last item") << QList<qint64>{0, 1, 2, 3, 4, 5} << 4 << true << 2;
        // Position 2 holds question 4, the last item, and the group's first item sits at position
        // 0.
        QTest::newRow("back, group first in the take") << QList<qint64>{2, 3, 4, 0, 1} << 2 << true << 0;
        // The group fills positions 1 to 3, so forward gives 4, the position after it. This
        // differs from the move by quiz index, which stops on the last item itself.
        QTest::newRow("forward, group mid take") << QList<qint64>{0, 2, 3, 4, 1} << 1 << false << 4;
    }

    void takePositionsOverGroups()
    {
        QFETCH(QList<qint64>, order);
        QFETCH(int, from);
        QFETCH(bool, back);
        QFETCH(int, to);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("00[=]0"));
        quiz.setTakeOrder(order);
        // Set to a value that differs from each expected position, so the last check can show that
        // take mode leaves curQNum alone.
        quiz.curQNum = 1;
        quiz.takeCurNum = from;
        if (back)
            quiz.decMatchCount(true);
        else
            quiz.incMatchCount(true);
        QCOMPARE(quiz.takeCurNum, qint64(to));
        QCOMPARE(quiz.curQNum, qint64(1));
    }

    // Rows for inserting after the current question. A kind of -1 asks for the same type as the
    // current one; other values name the type to insert.
    void insertKeepsGroupsWhole_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("newCurrent");

        QTest::newRow("like a kind-5 question") << "50" << 0 << -1 << "550" << 1;
        QTest::newRow("empty quiz") << "" << -1 << -1 << "0" << 0;
        // The current question is the first item, so the new one goes in behind it at index 2 as a
        // middle item and the markers at both ends stay put.
        QTest::newRow("like the first item: a middle item") << "0[=]" << 1 << -1 << "0[==]" << 2;
        QTest::newRow("group at the start") << "[]0" << 0 << -1 << "[=]0" << 1;
        // Inserting behind the last item makes the new question the last one. The old last item
        // becomes a middle item, and the new one is current at 3.
        QTest::newRow("like the last item: the new last") << "[=]0" << 2 << -1 << "[==]0" << 3;
        // A question of another type must not split the group. With item 1 current, it is placed
        // after last item 3 and becomes question 4.
        QTest::newRow("another kind inside a group") << "0[=]0" << 1 << 3 << "0[=]30" << 4;
        QTest::newRow("another kind, group at the end") << "0[=]" << 2 << 0 << "0[=]0" << 4;
        QTest::newRow("another kind after the last item") << "[]" << 1 << 4 << "[]4" << 2;
    }

    void insertKeepsGroupsWhole()
    {
        QFETCH(QString, layout);
        QFETCH(int, current);
        QFETCH(int, kind);
        QFETCH(QString, after);
        QFETCH(int, newCurrent);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, layout);
        quiz.curQNum = current;
        // Field 2 of the last item holds the group's extra answers, separated by tabs. They are
        // set before the insert so the loop below can see whether they follow the last marker.
        if (layout.contains(u']'))
            quiz.getMyData(layout.indexOf(u']')).setCurrentText(2, QStringLiteral("x\ty"));
        quiz.insertQues(kind);
        QCOMPARE(layoutOf(quiz), after);
        QCOMPARE(quiz.curQNum, qint64(newCurrent));
        QVERIFY(quiz.getQuizFldText(0, false).isEmpty());
        // Extra answers stay on whichever item is the group's last.
        for (qint64 i = 0; i <= quiz.getTotalQs(); ++i)
            if (quiz.isLastMatch(i))
                QCOMPARE(quiz.getQuizFldTextByIndex(i, 2, false), QStringLiteral("x\ty"));
            else if (quiz.getType(i) == 2)
                QVERIFY(quiz.getQuizFldTextByIndex(i, 2, false).isEmpty());
    }

    // The copy is appended after index 9 and becomes current, whatever the position of the source.
    // Type, all eight text fields, category, points and link are carried over; explanation, media
    // and difficulty start out blank.
    void duplicateToTheEnd()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("0040000000"));
        qData &source = quiz.getMyData(2);
        for (int f = 0; f < 8; ++f)
            source.setCurrentText(f, Rtf::fromPlainText(QStringLiteral("field %1").arg(f)));
        source.setQCat(3);
        source.setQPts(7);
        source.setURL(QStringLiteral("https://example.org/a,2"));
        source.setExplanation(QStringLiteral("why"));
        source.setMediaAsArray(QStringLiteral("a.png"));
        source.setQDiff(4);
        quiz.curQNum = 2;
        quiz.duplQues();

        QCOMPARE(quiz.getTotalQs(), qint64(10));
        QCOMPARE(quiz.curQNum, qint64(10));
        const qData &copy = quiz.getMyData(10);
        QCOMPARE(copy.QType(), quint8(4));
        for (int f = 0; f < 8; ++f)
            QCOMPARE(copy.getQorA(quint8(f)), source.getQorA(quint8(f)));
        QCOMPARE(copy.QCat(), quint8(3));
        QCOMPARE(copy.QPts(), quint8(7));
        QCOMPARE(copy.getURLData(), QStringLiteral("https://example.org/a,2"));
        QVERIFY(copy.CorAns().isEmpty());
        QVERIFY(copy.getExplanation().isEmpty());
        QVERIFY(copy.getMediaAsString().isEmpty());
        QCOMPARE(copy.QDiff(), qint64(0));
    }

    void duplicateGroup_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("texts");

        QTest::newRow("group at the start") << "[=]0" << 1 << "[=]0[=]"
                                            << "Q0 Q1 Q2 Q3 Q0 Q1 Q2";
        QTest::newRow("group in the middle") << "0[]0" << 2 << "0[]0[]"
                                             << "Q0 Q1 Q2 Q3 Q1 Q2";
        QTest::newRow("group at the end") << "0[=]" << 3 << "0[=][=]"
                                          << "Q0 Q1 Q2 Q3 Q1 Q2 Q3";
    }

    // Duplicating from any item copies the whole group to the end of the quiz, with the items in
    // their old order.
    void duplicateGroup()
    {
        QFETCH(QString, layout);
        QFETCH(int, current);
        QFETCH(QString, after);
        QFETCH(QString, texts);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, layout);
        // Taken before the copy is made: one past the old last index is where the copy's first
        // item lands, and that item must become current. For "[=]0" this is 4.
        const qint64 end = quiz.getTotalQs() + 1;
        quiz.curQNum = current;
        quiz.duplQues();
        QCOMPARE(layoutOf(quiz), after);
        QCOMPARE(textsOf(quiz), texts);
        QCOMPARE(quiz.curQNum, end);
    }

    // Rows for removing one item from a group. The remaining items must still carry a first and a
    // last marker, and curQNum ends on the group's first item.
    void deleteOneItem_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("texts");
        QTest::addColumn<int>("current");

        // Item 3 is both the last item and the holder of the extra answers. After its removal Q2
        // becomes the last item and takes over the extras.
        QTest::newRow("last item, extras move") << "0[=]" << 3 << "0[]"
                                                << "Q0 Q1 Q2" << 1;
        QTest::newRow("first item") << "0[=]0" << 1 << "0[]0"
                                    << "Q0 Q2 Q3 Q4" << 1;
        QTest::newRow("middle item") << "0[=]0" << 2 << "0[]0"
                                     << "Q0 Q1 Q3 Q4" << 1;
        QTest::newRow("first item at index 0") << "[=]0" << 0 << "[]0"
                                               << "Q1 Q2 Q3" << 0;
        QTest::newRow("second item at index 0") << "[=]0" << 1 << "[]0"
                                                << "Q0 Q2 Q3" << 0;
        // The last index is 2, so index 3 names no question and the quiz stays as it was.
        QTest::newRow("beyond the quiz") << "[=]" << 3 << "[=]"
                                         << "Q0 Q1 Q2" << 0;
    }

    void deleteOneItem()
    {
        QFETCH(QString, layout);
        QFETCH(int, index);
        QFETCH(QString, after);
        QFETCH(QString, texts);
        QFETCH(int, current);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, layout);
        const qint64 last = layout.indexOf(u']');
        quiz.getMyData(last).setCurrentText(2, QStringLiteral("extra one\textra two"));
        quiz.deleteSingleMatchItem(index);
        QCOMPARE(layoutOf(quiz), after);
        QCOMPARE(textsOf(quiz), texts);
        QCOMPARE(quiz.curQNum, qint64(current));
        // The last item is looked up in the expected layout because its index shifts with the
        // removal. For "0[=]" turning into "0[]" it goes from 3 to 2.
        QCOMPARE(quiz.getQuizFldTextByIndex(after.indexOf(u']'), 2, false), QStringLiteral("extra one\textra two"));
    }

    // Rows for removing the group around the current item. The after column is the expected
    // curQNum, which takes the index where the group began.
    void deleteWholeGroup_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("texts");
        QTest::addColumn<int>("after");

        QTest::newRow("group at the start") << "[=]00" << 2 << "Q3 Q4" << 0;
        QTest::newRow("group in the middle") << "0[=]0" << 2 << "Q0 Q4" << 1;
        // Questions 2 and 3 go and the last index is now 1, so curQNum is left at 2, one beyond
        // the end.
        QTest::newRow("group at the end") << "00[]" << 3 << "Q0 Q1" << 2;
        QTest::newRow("lost last marker, plain after") << "0[=00" << 1 << "Q0 Q3 Q4" << 1;
        QTest::newRow("lost last marker, group after") << "[=[=]" << 1 << "Q2 Q3 Q4" << 0;
        // The group before closes at 1, so the group around question 3 is 2 to 4 despite its lost
        // first marker. Q5 moves up to index 2.
        QTest::newRow("lost first marker, group before") << "[]==]0" << 3 << "Q0 Q1 Q5" << 2;
        QTest::newRow("a plain question") << "0[]" << 0 << "Q1 Q2" << 0;
    }

    void deleteWholeGroup()
    {
        QFETCH(QString, layout);
        QFETCH(int, current);
        QFETCH(QString, texts);
        QFETCH(int, after);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, layout);
        quiz.curQNum = current;
        quiz.deleteCurMatchGroup();
        QCOMPARE(textsOf(quiz), texts);
        QCOMPARE(quiz.curQNum, qint64(after));
    }

    // Rows for the group's size and for how many items a table of rows still needs. lastRow counts
    // from 0, so the table has lastRow + 1 rows.
    void groupSizeAndRoom_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("extras");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("toAdd");

        QTest::newRow("four items, two extras") << "0[==]0"
                                                << "a\tb" << 1 << 6 << 3 << 0;
        // The size counts extra answers, 4 + 1 = 5, but the room to add does not: rows 0 to 5 make
        // six, less four items, leaves 2.
        QTest::newRow("four items, one extra") << "0[==]0"
                                               << "a" << 1 << 5 << 5 << 2;
        QTest::newRow("four items, no extras") << "[==]"
                                               << "" << 0 << 4 << 3 << 0;
        // The result depends on the number of rows, not on where the group sits in the quiz: six
        // rows less the three items 5 to 7 leaves 3.
        QTest::newRow("group 5 to 7, six rows") << "00000[=]0"
                                                << "" << 5 << 3 << 5 << 3;
        QTest::newRow("group 5 to 7, three rows") << "00000[=]0"
                                                  << "" << 5 << 3 << 2 << 0;
        QTest::newRow("lost last marker at the end") << "00[=="
                                                     << "" << 2 << 3 << 4 << 2;
        QTest::newRow("lost last marker, group after") << "[=[=]0"
                                                       << "" << 0 << 2 << 3 << 2;
    }

    void groupSizeAndRoom()
    {
        QFETCH(QString, layout);
        QFETCH(QString, extras);
        QFETCH(int, current);
        QFETCH(int, size);
        QFETCH(int, lastRow);
        QFETCH(int, toAdd);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, layout);
        if (layout.contains(u']'))
            quiz.getMyData(layout.indexOf(u']')).setCurrentText(2, extras);
        quiz.curQNum = current;
        QCOMPARE(int(quiz.getSizeOfMatchGroup()), size);
        QCOMPARE(int(quiz.wereMatchQsAdded(quint16(lastRow))), toAdd);
        QCOMPARE(quiz.curQNum, qint64(current));
    }

    // Rows for correcting the give order so that it takes in whole groups. Each correction must be
    // announced by one message; a value that already fits passes silently.
    void giveOrderKeepsGroups_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("isRandom");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("message");

        const QString total = QStringLiteral("The Total cannot be less than the total matches in this quiz.");
        const QString high = QStringLiteral("The High Number of the give order splits a Match Group.");
        // randomTot is stored as one less than the number of questions. The group has five items,
        // so 2 is raised to 4.
        QTest::newRow("random total below the matches") << "0[===]0" << true << 2 << 4 << total;
        QTest::newRow("random total covers them") << "0[===]0" << true << 4 << 4 << QString();
        QTest::newRow("no matching questions") << "0000" << true << 0 << 0 << QString();
        // Question 4 opens the group 4 to 6, so the high number is moved up to 6, its last item.
        QTest::newRow("high on a first item") << "0000[=]0" << false << 4 << 6 << high;
        QTest::newRow("high on a last item") << "0000[=]0" << false << 6 << 6 << QString();
        QTest::newRow("high on a plain question") << "0000[=]0" << false << 2 << 2 << QString();
        QTest::newRow("lost last marker to the end") << "0000[==" << false << 4 << 6 << high;
        // The group is questions 2 to 4, ended by the plain question 5, so a high number of 3 goes
        // up to 4.
        QTest::newRow("lost last marker, plain after") << "00[==00" << false << 3 << 4 << high;
    }

    void giveOrderKeepsGroups()
    {
        QFETCH(QString, layout);
        QFETCH(bool, isRandom);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, message);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, layout);
        // A reference, so the check after the call reads the corrected parameter and not a copy of
        // the old value.
        quint16 &field = isRandom ? quiz.myParams.randomTot : quiz.myParams.seqHi;
        field = quint16(before);
        quiz.checkMatchTotalsErr(isRandom);
        QCOMPARE(int(field), after);
        QCOMPARE(env->prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void limitHiRange()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("00000"));
        quiz.myParams.seqHi = 9;
        quiz.myParams.randomTot = 1;
        quiz.limitHiRange();
        // Five questions have 4 as their last index, so 9 comes down to 4.
        QCOMPARE(quiz.myParams.seqHi, quint16(4));
        QCOMPARE(quiz.myParams.randomTot, quint16(1)); // two questions asked for stay two

        // A range whose start was deleted keeps its top and starts no later.
        quiz.myParams.seqLo = 7;
        quiz.myParams.seqHi = 8;
        quiz.limitHiRange();
        QCOMPARE(quiz.myParams.seqHi, quint16(4));
        QCOMPARE(quiz.myParams.seqLo, quint16(4));
    }

    // The share of 100% per point is cut, not rounded: 100 / 6 = 16.666... gives 16.6%. The number
    // keeps at most four characters, so smaller shares show two decimals, as in 8.33%.
    void valuePerPoint_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "100%";
        QTest::newRow("2") << 2 << "50%";
        QTest::newRow("3") << 3 << "33.3%";
        QTest::newRow("6") << 6 << "16.6%";
        QTest::newRow("7") << 7 << "14.2%";
        QTest::newRow("8") << 8 << "12.5%";
        QTest::newRow("12") << 12 << "8.33%";
        QTest::newRow("300") << 300 << "0.33%";
        QTest::newRow("two million") << 2000000 << "0.00%";
    }

    void valuePerPoint()
    {
        QFETCH(int, points);
        QFETCH(QString, text);
        QCOMPARE(vdrQuiz(QStringLiteral("t.vdr2")).calcValPerPt(points), text);
    }

    // Explanation and link belong to a group as a whole and are read from its first item,
    // whichever item is current.
    void groupExplanationAndLink()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("0[==]"));
        quiz.getMyData(1).setExplanation(QStringLiteral("group why"));
        quiz.getMyData(1).setURL(QStringLiteral("https://example.org,1"));
        quiz.getMyData(0).setURL(QStringLiteral("https://example.org/zero,3"));
        quiz.curQNum = 3;
        QCOMPARE(quiz.getExplData(), QStringLiteral("group why"));
        QCOMPARE(quiz.getURLData(), QStringLiteral("https://example.org,1"));
        QCOMPARE(quiz.curQNum, qint64(3));
        // Writing is not redirected as reading is: the link is stored on question 3 itself, not on
        // the group's first item.
        quiz.setURLData(QStringLiteral("https://example.org/three,2"));
        QCOMPARE(quiz.getMyData(3).getURLData(), QStringLiteral("https://example.org/three,2"));
        quiz.curQNum = 0;
        QCOMPARE(quiz.getURLData(), QStringLiteral("https://example.org/zero,3"));
        // The last index is 4, so 5 names no question. Reading gives an empty string and the write
        // below must return without throwing.
        quiz.curQNum = 5;
        QCOMPARE(quiz.getURLData(), QString());
        quiz.setURLData(QStringLiteral("ignored"));
    }

    // The check stops at the first empty question, so question 4 raises no second prompt. Its text
    // counts from 1, which makes index 2 "number 3", and nothing is deleted.
    void saveCheckNamesTheFirstEmpty()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("00000"));
        QVERIFY(!quiz.hasEmptyQ());
        quiz.getMyData(2).setCurrentText(0, QString());
        quiz.getMyData(4).setCurrentText(0, QString());
        QVERIFY(quiz.hasEmptyQ());
        QCOMPARE(env->prompter.shown().size(), 1);
        const auto shown = env->prompter.shown().constFirst();
        QCOMPARE(shown.text, QStringLiteral("Question number 3 is empty"));
        QCOMPARE(shown.explanation, QStringLiteral("Please delete or complete this question."));
        QVERIFY(shown.caution);
        QCOMPARE(quiz.getTotalQs(), qint64(4));
    }

    void emptyQuestionsLeftOutOfTheTake()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("00000[=]00"));
        // Formatted text with no visible content must count as empty too, just like the bare empty
        // string used for question 3.
        quiz.getMyData(1).setCurrentText(0, Rtf::fromPlainText(QString()));
        quiz.getMyData(3).setCurrentText(0, QString());
        quiz.getMyData(5).setCurrentText(0, QString()); // a matching item stays
        quiz.myParams.seqHi = 9;
        QVERIFY(!quiz.CheckForEmptyQs());

        QStringList alerts;
        // Other kinds of prompt may be shown as well, so only the alerts are compared. They come
        // from the highest index down: index 3 as #4, then index 1 as #2.
        for (const auto &s : env->prompter.shown())
            if (s.kind == QLatin1String("alert"))
                alerts << s.text;
        QCOMPARE(alerts, (QStringList{QStringLiteral("Question #4 is empty. It has been removed."),
                                      QStringLiteral("Question #2 is empty. It has been removed.")}));
        // The stored questions keep their numbers, so stored scores still name the right ones.
        QCOMPARE(quiz.getTotalQs(), qint64(9));
        QCOMPARE(quiz.getQuizFldTextByIndex(4, 0, true).trimmed(), QStringLiteral("Q4"));
        QCOMPARE(quiz.myParams.seqHi, quint16(9));
        // Empty questions are only flagged as left out. Matching item 5 is empty as well but is
        // not flagged.
        for (qint64 i = 0; i <= 9; ++i)
            QCOMPARE(quiz.isLeftOutOfTake(i), i == 1 || i == 3);
    }

    // CheckForEmptyQs returns true when nothing remains to be asked.
    void emptyQuizGivesNothing_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("alerts");
        QTest::addColumn<bool>("nothingLeft");
        QTest::newRow("no questions") << "" << 0 << true;
        // Three empty questions raise only two alerts, yet the result still says that nothing is
        // left.
        QTest::newRow("all three empty") << "000" << 2 << true;
        // The plain question is left out with one alert, but the matching items stay even when
        // empty, so there is still something to ask.
        QTest::newRow("empty but a group") << "0[]" << 1 << false;
    }

    void emptyQuizGivesNothing()
    {
        QFETCH(QString, layout);
        QFETCH(int, alerts);
        QFETCH(bool, nothingLeft);
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, layout);
        for (qint64 i = 0; i <= quiz.getTotalQs(); ++i)
            quiz.getMyData(i).setCurrentText(0, QString());
        QCOMPARE(quiz.CheckForEmptyQs(), nothingLeft);
        QCOMPARE(int(env->prompter.shown().size()), alerts);
    }

    // Media names within a question are separated by tabs. getAllMedia splits them and joins the
    // lists in question order, keeping duplicates and the trailing ^^ as stored.
    void mediaOfTheQuiz()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("0000"));
        QVERIFY(!quiz.doIContainMedia());
        QVERIFY(quiz.getAllMedia().isEmpty());
        quiz.curQNum = 0;
        quiz.setMediaNames(QStringLiteral("cat.png"));
        quiz.curQNum = 1;
        quiz.setMediaNames(QStringLiteral("cat.png"));
        quiz.curQNum = 2;
        quiz.setMediaNames(QStringLiteral("purr.wav^^\tdog.png"));
        QVERIFY(quiz.doIContainMedia());
        QCOMPARE(quiz.getMediaNames(), QStringLiteral("purr.wav^^\tdog.png"));
        QCOMPARE(quiz.getAllMedia(), (QStringList{QStringLiteral("cat.png"), QStringLiteral("cat.png"),
                                                  QStringLiteral("purr.wav^^"), QStringLiteral("dog.png")}));
    }

    // ClearMyData resets the current question's type, texts, media and explanation but keeps its
    // points. The cleared answer list holds one empty string, so it is not an empty list.
    void clearAndAppend()
    {
        vdrQuiz quiz(QStringLiteral("t.vdr2"));
        fill(quiz, QStringLiteral("40"));
        quiz.setQuesPts(6);
        quiz.setExplData(QStringLiteral("why"));
        quiz.setMediaNames(QStringLiteral("a.png"));
        quiz.ClearMyData();
        QCOMPARE(quiz.getType(), quint8(0));
        QCOMPARE(quiz.getQuesPts(), qint64(6));
        QVERIFY(quiz.getQuizFldText(1, false).isEmpty());
        QVERIFY(quiz.getMediaNames().isEmpty());
        QVERIFY(quiz.getExplData().isEmpty());
        QCOMPARE(quiz.getCorAnsArray(), QStringList{QString()});
        quiz.subQ_appendQData(8);
        QCOMPARE(quiz.getType(2), quint8(8));
        // Unlike newQues, subQ_appendQData leaves curQNum alone. A caller who wants to edit the
        // appended question has to move there first, as done below.
        QCOMPARE(quiz.curQNum, qint64(0));
        quiz.getMyData(2).setQPts(4);
        quiz.curQNum = 2;
        QCOMPARE(quiz.getQuesPts(), qint64(4));
    }
};

VENDREL_TEST_MAIN(TestQuizEdit, QGuiApplication)
#include "tst_quizedit.moc"
