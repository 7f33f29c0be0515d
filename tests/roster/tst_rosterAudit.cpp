// ctest: busy
#include "support/EventLimit.h"
#include "support/WindowAudit.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "controls/progressScrn.h"
#include "roster/AddSingleNmScrn.h"
#include "roster/NameScrn2.h"

#include <QImage>
#include <QPromise>

// The names window, its import's busy window and the add-one-student dialog pass the window audit.
class tst_rosterAudit : public AuditTable
{
    Q_OBJECT

protected:
    void rows() override;
    void setUpTest() override
    {
        // The class goes in before the student, whose record names it as "Period 1". An insertName
        // result above zero is the new student's number, so a failed insert stops here and no
        // window is audited over an empty roster.
        QVERIFY(DBCtrl::insertClass(QStringLiteral("Period 1")));
        QVERIFY(DBCtrl::insertName("Ann", "Lee", "A-7", "", "Period 1", QImage()) > 0);
    }
};

void tst_rosterAudit::rows()
{
    QTest::newRow("names window") << AuditSteps([] {
        NameScrn2 *w = NameScrn2::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        WindowAudit::verify(w, {{true, true, true}}, QStringLiteral("NameScrn2"));
    });
    // The busy window as a large roster's passwords are hashed: its bar and Cancel.
    QTest::newRow("import progress") << AuditSteps([this] {
        // The promise is declared outside both lambdas because each uses it by reference: one
        // watches its future, the other ends it.
        QPromise<void> hashing;
        hashing.setProgressRange(0, 1000);
        hashing.start();
        // 400 of 1000 holds the bar at 40 %, and nothing moves it on while the window is audited.
        hashing.setProgressValue(400);
        onModal(
            QStringLiteral("progressScrn"),
            [&](QWidget *d) {
                WindowAudit::verify(d, {{false, false, false}}, QStringLiteral("progressScrn"));
                // The handler presses no button, so finishing the promise is what ends the wait in
                // whileRunning. It follows the audit because the window belongs to work still
                // running.
                hashing.finish();
            },
            [&] { progressScrn::whileRunning(hashing.future()); });
    });
    QTest::newRow("add one student") << AuditSteps([this] {
        onModal(
            QStringLiteral("AddSingleNmScrn"),
            [&](QWidget *d) {
                WindowAudit::verify(d, {{true, false, false}}, QStringLiteral("AddSingleNmScrn"));
            },
            [&] { AddSingleNmScrn::showModal(); });
    });
}

VENDREL_WINDOW_TEST_MAIN(tst_rosterAudit)
#include "tst_rosterAudit.moc"
