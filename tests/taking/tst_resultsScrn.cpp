// ctest: waits
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/DbFixture.h"
#include "app/Globals.h"
#include "app/SqlDatabase.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "model/TakeQuiz.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "platform/Speaker.h"
#include "platform/rtf/Rtf.h"
#include "support/DamagedCurl.h"
#include "support/PrintChecks.h"
#include "taking/resultsScrn.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sqlite3.h>

using namespace Globals;

namespace {
const QString kSaved = QStringLiteral("Your scores were successfully saved to the database");
const QString kCompleted = QStringLiteral("Your test is completed.");
const QString kSavedMisses =
    QStringLiteral("Your missed answers have been saved to the database. When you elect to take this test again, you "
                   "will have the chance to take only your missed questions.");
// The tests queue their answers under this exact text, so the wording here must match the question
// the window asks.
const QString kReplaceQuestion =
    QStringLiteral("You have a previous misses list for this quiz. Replace the previous list?");

// A quiz of the layout (TakeQuiz's letters): question n (from 1) reads "Question n"; a choice
// question's first answer is the right one; matching item i (from 0 in its group) is answered
// by the letter A + i; every question is worth one point.
std::shared_ptr<vdrQuiz> makeQuiz(const QString &layout)
{
    // The file name fixes what later checks expect: the window, the stored rows and the copied
    // text show it as "Unit 3", without the extension.
    auto quiz = TakeQuiz::make(layout, QStringLiteral("Unit 3.vdr2"));
    quiz->setBooleanParams(3, true); // review after grading
    quiz->setBooleanParams(4, true); // see the score
    // Position within the current matching group. It lives outside the loop so that it carries
    // over from one item of a group to the next.
    int item = 0;
    for (int i = 0; i < quiz->getMyData().size(); ++i) {
        qData &q = quiz->getMyData()[i];
        q.setCurrentText(0, Rtf::fromPlainText(QStringLiteral("Question %1").arg(i + 1)));
        if (q.QType() == 2) {
            // A new group starts its letters again. Without this reset a second group would go on
            // from the last letter of the first one.
            if (q.getQorA(3) == QStringLiteral("First Match"))
                item = 0;
            q.setCurrentText(0, QStringLiteral("Item %1").arg(i + 1)); // matching items are plain text
            // The letter is taken before the counter moves on: the group's first item gets A (item
            // 0), its fourth D (item 3).
            q.setCorAns(QString(QChar(u'A' + item++)));
        } else {
            // Goes with answerFor, where "0" is the right choice and "1" a wrong one. Essays get
            // this value too, but answerFor answers them with text.
            q.setCorAns(QStringLiteral("1,0"));
        }
    }
    return quiz;
}

// The answer that grades question q right (or wrong).
QString answerFor(vdrQuiz &quiz, qint64 q, bool right)
{
    // Here q is the index in the stored quiz, counted from 0, and not the position in the take.
    const qData &d = quiz.getMyData(q);
    // "Z" is wrong for a matching item as long as its group has fewer than 26 items, since
    // makeQuiz hands out letters from A and item 25 would be the first to get Z.
    if (d.QType() == 2)
        return right ? d.CorAns() : QStringLiteral("Z");
    // An essay gets the same text whether right or wrong is asked for. Listing its position as
    // missed therefore changes nothing; it waits for grading either way.
    if (d.QType() == 5 || d.QType() == 6)
        return QStringLiteral("My essay");
    return right ? QStringLiteral("0") : QStringLiteral("1");
}

// Gives the quiz in the order (stored numbers from 1, all questions when empty) to Ann Lee,
// missing the questions at the take positions (from 1) listed, and grades the take. The
// quiz and the taker become the current ones.
void gradeTake(const std::shared_ptr<vdrQuiz> &quiz, QList<int> order, const QList<int> &missedPositions)
{
    // getTotalQs() is the highest index and not the count: it gives 4 for five questions, so the
    // loop needs the + 1 to run from 1 to 5.
    if (order.isEmpty())
        for (int n = 1; n <= quiz->getTotalQs() + 1; ++n)
            order << n;
    quiz->initForTake();
    QList<qint64> indices;
    // The tests speak of questions from 1, the quiz indexes them from 0: the order 4, 1, 5, 2, 3
    // becomes 3, 0, 4, 1, 2.
    for (int n : order)
        indices << n - 1;
    quiz->setTakeOrder(indices);
    for (int p = 0; p < indices.size(); ++p) {
        // Two numberings meet here. takeCurNum and missedPositions go by the place in the take,
        // answerFor by the stored index. With the order 4, 1, 5, 2, 3 and positions 1 and 4
        // missed, p = 0 answers index 3 wrongly and p = 3 answers index 1 wrongly, so stored
        // questions 4 and 2 are the misses.
        quiz->takeCurNum = p;
        quiz->setStudentAns(answerFor(*quiz, indices.at(p), !missedPositions.contains(p + 1)));
    }
    // setUpResults is given neither the quiz nor the taker, so both have to be in place as globals
    // before a test shows the window.
    gCurQuiz = quiz;
    TakeQuiz::takeAs(quiz->quizName);
    // Again the highest index, which is why the stored TotQs is one less than the number of
    // questions.
    gCurTester->quizTotalQs = quiz->getTotalQs();
    quiz->gradeTheTest();
}

// Reads the cells of one column from top to bottom. An empty list gives no cells, while a row with
// a blank cell gives an empty string, so comparing the result checks the number of rows as well as
// their text.
QStringList column(printingLB *list, int c)
{
    QStringList cells;
    for (int r = 0; r < list->ListCount(); ++r)
        cells << list->Cell(r, c);
    return cells;
}

// Picks a row as a user would, with a mouse click at its middle. visualItemRect answers in the
// viewport's coordinates, so the click has to go to the viewport and not to the list. The row must
// exist and be scrolled into view.
void clickRow(printingLB *list, int row)
{
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    WindowTest::clickAt(list->viewport(), r.center());
}

// The stored takes with their columns joined by "|", in the order of the SELECT. There is no
// WHERE, so comparing the result with a single row also shows that nothing else was stored.
QString scoreRows()
{
    return DbFixture::sqlite(
        QStringLiteral("SELECT TakeID, StID, TotQs, QName, StName, StClass, rawScore, missList FROM ScoreData"));
}

// The words pdftotext finds on the pages, with their boxes: (word, xMin, yMax).
QList<std::tuple<QString, double, double>> pdfWords(const QString &pdf)
{
    // With -bbox pdftotext writes one element for each word with its box in points, measured from
    // the page's top left corner; the last "-" sends this to standard output.
    const QString html = PrintChecks::toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, "-"});
    // Captures xMin, yMax and the word, in that order, and skips yMin and xMax. yMax is the bottom
    // of the word's box, which lies near the baseline but not on it, so callers compare it with
    // some tolerance. Characters escaped in the output, such as an ampersand, stay escaped.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<std::tuple<QString, double, double>> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}
} // namespace

// Tests the results window with real takes. The usual path is makeQuiz, any change to the quiz's
// settings, gradeTake and then showResults, whose steps look at the live window and whose return
// value tells how the showing ended. Many tests expect take number 1 or compare the whole
// ScoreData table, so each test, and each data row, must start without stored takes.
class TestResultsScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void firstShowingStoresOnce();
    void scoreDisplay_data();
    void scoreDisplay();
    void missedQuestionsInTakeOrder();
    void essayMissesAndForbiddenReview();
    void closeBoxMeansClose();
    void failedStoreSaysSo_data();
    void failedStoreSaysSo();
    void busyDatabaseTryAgain();
    void emailNotice();
    void gradingLoadsNoMailLibrary();
    void takeStoredBesideADamagedMailLibrary_data();
    void takeStoredBesideADamagedMailLibrary();
    void categoryReportCountsTheTake();
    void officialSheetPrinted();
    void savedMissesWholeGroups();
    void keysAndSpeech_data();
    void keysAndSpeech();

protected:
    // The clipboard is shared by the whole process. Emptied here, it cannot satisfy a test with
    // text that an earlier one copied.
    void setUpTest() override { QGuiApplication::clipboard()->clear(); }

private:
    // Shows the results (first showing or not), runs steps on the window once it is up and
    // returns the choice the showing ended with.
    int showResults(bool first, const std::function<void(resultsScrn *)> &steps);
};

// The steps must be registered before setUpResults, because that call returns only when the
// showing has ended; they run while it is still in progress. For the same reason the steps may
// capture the test's locals by reference. Steps may also finish without closing the window, as
// those of scoreDisplay do.
int TestResultsScrn::showResults(bool first, const std::function<void(resultsScrn *)> &steps)
{
    expectModal(QStringLiteral("resultsScrn"), [steps](QWidget *w) {
        auto *r = qobject_cast<resultsScrn *>(w);
        // A failing check in here leaves only this lambda. The test function itself carries on
        // after the showing, so its later checks may fail as a consequence.
        QVERIFY(r);
        // Focus, geometry and clicks mean little before the window is on screen, so the steps wait
        // for it to be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(r, eventLimitMs()));
        steps(r);
    });
    return resultsScrn::instance()->setUpResults(first);
}

void TestResultsScrn::firstShowingStoresOnce()
{
    // 17 of 20: five questions worth 5, 5, 4, 3 and 3 points; the last one missed.
    auto quiz = makeQuiz(QStringLiteral("00000"));
    // The points add up to 20. Missing the last question loses 3, which leaves 17, and 17 / 20 is
    // the 85% checked below.
    const int points[] = {5, 5, 4, 3, 3};
    for (int i = 0; i < 5; ++i)
        quiz->getMyData()[i].setQPts(quint8(points[i]));
    gradeTake(quiz, {}, {5});

    // A guarded pointer: it turns null when the window is destroyed, which lets the test tell a
    // window that is hidden for a review from one that is gone.
    QPointer<resultsScrn> first;
    int choice = showResults(true, [&](resultsScrn *w) {
        first = w;
        QCOMPARE(w->windowTitle(), QStringLiteral("Quiz Results"));
        QCOMPARE(w->content()->size(), QSize(800, 620));
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->nameFld()->text(), QStringLiteral("Ann Lee"));
        QCOMPARE(w->quizNameFld()->text(), QStringLiteral("Unit 3"));
        // The whole text is compared, so this also shows that a quiz without a results address
        // adds no notice about e-mail.
        QCOMPARE(w->noticeFld()->toPlainText(),
                 QStringList({QStringLiteral("Saving your score..."), kSaved, kCompleted}).join(u'\n'));
        QCOMPARE(w->rawFld()->text(), QStringLiteral("17 of 20"));
        QCOMPARE(w->percentFld()->text(), QStringLiteral("85%"));
        QCOMPARE(w->resultsTakeID, QStringLiteral("1"));
        QVERIFY(w->missedList()->isVisible());
        // The number after "#" is the place in the take. It equals the question's own number here
        // only because the quiz was given in its stored order.
        QCOMPARE(column(w->missedList(), 0), QStringList{QStringLiteral("#5")});
        QCOMPARE(column(w->missedList(), 1), QStringList{QStringLiteral("Question 5")});
        QCOMPARE(w->closeBtn()->myCaption, QStringLiteral("Close Results"));
        QVERIFY(w->closeBtn()->isActBtn);
        for (newCnvBtn *b :
             {w->printBtn(), w->copyBtn(), w->reviewBtn(), w->revAllQsBtn(), w->createTestBtn(), w->closeBtn()})
            QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
        QVERIFY(w->clickNotice()->isVisible());
        QVERIFY(!w->cancelEmailBtn()->isVisible());
        QVERIFY(w->stlFocus()->hasFocus());
        screenshot(w, QStringLiteral("resultsScrn_score"));
        click(w->reviewBtn());
    });
    QCOMPARE(choice, int(resultsScrn::ReviewMisses));
    // Leaving for a review hides the window but must not destroy it, since the next showing, with
    // false, brings the same one back.
    QVERIFY(first && first->isHidden());
    // Take 1 of student 12. TotQs is 4 for five questions, and the last field lists the one missed
    // question, number 5.
    QCOMPARE(scoreRows(), QStringLiteral("1|12|4|Unit 3|Ann Lee|Room 4|17 of 20|5"));

    // Back from the review: the same window as it was left, nothing stored again.
    choice = showResults(false, [&](resultsScrn *w) {
        QCOMPARE(w, first.data());
        // One occurrence means the second showing kept the old notices and did not go through the
        // store again.
        QCOMPARE(w->noticeFld()->toPlainText().count(kSaved), 1);
        QCOMPARE(w->rawFld()->text(), QStringLiteral("17 of 20"));
        click(w->revAllQsBtn());
    });
    QCOMPARE(choice, int(resultsScrn::ReviewAll));
    choice = showResults(false, [&](resultsScrn *w) { click(w->closeBtn()); });
    QCOMPARE(choice, int(resultsScrn::CloseResults));
    // Closing, unlike a review, destroys the window. That may happen only once events are
    // processed, hence the wait in place of a plain check.
    VTRY_VERIFY(!first);
    QCOMPARE(DbFixture::sqlite(QStringLiteral("SELECT COUNT(*) FROM ScoreData")), QStringLiteral("1"));
}

void TestResultsScrn::scoreDisplay_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QList<int>>("missed"); // take positions
    QTest::addColumn<bool>("noPoints");
    QTest::addColumn<bool>("seeScore");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("missList");

    // Two of three points are 66.7%, shown rounded to 67%.
    QTest::newRow("score") << "000" << QList<int>{2} << false << true << "2 of 3"
                           << "67%"
                           << "2";
    // With no points to earn there is nothing to divide by, so dashes stand in for the percentage.
    // The misses are still listed and stored.
    QTest::newRow("test without points") << "000" << QList<int>{1, 3} << true << true << "0 of 0"
                                         << "---"
                                         << "1, 3";
    // No position is listed as missed, yet the ungraded essay earns nothing so far: 2 of 3, with a
    // star and "inc." in place of a percentage. It also enters the miss list as question 2.
    QTest::newRow("essay waiting") << "050" << QList<int>{} << false << true << "2 of 3 *"
                                   << "inc."
                                   << "2";
    // Only the display is blank; the miss list is still kept and stored.
    QTest::newRow("score hidden") << "000" << QList<int>{2} << false << false << ""
                                  << ""
                                  << "2";
}

void TestResultsScrn::scoreDisplay()
{
    QFETCH(QString, layout);
    QFETCH(QList<int>, missed);
    QFETCH(bool, noPoints);
    QFETCH(bool, seeScore);
    auto quiz = makeQuiz(layout);
    if (noPoints)
        for (qData &q : quiz->getMyData())
            q.setQPts(0);
    // Replaces the setting that makeQuiz turned on, and has to come before the showing that reads
    // it.
    quiz->setBooleanParams(4, seeScore);
    gradeTake(quiz, {}, missed);
    showResults(true, [&](resultsScrn *w) {
        QTEST(w->rawFld()->text(), "raw");
        QTEST(w->percentFld()->text(), "percent");
        QTEST(w->missOrigNumList, "missList");
        QCOMPARE(w->missedList()->isVisible(), seeScore);
        QCOMPARE(w->printBtn()->isVisible(), seeScore);
        QCOMPARE(w->copyBtn()->isVisible(), seeScore);
        // The row with the waiting essay is the special case: the list has a row, but missed is
        // empty, and the hint about clicking must stay away because there is no real miss to
        // review.
        QCOMPARE(w->clickNotice()->isVisible(), seeScore && !missed.isEmpty());
        QVERIFY(w->closeBtn()->isVisible());
        const QString notices = w->noticeFld()->toPlainText();
        // Checks both directions at once: the refusal stands directly before the last notice when
        // the score is hidden, and is absent from there when it is not.
        QCOMPARE(notices.endsWith(QStringLiteral("You are NOT permitted to see your scores.\n") + kCompleted),
                 !seeScore);
        if (!seeScore)
            screenshot(w, QStringLiteral("resultsScrn_scoreHidden"));
    });
    // The row is stored whether or not the score may be seen.
    QFETCH(QString, missList);
    QCOMPARE(DbFixture::sqlite(QStringLiteral("SELECT missList FROM ScoreData")), missList);
}

void TestResultsScrn::missedQuestionsInTakeOrder()
{
    // Given as 4, 1, 5, 2, 3; the first and the fourth question of the take missed.
    auto quiz = makeQuiz(QStringLiteral("00000"));
    gradeTake(quiz, {4, 1, 5, 2, 3}, {1, 4});
    int choice = showResults(true, [&](resultsScrn *w) {
        // The first column counts places in the take, the second shows the question's own text:
        // place 1 held stored question 4 and place 4 held question 2.
        QCOMPARE(column(w->missedList(), 0), (QStringList{QStringLiteral("#1"), QStringLiteral("#4")}));
        QCOMPARE(column(w->missedList(), 1), (QStringList{QStringLiteral("Question 4"), QStringLiteral("Question 2")}));
        // Stored numbers in the order of the take, not sorted.
        QCOMPARE(w->missOrigNumList, QStringLiteral("4, 2"));

        click(w->copyBtn());
        QCOMPARE(env->prompter.messages(), QStringList{QStringLiteral("The full results are on the Clipboard.")});
        // The date comes from gToday(), as the program's own notion of today, and in the default
        // locale's short form, so the expected text does not depend on the language of the
        // machine.
        const QString date = QLocale().toString(gToday().date(), QLocale::ShortFormat);
        // Three of five one-point questions are right, hence 60%. The comparison covers the
        // complete text, including its blank lines and the final line break.
        const QString expected =
            App::instance().getLongVers() +
            QStringLiteral("\nOfficial Results\n\nQuiz Name: Unit 3\nStudent: Ann Lee\nClass: Room "
                           "4\nStudent ID: U-77\nDate: ") +
            date +
            QStringLiteral("\nTake ID: #1\n\nRaw Score: 3 of 5\nPercentage: 60%\nMissed Ques #: 4, "
                           "2\n");
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        clickRow(w->missedList(), 1); // "#4": the review starts with the second miss
    });
    // A click on a row ends the showing with that row's index from 0, returned through the same
    // int as the named choices. Row 1 is the second miss.
    QCOMPARE(choice, 1);
    QCOMPARE(DbFixture::sqlite(QStringLiteral("SELECT TotQs, missList FROM ScoreData")), QStringLiteral("4|4, 2"));

    // Shown again with the row still chosen; the other row starts a review from there.
    choice = showResults(false, [&](resultsScrn *w) {
        QVERIFY(w->missedList()->Selected(1));
        clickRow(w->missedList(), 0);
    });
    QCOMPARE(choice, 0);
}

void TestResultsScrn::essayMissesAndForbiddenReview()
{
    // Only an essay missed: its row cannot be picked, and there is nothing to review.
    auto quiz = makeQuiz(QStringLiteral("050"));
    gradeTake(quiz, {}, {});
    int choice = showResults(true, [&](resultsScrn *w) {
        // An ungraded essay's row shows this text in place of the question.
        QCOMPARE(column(w->missedList(), 1), QStringList{QStringLiteral("ungraded essay")});
        // The two flags are independent: an essay that waits for grading fills the list but does
        // not count as a miss that can be reviewed.
        QVERIFY(w->ungradedEssay);
        QVERIFY(!w->hasActualMiss);
        // The casts give the list one element type, since the buttons and the notice are of
        // different classes.
        for (QWidget *c : {static_cast<QWidget *>(w->reviewBtn()), static_cast<QWidget *>(w->createTestBtn()),
                           static_cast<QWidget *>(w->clickNotice())})
            QVERIFY2(!c->isVisible(), qPrintable(c->objectName()));
        QVERIFY(w->revAllQsBtn()->isVisible());
        // Neither the click nor Tab may end the showing here. The click does still select the row,
        // which shows that it reached the list.
        clickRow(w->missedList(), 0);
        QTest::keyClick(w->stlFocus(), Qt::Key_Tab);
        QVERIFY(w->isVisible());
        QVERIFY(w->missedList()->Selected(0));
        click(w->closeBtn());
    });
    QCOMPARE(choice, int(resultsScrn::CloseResults));

    // Review after grading forbidden: rows, Tab and review buttons do nothing.
    quiz = makeQuiz(QStringLiteral("000"));
    // Set before the take is graded and shown. hasActualMiss stays true below, because it tells
    // what was missed and not what may be reviewed.
    quiz->setBooleanParams(3, false);
    gradeTake(quiz, {}, {1, 2});
    choice = showResults(true, [&](resultsScrn *w) {
        QVERIFY(w->hasActualMiss);
        for (newCnvBtn *b : {w->reviewBtn(), w->revAllQsBtn(), w->createTestBtn()})
            QVERIFY2(!b->isVisible(), qPrintable(b->objectName()));
        clickRow(w->missedList(), 1);
        QTest::keyClick(w->stlFocus(), Qt::Key_Tab);
        QVERIFY(w->isVisible());
        // Had the row or Tab above started a review, the choice would differ from the CloseResults
        // expected below.
        QTest::keyClick(w->stlFocus(), Qt::Key_Return);
    });
    QCOMPARE(choice, int(resultsScrn::CloseResults));
}

void TestResultsScrn::closeBoxMeansClose()
{
    // Misses that may be reviewed: the window manager's close still ends the results.
    auto quiz = makeQuiz(QStringLiteral("000"));
    gradeTake(quiz, {}, {2});
    // Goes through the window's own close and not the Close button. With a miss open to review,
    // the result must still not be taken for a request to review.
    const int choice = showResults(true, [&](resultsScrn *w) { w->close(); });
    QCOMPARE(choice, int(resultsScrn::CloseResults));
}

void TestResultsScrn::failedStoreSaysSo_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("insert refused") << true;
    QTest::newRow("no database") << false;
}

void TestResultsScrn::failedStoreSaysSo()
{
    QFETCH(bool, readOnly);
    auto quiz = makeQuiz(QStringLiteral("00"));
    gradeTake(quiz, {}, {2});
    // The database is spoiled after grading and before the first showing, because that showing is
    // what stores the take. The grading itself still runs on a sound database.
    if (readOnly)
        DbFixture::readOnlyDatabase();
    else
        DbFixture::corruptDatabase();
    showResults(true, [&](resultsScrn *w) {
        const QString notices = w->noticeFld()->toPlainText();
        QVERIFY(!notices.contains(kSaved));
        QVERIFY(notices.startsWith(QStringLiteral(
            "Saving your score...\nThere was an error saving your scores.\nTry printing a copy of your score.\n")));
        // No row means no take number, so the copied text further down has "Take ID: #" with
        // nothing after it.
        QVERIFY(w->resultsTakeID.isEmpty());
        QVERIFY(w->printBtn()->isVisible());
        click(w->copyBtn());
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("\nTake ID: #\n")));
        // The take is not stored: closing asks, and "Close" closes all the same.
        env->prompter.queueAnswer(Prompter::Action, QStringLiteral("Your score has not been saved. Close anyway?"));
        click(w->closeBtn());
    });
    // Checked before first() is called, which must not be used on an empty list.
    QVERIFY(!env->prompter.messages().isEmpty());
    QVERIFY(env->prompter.messages().first().startsWith(QStringLiteral("Database Error: ")));
}

void TestResultsScrn::busyDatabaseTryAgain()
{
    // Another copy of the program holds the write lock past the wait: the take is not
    // stored, "Try Again" stands beside the notice, closing asks first, and once the
    // lock is gone "Try Again" stores the take and writes its essay with the take number.
    SqlDatabase::setBusyWaitMs(300);
    // Restores the wait on any way out, also when a failing check returns early, so that later
    // tests do not run with the short one.
    auto restore = qScopeGuard([] { SqlDatabase::setBusyWaitMs(5000); });
    auto quiz = makeQuiz(QStringLiteral("050"));
    gradeTake(quiz, {}, {});
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(DbFixture::databasePath()).constData(), &other), SQLITE_OK);
    // Closing the connection also ends a transaction left open, so an early return cannot leave
    // the database locked for the tests that follow.
    auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
    // IMMEDIATE takes the write lock at once, without any write. Others can still read, which the
    // row count further down depends on.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString failed = QStringLiteral("There was an error saving your scores.\nTry printing a copy of your score.");
    const QString essays = QDir(DbFixture::dataFolder()).filePath(QStringLiteral("Essays"));
    const int choice = showResults(true, [&](resultsScrn *w) {
        QVERIFY(w->noticeFld()->toPlainText().startsWith(QStringLiteral("Saving your score...\n") + failed));
        QVERIFY(w->resultsTakeID.isEmpty());
        QVERIFY(w->tryAgainBtn()->isVisible());
        QCOMPARE(w->tryAgainBtn()->text(), QStringLiteral("Try Again"));
        // Beside the notices, clear of the other buttons.
        const QRect notices = w->noticeFld()->geometry(), button = w->tryAgainBtn()->geometry();
        // The button sits below the notices with a gap of less than 20 pixels.
        QVERIFY(button.top() >= notices.bottom() && button.top() - notices.bottom() < 20);
        QVERIFY(!button.intersects(w->printBtn()->geometry()));
        QVERIFY(!button.intersects(w->cancelEmailBtn()->geometry()));
        screenshot(w, QStringLiteral("resultsScrn_tryAgain"));
        // An essay is filed under its take number, and a refused store gives none, so no file may
        // exist yet.
        QVERIFY(!QDir(essays).exists() || QDir(essays).isEmpty());

        // Escape keeps the window and the take; so does the Return key's close.
        env->prompter.queueEscape(QStringLiteral("Your score has not been saved. Close anyway?"));
        click(w->closeBtn());
        QVERIFY(w->isVisible());
        env->prompter.queueEscape(QStringLiteral("Your score has not been saved. Close anyway?"));
        // Return closes by another route than the button, and it has to ask the same question.
        QTest::keyClick(w->stlFocus(), Qt::Key_Return);
        QVERIFY(w->isVisible());

        // Still locked: another failure, the button stays.
        click(w->tryAgainBtn());
        // The second failure is added below the first; the notices are not replaced.
        QCOMPARE(w->noticeFld()->toPlainText().count(failed), 2);
        QVERIFY(w->tryAgainBtn()->isVisible());
        QCOMPARE(DbFixture::sqlite(QStringLiteral("SELECT COUNT(*) FROM ScoreData")), QStringLiteral("0"));

        // Releases the lock while the window is still open, so the next try is the first that can
        // succeed.
        QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        click(w->tryAgainBtn());
        QVERIFY(!w->tryAgainBtn()->isVisible());
        QCOMPARE(w->resultsTakeID, QStringLiteral("1"));
        // The success is the last notice, after both failures, which stay in the text.
        QVERIFY(w->noticeFld()->toPlainText().endsWith(kSaved));
        // Exactly one file: the failed tries left nothing behind, and the name carries the number
        // the take has just received.
        QCOMPARE(QDir(essays).entryList(QDir::Files), QStringList{gCurTester->essayFileName(1, 1)});
        click(w->closeBtn()); // stored: no question
    });
    QCOMPARE(choice, int(resultsScrn::CloseResults));
    // Three questions give TotQs 2. Question 2 is in the miss list because its essay is not graded
    // yet.
    QCOMPARE(scoreRows(), QStringLiteral("1|12|2|Unit 3|Ann Lee|Room 4|2 of 3|2"));
}

void TestResultsScrn::emailNotice()
{
    const QString unable = QStringLiteral("Unable to send email. Please notify your test administrator.");
    auto quiz = makeQuiz(QStringLiteral("00"));
    gradeTake(quiz, {}, {});
    // No address: nothing is said about e-mail.
    showResults(true, [&](resultsScrn *w) { QVERIFY(!w->noticeFld()->toPlainText().contains(u'@')); });
    // gCurQuiz refers to this same object, so the new address counts for the next showing without
    // another grading.
    quiz->setEmailDest(QStringLiteral("teacher@school.org"));
    // An address without a mail server: the window cannot send, says so, and still saves the score
    // and completes the test.
    gPrefs->prEmailServer.clear();
    showResults(true, [&](resultsScrn *w) {
        QCOMPARE(w->noticeFld()->toPlainText(),
                 QStringList({QStringLiteral("Saving your score..."), kSaved, unable, kCompleted}).join(u'\n'));
        QVERIFY(!w->cancelEmailBtn()->isVisible());
    });
}

void TestResultsScrn::gradingLoadsNoMailLibrary()
{
    // A quiz without a results address sends nothing, so nothing of the mail is loaded.
    gradeTake(makeQuiz(QStringLiteral("00")), {}, {2});
    showResults(true, [&](resultsScrn *w) {
        QVERIFY(w->noticeFld()->toPlainText().contains(kSaved));
        click(w->closeBtn());
    });
    QCOMPARE(scoreRows(), QStringLiteral("1|12|1|Unit 3|Ann Lee|Room 4|1 of 2|2"));
    // On Linux this file lists what is mapped into the running process, shared libraries included,
    // so a loaded libcurl would appear by its path.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QByteArrayList curl;
    bool qtSeen = false;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // The control for the search: a Qt program must find Qt's core library in the list. If it
        // did not, finding no libcurl would prove nothing.
        qtSeen = qtSeen || line.contains("/libQt6Core");
        if (line.contains("/libcurl"))
            curl << line;
    }
    QVERIFY(qtSeen); // the maps name the libraries loaded
    QVERIFY2(curl.isEmpty(), curl.join('\n').constData());
}

void TestResultsScrn::takeStoredBesideADamagedMailLibrary_data()
{
    // The rows carry the enum itself, so the test hands the value straight to DamagedCurl::write.
    QTest::addColumn<DamagedCurl::Damage>("damage");
    // Loading this one ends the process inside the loader.
    QTest::newRow("libcurl cut short") << DamagedCurl::Damage::CutShort;
    QTest::newRow("no library under libcurl's name") << DamagedCurl::Damage::NoLibrary;
}

void TestResultsScrn::takeStoredBesideADamagedMailLibrary()
{
    QFETCH(DamagedCurl::Damage, damage);
    // Declared before the process, so the process object is destroyed first and the folder is
    // removed after it.
    QTemporaryDir folder;
    QVERIFY(DamagedCurl::write(folder.path(), damage));
    QProcess copy;
    // Runs the one test in a separate process, because a damaged library can bring down the
    // process that loads it, which here would be the whole test program.
    DamagedCurl::rerun(copy, folder.path(), QStringLiteral("gradingLoadsNoMailLibrary"));
    const QByteArray said = copy.readAll();
    // A crash shows in the exit status, failed checks in the exit code. Either way the child's
    // output becomes the message.
    QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0, said.constData());
    // An exit code of 0 is not enough, since a skipped test gives that too. The PASS line shows
    // that the test ran to its end.
    QVERIFY2(said.contains("PASS   : TestResultsScrn::gradingLoadsNoMailLibrary()"), said.constData());
}

void TestResultsScrn::categoryReportCountsTheTake()
{
    // Six questions in three categories; the take gives four of them and misses two.
    auto quiz = makeQuiz(QStringLiteral("000000"));
    quiz->myCurCats = categoryClass(QStringLiteral("Subjects"));
    quiz->myCurCats.saveList({QStringLiteral("Maths"), QStringLiteral("Reading"), QStringLiteral("Science")});
    // Counts that the quiz stores are no measure of what this take gave.
    QVERIFY(quiz->myCurCats.initNewCat(QStringLiteral("Subjects"), QStringLiteral("5,5,5")));
    // Indices into the list saved above: questions 1 and 2 are Maths, 3 and 4 Reading, 5 and 6
    // Science.
    const quint8 cats[] = {0, 0, 1, 1, 2, 2};
    for (int i = 0; i < 6; ++i)
        quiz->getMyData()[i].setQCat(cats[i]);
    // Missed places 2 and 4 are stored questions 2 and 5. So Maths has 1 of 2 (question 2 missed),
    // Reading 1 of 1 (question 4 was not given) and Science 0 of 1 (question 5 missed, question 6
    // not given).
    gradeTake(quiz, {1, 2, 3, 5}, {2, 4});
    showResults(true, [&](resultsScrn *w) {
        QCOMPARE(column(w->catsReportLB(), 0),
                 (QStringList{QStringLiteral("Maths"), QStringLiteral("Reading"), QStringLiteral("Science")}));
        QCOMPARE(column(w->catsReportLB(), 1),
                 (QStringList{QStringLiteral("1 of 2"), QStringLiteral("1 of 1"), QStringLiteral("0 of 1")}));
        click(w->copyBtn());
        QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral(
            "Missed Ques #: 2, 5\n\n\nCategory Results:\nMaths:   1 of 2\nReading:   1 of 1\nScience:   0 of 1\n")));
    });
    // Drops the message that the Copy button raised, so that it does not linger into the next
    // showings.
    env->prompter.clear();

    // A whole take counts the same way; with the score hidden there is no report.
    gradeTake(quiz, {}, {1});
    showResults(true, [&](resultsScrn *w) {
        QCOMPARE(column(w->catsReportLB(), 1),
                 (QStringList{QStringLiteral("1 of 2"), QStringLiteral("2 of 2"), QStringLiteral("2 of 2")}));
    });
    quiz->setBooleanParams(4, false);
    gradeTake(quiz, {}, {1});
    showResults(true, [&](resultsScrn *w) { QCOMPARE(w->catsReportLB()->ListCount(), 0); });

    // A question of the take in a category the set no longer lists: one error row, no counts.
    quiz->setBooleanParams(4, true);
    // Question 6 gets category 7, while the list holds only 0 to 2.
    quiz->getMyData()[5].setQCat(7);
    gradeTake(quiz, {}, {1});
    showResults(true, [&](resultsScrn *w) {
        QCOMPARE(column(w->catsReportLB(), 0), QStringList{QStringLiteral("Error gettings categories")});
        // One blank cell, which is not the same as no rows: the error row is there, but without a
        // count.
        QCOMPARE(column(w->catsReportLB(), 1), QStringList{QString()});
    });
}

void TestResultsScrn::officialSheetPrinted()
{
    // 26 questions, 25 of them missed: the missed list runs past one line of the sheet.
    auto quiz = makeQuiz(QString(26, u'0'));
    // Places 2 to 26 are missed, so 1 of 26 is right: 3.8%, printed as 4%.
    QList<int> missed;
    for (int p = 2; p <= 26; ++p)
        missed << p;
    gradeTake(quiz, {}, missed);
    const QString pdf = QDir(env->home()).filePath(QStringLiteral("results.pdf"));
    QString list;
    showResults(true, [&](resultsScrn *w) {
        list = w->missOrigNumList;
        // Makes sure the list needs a second line. Its 25 numbers take 42 digits and 24 separators
        // of two characters each, 90 characters in all.
        QVERIFY(list.size() > 60);
        // A cancelled print comes first and must leave no file. The second click then shows that
        // the button still works after it.
        env->prompter.queuePrintCancel();
        click(w->printBtn());
        QVERIFY(!QFile::exists(pdf));
        env->prompter.queuePrint(pdf);
        click(w->printBtn());
    });
    const QString text = PrintChecks::toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    QCOMPARE(text.count(u'\f'), 1); // one page
    // ("Official" comes out with its "ffi" ligature.)
    for (const char *line : {"Results", "Quiz Name:", "Unit 3", "Student ID:", "U-77", "Take ID:", "#1",
                             "Raw Score:", "1 of 26", "Percentage:", "4%"})
        QVERIFY2(text.contains(QString::fromLatin1(line)), line);
    // The fixed places: labels at 72 points from the page's left edge, values at 180,
    // the lines 16 points apart from the version line's baseline at 144.
    const auto words = pdfWords(pdf);
    // Finds the first word that matches exactly, so it can look up single words only. When there
    // is none it returns -1, -1, which fails the position checks that use it.
    const auto place = [&](const QString &w) {
        for (const auto &[text, x, y] : words)
            if (text == w)
                return QPointF(x, y);
        return QPointF(-1, -1);
    };
    QVERIFY(qAbs(place(QStringLiteral("Vendrel")).x() - 72) < 2);
    QVERIFY(qAbs(place(QStringLiteral("Vendrel")).y() - 144) < 6);
    QVERIFY(qAbs(place(QStringLiteral("Results")).y() - 160) < 6);
    // The value column. The y checks count lines of 16 points from 144: six lines down is 240,
    // where the student ID stands, and twelve lines down is 336 for the missed list.
    QVERIFY(qAbs(place(QStringLiteral("U-77")).x() - 180) < 2);
    QVERIFY(qAbs(place(QStringLiteral("U-77")).y() - 240) < 6);
    QVERIFY(qAbs(place(QStringLiteral("Missed")).y() - 336) < 6);
    // The list's first 60 characters beside "Missed Ques #:", the rest on the next line in the value column.
    const auto valuesOn = [&](double line) {
        // Joins the words of one line from the value column on, and remembers where the first of
        // them starts. The tolerance of 6 points is less than half the line distance of 16, so
        // words of a neighbouring line are not picked up, and 178 leaves out the labels at 72.
        QString joined;
        double left = -1;
        for (const auto &[text, x, y] : words)
            if (qAbs(y - line) < 6 && x >= 178) {
                joined += text;
                if (left < 0)
                    left = x;
            }
        return std::make_pair(joined, left);
    };
    const auto first = valuesOn(336), rest = valuesOn(352);
    // pdftotext splits at the spaces and valuesOn joins without them, so they are taken out of the
    // expected text as well. The first line holds 60 of the 90 characters, the second the other
    // 30.
    QCOMPARE(first.first, list.left(60).remove(u' '));
    QCOMPARE(rest.first, list.mid(60).remove(u' '));
    QVERIFY(qAbs(rest.second - 180) < 2);
}

void TestResultsScrn::savedMissesWholeGroups()
{
    // Questions 4 to 7 are one match group; 2, 5, 6 and 9 missed.
    auto quiz = makeQuiz(QStringLiteral("000[mm]000"));
    gradeTake(quiz, {}, {2, 5, 6, 9});
    // A list from before for the same student and quiz, so that the button has something to ask
    // about.
    DBCtrl::insertRevTest(12, quiz->quizName, QStringLiteral("1,3"));
    const auto saved = [] {
        return DbFixture::sqlite(QStringLiteral("SELECT missList FROM reviewTests WHERE stID = 12"));
    };
    showResults(true, [&](resultsScrn *w) {
        // The window names just the questions missed. The rest of the matching group joins only
        // when the list is saved.
        QCOMPARE(w->missOrigNumList, QStringLiteral("2, 5, 6, 9"));
        env->prompter.queueAnswer(Prompter::Cancel, kReplaceQuestion);
        click(w->createTestBtn());
        // Cancel leaves the old list as it was, and no message claims otherwise.
        QCOMPARE(saved(), QStringLiteral("1,3"));
        QVERIFY(env->prompter.messages().isEmpty());

        env->prompter.queueAnswer(Prompter::Action, kReplaceQuestion);
        click(w->createTestBtn());
        // Misses 5 and 6 bring in their whole group, 4 to 7; questions 2 and 9 stand alone. The
        // saved form is ascending and has no spaces, unlike the list in the window.
        QCOMPARE(saved(), QStringLiteral("2,4,5,6,7,9"));
        QCOMPARE(env->prompter.messages(), QStringList{kSavedMisses});

        // Saving again asks again; Escape keeps the list.
        env->prompter.queueEscape(kReplaceQuestion);
        click(w->createTestBtn());
        QCOMPARE(saved(), QStringLiteral("2,4,5,6,7,9"));
    });

    // The retake of the misses gives exactly those questions.
    const QString list = DBCtrl::hasReviewTest(12, QStringLiteral("Unit 3.vdr2"));
    auto retake = makeQuiz(QStringLiteral("000[mm]000"));
    // The list has to be set before initForMissesOnly, which makes the take from it.
    retake->setMissesOnlyList(list);
    retake->initForMissesOnly();
    // The saved numbers count from 1 and the take array from 0, so 2, 4, 5, 6, 7, 9 become 1, 3,
    // 4, 5, 6, 8.
    QCOMPARE(retake->getTakeArray(), (QList<qint64>{1, 3, 4, 5, 6, 8}));
}

void TestResultsScrn::keysAndSpeech_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("noPoints");
    QTest::addColumn<bool>("mayReview");
    // The end of the spoken summary, with "|" where the speech has a pause.
    QTest::addColumn<QString>("summaryEnd");
    const QString enter = QStringLiteral("To end the testing session, press enter");
    QTest::newRow("misses to review") << "000" << false << true
                                      << "Your score is 67%|To review your misses, press tab|" + enter + "|";
    // No pause follows the refusal, so the two sentences meet without a "|".
    QTest::newRow("review forbidden") << "000" << false << false
                                      << "Your score is 67%|You are not allowed to review your misses." + enter + "|";
    // Tab is not mentioned for a test without points, although it still starts the review, as the
    // expected choice shows.
    QTest::newRow("test without points") << "000" << true << true << "Your score is ---|" + enter + "|";
    QTest::newRow("essay waiting") << "005" << false << true
                                   << "Your score is inc.|To review your misses, press tab|" + enter + "|";
}

void TestResultsScrn::keysAndSpeech()
{
    QFETCH(QString, layout);
    QFETCH(bool, noPoints);
    QFETCH(bool, mayReview);
    auto quiz = makeQuiz(layout);
    if (noPoints)
        for (qData &q : quiz->getMyData())
            q.setQPts(0);
    quiz->setBooleanParams(3, mayReview);
    gradeTake(quiz, {}, {2});
    gSpeechOn = true;
    // A known pause text, so that it can be found and replaced in what was spoken.
    gPause = QStringLiteral(". ");
    const QString P = gPause;
    // Turns the speech into one comparable string: "#" separates the utterances and "|" marks each
    // pause.
    const auto spoken = [&] { return Speaker::instance().spoken().join(u'#').replace(P, QStringLiteral("|")); };
    // Cleared after the grading, so that only what the showing itself says is compared.
    Speaker::instance().clearSpoken();

    int choice = showResults(true, [&](resultsScrn *w) {
        QFETCH(QString, summaryEnd);
        const QString summary = QStringLiteral("Congratulations,Ann Lee|you have completed, Unit 3|") + summaryEnd;
        // Three utterances in a fixed order: the saved notice, the summary, the closing notice.
        // "Saving your score..." appears in the window but is not spoken.
        QCOMPARE(spoken(),
                 kSaved + QStringLiteral("|#") + summary + QStringLiteral("#") + kCompleted + QStringLiteral("|"));
        // Letters reach nothing; Tab reviews the misses when that is allowed.
        QTest::keyClicks(w->stlFocus(), QStringLiteral("abc"));
        QVERIFY(w->stlFocus()->text().isEmpty());
        QTest::keyClick(w->stlFocus(), Qt::Key_Tab);
        // Without permission Tab leaves the window open, so a key is still needed to end it. The
        // Enter key of the number pad has to close it as Return does.
        if (!mayReview)
            QTest::keyClick(w->stlFocus(), Qt::Key_Enter, Qt::KeypadModifier);
    });
    QCOMPARE(choice, mayReview ? int(resultsScrn::ReviewMisses) : int(resultsScrn::CloseResults));
    // The forbidden case has closed its results, so there is no window to come back to.
    if (!mayReview)
        return;
    Speaker::instance().clearSpoken();
    choice = showResults(false, [&](resultsScrn *w) {
        // On the way back only this short phrase is spoken; the score and the notices are not read
        // out again.
        QCOMPARE(Speaker::instance().spoken(), QStringList{QStringLiteral("Your results. ")});
        QTest::keyClick(w->stlFocus(), Qt::Key_Return);
    });
    QCOMPARE(choice, int(resultsScrn::CloseResults));
}

VENDREL_WINDOW_TEST_MAIN(TestResultsScrn)
#include "tst_resultsScrn.moc"
