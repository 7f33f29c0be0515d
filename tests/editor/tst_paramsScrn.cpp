// ctest: half-busy
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "CloseParams.h"
#include "LayoutQuiz.h"

#include "app/Globals.h"
#include "app/QuizLockPassword.h"
#include "app/vdrPrefs.h"
#include "controls/ghostEF.h"
#include "controls/newCnvBtn.h"
#include "editor/ParamsScrn2.h"
#include "editor/giveTypeBtn.h"
#include "model/vdrQuiz.h"
#include "platform/widgets/Canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace Globals;
using Answer = Prompter::Answer;

namespace {
// Shared by two rows of checksInOrder_data and by allowedTimeIsNotAskedAgain. It is both the
// queued question and the expected wording, so a change to the window's message has to be made
// here once.
const QString kPerQuestion4 = QStringLiteral("The time limit per question of 4 seconds seems unrealistic.");

QString quizzesFolder()
{
    return gPrefs->getDefaultLocations(0);
}

// The current quiz: count questions of kind 0 worth points each (or the layout's kinds,
// "[=]" a match group), named name, in the quizzes folder.
vdrQuiz &makeQuiz(int count, const QString &name = QStringLiteral("Biology.vdr2"), int points = 1,
                  const QString &layout = QString())
{
    // QString(count, u'0') repeats one character per question, so a count of 3 gives the layout
    // "000". A layout that is passed in wins and count is then ignored, which is why checksInOrder
    // can pass 0.
    return makeLayoutQuiz(name, layout.isEmpty() ? QString(count, u'0') : layout, points);
}

// Brings a box to the wanted state instead of toggling it blindly: nothing is clicked when it
// already has that state. The click lands 8 pixels from the left edge because a wide check box
// reacts to its indicator and text, not to the empty space in its middle.
void tick(QCheckBox *b, bool on)
{
    if (b->isChecked() != on)
        WindowTest::clickAt(b, QPoint(8, b->height() / 2));
}

// Replaces the text through key events, which a field can tell from setText: QLineEdit emits
// textEdited for typing but not for setText. Backspace clears the selection as a step of its own,
// so an empty text still empties the field.
void typeInto(QLineEdit *f, const QString &text)
{
    f->setFocus();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, text);
}
} // namespace

// Each test builds the current quiz with makeQuiz, works the window inside withParams, and checks
// gCurQuiz once withParams has returned. Checks on the widgets belong inside the steps, while the
// window still exists; checks on what was saved belong after them.
class TestParamsScrn : public WindowTest
{
    Q_OBJECT

    // Texts of the plain alerts the window showed (its refusals), in order.
    QStringList alerts() const
    {
        // Questions that were answered through the prompter have another kind and do not turn up
        // here. A test can therefore expect an empty list even though the window asked something.
        QStringList out;
        for (const auto &s : env->prompter.shown())
            if (s.kind == QLatin1String("alert"))
                out << s.text;
        return out;
    }

    // Opens the parameters window on gCurQuiz and runs steps in it. A window the steps
    // leave open is saved with entries every check passes. Returns how often the
    // editor was told to save.
    int withParams(std::function<void(ParamsScrn2 *)> steps, bool *returned = nullptr,
                   std::function<void()> onSaved = {})
    {
        // Registered before showMe is called, because showMe does not return until the window has
        // closed. The steps run from within that call.
        expectModal(QStringLiteral("ParamsScrn2"), [steps](QWidget *w) {
            // A QPointer turns null by itself when the window is deleted, so closeParams is not
            // handed a dangling pointer if the steps already closed and destroyed it.
            QPointer<ParamsScrn2> p = qobject_cast<ParamsScrn2 *>(w);
            QVERIFY(p);
            // Focus events reach the fields only in the active window.
            QApplication::setActiveWindow(p);
            QVERIFY(QTest::qWaitForWindowActive(p, eventLimitMs()));
            // A failing QVERIFY or QCOMPARE inside the steps returns from that lambda alone.
            // closeParams below still runs, so the modal call can end and the test does not hang
            // on an open window.
            steps(p);
            closeParams(p);
        });
        // The callback captures told by reference, which is sound because showMe is still on the
        // stack while the window saves. onSaved is optional, so it is tested before it is called.
        int told = 0;
        const bool saved = ParamsScrn2::showMe(nullptr, [&told, onSaved] {
            ++told;
            if (onSaved)
                onSaved();
        });
        if (returned)
            *returned = saved;
        return told;
    }

private Q_SLOTS:
    void showsTheStoredQuiz();
    void statistics_data();
    void statistics();
    void checksInOrder_data();
    void checksInOrder();
    void allowedTimeIsNotAskedAgain();
    void dependentBoxes();
    void rangeTopLock();
    void typedRangeTopClosesTheLock_data();
    void typedRangeTopClosesTheLock();
    void numberFieldKeys();
    void useDefaults();
    void convertToDefaultStyle();
    void savingTellsTheEditor();
    void askedForCountsReopenExact();
    void renamingOntoAnotherQuiz();
    void lockingPassword();
    void categorySets();
    void explanations();
};

void TestParamsScrn::showsTheStoredQuiz()
{
    // The stored values are set straight in the model, bypassing the window, so what the window
    // shows must come from its own reading of the quiz. Saving without edits must then leave them
    // as they were.
    vdrQuiz &quiz = makeQuiz(8);
    qParams &p = quiz.myParams;
    // 125 seconds splits into 2 minutes and 5 seconds, so both fields must show something other
    // than 0 and a mix-up between them would be noticed.
    p.quesTime = 125;
    // The review is allowed here while the score is hidden. The window lets the hidden score win:
    // further down the review box is expected unticked and disabled in spite of allowSeeRev.
    p.allowSeeScore = false;
    p.allowSeeRev = true;
    p.allowExit = true;
    p.varyAns = true;
    p.notice = QStringLiteral("Bring a pencil");
    p.emailDest = QStringLiteral("teacher@school.org");
    // Difficulties are stored counting from 0 and shown counting from 1, so a stored 0 must appear
    // as "1" in both fields.
    p.diffRangeLo = p.diffRangeHi = 0;
    quiz.setLockingPW(QuizLockPassword::hash(QStringLiteral("lock it")));
    withParams([this](ParamsScrn2 *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Quiz Parameters"));
        QCOMPARE(w->titleTxt()->text(), QStringLiteral("Biology"));
        QCOMPARE(w->totalQsTxt()->text(), QStringLiteral("8"));
        QCOMPARE(w->totalPtsTxt()->text(), QStringLiteral("8"));
        // The average share of one question in the total: 100 / 8 = 12.5%.
        QCOMPARE(w->totalAvgTxt()->text(), QStringLiteral("12.5%"));
        QVERIFY(w->giveTypeBtnAt(0)->isChecked());
        // Giving by categories needs a category set, and this quiz has none. categorySets covers
        // the opposite case, where the same button is enabled.
        QVERIFY(!w->giveTypeBtnAt(2)->isEnabled());
        QCOMPARE(w->LoQFld()->text(), QStringLiteral("1"));
        QCOMPARE(w->HiQFld()->text(), QStringLiteral("8"));
        // The fields of the other give types exist and are filled, but stay hidden while
        // sequential giving is chosen. That is why the difficulty texts can be read below although
        // nobody sees them.
        QVERIFY(w->LoQFld()->isVisible() && !w->RndOrdFld()->isVisible() && !w->LoDiffFld()->isVisible());
        QCOMPARE(w->LoDiffFld()->text(), QStringLiteral("1"));
        QCOMPARE(w->HiDiffFld()->text(), QStringLiteral("1"));
        QCOMPARE(w->categoriesMenu()->currentText(), QStringLiteral("No Categories"));
        QVERIFY(!w->GroupBox2()->isVisible());
        screenshot(w, QStringLiteral("ParamsScrn2-give"));

        // Widgets on a tab that is not current report isVisible() as false, so the tab has to be
        // changed before the visibility of anything on it is checked.
        w->TabPanel1()->setCurrentIndex(1);
        QVERIFY(w->GroupBox2()->isVisible() && !w->GroupBox1()->isVisible());
        QVERIFY(w->quesTimeBtn()->isChecked());
        QCOMPARE(w->quesMinFld()->text(), QStringLiteral("2"));
        QCOMPARE(w->quesSecFld()->text(), QStringLiteral("5"));
        QVERIFY(!w->TotTimeBtn()->isChecked() && !w->totMinFld()->isVisible());
        // A time limit leaves these two disabled, showing what is stored.
        QVERIFY(!w->AllowPreGRevBtn()->isEnabled() && w->AllowPreGRevBtn()->isChecked());
        QVERIFY(!w->allowExBtn()->isEnabled() && w->allowExBtn()->isChecked());
        QVERIFY(!w->seeScBtn()->isChecked());
        QVERIFY(!w->seeRevBtn()->isChecked() && !w->seeRevBtn()->isEnabled());
        QVERIFY(w->VaryAnsBtn()->isChecked());
        QVERIFY(w->AllowNotBtn()->isChecked() && w->noticeFld()->isVisible());
        QCOMPARE(w->noticeFld()->text(), QStringLiteral("Bring a pencil"));
        QVERIFY(w->emailBtn()->isChecked() && w->emailFld()->isVisible());
        QCOMPARE(w->emailFld()->text(), QStringLiteral("teacher@school.org"));
        QCOMPARE(w->pwFld()->echoMode(), QLineEdit::Password);
        // The field shows a fixed mask instead of the password, since the quiz holds just a hash.
        // lockingPassword checks that saving with the mask untouched keeps that hash.
        QCOMPARE(w->pwFld()->text(), ParamsScrn2::passwordMask());
        QVERIFY(w->allowExBtn()->font().bold());
        screenshot(w, QStringLiteral("ParamsScrn2-behavior"));
        w->saveAndClose();
        QVERIFY(alerts().isEmpty());
    });
    // 125 seconds went back as they came.
    QCOMPARE(gCurQuiz->getQuesTime(), qint64(125));
    QCOMPARE(gCurQuiz->getNotice(), QStringLiteral("Bring a pencil"));
}

// Columns give the stored quiz (questions, points, give, locked, randomTot) and then the texts
// expected in the window (total, value, random). randomTot counts from 0, so a stored 9 stands for
// 10 questions.
void TestParamsScrn::statistics_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("give");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("randomTot");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("random");
    QTest::newRow("eight points") << 8 << 1 << 0 << false << 0 << "8"
                                  << "12.5%"
                                  << "8";
    // 100 / 3 is shown as 33.3% and 100 / 12 further down as 8.33%, so the rows expect three
    // significant digits, not a fixed number of decimals.
    QTest::newRow("three points") << 3 << 1 << 0 << false << 0 << "3"
                                  << "33.3%"
                                  << "3";
    // With 0 points in all there is nothing to divide by, so both the total and the value are
    // unknown. The random field does not depend on points and still offers all 4 questions.
    QTest::newRow("no points") << 4 << 0 << 0 << false << 0 << "???"
                               << "???"
                               << "4";
    QTest::newRow("by categories") << 4 << 1 << 2 << false << 0 << "???"
                                   << "???"
                                   << "4";
    // A stored 9 with the lock closed means 10 of 12. Since that is fewer than all the questions,
    // no total or value is given.
    QTest::newRow("random 10 of 12") << 12 << 1 << 1 << true << 9 << "???"
                                     << "???"
                                     << "10";
    QTest::newRow("random 1 of 12") << 12 << 1 << 1 << true << 0 << "???"
                                    << "???"
                                    << "1";
    // The statistics come from what is stored: the open lock's total is stored by Save.
    QTest::newRow("random, lock open") << 12 << 1 << 1 << false << 3 << "???"
                                       << "???"
                                       << "12";
    // A stored 11 means 12 of 12. A draw that takes every question has a known total, so the
    // figures are back: 12 points and 100 / 12 = 8.33%.
    QTest::newRow("random, lock open, all stored") << 12 << 1 << 1 << false << 11 << "12"
                                                   << "8.33%"
                                                   << "12";
    // The counterpart of "random 1 of 12": the same stored 0 with a closed lock, but with
    // sequential giving. There a 0 is not read as a request for one question, so the random field
    // offers all 12.
    QTest::newRow("sequential, random never asked") << 12 << 1 << 0 << true << 0 << "12"
                                                    << "8.33%"
                                                    << "12";
}

void TestParamsScrn::statistics()
{
    QFETCH(int, questions);
    QFETCH(int, points);
    QFETCH(int, give);
    QFETCH(bool, locked);
    QFETCH(int, randomTot);
    QFETCH(QString, total);
    QFETCH(QString, value);
    QFETCH(QString, random);
    vdrQuiz &quiz = makeQuiz(questions, QStringLiteral("Stats.vdr2"), points);
    quiz.myParams.giveMethod = quint8(give);
    quiz.myParams.lockRangeTop = locked;
    quiz.myParams.randomTot = quint16(randomTot);
    withParams([&](ParamsScrn2 *w) {
        QCOMPARE(w->totalPtsTxt()->text(), total);
        QCOMPARE(w->totalAvgTxt()->text(), value);
        QCOMPARE(w->RndOrdFld()->text(), random);
        QVERIFY(w->RndOrdFld()->isEnabled());
        // The lock belongs to the two give types that have an upper number to hold, 0 (sequential)
        // and 1 (random). It is hidden for the rest.
        QCOMPARE(w->showLockCnv()->isVisible(), give <= 1);
    });
}

// A row expects either an alert or a question, with the other column left empty. An empty focus in
// an alert row means that the focus must not move; in a question row the focus is not checked.
void TestParamsScrn::checksInOrder_data()
{
    // Each edit: "name=text" types into a field, "+name"/"-name" ticks or unticks a box,
    // "@n" chooses give type n, "lock" closes the range-top lock.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("focus");
    const QString ten(10, u'0');
    QTest::newRow("4 s per question") << ten << QStringList{"+quesTimeBtn", "quesMinFld=0", "quesSecFld=4"} << ""
                                      << kPerQuestion4 << "";
    // One second below the limit: ten questions need five seconds for each but the first, 9 * 5 =
    // 45. The accepted side, exactly 45 seconds, is tested in allowedTimeIsNotAskedAgain.
    QTest::newRow("44 s for ten questions")
        << ten << QStringList{"+TotTimeBtn", "totMinFld=0", "totSecFld=44"} << ""
        << "The time limit of 0 minutes and 44 seconds for the entire test seems unrealistic."
        << "";
    QTest::newRow("empty name") << ten << QStringList{"titleTxt="} << "Please provide a name for your quiz"
                                << ""
                                << "";
    // Two faults at once, to pin the order of the checks. The time question comes first, and
    // declining it ends the save before the missing name is ever reported.
    QTest::newRow("time question before the name")
        << ten << QStringList{"titleTxt=", "+quesTimeBtn", "quesMinFld=0", "quesSecFld=4"} << "" << kPerQuestion4 << "";
    QTest::newRow("name climbing out") << ten << QStringList{"titleTxt=../Unit"}
                                       << "A quiz name cannot begin with \".\" or hold \"/\", \"\\\", \"..\" or "
                                          "control characters."
                                       << ""
                                       << "titleTxt";
    // "lock" comes first because with an open lock the high field follows the last question. The
    // edits of a row are applied in the order they are written.
    QTest::newRow("from 7 to 5") << ten << QStringList{"lock", "LoQFld=7", "HiQFld=5"}
                                 << "The low and high question values are not correct"
                                 << ""
                                 << "HiQFld";
    // The layout "0[=]0" has five questions, of which 2 to 4 form the match group. A range ending
    // at 3 would cut the group in two.
    QTest::newRow("high end inside a group")
        << "0[=]0" << QStringList{"lock", "HiQFld=3"}
        << "The Range HI is the middle of a Match Group. Please raise or lower this number."
        << ""
        << "";
    // The group covers questions 1 to 3 here. Ending on its first item splits it just as ending in
    // the middle does, so the high end is refused on an opening item too.
    QTest::newRow("high end 1 on a group's first item")
        << "[=]00" << QStringList{"lock", "HiQFld=1"}
        << "The Range HI is the middle of a Match Group. Please raise or lower this number."
        << ""
        << "";
    // No "lock" edit is needed here: the low end can be changed while the lock is open, as the
    // lock holds just the upper numbers.
    QTest::newRow("low end inside a group")
        << "0[=]0" << QStringList{"LoQFld=3"}
        << "The Range LO is the middle of a Match Group. Please raise or lower this number."
        << ""
        << "";
    // The lock is closed while sequential giving is still chosen, and then giving changes to
    // random. A 0 typed as the total is refused instead of being turned into a stored value one
    // below it.
    QTest::newRow("random total 0") << ten << QStringList{"lock", "@1", "RndOrdFld=0"}
                                    << "Please enter a 'give total' for Random Order"
                                    << ""
                                    << "RndOrdFld";
    QTest::newRow("custom order not set")
        << ten << QStringList{"@3"} << "Please set a custom order or change the give type"
        << ""
        << "";
    QTest::newRow("empty notice") << ten << QStringList{"+AllowNotBtn"} << "Please enter a notice in the correct field."
                                  << ""
                                  << "";
    QTest::newRow("empty address") << ten << QStringList{"+emailBtn"} << "Please enter a destination email address."
                                   << ""
                                   << "";
    QTest::newRow("address without a dot") << ten << QStringList{"+emailBtn", "emailFld=teacher@school"}
                                           << "The email address does not appear to be valid."
                                           << ""
                                           << "emailFld";
    QTest::newRow("address with a line break")
        << ten << QStringList{"+emailBtn", "emailFld=teacher@school.org\r\nBcc: all@school.org"}
        << "The email address does not appear to be valid."
        << ""
        << "emailFld";
    // 2 minutes for one question are 120 seconds against 60 for the whole test, so no single
    // question could use its full time.
    QTest::newRow("question longer than the test")
        << ten << QStringList{"+quesTimeBtn", "quesMinFld=2", "quesSecFld=0", "totMinFld=1", "totSecFld=0"}
        << "The total quiz time is less than the time for a single question."
        << ""
        << "";
    QTest::newRow("time beyond what is kept") << ten << QStringList{"+TotTimeBtn", "totMinFld=2000", "totSecFld=0"}
                                              << "Please enter a time limit from 0 to 1092 minutes."
                                              << ""
                                              << "totMinFld";
}

void TestParamsScrn::checksInOrder()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, edits);
    QFETCH(QString, alert);
    QFETCH(QString, question);
    QFETCH(QString, focus);
    vdrQuiz &quiz = makeQuiz(0, QStringLiteral("Checks.vdr2"), 1, layout);
    // A copy, not a reference, since the window writes into quiz.myParams and the comparison at
    // the end needs the values from before it opened.
    const qParams before = quiz.myParams;
    withParams([&](ParamsScrn2 *w) {
        for (const QString &e : edits) {
            if (e == QLatin1String("lock")) {
                WindowTest::click(w->showLockCnv());
            } else if (e.startsWith(u'@')) {
                w->giveTypeBtnAt(e.mid(1).toInt())->click();
            } else if (e.startsWith(u'+') || e.startsWith(u'-')) {
                // Boxes and fields are looked up by object name, so a name in the table must match
                // the widget exactly. The QVERIFY2 after it names the edit when a row has a typing
                // mistake, instead of crashing on null.
                auto *b = w->findChild<QCheckBox *>(e.mid(1));
                QVERIFY2(b, qPrintable(e));
                // The boxes are on the second tab, and tick sends a real mouse click, which needs
                // a visible widget.
                w->TabPanel1()->setCurrentIndex(1);
                tick(b, e.startsWith(u'+'));
            } else {
                // Splits at the first "=" alone: "titleTxt=" gives the name "titleTxt" and an
                // empty value, and a value that holds "=" itself would stay whole.
                const QString name = e.section(u'=', 0, 0);
                auto *f = w->findChild<QLineEdit *>(name);
                QVERIFY2(f, qPrintable(name));
                f->setText(e.section(u'=', 1));
                if (auto *g = qobject_cast<ghostEF *>(f))
                    g->setToValue = true;
            }
        }
        // Queued before the click, because the question is asked and answered while the click is
        // still being handled.
        if (!question.isEmpty())
            env->prompter.queueAnswer(Prompter::Cancel, question); // "Change"
        // The window's own focus: the control that has it, or gets it when the window is active.
        QWidget *focusBefore = w->focusWidget();
        WindowTest::click(w->saveBtn());
        QVERIFY(w->isVisible());
        // Comparing the whole list also proves that the save stopped at the first failed check: a
        // second alert, or an alert in a row that expects a question, fails the test.
        QCOMPARE(alerts(), alert.isEmpty() ? QStringList() : QStringList{alert});
        if (!focus.isEmpty())
            QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), focus);
        else if (!alert.isEmpty())
            QCOMPARE(w->focusWidget(), focusBefore);
    });
    // Refused: none of the checked entries reached the quiz.
    QCOMPARE(gCurQuiz->myParams.quesTime, before.quesTime);
    QCOMPARE(gCurQuiz->myParams.emailDest, before.emailDest);
}

void TestParamsScrn::allowedTimeIsNotAskedAgain()
{
    makeQuiz(10, QStringLiteral("Times.vdr2"));
    const int told = withParams([this](ParamsScrn2 *w) {
        w->TabPanel1()->setCurrentIndex(1);
        tick(w->quesTimeBtn(), true);
        w->quesMinFld()->setText(QStringLiteral("0"));
        w->quesSecFld()->setText(QStringLiteral("4"));
        // The first time the short limit is met it has to be allowed explicitly. The answer is
        // queued once, for the whole test.
        env->prompter.queueAnswer(Prompter::Action, kPerQuestion4); // "Allow"
        // Recalculating runs the same time check as Save and stores the entry, but leaves the
        // window open. The 4 seconds can therefore be read from the quiz right away.
        w->recalcBtn()->click();
        QVERIFY(w->quesTimeVerified);
        QCOMPARE(gCurQuiz->getQuesTime(), qint64(4));
        // 45 seconds for ten questions is five for each but the first: no question.
        tick(w->TotTimeBtn(), true);
        w->totMinFld()->setText(QStringLiteral("0"));
        w->totSecFld()->setText(QStringLiteral("45"));
        // 2 seconds is even shorter than the 4 just allowed, yet no answer is queued for it: once
        // quesTimeVerified is set, saving must go through without asking again.
        w->quesSecFld()->setText(QStringLiteral("2"));
        WindowTest::click(w->saveBtn());
        QVERIFY(!w->isVisible());
    });
    // Recalculating stored the time without telling the editor, so the one call counted here
    // belongs to Save.
    QCOMPARE(told, 1);
    QCOMPARE(gCurQuiz->getQuesTime(), qint64(2));
    QCOMPARE(gCurQuiz->getQuizTime(), qint64(45));
    QVERIFY(!gCurQuiz->getBooleanParams(2)); // a time limit leaves no review before grading
}

void TestParamsScrn::dependentBoxes()
{
    vdrQuiz &quiz = makeQuiz(5, QStringLiteral("Boxes.vdr2"));
    // A stored address makes the e-mail box start out ticked and gives the later check something
    // to tell apart from the typed address.
    quiz.setEmailDest(QStringLiteral("stored@school.org"));
    withParams([](ParamsScrn2 *w) {
        w->TabPanel1()->setCurrentIndex(1);
        // Either time limit takes the review before grading and several takes away.
        tick(w->TotTimeBtn(), true);
        QVERIFY(w->totMinFld()->isVisible() && w->StaticText7()->isVisible());
        QVERIFY(!w->AllowPreGRevBtn()->isEnabled() && !w->AllowPreGRevBtn()->isChecked());
        QVERIFY(!w->allowExBtn()->isEnabled());
        // Switches the other limit on and off again while the total time stays on. Clearing one
        // limit must not release the boxes that the remaining one still holds.
        tick(w->quesTimeBtn(), true);
        tick(w->quesTimeBtn(), false);
        QVERIFY(!w->quesMinFld()->isVisible());
        QVERIFY(!w->AllowPreGRevBtn()->isEnabled() && !w->AllowPreGRevBtn()->isChecked());
        tick(w->TotTimeBtn(), false);
        // With both limits gone the two boxes are enabled again but do not come back alike: review
        // before grading is ticked, several takes is not.
        QVERIFY(w->AllowPreGRevBtn()->isEnabled() && w->AllowPreGRevBtn()->isChecked());
        QVERIFY(w->allowExBtn()->isEnabled() && !w->allowExBtn()->isChecked());

        tick(w->seeScBtn(), false);
        QVERIFY(!w->seeRevBtn()->isChecked() && !w->seeRevBtn()->isEnabled());
        tick(w->seeScBtn(), true);
        // Showing the score again makes the review available but does not tick it, so a review
        // switched off by hiding the score has to be chosen anew.
        QVERIFY(w->seeRevBtn()->isEnabled() && !w->seeRevBtn()->isChecked());

        tick(w->AllowNotBtn(), true);
        QVERIFY(w->noticeFld()->isVisible());
        QCOMPARE(w->noticeFld()->placeholderText(), QStringLiteral("Enter your notice"));
        tick(w->AllowNotBtn(), false);
        QVERIFY(!w->noticeFld()->isVisible());

        // Ticking the e-mail box again shows the stored address, not what was typed.
        tick(w->emailBtn(), false);
        tick(w->emailBtn(), true);
        typeInto(w->emailFld(), QStringLiteral("typed@school.org"));
        tick(w->emailBtn(), false);
        QVERIFY(!w->emailFld()->isVisible());
        tick(w->emailBtn(), true);
        QCOMPARE(w->emailFld()->text(), QStringLiteral("stored@school.org"));

        // The classes can be chosen only for a quiz that is enabled.
        QVERIFY(w->setClassesBtn()->isEnabled());
        tick(w->EnabledBtn(), false);
        QVERIFY(!w->setClassesBtn()->isEnabled());
        tick(w->EnabledBtn(), true);
        QVERIFY(w->setClassesBtn()->isEnabled());
        w->TabPanel1()->setCurrentIndex(0);
        QVERIFY(w->editCatBtn()->isEnabled());
        w->giveTypeBtnAt(3)->click();
        QVERIFY(w->setCustomOrdBtn()->isVisible() && w->setCustomOrdBtn()->isEnabled());
        QVERIFY(!w->showLockCnv()->isVisible());
        // The give type is written to the quiz as soon as it is clicked, before any save.
        QCOMPARE(gCurQuiz->myParams.giveMethod, quint8(3));
        w->giveTypeBtnAt(4)->click();
        QVERIFY(w->LoDiffFld()->isVisible() && !w->setCustomOrdBtn()->isVisible());
        // A low end above the high end is not refused here, unlike the question range in
        // checksInOrder. The high end is raised to the low one, so 5 and 3 are stored as 5 and 5.
        w->LoDiffFld()->setText(QStringLiteral("5"));
        w->HiDiffFld()->setText(QStringLiteral("3"));
        w->saveAndClose();
    });
    QCOMPARE(gCurQuiz->getDiffLoHI(), (QList<qint64>{5, 5}));
    QCOMPARE(gCurQuiz->getEmailDest(), QStringLiteral("stored@school.org"));
    QVERIFY(!gCurQuiz->getBooleanParams(1));
}

void TestParamsScrn::rangeTopLock()
{
    makeQuiz(10, QStringLiteral("Lock.vdr2"));
    withParams([](ParamsScrn2 *w) {
        // Open: every question, in fields that still take what is typed.
        QVERIFY(w->HiQFld()->isEnabled());
        QCOMPARE(w->HiQFld()->text(), QStringLiteral("10"));
        // Clicking the lock changes the quiz at once, so lockRangeTop can be checked without
        // saving.
        WindowTest::click(w->showLockCnv());
        QVERIFY(gCurQuiz->myParams.lockRangeTop);
        w->giveTypeBtnAt(1)->click();
        QVERIFY(w->RndOrdFld()->isEnabled());
        QCOMPARE(w->showLockCnv()->geometry().top(), 59);
        // Put in with the lock closed, then thrown away by reopening it: the field must jump from
        // 3 back to 10. A typed number would behave differently on an open lock, see
        // typedRangeTopClosesTheLock.
        w->RndOrdFld()->setText(QStringLiteral("3"));
        // Opened again, both fields follow the last question.
        WindowTest::click(w->showLockCnv());
        QVERIFY(!gCurQuiz->myParams.lockRangeTop);
        QCOMPARE(w->RndOrdFld()->text(), QStringLiteral("10"));
        QCOMPARE(w->HiQFld()->text(), QStringLiteral("10"));
        WindowTest::click(w->showLockCnv());
        w->RndOrdFld()->setText(QStringLiteral("3"));
        w->saveAndClose();
    });
    // The total is stored counting from 0, so the 3 in the field becomes 2.
    QCOMPARE(gCurQuiz->getRndTotal(), qint64(2));
    QCOMPARE(gCurQuiz->myParams.giveMethod, quint8(1));
}

void TestParamsScrn::typedRangeTopClosesTheLock_data()
{
    QTest::addColumn<int>("give");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<int>>("lookAt"); // give types chosen after typing, before Save
    QTest::newRow("total of a random give") << 1 << "RndOrdFld" << QList<int>{};
    QTest::newRow("end of the sequential range") << 0 << "HiQFld" << QList<int>{};
    // Changes to sequential giving and back before saving. The typed total must survive the switch
    // and not be refilled with the last question.
    QTest::newRow("total kept over a look at the range") << 1 << "RndOrdFld" << QList<int>{0, 1};
}

// With the lock open, as a new quiz has it, "give 10 of 15" is typed and given: the
// number typed closes the lock.
void TestParamsScrn::typedRangeTopClosesTheLock()
{
    QFETCH(int, give);
    QFETCH(QString, field);
    QFETCH(QList<int>, lookAt);
    makeQuiz(15, QStringLiteral("Give.vdr2"));
    QVERIFY(!gCurQuiz->myParams.lockRangeTop);
    withParams([&](ParamsScrn2 *w) {
        WindowTest::click(w->giveTypeBtnAt(give));
        auto *f = WindowTest::find<QLineEdit>(w, field);
        QCOMPARE(f->text(), QStringLiteral("15"));
        // A picture of the open lock, taken before typing. Comparing it later shows that the lock
        // was redrawn and not just changed in the quiz.
        const QImage openLook = w->showLockCnv()->grab().toImage();
        WindowTest::click(f);
        QVERIFY(f->hasFocus());
        // Selecting the whole text may follow the click with a delay, so the test waits for it.
        // Keys sent too early would be added to the 15 instead of replacing it.
        VTRY_COMPARE(f->selectedText(), QStringLiteral("15"));
        QTest::keyClicks(f, QStringLiteral("10"));
        QCOMPARE(f->text(), QStringLiteral("10"));
        // The lock closes from typing alone, before anything is saved and without a click on it.
        QVERIFY(gCurQuiz->myParams.lockRangeTop);
        QVERIFY(w->showLockCnv()->grab().toImage() != openLook);
        for (int t : lookAt)
            WindowTest::click(w->giveTypeBtnAt(t));
        QCOMPARE(f->text(), QStringLiteral("10"));
        WindowTest::screenshot(w, QStringLiteral("ParamsScrn2-typed-") + field);
        WindowTest::click(w->saveBtn());
        QVERIFY(!w->isVisible());
    });
    QVERIFY(alerts().isEmpty());
    QVERIFY(gCurQuiz->myParams.lockRangeTop);
    QCOMPARE(gCurQuiz->myParams.giveMethod, quint8(give));
    // The same 10 lands in a different member for each give type, and in both it is stored as 9
    // because counting starts at 0.
    if (give == 1) {
        QCOMPARE(gCurQuiz->myParams.randomTot, quint16(9));
    } else {
        QCOMPARE(gCurQuiz->myParams.seqHi, quint16(9));
        QCOMPARE(gCurQuiz->getSeqHi(), qint64(9));
    }
}

void TestParamsScrn::numberFieldKeys()
{
    makeQuiz(20, QStringLiteral("Keys.vdr2"));
    withParams([](ParamsScrn2 *w) {
        WindowTest::click(w->showLockCnv());
        for (QLineEdit *f : {w->LoQFld(), w->HiQFld()}) {
            f->setFocus();
            f->selectAll();
            // Of "1-.a 2" just the digits get through, leaving 12. Return afterwards must neither
            // change the text nor save and close the window.
            QTest::keyClicks(f, QStringLiteral("1-.a 2"));
            QTest::keyClick(f, Qt::Key_Return);
            QCOMPARE(f->text(), QStringLiteral("12"));
            QVERIFY(w->isVisible());
        }
        // The statistics keep the stored range until it is stored.
        QCOMPARE(w->totalPtsTxt()->text(), QStringLiteral("20"));
        // Tab moves on from every number field.
        w->giveTypeBtnAt(1)->click();
        w->RndOrdFld()->setFocus();
        QTest::keyClick(w->RndOrdFld(), Qt::Key_Tab);
        QVERIFY(w->focusWidget() != w->RndOrdFld());
        w->giveTypeBtnAt(0)->click();
        // Recalculating stores the range 12 to 12, which is a single question of one point. Until
        // then the total stayed at the 20 points of the stored range.
        w->recalcBtn()->click();
        QCOMPARE(w->totalPtsTxt()->text(), QStringLiteral("1"));
        // Return in the name field saves, as Save does.
        w->titleTxt()->setFocus();
        QTest::keyClick(w->titleTxt(), Qt::Key_Return);
        QVERIFY(!w->isVisible());
    });
    // Question 12 counted from 0. Both ends are equal, so the range holds one question.
    QCOMPARE(gCurQuiz->getSeqLo(), qint64(11));
    QCOMPARE(gCurQuiz->myParams.seqHi, quint16(11));
}

void TestParamsScrn::useDefaults()
{
    vdrQuiz &quiz = makeQuiz(6, QStringLiteral("Defaults.vdr2"));
    qParams &p = quiz.myParams;
    // Stored from 0, so 1 and 3 appear as questions 2 and 4. The closed lock matters: with an open
    // one the high field would show the last question, 6.
    p.seqLo = 1;
    p.seqHi = 3;
    p.lockRangeTop = true;
    p.allowExit = false;
    p.quizTime = 600;
    p.lockPtsToDiff = true;
    quiz.setLockingPW(QuizLockPassword::hash(QStringLiteral("keep")));
    withParams([](ParamsScrn2 *w) {
        QCOMPARE(w->LoQFld()->text(), QStringLiteral("2"));
        QCOMPARE(w->HiQFld()->text(), QStringLiteral("4"));
        // The defaults clear the time limit and allow several takes again, but leave alone the
        // points lock, the password and the range shown in the fields. Nothing asks for a
        // confirmation here.
        WindowTest::click(w->useDefaultBtn());
        QVERIFY(!w->TotTimeBtn()->isChecked());
        QVERIFY(w->allowExBtn()->isChecked() && w->allowExBtn()->isEnabled());
        QVERIFY(w->lockPtsBtn()->isChecked());
        QCOMPARE(w->pwFld()->text(), ParamsScrn2::passwordMask());
        // The range fields keep what they showed; saving stores that range.
        QCOMPARE(w->HiQFld()->text(), QStringLiteral("4"));
        w->saveAndClose();
    });
    QCOMPARE(gCurQuiz->getSeqLo(), qint64(1));
    QCOMPARE(gCurQuiz->myParams.seqHi, quint16(3));
    QCOMPARE(gCurQuiz->getQuizTime(), qint64(0));
    QVERIFY(QuizLockPassword::matches(gCurQuiz->getLockingPW(), QStringLiteral("keep")));
}

void TestParamsScrn::convertToDefaultStyle()
{
    makeQuiz(2, QStringLiteral("Style.vdr2"));
    const QString message = QStringLiteral("This action will set all text in this quiz to the default style. Any "
                                           "specific text styles you have previously created will be lost.");
    withParams([&](ParamsScrn2 *w) {
        // The same question is answered twice, first declined and then accepted. The alert list at
        // the end holds one entry, so the declined attempt must not have reported a completed
        // change.
        env->prompter.queueAnswer(Prompter::Cancel, message);
        w->convertStyleBtn()->click();
        QVERIFY(!gCurQuiz->univStyleChged);
        env->prompter.queueAnswer(Prompter::Action, message);
        w->convertStyleBtn()->click();
        QVERIFY(gCurQuiz->univStyleChged);
        QCOMPARE(alerts(), QStringList{"Style adjustment is complete"});
    });
}

void TestParamsScrn::savingTellsTheEditor()
{
    // A quiz with this name counts as not yet named: the name field starts empty with its prompt
    // showing, not with "Untitled".
    vdrQuiz &quiz = makeQuiz(3, QStringLiteral("Untitled.vdr2"));
    quiz.paramsSet = false;
    // The editor's save timer: started once by the save, it fires after the window has gone.
    QTimer saveTimer;
    saveTimer.setSingleShot(true);
    // Long enough for the window to close first, since the timer is started from within the save
    // while the window is still up. The test then waits for the one shot and looks at whether the
    // window was gone.
    saveTimer.setInterval(50);
    int fired = 0;
    bool windowGoneWhenFired = false;
    connect(&saveTimer, &QTimer::timeout, this, [&] {
        ++fired;
        windowGoneWhenFired = !topWindow(QStringLiteral("ParamsScrn2"));
    });
    bool returned = false;
    const int told = withParams(
        [](ParamsScrn2 *p) {
            QVERIFY(p->titleTxt()->text().isEmpty());
            QCOMPARE(p->titleTxt()->placeholderText(), QStringLiteral("Name Your Quiz"));
            p->titleTxt()->setFocus();
            // The prompt disappears on focus, before a key is pressed.
            QVERIFY(p->titleTxt()->placeholderText().isEmpty());
            QTest::keyClicks(p->titleTxt(), QStringLiteral("Unit 3"));
            WindowTest::click(p->saveBtn());
        },
        &returned, [&] { saveTimer.start(); });
    QCOMPARE(told, 1);
    QVERIFY(returned);
    VTRY_COMPARE(fired, 1);
    QVERIFY(windowGoneWhenFired);
    QVERIFY(gCurQuiz->paramsSet);
    QCOMPARE(gCurQuiz->quizName, QStringLiteral("Unit 3.vdr2"));
    // The editor's save writes it into the quizzes folder; the model reads it back whole.
    QVERIFY(QDir().mkpath(gCurQuiz->curFileLocation));
    QVERIFY(gCurQuiz->beginSave(false));
    // A separate quiz object under another name, so that whatever it reports must have come from
    // the file and not from gCurQuiz.
    vdrQuiz back(QStringLiteral("x.vdr2"));
    QVERIFY(back.openQuiz_setRead(QDir(quizzesFolder()).filePath(QStringLiteral("Unit 3.vdr2")), false));
    // getTotalQs gives the index of the last question, so the three questions read back as 2.
    QCOMPARE(back.getTotalQs(), qint64(2));
    QVERIFY(back.getBooleanParams(5));

    // A name that already ends in the extension does not get it twice.
    withParams([](ParamsScrn2 *p) {
        p->titleTxt()->setText(QStringLiteral("Unit 4.vdr2"));
        p->saveAndClose();
    });
    QCOMPARE(gCurQuiz->quizName, QStringLiteral("Unit 4.vdr2"));
}

void TestParamsScrn::askedForCountsReopenExact()
{
    makeQuiz(10, QStringLiteral("Exact.vdr2"));
    withParams([](ParamsScrn2 *w) {
        WindowTest::click(w->showLockCnv());
        w->giveTypeBtnAt(1)->click();
        // One question is the delicate count, because it is stored as 0. After a save and a reload
        // it must still show as 1 and not be taken for a total that was never set.
        w->RndOrdFld()->setText(QStringLiteral("1"));
        w->saveAndClose();
    });
    QCOMPARE(gCurQuiz->getRndTotal(), qint64(0));
    QVERIFY(QDir().mkpath(gCurQuiz->curFileLocation));
    QVERIFY(gCurQuiz->beginSave(false));
    // Taken before gCurQuiz is replaced, as the new object does not know where the old one was
    // saved. The same path serves for the second reload.
    const QString path = gCurQuiz->getCurQuizPath();
    gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Untitled.vdr2"));
    QVERIFY(gCurQuiz->openQuiz_setRead(path, false));
    withParams([](ParamsScrn2 *w) {
        QCOMPARE(w->RndOrdFld()->text(), QStringLiteral("1"));
        w->giveTypeBtnAt(0)->click();
        w->LoQFld()->setText(QStringLiteral("1"));
        w->HiQFld()->setText(QStringLiteral("1"));
        w->saveAndClose();
    });
    QCOMPARE(gCurQuiz->myParams.seqHi, quint16(0));
    QVERIFY(gCurQuiz->beginSave(false));
    gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Untitled.vdr2"));
    QVERIFY(gCurQuiz->openQuiz_setRead(path, false));
    withParams([](ParamsScrn2 *w) {
        QCOMPARE(w->LoQFld()->text(), QStringLiteral("1"));
        QCOMPARE(w->HiQFld()->text(), QStringLiteral("1"));
    });
    gCurQuiz->initForTake();
    // Question 1 to 1 must hand out exactly one question, index 0, after the range has been
    // through the file as well.
    QCOMPARE(gCurQuiz->getTakeArray(), (QList<qint64>{0}));
}

void TestParamsScrn::renamingOntoAnotherQuiz()
{
    makeQuiz(2, QStringLiteral("Mine.vdr2"));
    QVERIFY(QDir().mkpath(quizzesFolder()));
    QFile other(QDir(quizzesFolder()).filePath(QStringLiteral("Other.vdr2")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    // The file is not a valid quiz, and the question is asked all the same: it is enough that the
    // name is taken.
    other.write("another quiz");
    other.close();
    const QString ask = QStringLiteral("A quiz named \"Other\" already exists. Do you want to replace it?");
    withParams([&](ParamsScrn2 *w) {
        w->titleTxt()->setText(QStringLiteral("Other"));
        // Dismissing the question counts as declining it. The window stays open, the quiz keeps
        // its old name, and the focus goes to the name field for another try.
        env->prompter.queueEscape(ask);
        w->saveAndClose();
        QVERIFY(w->isVisible());
        QCOMPARE(gCurQuiz->quizName, QStringLiteral("Mine.vdr2"));
        QCOMPARE(w->focusWidget(), w->titleTxt());
        env->prompter.queueAnswer(Prompter::Action, ask);
        w->saveAndClose();
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(gCurQuiz->quizName, QStringLiteral("Other.vdr2"));
    // Keeping its own name asks nothing.
    withParams([](ParamsScrn2 *w) { w->saveAndClose(); });
}

void TestParamsScrn::lockingPassword()
{
    makeQuiz(2, QStringLiteral("Locked.vdr2"));
    withParams([](ParamsScrn2 *w) {
        // Without a stored password the field is empty, not masked, so a mask tells that a lock
        // exists.
        QVERIFY(w->pwFld()->text().isEmpty());
        typeInto(w->pwFld(), QStringLiteral("first"));
        w->saveAndClose();
    });
    // Kept as the exact stored text. The next save must leave it identical, which it would not be
    // if the mask in the field were hashed as a new password.
    const QString first = gCurQuiz->getLockingPW();
    QVERIFY(QuizLockPassword::isHash(first));
    QVERIFY(QuizLockPassword::matches(first, QStringLiteral("first")));
    // Left as it is: kept. Typed: replaced. Emptied: the lock is gone.
    withParams([](ParamsScrn2 *w) {
        QCOMPARE(w->pwFld()->text(), ParamsScrn2::passwordMask());
        w->saveAndClose();
    });
    QCOMPARE(gCurQuiz->getLockingPW(), first);
    withParams([](ParamsScrn2 *w) {
        // typeInto selects and removes the mask before typing, so the new password does not end up
        // attached to it.
        typeInto(w->pwFld(), QStringLiteral("second"));
        w->saveAndClose();
    });
    QVERIFY(QuizLockPassword::matches(gCurQuiz->getLockingPW(), QStringLiteral("second")));
    withParams([](ParamsScrn2 *w) {
        // Removing the mask and typing nothing is a real edit and not the same as leaving the
        // field alone: it removes the lock.
        w->pwFld()->setFocus();
        w->pwFld()->selectAll();
        QTest::keyClick(w->pwFld(), Qt::Key_Backspace);
        w->saveAndClose();
    });
    QVERIFY(gCurQuiz->getLockingPW().isEmpty());
}

void TestParamsScrn::categorySets()
{
    // A category set is a text file in this folder with one category per line. The menu shows it
    // under the file name without its extension, here "Science".
    const QString sets = gPrefs->getDefaultLocations(2) + QStringLiteral("/VDR_Category Sets");
    QVERIFY(QDir().mkpath(sets));
    QFile f(sets + QStringLiteral("/Science.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Physics\nBiology\n");
    f.close();
    const QString remove = QStringLiteral("Are you sure you want to remove all of the categories from this quiz?");

    // A set this computer does not list stays the quiz's set, shown as a row of its own.
    vdrQuiz &quiz = makeQuiz(3, QStringLiteral("Cats.vdr2"));
    quiz.myCurCats.initNewCat(QStringLiteral("Lost Set"), QString());
    withParams([&](ParamsScrn2 *w) {
        QCOMPARE(w->categoriesMenu()->currentText(), QStringLiteral("Lost Set"));
        QVERIFY(w->giveTypeBtnAt(2)->isEnabled());
        QVERIFY(env->prompter.shown().isEmpty());
        // Declining the removal keeps the set; accepting removes it.
        env->prompter.queueEscape(remove);
        // Row 0 is "No Categories", so choosing it asks to remove the set. After the refusal the
        // menu itself must also go back to the quiz's set, or it would show something the quiz
        // does not hold.
        w->categoriesMenu()->setCurrentIndex(0);
        QCOMPARE(w->categoriesMenu()->currentText(), QStringLiteral("Lost Set"));
        QCOMPARE(gCurQuiz->myCurCats.getSetName(), QStringLiteral("Lost Set"));
        // Moving from one set to another takes effect at once, and no answer is queued for it; the
        // question belongs to removing the categories altogether.
        w->categoriesMenu()->setCurrentIndex(w->categoriesMenu()->findText(QStringLiteral("Science")));
        QCOMPARE(gCurQuiz->myCurCats.getSetName(), QStringLiteral("Science"));
        env->prompter.queueAnswer(Prompter::Action, remove);
        w->categoriesMenu()->setCurrentIndex(0);
        QVERIFY(gCurQuiz->myCurCats.getSetName().isEmpty());
        QCOMPARE(w->categoriesMenu()->currentIndex(), 0);
    });
}

void TestParamsScrn::explanations()
{
    makeQuiz(1, QStringLiteral("Help.vdr2"));
    withParams([this](ParamsScrn2 *w) {
        w->TabPanel1()->setCurrentIndex(1);
        WindowTest::click(w->whatsthisLabel());
        WindowTest::click(w->whatisthis2());
        const auto &shown = env->prompter.shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).explanation, QStringLiteral("To not set a locking p/w, leave this field blank"));
        // Two line breaks make a text of three lines; the second explanation, with one, has two
        // lines.
        QCOMPARE(shown.at(0).text.count(u'\n'), 2);
        QVERIFY(!shown.at(0).text.contains(QStringLiteral("admin password as the locking password")));
        QVERIFY(!shown.at(0).caution);
        QCOMPARE(shown.at(1).explanation,
                 QStringLiteral("To set points and difficulty individually, leave this button unchecked"));
        QCOMPARE(shown.at(1).text.count(u'\n'), 1);
        // Asking for an explanation must not take the focus from the field being filled in.
        QCOMPARE(w->whatsthisLabel()->focusPolicy(), Qt::NoFocus);
    });
}

// Supplies main for this test. The moc output is included after it because a Q_OBJECT class
// defined in a .cpp file needs its generated code compiled in the same unit, after the class
// definition.
VENDREL_WINDOW_TEST_MAIN(TestParamsScrn)
#include "tst_paramsScrn.moc"
