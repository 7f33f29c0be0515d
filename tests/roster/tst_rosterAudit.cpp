#include "support/WindowAudit.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "roster/AddSingleNmScrn.h"
#include "roster/NameScrn2.h"

#include <QImage>

// The names window and the add-one-student dialog pass the window audit.
class tst_rosterAudit : public AuditTable
{
    Q_OBJECT

protected:
    void rows() override;
    void setUpTest() override
    {
        QVERIFY(DBCtrl::insertClass(QStringLiteral("Period 1")));
        QVERIFY(DBCtrl::insertName("Ann", "Lee", "A-7", "", "Period 1", QImage()) > 0);
    }
};

void tst_rosterAudit::rows()
{
    QTest::newRow("names window") << AuditSteps([] {
        NameScrn2 *w = NameScrn2::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        WindowAudit::verify(w, {{true, true, true}}, QStringLiteral("NameScrn2"));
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
