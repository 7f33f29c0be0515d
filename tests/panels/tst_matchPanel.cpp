// ctest: waits
#include "MediaFixture.h"
#include "app/Globals.h"
#include "controls/PlusMinusContainer.h"
#include "controls/newCnvBtn.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MatchCtr.h"
#include "panels/MatchGroupStore.h"
#include "panels/MatchInstrCtr.h"
#include "panels/MatchLabels.h"
#include "panels/MatchList.h"
#include "panels/MatchTakeAnswers.h"
#include "panels/revActionCtr.h"
#include "platform/Speaker.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>

using namespace Globals;

namespace {

// A quiz of one choice question, then a match group of three items (answers Paris,
// Rome, Madrid; extras Oslo and Bern), then another choice question.
std::shared_ptr<vdrQuiz> groupQuiz(bool lastMarker = true)
{
    // The indexes matter to the tests below: 0 is a choice question, 1 to 3 are the group and 4 is
    // a choice question again.
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Match.vdr2"));
    QList<qData> &data = quiz->getMyData();
    data.append(qData(0));
    const QStringList questions = {"1) France", "2) Italy", "3) Spain"};
    const QStringList answers = {"Paris", "Rome", "Madrid"};
    for (int i = 0; i < 3; ++i) {
        qData item(2);
        item.setCurrentText(0, questions.at(i));
        item.setCurrentText(1, answers.at(i));
        // Each item's key names its own answer: item 0 gets A for Paris, item 1 B for Rome, item 2
        // C for Madrid.
        item.setCorAns(MatchLabels::label(i));
        data.append(item);
    }
    // Field 3 marks the ends of a group, and field 5 of its first item holds the instructions.
    data[1].setCurrentText(3, "First Match");
    data[1].setCurrentText(5, "Match the country with its capital.");
    if (lastMarker)
        data[3].setCurrentText(3, "Last Match");
    // Answers that belong to no item sit tab-separated in field 2 of the last item. Their labels
    // go on after the three items, so Oslo is D and Bern is E.
    data[3].setCurrentText(2, "Oslo\tBern");
    data.append(qData(0));
    quiz->curQNum = 1;
    // Questions are taken in stored order, so a take position and a question index are the same
    // number here. Both start at 1, the group's first item.
    quiz->setTakeOrder({0, 1, 2, 3, 4});
    quiz->takeCurNum = 1;
    return quiz;
}

} // namespace

// The matching panel: editing a group in its two lists, a take, the review and speech.
class TestMatchPanel : public PanelTest
{
    Q_OBJECT
    std::unique_ptr<MatchCtr> panel;

    void prepare() override
    {
        // The quiz has to be current before the panel is built, and a test that replaces it later
        // relies on the panel looking up gCurQuiz again when it is used.
        gCurQuiz = groupQuiz();
        gPracticeMode = false;
        env->prompter.clear(); // the new quiz's note that it has no category folder here
        panel = std::make_unique<MatchCtr>();
        panel->resize(750, 730);
        panel->show();
        // Typing goes through the focused cell editor, so the window must really be on screen
        // before a test begins.
        QVERIFY(QTest::qWaitForWindowExposed(panel.get(), eventLimitMs()));
    }

    MatchList *ques() const { return panel->QuesList(); }
    MatchList *ans() const { return panel->AnsList(); }
    // Looks up the focused line edit afresh on each call, because moving to another cell changes
    // which editor has the focus. It gives null when the focus is not in a line edit.
    QLineEdit *editor() const { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }
    void clickCell(MatchList *list, int row, int column)
    {
        // visualRect is in viewport coordinates, so the click is sent to the viewport and not to
        // the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, column)).center());
    }
    // The shown label of the answer stored under the given label.
    QString shownLabelOf(const QString &stored) const
    {
        // Each entry is the stored label, a tab and the answer text, in shown order. If entry 3 is
        // "B" with Rome, asking for B gives D, the label of the fourth row.
        const QStringList &shown = panel->shownAnswers();
        for (int k = 0; k < shown.size(); ++k)
            if (shown.at(k).section('\t', 0, 0) == stored)
                return MatchLabels::label(k);
        return QString();
    }
    // Reads the answer recorded for a question in a take. It moves the quiz's curQNum to that
    // question and leaves it there, so a test that needs another position must set it again.
    QString givenFor(qint64 question) const
    {
        gCurQuiz->curQNum = question;
        return MatchTakeAnswers::given(*gCurQuiz);
    }
    // Fills both lists directly, without the cell editors and their checks, so a test can begin
    // from wrong labels. A question without a given label gets an empty one.
    void fillEditor(const QStringList &questions, const QStringList &labels, const QStringList &answers)
    {
        for (int i = 0; i < questions.size(); ++i)
            ques()->addRow(labels.value(i), questions.at(i));
        for (int i = 0; i < answers.size(); ++i)
            ans()->addRow(MatchCtr::createAnsStr(i), answers.at(i));
    }

private Q_SLOTS:
    void editorBuildsAGroupWithKeys()
    {
        QSignalSpy dirty(panel.get(), &MatchCtr::makeQuizDirty);
        QVERIFY(panel->StaticText1()->isVisible() && panel->QuesPlusMin()->isVisible());
        QVERIFY(!panel->acceptBtn()->isVisible() && !panel->showAnsBtn()->isVisible());
        // The group's first item is question index 1: new rows are numbered from 2.
        QTest::mouseClick(panel->QuesPlusMin(), Qt::LeftButton, {}, QPoint(8, 10)); // the plus half
        QCOMPARE(ques()->rowCount(), 1);
        QCOMPARE(ques()->cellText(0, 1), QString("2) "));
        QCOMPARE(ques()->cellText(0, 0), QString("A"));
        QTest::keyClicks(editor(), "France");
        // Tab in a question's text crosses to the answer list and adds its first row; Return there
        // adds another, and Tab again crosses back to a new question.
        QTest::keyClick(editor(), Qt::Key_Tab); // to the answer list
        QCOMPARE(ans()->rowCount(), 1);
        QTest::keyClicks(editor(), "Paris");
        QTest::keyClick(editor(), Qt::Key_Return); // a second answer
        QTest::keyClicks(editor(), "Rome");
        QTest::keyClick(editor(), Qt::Key_Tab); // back to a new question
        QCOMPARE(ques()->rowCount(), 2);
        QTest::keyClicks(editor(), "Italy");
        QTest::keyClick(editor(), Qt::Key_Enter); // ends the edit only
        QCOMPARE(ques()->rowCount(), 2);
        QCOMPARE(ques()->cellText(1, 1), QString("3) Italy")); // after row 0: its number + 1
        QCOMPARE(ques()->cellText(1, 0), QString("B"));
        QCOMPARE(ans()->cellText(1, 1), QString("Rome"));
        QVERIFY(dirty.count() > 4);
        // An empty string means the group is sound: the labels A and B name the two answers.
        QCOMPARE(panel->verifyMatchEntry(), QString());

        VERIFY_SCREENSHOT(panel.get(), QStringLiteral("match-editing"));
    }

    void labelCellChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        QTest::newRow("two letters") << "ab"
                                     << "incorrect input"
                                     << "";
        // Messages are compared exactly, including the first letter: the single wrong character
        // gives "Incorrect", the longer entries "incorrect".
        QTest::newRow("digit") << "1"
                               << "Incorrect input"
                               << "";
        QTest::newRow("letter and digit") << "a1"
                                          << "incorrect input"
                                          << "";
        // A repeated letter has the form of a label and is kept in capitals. CC stands for
        // position 28, past the three answers, but the cell checks the form alone;
        // verifyMatchEntry finds labels that name no answer.
        QTest::newRow("one letter twice") << "cc"
                                          << ""
                                          << "CC";
    }
    void labelCellChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        fillEditor({"1) x", "2) y"}, {"", ""}, {"p", "q", "r"});
        clickCell(ques(), 0, 0);
        QTest::keyClicks(editor(), typed);
        // Clicking another cell closes the open editor, and that is when the typed label is
        // checked.
        clickCell(ques(), 1, 1);
        QCOMPARE(ques()->cellText(0, 0), kept);
        QCOMPARE(env->prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        env->prompter.clear();
    }

    // A label cell left open with a wrong label when the panel goes: the closing editor
    // must not reach back into the panel being destroyed, so nothing is shown.
    void destroyedWhileACellIsEdited()
    {
        fillEditor({"1) x", "2) y"}, {"", ""}, {"p", "q", "r"});
        clickCell(ques(), 0, 0);
        // Without an open editor the test would pass and prove nothing.
        QVERIFY(ques()->cellEditor());
        QTest::keyClicks(editor(), "1");
        // Destroying the panel closes the editor while it holds "1", an entry that brings up a
        // message when the cell is left normally.
        panel.reset();
        QCOMPARE(env->prompter.messages(), QStringList());
    }

    void entryCheck_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("answers");
        QTest::addColumn<QString>("message");
        QTest::newRow("sound") << QStringList{"A", "B", "C"} << 3 << "";
        QTest::newRow("one question")
            << QStringList{"A"} << 3
            << "Please delete this match group or enter at least 2 questions before continuing.";
        // The empty label is reported before the shortage of questions: with one question both
        // complaints apply and this one wins.
        QTest::newRow("one question, no label") << QStringList{""} << 3 << "Question 1 has an empty answer.";
        // BB is position 27, far past three answers, yet the empty label in row 3 is what gets
        // reported. The next case has the two the other way round with the same result, so the
        // order of rows does not decide it.
        QTest::newRow("invalid then empty") << QStringList{"A", "BB", ""} << 3 << "Question 3 has an empty answer.";
        QTest::newRow("empty then invalid") << QStringList{"A", "", "D"} << 3 << "Question 2 has an empty answer.";
        // D and E are positions 3 and 4 while three answers end at position 2. Of the two invalid
        // rows, the later one is named.
        QTest::newRow("last invalid wins")
            << QStringList{"D", "A", "E"} << 3 << "Row 3 of the question list has an invalid answer.";
        QTest::newRow("lower case label") << QStringList{"b", "a"} << 2 << "";
    }
    void entryCheck()
    {
        QFETCH(QStringList, labels);
        QFETCH(int, answers);
        QFETCH(QString, message);
        QStringList questions;
        for (int i = 0; i < labels.size(); ++i)
            questions << QString("%1) q").arg(i + 1);
        QStringList texts;
        for (int i = 0; i < answers; ++i)
            texts << QString("answer %1").arg(i);
        fillEditor(questions, labels, texts);
        // Rows with an empty text go, whatever the result, and so does a question row left
        // with only the number it was added with, whatever its label.
        ques()->addRow("A", "");
        // This row goes in at the front, so the row numbers in the messages also show that tidying
        // comes first: were it still there, the empty label of question 3 would be found in row 4.
        ques()->insertRow(0);
        ques()->setCellText(0, 0, "Q");
        ques()->setCellText(0, 1, "12) ");
        ans()->addRow("Z", "");
        // Created after the lists are filled, so adding the rows does not count as a change here.
        QSignalSpy dirty(panel.get(), &MatchCtr::makeQuizDirty);
        QCOMPARE(panel->verifyMatchEntry(), message);
        QCOMPARE(ques()->rowCount(), labels.size());
        QCOMPARE(ans()->rowCount(), answers);
        // A sound group whose rows were tidied is changed; checked again, tidy, it is not.
        const int changed = message.isEmpty() ? 1 : 0;
        QCOMPARE(dirty.count(), changed);
        // The second check finds nothing left to tidy, so the message is the same and
        // makeQuizDirty is not sent again.
        QCOMPARE(panel->verifyMatchEntry(), message);
        QCOMPARE(dirty.count(), changed);
    }

    void removingAnAnswerShiftsTheLaterLabels()
    {
        QStringList answers;
        for (int i = 0; i < 28; ++i)
            answers << QString("a%1").arg(i);
        // With 28 answers the labels run past Z: B is row 1, C row 2, AA row 26 and BB row 27.
        // Removing row 1 must turn C into B, AA into Z and BB into AA, which crosses the step from
        // one letter to two.
        fillEditor({"1) x", "2) y", "3) z", "4) w"}, {"B", "C", "AA", "BB"}, answers);
        ans()->setCurrentCell(1, 1);
        // x = 36 falls on the minus half of the control; the plus half was clicked at x = 8.
        QTest::mouseClick(panel->AnsPlusMin(), Qt::LeftButton, {}, QPoint(36, 10));
        QCOMPARE(ans()->rowCount(), 27);
        QCOMPARE(ans()->cellText(1, 1), QString("a2"));
        QCOMPARE(ans()->cellText(25, 0), QString("Z"));
        QCOMPARE(ans()->cellText(26, 0), QString("AA"));
        // Each question still names the same answer text; the removed one's label is empty.
        QCOMPARE(ques()->cellText(0, 0), QString());
        QCOMPARE(ques()->cellText(1, 0), QString("B"));
        QCOMPARE(ques()->cellText(2, 0), QString("Z"));
        QCOMPARE(ques()->cellText(3, 0), QString("AA"));
        QCOMPARE(ans()->cellText(26, 1), QString("a27"));
        // The quiz is not told until the editor stores the group.
        QCOMPARE(gCurQuiz->getTotalQs(), 4);

        // No selected row: a beep and nothing changes.
        ans()->setCurrentIndex(QModelIndex());
        QTest::mouseClick(panel->AnsPlusMin(), Qt::LeftButton, {}, QPoint(36, 10));
        QCOMPARE(ans()->rowCount(), 27);
        QCOMPARE(env->prompter.beeps(), 1);
    }

    void deletingAGroupStopsAtItsLastItem()
    {
        // This group has no "Last Match" marker, so its end has to be recognised by the choice
        // question that follows.
        gCurQuiz = groupQuiz(false);
        // Starts from the middle item, so deleting also has to find the way back to the group's
        // first item.
        gCurQuiz->curQNum = 2;
        fillEditor({"1) x"}, {"A"}, {"p"});
        panel->deleteMatchQ();
        // getTotalQs gives the highest index, not the number of questions: five questions gave 4,
        // and the two left after removing three give 1.
        QCOMPARE(gCurQuiz->getTotalQs(), 1);
        QCOMPARE(gCurQuiz->getType(0), quint8(0));
        QCOMPARE(gCurQuiz->getType(1), quint8(0));
        QCOMPARE(ques()->rowCount(), 0);
        QCOMPARE(ans()->rowCount(), 0);
    }

    void takeTypesAndClicksLabels()
    {
        gIsTesting = true;
        QSignalSpy chosen(panel.get(), &MatchCtr::answerChosen);
        QSignalSpy entered(panel.get(), &MatchCtr::hndlEnterClicked);
        const QString text = panel->setTestQues(0);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(text, QString("Match the country with its capital."));
        // Positions 1 to 3 are shown counted from one, out of the five questions in the take.
        QCOMPARE(panel->quesNumFld()->text(), QString("Questions 2 - 4 of 5"));
        QVERIFY(panel->acceptBtn()->isVisible() && !panel->QuesPlusMin()->isVisible());
        QCOMPARE(ques()->rowCount(), 3);
        QCOMPARE(ans()->rowCount(), 5);
        QCOMPARE(panel->shownAnswers().size(), 5);
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(ans()->cellText(k, 0), MatchLabels::label(k));
            QCOMPARE(ans()->cellText(k, 1), panel->shownAnswers().at(k).section('\t', 1));
        }
        QStringList stored;
        for (const QString &e : panel->shownAnswers())
            stored << e.section('\t', 0, 0);
        // The shown order is random, so the stored labels are sorted before comparing. Five
        // different ones show that no answer is lost or offered twice.
        stored.sort();
        QCOMPARE(stored, QStringList({"A", "B", "C", "D", "E"}));

        // A label past the answers beeps and empties the cell; a second letter naming
        // no answer does the same.
        QCOMPARE(panel->curSelection(), 0);
        // F is position 5, while five answers end at position 4.
        QTest::keyClicks(editor(), "f");
        QCOMPARE(ques()->cellText(0, 0), QString());
        // The first "a" is a valid label and stays in the cell. The second makes it AA, position
        // 26, which names nothing, so the cell is emptied with the second beep.
        QTest::keyClicks(editor(), "a");
        QTest::keyClicks(editor(), "a");
        QCOMPARE(ques()->cellText(0, 0), QString());
        QCOMPARE(env->prompter.beeps(), 2);

        // Row 0 gets the answer stored as B, row 1 stays empty, row 2 the one stored as A
        // by a click on the answer list.
        QTest::keyClicks(editor(), shownLabelOf("B").toLower());
        QTest::keyClick(editor(), Qt::Key_Tab);
        QTest::keyClick(editor(), Qt::Key_Tab);
        QCOMPARE(panel->curSelection(), 2);
        // Clicking an answer writes its shown label into the current question row and moves the
        // selection on, so place() is used to find the row that shows the answer stored as A.
        clickCell(ans(), int(MatchLabels::place(shownLabelOf("A"))), 1);
        QCOMPARE(ques()->cellText(2, 0), shownLabelOf("A"));
        QCOMPARE(panel->curSelection(), 0); // moved on, wrapping to the first row

        // Cancelling the question about blank answers must leave the take as it was: no signal,
        // nothing recorded and the accept button still there.
        env->prompter.queueAnswer(Prompter::Cancel);
        QTest::keyClick(editor(), Qt::Key_Return);
        QCOMPARE(entered.count(), 0);
        QVERIFY(panel->acceptBtn()->isVisible());
        QCOMPARE(givenFor(1), QString());

        env->prompter.queueAnswer(Prompter::Action);
        QTest::mouseClick(panel->acceptBtn(), Qt::LeftButton);
        QCOMPARE(env->prompter.shown().size(), 2);
        for (const auto &shown : env->prompter.shown()) {
            QCOMPARE(shown.kind, QString("question"));
            QCOMPARE(shown.text, QString("Some answers are blank. Do you want to record your answers anyway?"));
        }
        env->prompter.clear();
        QCOMPARE(entered.count(), 1);
        // Accepting leaves the position on the group's last item, so whatever advances next steps
        // past the whole group.
        QCOMPARE(gCurQuiz->takeCurNum, 3);
        // What is recorded is the stored label, not the shown one, so it keeps its meaning when
        // the answers are shuffled again. A blank row is recorded as "*".
        QCOMPARE(givenFor(1), QString("B"));
        QCOMPARE(givenFor(2), QString("*"));
        QCOMPARE(givenFor(3), QString("A"));
        // The choice question after the group must not receive an answer.
        QCOMPARE(givenFor(4), QString());

        // Revisiting shows the same answers under their new shown labels.
        gCurQuiz->curQNum = 1;
        // givenFor moved curQNum to 4 and accepting moved takeCurNum to 3, so both go back to the
        // group's first item before it is shown again.
        gCurQuiz->takeCurNum = 1;
        panel->setTestQues(2);
        QCOMPARE(ques()->cellText(0, 0), shownLabelOf("B"));
        QCOMPARE(ques()->cellText(1, 0), QString());
        QCOMPARE(ques()->cellText(2, 0), shownLabelOf("A"));
        QCOMPARE(gCurQuiz->takeCurNum, 1);
    }

    // The answers' order comes from the program's one random source: a take seeded
    // alike is offered its answers alike, and other seeds give other orders.
    void seededTakeRepeatsItsAnswerOrder()
    {
        gIsTesting = true;
        // The guard keeps the shared generator and puts it back on leaving the test, including the
        // early return of a failed QCOMPARE.
        const auto restore = qScopeGuard([kept = Globals::r] { Globals::r = kept; });
        const auto offered = [this](quint32 seed) {
            // A new generator for each call: asking twice for the same seed must start from the
            // same state, not continue the earlier sequence.
            Globals::r = std::make_shared<QRandomGenerator>(seed);
            panel->setTestQues(0);
            QStringList texts;
            for (int k = 0; k < ans()->rowCount(); ++k)
                texts << ans()->cellText(k, 1);
            return texts;
        };
        QSet<QStringList> orders;
        for (quint32 seed = 1; seed <= 8; ++seed) {
            const QStringList first = offered(seed);
            QCOMPARE(first.size(), 5);
            QCOMPARE(offered(seed), first);
            orders.insert(first);
        }
        // Five answers have 120 possible orders. Getting the same one for all eight seeds would
        // mean the shuffle does not depend on the seed.
        QVERIFY2(orders.size() > 1, "every seed gave the same order");
    }

    // A group whose first two items share an answer, stored by the editor and taken:
    // each answer is offered once, and the right answers earn every point.
    void sharedAnswerTakenAndGraded()
    {
        auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Animals.vdr2"));
        env->prompter.clear(); // the new quiz's note that it has no category folder here
        MatchGroupRows rows;
        rows.questions = {"1) cat", "2) lion", "3) wolf"};
        rows.labels = {"A", "A", "B"};
        rows.answers = {"feline", "canine", "bird"};
        rows.store(*quiz, 0);
        // Positions count from 0, so an upper end of 2 covers the three items.
        quiz->myParams.seqHi = 2;
        quiz->initForTake();
        gCurQuiz = quiz;
        gIsTesting = true;

        panel->setTestQues(0);
        QStringList offered;
        for (int k = 0; k < ans()->rowCount(); ++k)
            offered << ans()->cellText(k, 1);
        offered.sort();
        QCOMPARE(offered, QStringList({"bird", "canine", "feline"}));
        // Finds the row by its text, because the shown labels change with the shuffle. The result
        // is -1 when the text is not offered.
        auto rowOf = [this](const QString &text) {
            for (int k = 0; k < ans()->rowCount(); ++k)
                if (ans()->cellText(k, 1) == text)
                    return k;
            return -1;
        };
        // A click fills the current question and moves to the next, so these three clicks answer
        // cat, lion and wolf in turn. Feline must stay available after its first use.
        for (const QString &right : {"feline", "feline", "canine"})
            clickCell(ans(), rowOf(right), 1);
        QTest::mouseClick(panel->acceptBtn(), Qt::LeftButton);
        QCOMPARE(env->prompter.shown().size(), 0);
        // Both items that share feline are recorded as A, the label it has in the stored group,
        // whatever label was shown.
        QCOMPARE(givenFor(0), QString("A"));
        QCOMPARE(givenFor(1), QString("A"));
        QCOMPARE(givenFor(2), QString("B"));

        tester taker;
        quiz->gradeTheTest(taker);
        QCOMPARE(taker.getPtsEarned(), qint64(3));
    }

    void reviewMarksTheMissedItems()
    {
        gIsTesting = false;
        gSpeechOn = true;
        gCurQuiz->takeCurNum = 1;
        // The number is a question index: 2 is the group's second item, shown in row 1, which is
        // the row expected to carry the star.
        panel->setMissedQuestions({2});
        Speaker::instance().clearSpoken();
        const QString text = panel->setTestQues(12);
        QCOMPARE(text, QString("The * indicates a correct answer to a missed question."));
        QCOMPARE(panel->quesNumFld()->text(), QString("Review Matches"));
        QVERIFY(!panel->acceptBtn()->isVisible() && panel->myRevActionCtr()->isVisible());
        const QStringList correct = {"Paris", "Rome", "Madrid"};
        for (int r = 0; r < 3; ++r) {
            const QString label = ques()->cellText(r, 0);
            QCOMPARE(label.startsWith('*'), r == 1);
            // place() skips a leading star, so a marked label leads to its answer row just as a
            // plain one does.
            QCOMPARE(ans()->cellText(int(MatchLabels::place(label)), 1), correct.at(r));
        }
        // The group is read once, numbered from the take position.
        const QStringList spoken = Speaker::instance().spoken();
        QCOMPARE(spoken.size(), 3);
        // Take position 1 is spoken as question 2. The "1)" after it belongs to the question's own
        // text.
        QCOMPARE(spoken.at(0),
                 "Question number 2" + gPause + "1) France" + gPause + "The correct answer is Paris" + gPause);
        QCOMPARE(spoken.at(2),
                 "Question number 4" + gPause + "3) Spain" + gPause + "The correct answer is Madrid" + gPause);

        QSignalSpy arrow(panel.get(), &MatchCtr::revArrowClicked);
        QSignalSpy entered(panel.get(), &MatchCtr::hndlEnterClicked);
        // In review, Return reports Enter but leaves the take position alone, unlike accepting
        // answers in a take, which moves it to the group's end.
        QTest::keyClick(panel->stlFocus(), Qt::Key_Return);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(gCurQuiz->takeCurNum, 1);

        VERIFY_SCREENSHOT(panel.get(), QStringLiteral("match-review"));
        // At a larger size the review bar stays centred along the bottom edge.
        panel->resize(900, 1000);
        panel->setTestQues(12);
        const QRect bar = panel->myRevActionCtr()->geometry();
        // 450 is half the width of 900. QRect::bottom is the last row inside the rectangle, so a
        // bar touching the edge of a panel 1000 high gives 999.
        QCOMPARE(bar.x(), 450 - bar.width() / 2);
        QCOMPARE(bar.bottom(), 999);
        // The lists leave the bar its room.
        QVERIFY(ques()->geometry().bottom() < bar.top() && ans()->geometry().bottom() < bar.top());
        panel->resize(750, 730);
    }

    void showAnswersInPractice()
    {
        gIsTesting = true;
        gPracticeMode = true;
        QSignalSpy seeAns(panel.get(), &MatchCtr::seeAnsClicked);
        QSignalSpy suspend(panel.get(), &MatchCtr::suspendQuesTimer);
        QSignalSpy entered(panel.get(), &MatchCtr::hndlEnterClicked);
        panel->setTestQues(0);
        QVERIFY(!panel->showAnsBtn()->isVisible());
        // The answers given are C, A and C against the keys A, B and C, so the first two rows are
        // wrong. The button must wait for the third label, whether or not the answers are right.
        QTest::keyClicks(editor(), shownLabelOf("C"));
        QTest::keyClick(editor(), Qt::Key_Tab);
        QTest::keyClicks(editor(), shownLabelOf("A"));
        QVERIFY(!panel->showAnsBtn()->isVisible());
        QTest::keyClick(editor(), Qt::Key_Tab);
        QTest::keyClicks(editor(), shownLabelOf("C"));
        QVERIFY(panel->showAnsBtn()->isVisible());

        QTest::mouseClick(panel->showAnsBtn(), Qt::LeftButton);
        QCOMPARE(suspend.count(), 1);
        QCOMPARE(seeAns.count(), 1);
        QCOMPARE(seeAns.at(0).at(0).toString(), QString("Here are the correct matches."));
        QCOMPARE(panel->revStatus(), 0);
        // Showing the correct matches records the taker's own labels first; otherwise the correct
        // ones put into the cells would be taken for the answers given.
        QCOMPARE(givenFor(1), QString("C"));
        QCOMPARE(givenFor(2), QString("A"));
        QCOMPARE(givenFor(3), QString("C"));
        // The correct labels are shown; the rows answered wrongly are not marked before grading.
        QCOMPARE(ans()->cellText(int(MatchLabels::place(ques()->cellText(1, 0))), 1), QString("Rome"));

        // Accepting afterwards moves on without storing again.
        gCurQuiz->takeCurNum = 1;
        // A marker replaces the C recorded for the first item. If Return stored the group again,
        // the marker would be gone. store() writes at takeCurNum, hence the step back to 1 and
        // then on to 3.
        MatchTakeAnswers::store(*gCurQuiz, "kept");
        gCurQuiz->takeCurNum = 3;
        QTest::keyClick(panel->stlFocus(), Qt::Key_Return);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(givenFor(1), QString("kept"));
    }

    void speechWhileTaking()
    {
        gIsTesting = true;
        gSpeechOn = true;
        Speaker::instance().clearSpoken();
        panel->setTestQues(0);
        QCOMPARE(Speaker::instance().spoken().value(0), "Question number 2" + gPause + "1) France" + gPause);
        Speaker::instance().clearSpoken();
        // Typing a shown label speaks the text of the answer it names, so the stored B is heard as
        // Rome.
        QTest::keyClicks(editor(), shownLabelOf("B"));
        QCOMPARE(Speaker::instance().spoken(), QStringList{"Rome selected."});
    }

    void instructionsPaneKeepsItsText()
    {
        MatchInstrCtr pane;
        // With true, a text is remembered and shown, and an empty text brings back the remembered
        // one. With false, a text is shown without being remembered, so "Kept" survives the long
        // question below.
        pane.SetInstrFld(QString(), true);
        QCOMPARE(pane.InstrFld()->toPlainText(), QString());
        QCOMPARE(pane.promptFld()->text(), QString("Match Instructions"));
        pane.SetInstrFld("Kept", true);
        pane.SetInstrFld("A long question", false);
        QCOMPARE(pane.InstrFld()->toPlainText(), QString("A long question"));
        pane.SetInstrFld(QString(), true);
        QCOMPARE(pane.InstrFld()->toPlainText(), QString("Kept"));
        QCOMPARE(pane.rememberedText(), QString("Kept"));
        pane.show();
        pane.resize(690, 40);
        // The field takes the width less 130: 690 - 130 = 560.
        QCOMPARE(pane.InstrFld()->width(), 560);
        QCOMPARE(pane.promptFld()->geometry(), QRect(5, 4, 100, 36));
    }

    void resizingPlacesTheBottomRow()
    {
        // An odd width tests the rounding: both lists come out at 345. It also differs from the
        // 750 set in prepare(), since resizing to the same size would send no resize event.
        panel->resize(751, 730);
        QCOMPARE(ques()->width(), 345);
        QCOMPARE(ans()->width(), 345);
        QCOMPARE(ans()->x(), 380);
        // The bottom row is placed from the lower edge: 730 - 34 = 696 for the accept button and
        // 730 - 36 = 694 for the plus and minus control.
        QCOMPARE(panel->acceptBtn()->y(), 696);
        QCOMPARE(panel->QuesPlusMin()->y(), 694);
        QCOMPARE(panel->showAnsBtn()->x(), 589);
        panel->resize(750, 730);
        QCOMPARE(panel->acceptBtn()->x(), 315);
        // This button follows the right edge at a distance of 162, so one pixel less in width
        // takes it from 589 to 588.
        QCOMPARE(panel->showAnsBtn()->x(), 588);
    }
};

VENDREL_TEST_MAIN(TestMatchPanel, QApplication)
#include "tst_matchPanel.moc"
