// ctest: waits cost 9
#include "support/EventLimit.h"
#include "support/TestClock.h"
#include "support/WindowAudit.h"
#include "support/WindowDesigns.h"
#include "support/WindowOpenings.h"
#include "support/WindowTest.h"

#include "QuizFiles.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "countdown/CDCResultsScrn.h"
#include "countdown/countdownScrn.h"
#include "countdown/gameExplScrn.h"
#include "model/QuizFolderTag.h"
#include "model/vdrQuiz.h"
#include "panels/MultCtr.h"
#include "platform/widgets/Canvas.h"
#include "scores/gradeEssayScrn.h"
#include "start/StartScrn.h"
#include "start/testSelectionScrn.h"
#include "start/tsClass.h"
#include "start/tsName.h"
#include "start/tsTest.h"
#include "taking/preGradeRevScrn.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include <QPointer>
#include <QTimer>

using namespace Globals;
using QuizFiles::kEveryKind;
using QuizFiles::Ques;

// The start window, the test selection, the test window, its prompts and
// results, the essay grader and the countdown game pass the window audit in
// their main states.
class tst_takingAudit : public AuditTable
{
    Q_OBJECT

protected:
    // Fills the table with one closure a row and opens no window itself. Values that differ by row
    // are captured by copy, since the loop variables are gone when the steps run.
    void rows() override;
    void setUpTest() override { m_ann = QuizFiles::setUpTakesForAnn(); }
    void tearDownTest() override { TestClock::uninstall(); }

private:
    // Ann's id, 0 until setUpTest sets it. The steps that need it capture this and so read it when
    // they run, not when the table is built.
    qint64 m_ann = 0;
    // A one-take test window on the quiz, on its begin screen once its checks are done.
    testScrn *openTake(const QString &name, const QList<Ques> &questions, bool review = false)
    {
        // Only the pre-grading row passes review as true. Callers check the returned window for
        // null before they use it.
        return QuizFiles::openTakeFor(m_ann, name, questions, false, review);
    }
    // The test window: resizable with minimise and maximise; a one-take test has no close box.
    static WindowAudit::Expect take() { return {{false, true, true}}; }
    // True only if the slide has stopped and on the pane asked for. A slide that stops on another
    // pane fails at the curView check; one that never stops fails when the wait gives up.
    static bool settledOn(testSelectionScrn *w, int view)
    {
        // Each step of the slide runs as soon as the test looks again, not after the timer's interval.
        return waitForEvent([&] {
                   // What fireTimer returns is ignored: with no slide running the wait ends at
                   // once, and curView alone decides.
                   fireTimer(w, QStringLiteral("animateTimer"));
                   return !w->animateTimer()->isActive();
               }) &&
               w->curView == view;
    }
};

void tst_takingAudit::rows()
{
    QTest::newRow("start window") << AuditSteps([] {
        StartScrn *s = StartScrn::instance();
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
        WindowAudit::verify(s, {{true, true, true}}, QStringLiteral("StartScrn"));
    });
    // The steps build on each other: pane 0 is audited as opened, pane 1 after one Return, pane 2
    // after both.
    for (int view : {0, 1, 2}) {
        QTest::newRow(qPrintable(QStringLiteral("test selection, pane %1").arg(view))) << AuditSteps([view] {
            // Written before the window is made, so that the quiz is already there whenever the
            // window looks for tests.
            QuizFiles::writeQuiz(QStringLiteral("Algebra.vdr2"), {kEveryKind.first()});
            auto *w = new testSelectionScrn;
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
            // Return on the class, then on the name, moves on as a student does.
            if (view >= 1) {
                QTest::keyClick(w->selCtr1()->classLB(), Qt::Key_Return);
                // The slide must be over before the next key or the audit, or the window would be
                // measured while its panes still move.
                QVERIFY(settledOn(w, 1));
            }
            if (view == 2) {
                QTest::keyClick(w->selCtr2()->nameLB(), Qt::Key_Return);
                QVERIFY(settledOn(w, 2));
            }
            WindowAudit::verify(w, {{true, true, true}}, QStringLiteral("testSelectionScrn_%1").arg(view));
        });
    }
    QTest::newRow("test window, begin screen") << AuditSteps([this] {
        testScrn *w = openTake(QStringLiteral("Every Kind.vdr2"), kEveryKind);
        QVERIFY(w);
        WindowAudit::verify(w, take(), QStringLiteral("testScrn_begin"));
    });
    // One row for each kind from 0 to 10, on a quiz of that kind's questions alone: kind 3 is
    // taken from "Kind 3.vdr2" and audited as "testScrn_kind3". kEveryKind must hold a question of
    // each kind, as the test window refuses a quiz without questions.
    for (quint8 kind = 0; kind <= 10; ++kind) {
        QList<Ques> questions;
        for (const Ques &q : kEveryKind)
            if (q.kind == kind)
                questions << q;
        QTest::newRow(qPrintable(QStringLiteral("test window, kind %1").arg(kind)))
            << AuditSteps([this, kind, questions] {
                   testScrn *w = openTake(QStringLiteral("Kind %1.vdr2").arg(kind), questions);
                   QVERIFY(w);
                   // The audit sees the first screen of the take only; further questions of the
                   // same kind are not visited.
                   click(w->beginTestBtn());
                   QVERIFY(w->testInProgress);
                   WindowAudit::verify(w, take(), QStringLiteral("testScrn_kind%1").arg(kind));
               });
    }
    QTest::newRow("pre-grading prompt and results") << AuditSteps([this] {
        testScrn *w = openTake(QStringLiteral("Check First.vdr2"), {kEveryKind.first()}, true);
        QVERIFY(w);
        click(w->beginTestBtn());
        MultCtr *mult = w->testMultCtr();
        bool prompted = false, results = false;
        // Both handlers are in place before the answer is entered, because entering it ends this
        // one-question take and brings up the prompt, then the results.
        expectModal(QStringLiteral("preGradeRevScrn"), [&](QWidget *p) {
            prompted = true;
            // A sheet with no title-bar buttons: grading or a review are the ways on.
            WindowAudit::verify(p, {{false, false, false}}, QStringLiteral("preGradeRevScrn"));
            // Return grades here because the only question has been answered; with one unanswered
            // the prompt would ignore the key.
            QTest::keyClick(p, Qt::Key_Return);
        });
        expectModal(QStringLiteral("resultsScrn"), [&](QWidget *r) {
            results = true;
            // No close box, no maximise; nor a minimise button, as built.
            WindowAudit::verify(r, {{false, false, false}}, QStringLiteral("resultsScrn"));
            click(static_cast<resultsScrn *>(r)->closeBtn());
        });
        click(mult->ansBtn(1));
        click(mult->enterBtn());
        QVERIFY(waitForEvent([&] { return results; }));
        // Results that came without the prompt would satisfy the wait above, so the prompt is
        // checked separately.
        QVERIFY(prompted);
    });
    QTest::newRow("essay grader") << AuditSteps([] {
        gradeEssayScrn *w = gradeEssayScrn::showNew();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        WindowAudit::verify(w, {{true, true, true}}, QStringLiteral("gradeEssayScrn"));
    });
    QTest::newRow("countdown game") << AuditSteps([] {
        countdownScrn *w =
            WindowOpenings::playCountdown({QStringLiteral("Question 1?"), QStringLiteral("Question 2?")});
        // The null check comes first, so the wait is never given a missing window.
        QVERIFY(w && QTest::qWaitForWindowExposed(w, eventLimitMs()));
        WindowAudit::verify(w, WindowDesigns::countdownScrn(), QStringLiteral("countdownScrn"));
        w->close();
    });
    QTest::newRow("countdown instructions") << AuditSteps([this] {
        // The handler comes before the call that opens the sheet; it audits the sheet, then
        // dismisses it with its button.
        onModal(
            QStringLiteral("gameExplScrn"),
            [&](QWidget *sheet) {
                WindowAudit::verify(sheet, {{false, false, false}}, QStringLiteral("gameExplScrn"));
                click(find<newCnvBtn>(sheet, QStringLiteral("ContBtn")));
            },
            [&] { gameExplScrn::showInstructions(QStringLiteral("Begin"), nullptr); });
    });
    QTest::newRow("countdown result") << AuditSteps([this] {
        onModal(
            QStringLiteral("CDCResultsScrn"),
            [&](QWidget *results) {
                WindowAudit::verify(results, {{false, false, false}}, QStringLiteral("CDCResultsScrn"));
                QTest::keyClick(results, Qt::Key_Return);
            },
            [&] {
                // The last argument is the score as a fraction and has to agree with the text:
                // 4000 of 5000 is 0.8.
                CDCResultsScrn::showResult(nullptr, QStringLiteral("Ann Lee"), QStringLiteral("4000 OF 5000 POINTS"),
                                           0.8);
            });
    });
}

VENDREL_WINDOW_TEST_MAIN(tst_takingAudit)
#include "tst_takingAudit.moc"
