// ctest: half-busy
#include "support/EventLimit.h"
#include "support/WindowAudit.h"
#include "support/WindowDesigns.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/TakerInfo.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "model/qData.h"
#include "model/vdrQuiz.h"
#include "platform/widgets/Canvas.h"
#include "roster/classCompareScrn.h"
#include "scores/SetScaleScrn.h"
#include "scores/StScoresScrn.h"
#include "scores/class_details/ClassDetCtr.h"
#include "scores/exportInfoScrn.h"
#include "scores/scoresScrn2.h"
#include "scores/test_analysis/TestDetCtr.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStackedWidget>

using namespace Globals;

// The scores windows pass the window audit in each of their main states.
namespace {
// The quiz file and the stored takes share this name, which ties the scores to their questions.
// The test list shows it without the extension, so the steps below look for "Unit 3".
const QString kUnit3 = QStringLiteral("Unit 3.vdr2");

// Puts in the class before the student who belongs to it, and gives back the student's ID for
// storeTake. Two students of one class insert that class twice.
qint64 addStudent(const QString &first, const QString &last, const QString &className)
{
    DBCtrl::insertClass(className);
    return DBCtrl::insertName(first, last, QString(), QString(), className, QImage());
}

qint64 storeTake(qint64 student, const QString &name, const QString &raw, const QString &misses)
{
    TakerInfo t;
    t.ID = student;
    t.name = name;
    t.stClass = QStringLiteral("Period 1");
    t.quizName = kUnit3;
    // One less than the number of questions: 4 goes with the quiz of five and with raw scores "of
    // 5".
    t.quizTotalQs = 4;
    t.rawScore = raw;
    return DBCtrl::sc_InsertScore(t, misses);
}

// A quiz file of five questions and a class whose takes hold a full score.
void makeScores()
{
    vdrQuiz quiz(kUnit3);
    for (int i = 0; i < 5; ++i) {
        qData q{0};
        q.setCurrentText(0, QStringLiteral("Q%1").arg(i));
        q.setCorAns(QStringLiteral("1"));
        quiz.getMyData().append(q);
    }
    // A failed check in this helper only leaves the helper; the calling step goes on to open its
    // window without the takes.
    QVERIFY(quiz.writeFile(QDir(gPrefs->getDefaultLocations(0)).filePath(kUnit3)));
    const qint64 ann = addStudent(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("Period 1"));
    const qint64 bob = addStudent(QStringLiteral("Bob"), QStringLiteral("Ray"), QStringLiteral("Period 1"));
    storeTake(ann, QStringLiteral("Ann Lee"), QStringLiteral("5 of 5"), QString());
    // The misses list question numbers, each followed by a comma and a space, the last one too.
    // Two misses fit the raw score of 3 out of 5.
    storeTake(bob, QStringLiteral("Bob Ray"), QStringLiteral("3 of 5"), QStringLiteral("2, 5, "));
}

// Clicks the first row whose first column is the given text. The row's rectangle is in viewport
// coordinates, so the click goes to the viewport and not to the list itself.
void clickRow(printingLB *list, const QString &first)
{
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Cell(r, 0) == first) {
            WindowTest::clickAt(list->viewport(), list->visualItemRect(list->topLevelItem(r)).center());
            return;
        }
    // Records the failure but does not stop the caller, whose next steps still run without the row
    // being chosen.
    QTest::qFail(qPrintable(QStringLiteral("no row ") + first), __FILE__, __LINE__);
}
} // namespace

// Every row of the table carries a function instead of data: it brings one window into one state
// and then hands it to WindowAudit::verify.
class tst_scoresAudit : public AuditTable
{
    Q_OBJECT
protected:
    void rows() override;

private:
    // The scores-by-test window with the test chosen on the tab given.
    scoresScrn2 *openOnTest(int tab)
    {
        // The takes are stored before the window is asked for, so that its list has the test to
        // click.
        makeScores();
        scoresScrn2 *w = scoresScrn2::instance();
        // QVERIFY cannot be used in a function that returns a value, so a window that does not
        // appear is reported as null and each caller checks for it.
        if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
            return nullptr;
        if (tab == 1)
            click(w->selectionTab(1));
        clickRow(w->TestList(), QStringLiteral("Unit 3"));
        return w;
    }
};

void tst_scoresAudit::rows()
{
    // The steps may run after this function has returned, so the outer lambdas copy this value
    // instead of referring to it.
    const WindowAudit::Expect scores{{true, true, true}};
    QTest::newRow("scores by test, test analysis") << AuditSteps([=, this] {
        scoresScrn2 *w = openOnTest(0);
        QVERIFY(w);
        WindowAudit::verify(w, scores, QStringLiteral("scoresScrn2_analysis"));
    });
    QTest::newRow("scores by test, class details") << AuditSteps([=, this] {
        scoresScrn2 *w = openOnTest(1);
        QVERIFY(w);
        clickRow(w->myClassDet()->myClassList(), QStringLiteral("Period 1"));
        WindowAudit::verify(w, scores, QStringLiteral("scoresScrn2_classDetails"));
    });
    QTest::newRow("scores by test, student details") << AuditSteps([=, this] {
        scoresScrn2 *w = openOnTest(1);
        QVERIFY(w);
        ClassDetCtr *panel = w->myClassDet();
        clickRow(panel->myClassList(), QStringLiteral("Period 1"));
        // The order matters: the class must be chosen before its students can be clicked, and the
        // student before the panel is turned to its second page.
        clickRow(panel->takenBox(), QStringLiteral("Bob Ray"));
        panel->detailsPanel()->setCurrentIndex(1);
        WindowAudit::verify(w, scores, QStringLiteral("scoresScrn2_student"));
    });
    QTest::newRow("class comparison") << AuditSteps([=, this] {
        scoresScrn2 *w = openOnTest(1);
        QVERIFY(w);
        click(w->myClassDet()->compareClassesBtn());
        // The comparison opens as a window of its own beside the scores window, so it is looked up
        // by name. A missing or different window gives null and stops the step at the next check.
        auto *c = qobject_cast<classCompareScrn *>(topWindow(QStringLiteral("classCompareScrn")));
        QVERIFY(c);
        QVERIFY(QTest::qWaitForWindowExposed(c, eventLimitMs()));
        WindowAudit::verify(c, WindowDesigns::classCompareScrn(), QStringLiteral("classCompareScrn"));
    });
    QTest::newRow("scores by student") << AuditSteps([=] {
        makeScores();
        StScoresScrn *w = StScoresScrn::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        w->selClassMenu()->setCurrentIndex(w->selClassMenu()->findText(QStringLiteral("Period 1")));
        // Guards the click below, which needs a first row. It also catches a class missing from
        // the menu, for which findText gives -1.
        QVERIFY(w->studentList()->ListCount() > 0);
        WindowTest::clickAt(w->studentList()->viewport(),
                            w->studentList()->visualItemRect(w->studentList()->topLevelItem(0)).center());
        // No title-bar buttons: the window closes through its own commands.
        WindowAudit::verify(w, {{false, false, false}}, QStringLiteral("StScoresScrn"));
    });
    QTest::newRow("export options") << AuditSteps([=, this] {
        // The last function opens the dialog and blocks; the one before it is given the dialog to
        // audit while it is open.
        onModal(
            QStringLiteral("exportInfoScrn"),
            [&](QWidget *d) {
                WindowAudit::verify(d, {{true, false, false}}, QStringLiteral("exportInfoScrn"));
            },
            [&] { exportInfoScrn::getExData(); });
    });
    QTest::newRow("grading scale") << AuditSteps([=, this] {
        onModal(
            QStringLiteral("SetScaleScrn"),
            [&](QWidget *d) {
                // No flag is set, in keeping with a window that is meant to be left through its
                // Set Scale button.
                WindowAudit::verify(d, {{false, false, false}}, QStringLiteral("SetScaleScrn"));
            },
            [&] { SetScaleScrn::edit(); });
    });
}

VENDREL_WINDOW_TEST_MAIN(tst_scoresAudit)
#include "tst_scoresAudit.moc"
