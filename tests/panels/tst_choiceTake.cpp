// ctest: busy cost 14 full-stacks
#include "ChoiceHost.h"
#include "MediaFixture.h"
#include "controls/PlusMinusContainer.h"
#include "controls/Prev_NextCtr.h"
#include "controls/myURLLabel.h"
#include "controls/newCnvBtn.h"
#include "panels/ExplShowScrn.h"
#include "panels/PanelMedia.h"
#include "panels/PanelPictures.h"
#include "panels/RankListBox.h"
#include "panels/RankSubCtr.h"
#include "panels/revActionCtr.h"
#include "panels/seeMediaScrn.h"
#include "panels/thumbNailCtr.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Globals;

namespace {

// One question of a take: its kind, its eight texts (question, then answers) and its key.
struct Question
{
    // The kinds that appear in these tests are 0 (one choice), 1 (several choices), 3 (short
    // answer), 4 (required answers), 5 (essay), 6 (essay with points) and 10 (rank order).
    quint8 kind = 0;
    QStringList texts;
    // The form depends on the kind. A choice key has seven comma-separated entries, one for each
    // answer field: 1 is right, 0 is wrong and x stands at an empty field. A rank-order key is the
    // items in their right order, joined by tabs. For a short answer "match case" makes upper and
    // lower case count.
    QString key;
};

// A quiz given in stored order, every answer still empty, the first position current.
std::shared_ptr<vdrQuiz> makeTake(const QList<Question> &questions)
{
    // The steps build on each other: the questions are appended first, then the range is set to
    // cover them, and only then is the take started and its first question made current.
    auto quiz = std::make_shared<vdrQuiz>(QStringLiteral("Take.vdr2"));
    for (const Question &q : questions) {
        qData d(q.kind);
        // Text 0 is the question and texts 1 and up are the answer fields. A list may hold fewer
        // than eight texts; the remaining fields are simply not set.
        for (int n = 0; n < q.texts.size(); ++n)
            d.setCurrentText(n, q.texts.at(n));
        d.setCorAns(q.key);
        quiz->getMyData().append(d);
    }
    // The upper end of the range is a zero-based index, so three questions give 2. The list must
    // hold at least one question, because an empty one would wrap to 65535.
    quiz->myParams.seqHi = quint16(questions.size() - 1);
    quiz->initForTake();
    quiz->setTakeQues();
    return quiz;
}

// Stores the given answers at the take positions from the first on, as a take would have.
void give(vdrQuiz &quiz, const QStringList &answers, qint64 from = 0)
{
    // The answer goes in at the take position held in takeCurNum, so the loop moves that position
    // along and puts it back afterwards. With from = 1 and one answer, only the second position is
    // written.
    const qint64 keep = quiz.takeCurNum;
    for (qint64 i = 0; i < answers.size(); ++i) {
        quiz.takeCurNum = from + i;
        quiz.setStudentAns(answers.at(i));
    }
    quiz.takeCurNum = keep;
}

// Fields 1, 3 and 4 are right and field 2, "dog", is wrong. A stored answer counts from zero, so
// choosing "red" and "green" is held as 0 and 3, while the panel's answer order names the same
// fields 1 and 4.
const Question kColours{1, {"Which are colours?", "red", "dog", "blue", "green"}, "1,0,1,1,x,x,x"};
const Question kCapital{0, {"Capital of France?", "Rome", "Paris", "Oslo"}, "0,1,0,x,x,x,x"};

// The texts a QTextEdit shows for each visible answer row, top to bottom.
QStringList shownRows(MultCtr *p)
{
    // Field 0 of the panel is the question, so display row r is field r + 1. Visibility is asked
    // relative to the panel, which gives the same result whether or not the window itself is on
    // the screen.
    QStringList rows;
    for (int r = 0; r < 7; ++r)
        if (p->quizFld(r + 1)->isVisibleTo(p))
            rows << p->quizFld(r + 1)->toPlainText();
    return rows;
}

} // namespace

// The choice panel as the test-taking window drives it: every kind presented in the
// panel modes, the answer strings it stores, the restore and the review marks, the
// practice "Show Answer", keys, speech, and the media and link around the question.
class TestChoiceTake : public PanelTest
{
    Q_OBJECT

    std::unique_ptr<ChoiceHost> host;
    // Belongs to the host and is fetched anew whenever prepare builds one; it must not be used
    // after the host is reset.
    MultCtr *panel = nullptr;

    // Gives a test a new host window and panel, so that no choice, mark or open viewer is carried
    // over from the test before.
    void prepare() override
    {
        // The old panel goes before the globals are set and the speech record is cleared, so
        // whatever it does while closing cannot show up in the new test.
        host.reset();
        gPracticeMode = false;
        // This text follows each spoken piece. The speech tests spell out the same characters in
        // their expected phrases, so the two must be changed together.
        gPause = QStringLiteral(". \n");
        Speaker::instance().clearSpoken();
        host = std::make_unique<ChoiceHost>();
        panel = host->panel;
        host->show();
        host->activateWindow();
        // Keys are sent to the application's focus widget, and there is none until a window of the
        // application is active.
        QVERIFY(QTest::qWaitForWindowActive(host.get(), eventLimitMs()));
    }

    std::shared_ptr<vdrQuiz> takeOf(const QList<Question> &questions)
    {
        // Tests that compare the prompter's whole message list, such as the one expecting it to be
        // empty after a review, rely on starting from a cleared one.
        auto quiz = makeTake(questions);
        env->prompter.clear(); // the new quiz's note that it has no category folder here
        return quiz;
    }
    // Makes the quiz current and shows the question at the take position in mode.
    void present(const std::shared_ptr<vdrQuiz> &quiz, quint8 mode, qint64 position = 0)
    {
        // The order matters: the panel reads the current quiz, so the quiz, its take position and
        // the question at that position must be in place before setTestQues lays it out. The modes
        // used here are 0 for the first pass, 2 for a revisit, 4 for the pass over unanswered
        // questions, 12 for the review of missed questions and 13 for the whole review.
        gCurQuiz = quiz;
        quiz->takeCurNum = position;
        quiz->setTakeQues();
        panel->setTestQues(mode);
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    // Goes to whichever widget has the focus, as a real key would, so it also tests that the panel
    // put the focus in the right place.
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), k, m); }
    // The answer string stored for a question, as the take holds it.
    QString stored(qint64 question) const
    {
        // The quiz reads the answer of its current question, so that is switched for the one call
        // and put back. The argument is an index into the quiz, not a take position; the two
        // differ once a take order is set.
        const qint64 keep = gCurQuiz->curQNum;
        gCurQuiz->curQNum = question;
        const QString answer = gCurQuiz->getAnsMadeRank();
        gCurQuiz->curQNum = keep;
        return answer;
    }
    // The display row that shows stored answer field n.
    int rowOf(qint64 field) const { return int(panel->answerOrder().indexOf(field)); }
    // Marks are counted by display row from zero. In a shuffled question the row has to come from
    // rowOf first.
    bool ticked(int row) const { return panel->correctCnv(row)->isVisibleTo(panel); }
    bool crossed(int row) const { return panel->wrongCnv(row)->isVisibleTo(panel); }

private Q_SLOTS:
    // Each row gives the texts typed into the answer fields from the first on, and the single
    // string the quiz must hold after Enter. Several answers are joined by tabs.
    void answerStringsOfTypedKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("answer");
        const QStringList three{"Name three animals", "cat", "cow", "dog"};
        QTest::newRow("short answer trimmed") << 3 << QStringList{"Pet?", "cat"} << QStringList{"  cat "} << "cat";
        // Trimming leaves nothing here, and a short answer with no text is stored with the same
        // "*Time" mark as one that ran out of time.
        QTest::newRow("short answer of blanks") << 3 << QStringList{"Pet?", "cat"} << QStringList{"   "} << "*Time";
        // Blanks and nothing at all are treated differently. A field holding only blanks is
        // trimmed to an empty text but keeps its place, which gives two tabs in a row.
        QTest::newRow("required answers, blanks between")
            << 4 << three << QStringList{"  cat ", "   ", "dog"} << "cat\t\tdog";
        // A field with no character in it is left out altogether, so only one tab stands between
        // "cat" and "dog".
        QTest::newRow("required answers, an empty one") << 4 << three << QStringList{"cat", "", "dog"} << "cat\tdog";
        // The tab is the separator between answers, so one inside an answer has to be dropped.
        // Otherwise "c\tat" would read back as two answers, "c" and "at".
        QTest::newRow("a tab typed inside an answer") << 4 << three << QStringList{"c\tat", "cow"} << "cat\tcow";
    }
    void answerStringsOfTypedKinds()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, typed);
        // A second question follows, so handing in the first does not end the quiz. The key is a
        // filler, since nothing is graded here.
        present(takeOf({{quint8(kind), fields, "x"}, kCapital}), 0);
        // With nothing typed there is nothing to hand in, so the button has to be hidden at first.
        QVERIFY(!panel->enterBtn()->isVisible());
        for (int i = 0; i < typed.size(); ++i) {
            QTextEdit *f = panel->quizFld(i + 1);
            QVERIFY(f->isVisible() && !f->isReadOnly());
            f->setFocus();
            // A tab in a field moves the focus; it reaches the text only by pasting.
            if (typed.at(i).contains('\t'))
                f->insertPlainText(typed.at(i));
            else
                QTest::keyClicks(f, typed.at(i));
        }
        if (!typed.first().isEmpty()) {
            QVERIFY(panel->enterBtn()->isVisible()); // the first key typed shows it
            QCOMPARE(host->count("answerChosen") > 0, true);
        }
        // A row whose first text is empty skips the check above, so the button is shown by hand to
        // let every row be handed in by the same click.
        panel->enterBtn()->show();
        click(panel->enterBtn());
        QTEST(stored(0), "answer");
        QCOMPARE(host->count("hndlEnterClicked"), 1);
    }

    void choiceAnswersAreStoredPositions()
    {
        // Shuffled answers: find an order that begins with stored fields 4 and 1.
        auto quiz = takeOf({kColours});
        // Switches on the shuffling of the answers, which the tests that look rows up through
        // rowOf also use.
        quiz->setBooleanParams(7, true);
        quint32 seed = 0;
        // Each pass installs a generator with the next seed and lays the question out again, until
        // the wanted order comes up. The limit of 500 keeps the loop from running forever, and the
        // comparison after it fails if no seed gave that order.
        do {
            Globals::r = std::make_shared<QRandomGenerator>(++seed);
            present(quiz, 0);
        } while (panel->answerOrder().mid(0, 2) != QList<qint64>{4, 1} && seed < 500);
        QCOMPARE(panel->answerOrder().mid(0, 2), (QList<qint64>{4, 1}));
        QCOMPARE(panel->answerOrder().mid(4), (QList<qint64>{5, 6, 7})); // the empty fields stay last
        QCOMPARE(shownRows(panel).mid(0, 2), (QStringList{"green", "red"}));
        // Row 1, "red", is clicked before row 0, "green". Row 0 shows field 4, stored as 3, and
        // row 1 shows field 1, stored as 0. The result "3,0" therefore follows the rows from top
        // to bottom, not the order of the clicks and not the order of the fields.
        click(panel->ansBtn(1));
        click(panel->ansBtn(0));
        QVERIFY(panel->enterBtn()->isVisible());
        click(panel->enterBtn());
        QCOMPARE(stored(0), QString("3,0"));
        // The panel was cleared before the host went on.
        QCOMPARE(panel->btnValue(0) + panel->btnValue(1), 0);
    }

    void anEmptyFieldBeforeAFilledOneIsNotLost()
    {
        // Answers in fields 1 and 3 with field 2 empty (a quiz the editor did not check).
        auto quiz = takeOf({{0, {"Pick", "one", "", "three"}, "1,x,0,x,x,x,x"}});
        quiz->setBooleanParams(7, true);
        // Twenty different shuffles are tried, since a single one might happen to put the fields
        // in a good order.
        for (quint32 seed = 1; seed <= 20; ++seed) {
            Globals::r = std::make_shared<QRandomGenerator>(seed);
            present(quiz, 0);
            QList<qint64> order = panel->answerOrder();
            QCOMPARE(order.size(), 7);
            // The two filled fields may come in either order, but must take the first two rows so
            // that no gap shows between them.
            QCOMPARE((QSet<qint64>{order.at(0), order.at(1)}), (QSet<qint64>{1, 3}));
            // Sorted, the order must be exactly 1 to 7, which proves that shuffling neither
            // dropped a field nor listed one twice.
            std::sort(order.begin(), order.end());
            QCOMPARE(order, (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
        }
        QCOMPARE(shownRows(panel).size(), 2);
    }

    void enterWithoutAnAnswerStoresNothing()
    {
        present(takeOf({kCapital, kCapital}), 0);
        // Called directly, because the Enter button is not offered before a choice is made.
        panel->hndlEnter();
        QCOMPARE(env->prompter.messages(), QStringList{"Please enter an answer before continuing."});
        QCOMPARE(env->prompter.shown().first().explanation, QString("Each question must have a correct answer."));
        // Still empty and not "*Time": a refused Enter leaves the question unanswered, unlike a
        // question whose time ran out.
        QCOMPARE(stored(0), QString());
        QCOMPARE(host->count("hndlEnterClicked"), 0);
        // Choosing shows the Enter button again.
        click(panel->ansBtn(2));
        QVERIFY(panel->enterBtn()->isVisible());
    }

    // The signal is handled inside sendUserAnswers, so the next question is already on the panel
    // when that call returns. Anything the panel cleared after sending the signal would wipe the
    // new question instead of the old one.
    void timeOutStoresWhatIsMarkedAndSparesTheNextQuestion()
    {
        auto quiz = takeOf({kCapital, kColours, {3, {"Pet?", "cat"}, "x"}});
        // Set here as well as in present, as the panel and the stored helper both work on the
        // global quiz.
        gCurQuiz = quiz;
        // The host as the test window is: it lays out the next question at once.
        connect(panel, &MultCtr::hndlEnterClicked, host.get(), [&] {
            quiz->incTakeNum();
            // After the third answer the take is at its end, and there is no further question to
            // lay out.
            if (!quiz->endOfTest()) {
                quiz->setTakeQues();
                panel->setTestQues(0);
            }
        });
        present(quiz, 0);
        panel->sendUserAnswers(true); // nothing chosen
        QCOMPARE(stored(0), QString("*Time"));
        // The handler has moved on during the call, so the checks that follow look at the second
        // question: its text and all four answers must have survived the end of the first.
        QCOMPARE(quiz->takeCurNum, 1);
        QCOMPARE(shownRows(panel), (QStringList{"red", "dog", "blue", "green"}));
        QCOMPARE(panel->quizFld(0)->toPlainText(), QString("Which are colours?"));
        click(panel->ansBtn(2));
        panel->sendUserAnswers(true); // time is up with one answer marked
        // Row 2 is field 3 in this unshuffled question, and stored answers count from zero, hence
        // "2". The mark is kept and no "*Time" replaces it.
        QCOMPARE(stored(1), QString("2"));
        QTest::keyClicks(panel->quizFld(1), "do");
        panel->sendUserAnswers(true);
        // A half-typed answer is stored as far as it got.
        QCOMPARE(stored(2), QString("do"));
    }

    void essayAndRankOrder()
    {
        // The items to rank are shuffled as well. A fixed seed makes the run repeatable, and the
        // later check that the order shown is not the right one depends on it.
        Globals::r = std::make_shared<QRandomGenerator>(7);
        auto quiz = takeOf({{5, {"Write about spring."}, ""}, {10, {"Order them"}, "one\ttwo\tthree\tfour"}});
        present(quiz, 0);
        QVERIFY(panel->essayFld()->isVisible() && panel->essayNotice()->isVisible());
        QCOMPARE(panel->essayNotice()->text(),
                 QString("Write your essay here. Click <Enter> or press cmd-Return when finished."));
        QTest::keyClicks(panel->essayFld(), "  Warm ");
        QVERIFY(panel->enterBtn()->isVisible());
        // Qt reports the Command key of macOS as the Control modifier, so this one key press
        // stands for the shortcut named in the notice.
        QTest::keyClick(panel->essayFld(), Qt::Key_Return, Qt::ControlModifier);
        // The blanks around the essay are trimmed, as they are for short answers.
        QCOMPARE(stored(0), QString("Warm"));

        // Typing the essay has already reported a chosen answer. The record is emptied so that the
        // count below belongs to the rank question alone.
        host->events.clear();
        present(quiz, 0, 1);
        QVERIFY(panel->RankTab()->isVisible());
        QVERIFY(panel->enterBtn()->isVisible()); // the order shown is already an answer
        QCOMPARE(host->count("answerChosen"), 1);
        const QStringList shown = panel->RankTab()->getAnsArray();
        QCOMPARE(QStringList(shown).size(), 4);
        QVERIFY(shown != (QStringList{"one", "two", "three", "four"}));
        click(panel->enterBtn());
        // A ranking is stored as the item texts themselves in the order shown, joined by tabs, and
        // not as positions.
        QCOMPARE(stored(1), shown.join('\t'));

        // An essay handed over empty counts as answered.
        present(quiz, 0);
        // No message appears and the question is not held back, in contrast to a choice question
        // without a choice.
        panel->hndlEnter();
        QCOMPARE(stored(0), QString("*Time"));
    }

    void presentationByKind()
    {
        auto quiz = takeOf({kCapital,
                            {4, {"Three animals", "cat", "cow", "dog"}, "x"},
                            {6, {"Essay with points", "Thesis", "", "Evidence"}, ""}});
        // Seventeen blank questions join the three above to make the total of 20 that the number
        // field shows.
        for (int i = 0; i < 17; ++i)
            quiz->getMyData().append(qData(0));
        QList<qint64> order;
        for (qint64 i = 0; i < 20; ++i)
            order << i;
        // The order is given afresh, because the take was started when the quiz had only three
        // questions.
        quiz->setTakeOrder(order);
        present(quiz, 0, 1);
        QCOMPARE(panel->quesNumFld()->text(), QString("Question #2 of 20"));
        QCOMPARE(panel->OrigNumFld()->text(), QString()); // the sequential range
        // The three rows are there but blank, so the test-taker is not shown the answers that the
        // editor stored in them.
        QCOMPARE(shownRows(panel), (QStringList{"", "", ""}));
        for (int p = 0; p < 3; ++p)
            QCOMPARE(panel->AnsPrpt(p)->text(), QString("Req. Answer"));
        QVERIFY(!panel->AnsPrpt(3)->isVisible());
        QVERIFY(panel->quizFld(0)->isReadOnly());
        QVERIFY(!panel->quizFld(1)->isReadOnly());
        QVERIFY(!panel->quizFld(1)->acceptDrops());

        // Position 0 now leads to index 2, the essay, so the heading says question 1 of 3 while
        // the second label gives its original number, 3. The total follows the length of the take
        // order, not the 20 questions in the quiz.
        quiz->myParams.giveMethod = 1;
        quiz->setTakeOrder({2, 0, 1});
        present(quiz, 0, 0);
        QCOMPARE(panel->quesNumFld()->text(), QString("Question #1 of 3"));
        QCOMPARE(panel->OrigNumFld()->text(), QString("Orig #3"));
        // The second point is empty and its row is hidden, but the others do not move up: they
        // keep the labels #1 and #3.
        QCOMPARE(shownRows(panel), (QStringList{"Thesis", "Evidence"}));
        QCOMPARE(panel->AnsPrpt(0)->text(), QString("Point #1"));
        QCOMPARE(panel->AnsPrpt(2)->text(), QString("Point #3"));
        QVERIFY(!panel->AnsPrpt(1)->isVisible());
        QVERIFY(panel->quizFld(1)->isReadOnly());
        QVERIFY(panel->essayFld()->isVisible());

        // Back in the editor the fields take typing and drops again.
        panel->myCreateSetup(0);
        QVERIFY(!panel->quizFld(0)->isReadOnly() && panel->quizFld(0)->acceptDrops());
    }

    void revisitingPutsTheAnswerBack()
    {
        auto quiz = takeOf({kColours, {3, {"Pet?", "cat"}, "x"}, {10, {"Order"}, "a\tb\tc"}, kCapital});
        quiz->setBooleanParams(7, true);
        // One answer for each question in turn: fields 4 and 1 chosen, a typed text, a ranking and
        // a time-out.
        give(*quiz, {"3,0", "  dog", "c\ta\tb", "*Time"});
        present(quiz, 2);
        // The answers are shuffled without a fixed seed here, so the rows are looked up by field.
        // The stored 3 must mark field 4 and the stored 0 field 1, wherever they landed.
        QCOMPARE(panel->btnValue(rowOf(4)), quint8(1));
        QCOMPARE(panel->btnValue(rowOf(1)), quint8(1));
        QCOMPARE(panel->btnValue(rowOf(2)) + panel->btnValue(rowOf(3)), 0);
        QVERIFY(panel->enterBtn()->isVisible());
        // A second click on a chosen answer of this kind takes the choice away, so only the stored
        // 0 remains.
        click(panel->ansBtn(rowOf(4))); // changed: only field 1 now
        click(panel->enterBtn());
        QCOMPARE(stored(0), QString("0"));

        present(quiz, 2, 1);
        // Put back exactly as stored, leading blanks included; trimming happens on the way in, and
        // give bypasses the panel.
        QCOMPARE(panel->quizFld(1)->toPlainText(), QString("  dog"));
        QVERIFY(panel->enterBtn()->isVisible());
        present(quiz, 2, 2);
        // The ranking comes back in the test-taker's own order and is not shuffled again.
        QCOMPARE(panel->RankTab()->getAnsArray(), (QStringList{"c", "a", "b"}));
        present(quiz, 2, 3); // a timed-out answer chooses nothing
        QCOMPARE(panel->btnValue(0) + panel->btnValue(1) + panel->btnValue(2), 0);
        // The pass over the unanswered questions puts nothing back.
        give(*quiz, {"dog"}, 1);
        present(quiz, 4, 1);
        QCOMPARE(panel->quizFld(1)->toPlainText(), QString());
    }

    // Ticks show the key and crosses show wrong choices. The ticked fields are therefore the same
    // in each row, whatever was answered.
    void reviewMarksTheGivenAnswer_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QList<qint64>>("tickedFields");
        QTest::addColumn<QList<qint64>>("crossedFields");
        QTest::addColumn<bool>("timedOut");
        // Key: fields 1, 3 and 4 right.
        QTest::newRow("right and wrong chosen") << "0,1" << QList<qint64>{1, 3, 4} << QList<qint64>{2} << false;
        QTest::newRow("all right") << "0,2,3" << QList<qint64>{1, 3, 4} << QList<qint64>{} << false;
        // The time-out mark is not read as a choice, so there is no cross, only the extra warning.
        QTest::newRow("timed out") << "*Time" << QList<qint64>{1, 3, 4} << QList<qint64>{} << true;
        QTest::newRow("nothing stored") << "" << QList<qint64>{1, 3, 4} << QList<qint64>{} << false;
    }
    void reviewMarksTheGivenAnswer()
    {
        QFETCH(QString, given);
        QFETCH(QList<qint64>, tickedFields);
        QFETCH(QList<qint64>, crossedFields);
        // Keeps the shuffle the same from run to run; the checks go through rowOf and would hold
        // for other orders too.
        Globals::r = std::make_shared<QRandomGenerator>(3);
        auto quiz = takeOf({kColours});
        quiz->setBooleanParams(7, true);
        give(*quiz, {given});
        present(quiz, 12);
        for (qint64 field = 1; field <= 4; ++field) {
            QCOMPARE(ticked(rowOf(field)), tickedFields.contains(field));
            QCOMPARE(crossed(rowOf(field)), crossedFields.contains(field));
            const int row = rowOf(field);
            // Only a visible tick is placed for this question, so its position is checked just for
            // the ticked rows: 6 pixels below the top of the row.
            if (ticked(row))
                QCOMPARE(panel->correctCnv(row)->y(), int(panel->vertPos()[row]) + 6);
            QVERIFY(!panel->ansBtn(row)->isVisible()); // no changing it now
        }
        QTEST(panel->timeOutWarn()->isVisible(), "timedOut");
        QVERIFY(!panel->enterBtn()->isVisible());
        revActionCtr *bar = panel->myRevActionCtr();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->x(), panel->width() / 2 - bar->width() / 2);
        QVERIFY(!bar->showExplBtn()->isVisible()); // no explanation
        QVERIFY(!bar->prevRevBtn()->isVisible());  // the first reviewed question
        QCOMPARE(env->prompter.messages(), QStringList());
        // In a larger window the bar is centred again and keeps its distance from the bottom.
        const int below = panel->height() - bar->geometry().bottom();
        host->resize(900, 1000);
        present(quiz, 12);
        QCOMPARE(bar->x(), panel->width() / 2 - bar->width() / 2);
        QCOMPARE(panel->height() - bar->geometry().bottom(), below);
    }

    void reviewOfTypedAndRankedAnswers()
    {
        // The first two questions get the same answer, "PARIS". With "match case" in the key it is
        // wrong, and without it right.
        auto quiz = takeOf({{3, {"Capital?", "Paris", "paris, France"}, "match case"},
                            {3, {"Capital?", "Paris"}, ""},
                            {4, {"Three animals", "cat", "cow", "dog"}, "x"},
                            {10, {"Order"}, "a\tb\tc\td"}});
        give(*quiz, {"PARIS", "PARIS", "cow\tcat", "a\tc\tb\td"});
        quiz->getMyData()[1].setExplanation("Paris has been the capital since 987.");
        present(quiz, 13);
        // A wrong short answer takes two rows. The first holds the accepted answer with a tick,
        // and the second holds what was typed, in red.
        QVERIFY(ticked(0));
        QCOMPARE(panel->quizFld(1)->toPlainText(), QString("Paris"));
        QVERIFY(crossed(0));
        // The cross of row 0 is drawn beside the second row, next to the wrong text, so its height
        // is taken from entry 1 of the row positions.
        QCOMPARE(panel->wrongCnv(0)->y(), int(panel->vertPos()[1]) + 6);
        QCOMPARE(panel->quizFld(2)->toPlainText(), QString("PARIS"));
        QVERIFY(panel->quizFld(2)->isVisible());
        // A cursor reports the format of the character before it, so position 1 gives the colour
        // of the first letter.
        QTextCursor c(panel->quizFld(2)->document());
        c.setPosition(1);
        QCOMPARE(c.charFormat().foreground().color(), QColor(0xFF, 0, 0));
        QVERIFY(panel->quizFld(1)->isReadOnly() && panel->quizFld(2)->isReadOnly());

        // Tells the panel that one question has been reviewed before this one, which is what makes
        // the button for going back appear.
        quiz->reviewCount = 1;
        present(quiz, 13, 1); // without the case rule the same answer is right
        QVERIFY(ticked(0) && !crossed(0));
        QVERIFY(!panel->quizFld(2)->isVisible());
        QVERIFY(panel->myRevActionCtr()->showExplBtn()->isVisible());
        QVERIFY(panel->myRevActionCtr()->prevRevBtn()->isVisible());

        present(quiz, 13, 2); // every required answer ticked; the typed ones are not shown
        QCOMPARE(shownRows(panel), (QStringList{"cat", "cow", "dog"}));
        QVERIFY(ticked(0) && ticked(1) && ticked(2) && !ticked(3));
        QVERIFY(!crossed(0) && !crossed(1));

        present(quiz, 13, 3);
        // The right order is shown, with "**" before each item the test-taker had misplaced. The
        // answer a, c, b, d agrees with the key in the first and last place, so b and c are
        // marked.
        QCOMPARE(panel->RankTab()->getAnsArray(), (QStringList{"a", "**b", "**c", "d"}));
        // The control that moves items is put away, so the ranking can no longer be changed.
        QVERIFY(!panel->RankTab()->rankPlusMinus()->isVisible());
        QVERIFY(!panel->quizFld(1)->isVisible());
    }

    void reviewBarEvents()
    {
        auto quiz = takeOf({kCapital, kCapital});
        give(*quiz, {"1", "0"});
        quiz->getMyData()[0].setExplanation("Paris.");
        present(quiz, 12);
        revActionCtr *bar = panel->myRevActionCtr();
        click(bar->showExplBtn());
        QVERIFY(panel->media()->explanation() && panel->media()->explanation()->isVisible());
        QCOMPARE(bar->showExplBtn()->myCaption, QString("Hide Explanation"));
        // A guarded pointer turns null when its object is destroyed, which lets the test see the
        // window go without touching freed memory.
        QPointer<ExplShowScrn> viewer = panel->media()->explanation();
        QTest::mouseClick(bar->nextRevBtn(), Qt::LeftButton);
        // Waits instead of checking at once, since the window may be destroyed only when the event
        // loop runs again.
        VTRY_VERIFY(!viewer);
        QCOMPARE(bar->showExplBtn()->myCaption, QString("Show Explanation"));
        // The flag tells the host the direction: true for the next question, false for the one
        // before.
        QCOMPARE(host->events.filter("revArrowClicked"), QStringList{"revArrowClicked(true)"});
        QTest::mouseClick(bar->prevRevBtn(), Qt::LeftButton);
        QCOMPARE(host->events.filter("revArrowClicked").last(), QString("revArrowClicked(false)"));
        click(bar->endRevBtn());
        QCOMPARE(host->count("endReview"), 1);
        // Enter does nothing in review.
        panel->hndlEnter();
        QCOMPARE(stored(0), QString("1"));
        QCOMPARE(host->count("hndlEnterClicked"), 0);
    }

    void practiceShowAnswer()
    {
        gPracticeMode = true;
        // The three questions cover a wrong choice, a wrong typed text and no answer at all.
        auto quiz = takeOf({kColours, {3, {"Pet?", "cat"}, "x"}, kCapital});
        present(quiz, 0);
        click(panel->ansBtn(1)); // "dog", wrong
        QVERIFY(panel->showAnsBtn()->isVisible());
        click(panel->showAnsBtn());
        QCOMPARE(host->count("suspendQuesTimer"), 1);
        // The answer is stored at the moment the key is revealed, before Enter, so that seeing the
        // key cannot improve it.
        QCOMPARE(stored(0), QString("1"));
        QVERIFY(ticked(0) && ticked(2) && ticked(3) && crossed(1));
        QVERIFY(!panel->showAnsBtn()->isVisible());
        QVERIFY(!panel->ansBtn(0)->isVisible()); // no changing it after seeing the key
        // Enter then only moves on: the answer stored is the one given before.
        panel->enterBtn()->show();
        click(panel->enterBtn());
        QCOMPARE(stored(0), QString("1"));
        QCOMPARE(host->count("hndlEnterClicked"), 1);
        QVERIFY(!crossed(1)); // the practice marks are put away

        present(quiz, 0, 1);
        QTest::keyClicks(panel->quizFld(1), "dog");
        QVERIFY(panel->showAnsBtn()->isVisible());
        click(panel->showAnsBtn());
        QCOMPARE(stored(1), QString("dog"));
        // The typed field now shows the right answer and the test-taker's text has moved to the
        // field below. The stored answer must have been taken before this swap.
        QCOMPARE(panel->quizFld(1)->toPlainText(), QString("cat"));
        QCOMPARE(panel->quizFld(2)->toPlainText(), QString("dog"));

        // Nothing chosen: the empty answer is stored as it is, only the ticks show.
        present(quiz, 0, 2);
        // Nothing was chosen, so the panel has not offered the button, and the test has to show it
        // to reach this case.
        panel->showAnsBtn()->show();
        click(panel->showAnsBtn());
        QCOMPARE(stored(2), QString());
        QVERIFY(ticked(rowOf(2)));
        // The next question starts clean.
        present(quiz, 0, 0);
        QVERIFY(!ticked(0) && !panel->timeOutWarn()->isVisible());
    }

    // Each row sends its characters one at a time. Three of them stand for keys: \r for Return,
    // \x03 for Enter on the keypad and \x1b for Escape. When an answer is handed in the panel is
    // cleared, which is why those rows expect nothing chosen.
    void keys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("chosen"); // rows chosen after the keys, as letters
        QTest::addColumn<int>("beeps");
        QTest::addColumn<int>("handedIn");
        QTest::newRow("letters choose rows") << 0 << "b"
                                             << "B" << 0 << 0;
        QTest::newRow("upper case too") << 0 << "D"
                                        << "D" << 0 << 0;
        // On a question with one right answer a new letter replaces the choice before it, so "ac"
        // leaves only C.
        QTest::newRow("single answer keeps one") << 0 << "ac"
                                                 << "C" << 0 << 0;
        // Four answers are filled, so A to D are valid, and E points at an empty row and beeps.
        QTest::newRow("beyond the last answer") << 0 << "e"
                                                << "" << 1 << 0;
        // G names the last of the seven rows, the far end of the letters that can stand for a row.
        QTest::newRow("G of four answers") << 0 << "g"
                                           << "" << 1 << 0;
        QTest::newRow("a digit") << 0 << "1"
                                 << "" << 1 << 0;
        // The space bar repeats the question only while speech is on; with speech off it counts as
        // a wrong key.
        QTest::newRow("space without speech") << 0 << " "
                                              << "" << 1 << 0;
        QTest::newRow("Return hands in") << 0 << "a\r"
                                         << "" << 0 << 1;
        QTest::newRow("Enter hands in on revisit") << 2 << "b\x03"
                                                   << "" << 0 << 1;
        QTest::newRow("Return in the unanswered pass") << 4 << "c\r"
                                                       << "" << 0 << 1;
        QTest::newRow("Escape is only consumed") << 0 << "\x1b"
                                                 << "" << 0 << 0;
    }
    void keys()
    {
        QFETCH(int, mode);
        QFETCH(QString, keys);
        auto quiz = takeOf({{0, {"Pick", "w", "x", "y", "z"}, "1,0,0,0,x,x,x"}, kCapital});
        present(quiz, quint8(mode));
        // A choice question has no text to type, so the focus rests in a separate key field that
        // receives the letters.
        QCOMPARE(QApplication::focusWidget(), panel->stlFocus());
        for (const QChar c : keys) {
            if (c == u'\r')
                key(Qt::Key_Return);
            else if (c == QChar(3))
                key(Qt::Key_Enter, Qt::KeypadModifier);
            else if (c == QChar(27))
                key(Qt::Key_Escape);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
        QString chosen;
        for (int r = 0; r < 7; ++r)
            if (panel->btnValue(r))
                chosen += QChar(u'A' + r);
        QTEST(chosen, "chosen");
        QTEST(env->prompter.beeps(), "beeps");
        QTEST(host->count("hndlEnterClicked"), "handedIn");
        QCOMPARE(panel->stlFocus()->text(), QString()); // no key was typed into the key field
    }

    void keysOfTypedAnswers()
    {
        gSpeechOn = true;
        present(takeOf({{3, {"Pet?", "cat"}, "x"}}), 0);
        // Showing the question has already spoken it, so the record is emptied to hear only what
        // the keys cause.
        Speaker::instance().clearSpoken();
        QTest::keyClick(panel->quizFld(1), Qt::Key_Space);
        QCOMPARE(panel->quizFld(1)->toPlainText(), QString(" ")); // typed, not spoken
        QVERIFY(Speaker::instance().spoken().isEmpty());
        QVERIFY(panel->enterBtn()->isVisible() && !panel->showAnsBtn()->isVisible());
        // Plain space belongs to the text here, so speaking again needs the Control modifier. On a
        // choice question the space bar alone does it.
        QTest::keyClick(panel->quizFld(1), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(Speaker::instance().spoken().size(), 1);
        QVERIFY(Speaker::instance().spoken().first().startsWith("Question number 1"));
        // The question itself takes no typing.
        QTest::keyClicks(panel->quizFld(0), "xyz");
        QCOMPARE(panel->quizFld(0)->toPlainText(), QString("Pet?"));
        // Prepare sets no speech switch, so a test that turns speech on turns it off again at its
        // end.
        gSpeechOn = false;
    }

    void speech_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("phrases");
        // The same pause text that prepare puts in gPause; it follows each piece of the expected
        // phrases.
        const QString p = ". \n";
        const QString question = "Question number 1" + p + "Capital of France?" + p;
        const QString answers =
            "Answer A" + p + "Rome" + p + "Answer B" + p + "Paris" + p + "Answer C" + p + "Oslo" + p;
        // The question and all its answers go out as one phrase, so the list has a single entry.
        QTest::newRow("first showing") << 0 << "" << QStringList{question + answers};
        QTest::newRow("revisit with a choice")
            << 2 << "1" << QStringList{question + answers, "You have selected: Paris" + p};
        QTest::newRow("revisit, nothing chosen") << 2 << "" << QStringList{question + answers};
        // This review leaves out the list of answers and names the right one in a phrase of its
        // own.
        QTest::newRow("missed review") << 12 << "0" << QStringList{question, "A correct answer is: Paris" + p};
        // The whole review reads the question with its answers, and adds neither the right answer
        // nor the one chosen.
        QTest::newRow("whole review") << 13 << "0" << QStringList{question + answers};
    }
    void speech()
    {
        QFETCH(int, mode);
        QFETCH(QString, given);
        gSpeechOn = true;
        auto quiz = takeOf({kCapital});
        give(*quiz, {given});
        // Emptied right before the question is shown, so that the record compared below holds only
        // what this showing says.
        Speaker::instance().clearSpoken();
        present(quiz, quint8(mode));
        QTEST(Speaker::instance().spoken(), "phrases");
        gSpeechOn = false;
    }

    void speechOfShuffledAnswersAndRubric()
    {
        gSpeechOn = true;
        const QString p = ". \n";
        auto quiz = takeOf({{0, {"Q", "one", "two", "three"}, "0,1,0,x,x,x,x"},
                            {6, {"Essay", "Thesis", "Evidence"}, ""},
                            {3, {"Pet?", "cat"}, "x"}});
        quiz->setBooleanParams(7, true);
        // The same search by seed as in the choice test, here for the order 3, 1, 2, which places
        // each answer in a row other than its own.
        quint32 seed = 0;
        do {
            Globals::r = std::make_shared<QRandomGenerator>(++seed);
            present(quiz, 0);
        } while (panel->answerOrder().mid(0, 3) != QList<qint64>{3, 1, 2} && seed < 500);
        // Each try of the loop has spoken once, so only the last phrase belongs to the order that
        // was found. The letters follow the rows: A is "three", though it is stored in field 3.
        QCOMPARE(Speaker::instance().spoken().last(), "Question number 1" + p + "Q" + p + "Answer A" + p + "three" + p +
                                                          "Answer B" + p + "one" + p + "Answer C" + p + "two" + p);
        QTest::keyClicks(panel->stlFocus(), "b");
        QCOMPARE(panel->btnValue(1), quint8(1));
        QTest::keyClick(panel->stlFocus(), Qt::Key_Space); // the space bar speaks again
        QVERIFY(Speaker::instance().spoken().last().startsWith("Question number 1"));
        present(quiz, 0, 1);
        QCOMPARE(Speaker::instance().spoken().last(),
                 "Question number 2" + p + "Essay" + p + "Point 1" + p + "Thesis" + p + "Point 2" + p + "Evidence" + p);
        give(*quiz, {"dog"}, 2);
        Speaker::instance().clearSpoken();
        present(quiz, 2, 2);
        // For a typed answer the revisit says "You have entered", in place of the "You have
        // selected" used for a choice.
        QCOMPARE(Speaker::instance().spoken(),
                 (QStringList{"Question number 3" + p + "Pet?" + p, "You have entered" + p + "dog" + p}));
        Speaker::instance().clearSpoken();
        // Called with true, it must say nothing even though speech is on.
        panel->doSpeakStart(true);
        QVERIFY(Speaker::instance().spoken().isEmpty());
        gSpeechOn = false;
    }

    // The record is an address, a comma and a number that says when the link appears: 1 with the
    // question, 2 on review, 3 with the explanation, 4 in all of these. Without a number the link
    // stays hidden.
    void linkByMode_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QList<int>>("shownIn");
        const QList<int> all{0, 2, 4, 12, 13};
        QTest::newRow("with the question") << "http://example.org/a,1" << all;
        QTest::newRow("all of these") << "http://example.org/a,4" << all;
        QTest::newRow("on review only") << "http://example.org/a,2" << QList<int>{12, 13};
        // The link belongs with the explanation in this case, so the panel itself shows it in none
        // of the modes.
        QTest::newRow("with the explanation") << "http://example.org/a,3" << QList<int>{};
        QTest::newRow("no choice") << "http://example.org/a" << QList<int>{};
        QTest::newRow("none") << "" << QList<int>{};
    }
    void linkByMode()
    {
        QFETCH(QString, record);
        QFETCH(QList<int>, shownIn);
        auto quiz = takeOf({kCapital});
        give(*quiz, {"1"});
        quiz->getMyData()[0].setURL(record);
        // One panel goes through the modes in turn, so a link left over from the mode before would
        // be noticed.
        for (int mode : {0, 2, 4, 12, 13}) {
            present(quiz, quint8(mode));
            QCOMPARE(panel->myShowURL()->isVisible(), shownIn.contains(mode));
            if (panel->myShowURL()->isVisible())
                QCOMPARE(panel->myShowURL()->text(), QString("Click to visit: http://example.org/a"));
            const QTextEdit *q = panel->quizFld(0);
            // Checked for a hidden link too: it is placed one pixel below the question field in
            // either case.
            QCOMPARE(panel->myShowURL()->y(), q->y() + q->height() + 1);
        }
    }

    // The sound button and its notice show; or, where the media framework of a machine
    // without sound refused the file this time, the panel says so in their place.
    bool soundShown()
    {
        // No message means the file was opened, and then both the button and its notice must be
        // there.
        if (env->prompter.messages().isEmpty())
            return panel->playSndBtn()->isVisible() && panel->playSndNotice()->isVisible();
        const bool refused = env->prompter.messages().first().endsWith("was unable to open that sound") &&
                             panel->notFoundTxt()->text() == QLatin1String("Sound File Not Found") &&
                             !panel->playSndBtn()->isVisible();
        // The refusal has been dealt with, so it is cleared. Left in place, it would make the next
        // call take the refusal path as well.
        env->prompter.clear();
        return refused;
    }

    void mediaAroundTheQuestion()
    {
        MediaFixture::writePicture("p.png");
        MediaFixture::writeWav("s.wav");
        auto quiz = takeOf({kCapital, kCapital, kCapital, kCapital});
        quiz->getMyData()[0].setMediaAsArray("p.png");
        // Several media items are written as file names with tabs between them, shown in that
        // order.
        quiz->getMyData()[1].setMediaAsArray("p.png\ts.wav");
        quiz->getMyData()[2].setMediaAsArray("s.wav");
        quiz->getMyData()[3].setMediaAsArray("gone.png");
        QList<QString> events;
        connect(panel, &MultCtr::resizeMyParent, host.get(), [&] { events << "resize"; });

        present(quiz, 0); // one picture: a thumbnail to click
        QVERIFY(panel->myThumbCtr()->isVisible() && panel->clickNoticeLbl()->isVisible());
        QVERIFY(!panel->testPrevNextCtr()->isVisible() && !panel->playSndBtn()->isVisible());
        QVERIFY(!panel->media()->viewer());
        // The thumbnail's signal is sent directly, so the test does not depend on where the
        // picture lies within its frame.
        Q_EMIT panel->myThumbCtr()->hndlClick(panel->myThumbCtr()->myPic, MediaClip());
        QVERIFY(panel->media()->viewer() && panel->media()->viewer()->amIOpen());
        Q_EMIT panel->myThumbCtr()->hndlClick(panel->myThumbCtr()->myPic, MediaClip());
        QCOMPARE(events, QStringList{"resize"}); // the same window again
        panel->checkOpenPicScrn();               // the host leaves the question
        VTRY_VERIFY(!panel->media()->viewer() || !panel->media()->viewer()->amIOpen());

        present(quiz, 0, 1); // a picture then a sound: the viewer at once, 1 of 2
        QVERIFY(panel->media()->viewer() && panel->media()->viewer()->amIOpen());
        QVERIFY(panel->testPrevNextCtr()->isVisible() && !panel->myThumbCtr()->isVisible());
        Q_EMIT panel->testPrevNextCtr()->nextClicked();
        // Either of two outcomes ends the wait: the viewer has gone, or the sound was not held
        // because the machine refused it.
        VTRY_VERIFY(!panel->media()->viewer() || !panel->media()->soundHeld());
        QVERIFY2(soundShown(), qPrintable(env->prompter.messages().join(" / ")));
        QCOMPARE(panel->playSndNotice()->text(), QString("Hear Sound"));
        Q_EMIT panel->testPrevNextCtr()->prevClicked(); // back to the picture: a new viewer
        QVERIFY(panel->media()->viewer() && panel->media()->viewer()->amIOpen());
        // The three entries are the viewer opened from the thumbnail, the one opened with the
        // second question, and the one opened on going back to the picture.
        QCOMPARE(events, (QStringList{"resize", "resize", "resize"}));
        QVERIFY(!panel->playSndBtn()->isVisible());

        panel->checkOpenPicScrn();
        present(quiz, 0, 2); // a single sound: only its button
        QVERIFY2(soundShown(), qPrintable(env->prompter.messages().join(" / ")));
        QVERIFY(!panel->testPrevNextCtr()->isVisible() && !panel->myThumbCtr()->isVisible());
        QVERIFY(!panel->clickNoticeLbl()->isVisible());

        present(quiz, 0, 3); // a missing file
        QVERIFY(panel->notFoundTxt()->isVisible());
        QCOMPARE(panel->notFoundTxt()->text(), QString("Media Item Not Found"));
        env->prompter.clear(); // the media list's own message

        // The same question is shown again without media, so that the "not found" text from the
        // step before must be cleared too.
        quiz->getMyData()[3].setMediaAsArray(QString());
        present(quiz, 0, 3); // no media after a sound: everything hidden
        for (QWidget *w :
             {static_cast<QWidget *>(panel->playSndBtn()), static_cast<QWidget *>(panel->playSndNotice()),
              static_cast<QWidget *>(panel->testPrevNextCtr()), static_cast<QWidget *>(panel->myThumbCtr()),
              static_cast<QWidget *>(panel->clickNoticeLbl()), static_cast<QWidget *>(panel->notFoundTxt())})
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        QVERIFY(!panel->media()->soundHeld());
    }

    // The colour the sound button shows on its face, above its glyph, and the one the picture
    // gives there when drawn over the whole button.
    static QColor soundFace(Canvas *button) { return button->grab().toImage().pixelColor(button->width() / 2, 6); }
    static QColor pictureFace(const QString &name, QSize size)
    {
        const QImage pic = PanelPictures::picture(name);
        // A picture that cannot be loaded gives an invalid colour, which sameColour refuses to
        // match with anything.
        if (pic.isNull())
            return QColor();
        // The image gets the button's size and a transparent ground, so the picture is scaled as
        // on the button and the sampled point, 6 pixels from the top at half the width, means the
        // same in both.
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        // The painter is a temporary and ends with this statement, so the drawing is complete
        // before the pixel is read.
        QPainter(&drawn).drawImage(QRect(QPoint(), size), pic);
        return drawn.pixelColor(size.width() / 2, 6);
    }
    static bool sameColour(const QColor &a, const QColor &b)
    {
        // Scaling and screen formats can shift a colour slightly, so each channel may differ by up
        // to 11.
        return a.isValid() && b.isValid() && qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
               qAbs(a.blue() - b.blue()) < 12;
    }

    void soundButtonAndReviewOnlyMedia()
    {
        MediaFixture::writeWav("s.wav");
        MediaFixture::writePicture("key.png");
        auto quiz = takeOf({kCapital, kCapital});
        quiz->getMyData()[0].setMediaAsArray("s.wav");
        // The "^^" after the name keeps the picture back until the review.
        quiz->getMyData()[1].setMediaAsArray("key.png^^");
        give(*quiz, {"1", "1"});
        present(quiz, 0);
        QVERIFY2(soundShown(), qPrintable(env->prompter.messages().join(" / ")));
        // The button's two faces: "play" (green) while ready, "stop" (red) while playing.
        const QSize size = panel->playSndBtn()->size();
        QVERIFY(!PanelPictures::picture("play2").isNull() && !PanelPictures::picture("stop2").isNull());
        // The two faces must be clearly green and clearly red. If they were nearly alike, the
        // comparisons with the button below would prove nothing.
        QVERIFY(pictureFace("play2", size).green() > pictureFace("play2", size).red() + 60);
        QVERIFY(pictureFace("stop2", size).red() > pictureFace("stop2", size).green() + 60);
        // On a machine that refused the sound there is nothing to play, so the playing part is
        // passed over.
        if (panel->media()->soundHeld()) {
            QVERIFY2(sameColour(soundFace(panel->playSndBtn()), pictureFace("play2", size)),
                     qPrintable(soundFace(panel->playSndBtn()).name()));
            click(panel->playSndBtn());
            QCOMPARE(panel->playSndNotice()->text(), QString("Stop Sound"));
            // The "stop" face is compared only while the sound is really running, because playback
            // may already have ended or failed by then.
            if (panel->sndTimer()->isActive() && panel->media()->soundPlaying())
                QVERIFY2(sameColour(soundFace(panel->playSndBtn()), pictureFace("stop2", size)),
                         qPrintable(soundFace(panel->playSndBtn()).name()));
            QVERIFY(panel->sndTimer()->isActive());
            // Half a second of sound ends by itself: the button shows "play" again, the notice stays.
            VTRY_VERIFY(!panel->sndTimer()->isActive());
            QCOMPARE(panel->playSndNotice()->text(), QString("Stop Sound"));
        }
        panel->checkOpenPicScrn();

        // A picture shown only after grading.
        present(quiz, 2, 1);
        // The revisit comes before grading, so there is no thumbnail; the whole review of the same
        // question then shows it.
        QVERIFY(!panel->myThumbCtr()->isVisible());
        present(quiz, 13, 1);
        QVERIFY(panel->myThumbCtr()->isVisible() && panel->clickNoticeLbl()->isVisible());
    }

    void escapeClosesTheViewer()
    {
        MediaFixture::writePicture("p.png");
        auto quiz = takeOf({kCapital});
        quiz->getMyData()[0].setMediaAsArray("p.png");
        present(quiz, 0);
        Q_EMIT panel->myThumbCtr()->hndlClick(panel->myThumbCtr()->myPic, MediaClip());
        QPointer<seeMediaScrn> viewer = panel->media()->viewer();
        QVERIFY(viewer && viewer->amIOpen());
        // Opening the viewer may have made it the active window. The host is brought back so that
        // Escape reaches the panel and not the viewer.
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get(), eventLimitMs()));
        panel->stlFocus()->setFocus();
        QTest::keyClick(panel->stlFocus(), Qt::Key_Escape);
        VTRY_VERIFY(!viewer || !viewer->amIOpen());
        // With a viewer open, Escape has something to do and is not treated as a wrong key.
        QCOMPARE(env->prompter.beeps(), 0);
    }

    void screenshots()
    {
        auto quiz = takeOf({kColours});
        give(*quiz, {"0,1"});
        quiz->getMyData()[0].setExplanation("Dogs are animals.");
        // Practice mode brings the "Show Answer" button into the first picture. It is switched off
        // again before the review is drawn.
        gPracticeMode = true;
        present(quiz, 4);
        // Mode 4 does not put the stored "0,1" back, so the picture shows just these two choices.
        // The review picture uses the stored answer, with "dog" crossed.
        click(panel->ansBtn(0));
        click(panel->ansBtn(2));
        VERIFY_SCREENSHOT(host.get(), QStringLiteral("choice-kind1-mode4"));
        gPracticeMode = false;
        present(quiz, 13);
        VERIFY_SCREENSHOT(host.get(), QStringLiteral("choice-kind1-mode13"));
    }
};

// The test class is declared in this source file, so its generated meta-object code has to be
// included after it for the slots and signals to link.
VENDREL_TEST_MAIN(TestChoiceTake, QApplication)
#include "tst_choiceTake.moc"
