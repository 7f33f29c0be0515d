// ctest: waits
#include "support/EventLimit.h"
#include "support/WindowAudit.h"
#include "support/WindowOpenings.h"
#include "support/WindowTest.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "maintenance/BUSettingsScrn.h"
#include "maintenance/PrefScrn.h"
#include "maintenance/backUpDlog.h"
#include "maintenance/emailInfoScrn.h"
#include "maintenance/newAboutScrn.h"
#include "maintenance/newUserWelcomeScrn.h"
#include "maintenance/viewLicenseScrn.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Globals;

// The backup, preferences, e-mail, welcome, About and licence windows pass the
// window audit in their main states.
class tst_maintenanceAudit : public AuditTable
{
    Q_OBJECT

protected:
    void rows() override;
    void setUpTest() override { startWithOwnPasswords(QStringLiteral("vendrel-test-maintenanceAudit")); }
};

// Each row carries the steps that bring one window into the state to be audited and hand it to
// WindowAudit::verify together with the expected title bar buttons and a name. Modal windows go
// through onModal, which takes the audit and the opening call separately because the opening call
// blocks.
void tst_maintenanceAudit::rows()
{
    QTest::newRow("backup window, its results") << AuditSteps([this] {
        QPointer<backUpDlog> w = WindowOpenings::finishedBackup(env->home());
        QVERIFY(w);
        // A close box and nothing else.
        WindowAudit::verify(w, {{true, false, false}}, QStringLiteral("backUpDlog"));
    });
    QTest::newRow("backup settings") << AuditSteps([this] {
        onModal(
            QStringLiteral("BUSettingsScrn"),
            [&](QWidget *w) {
                // A sheet: no title bar, so no buttons on it.
                WindowAudit::verify(w, {{false, false, false}}, QStringLiteral("BUSettingsScrn"));
            },
            [&] { BUSettingsScrn::showMe(); });
    });
    QTest::newRow("preferences") << AuditSteps([this] {
        onModal(
            QStringLiteral("PrefScrn"),
            [&](QWidget *w) {
                // The audit itself may close the window, so it is held by a QPointer and tested
                // again before it is used.
                QPointer<PrefScrn> p = qobject_cast<PrefScrn *>(w);
                // A sheet: no title bar, so no buttons on it; it closes by saving.
                WindowAudit::verify(p, {{false, false, false}}, QStringLiteral("PrefScrn"));
                // This window refuses to close while a password is required for practice mode and
                // none is set, and it asks a question when there is no password at all. Clearing
                // the box and typing a password avoids both, so showMe can return.
                if (p && p->isVisible()) {
                    p->reqPWforPractice()->setChecked(false);
                    p->PwordFld()->clear();
                    QTest::keyClicks(p->PwordFld(), QStringLiteral("closing"));
                    p->hndlSaving();
                }
            },
            [&] { PrefScrn::showMe(); });
    });
    QTest::newRow("e-mail settings") << AuditSteps([this] {
        onModal(
            QStringLiteral("emailInfoScrn"),
            [&](QWidget *w) {
                WindowAudit::verify(w, {{true, true, false}}, QStringLiteral("emailInfoScrn"));
            },
            [&] { emailInfoScrn::showMe(); });
    });
    QTest::newRow("welcome") << AuditSteps([] {
        newUserWelcomeScrn *w = newUserWelcomeScrn::instance();
        w->show();
        // show() returns before the window is on the screen, so the audit waits for it to be
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        WindowAudit::verify(w, {{false, false, false}}, QStringLiteral("newUserWelcomeScrn"));
    });
    QTest::newRow("About") << AuditSteps([] {
        newAboutScrn *a = newAboutScrn::showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(a, eventLimitMs()));
        WindowAudit::verify(a, {{true, false, false}}, QStringLiteral("newAboutScrn"));
    });
    QTest::newRow("licence") << AuditSteps([] {
        newAboutScrn *a = newAboutScrn::showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(a, eventLimitMs()));
        // The licence window is reached through the About window's own button, as a user gets
        // there, and not created directly.
        click(a->licenseBtn());
        // Waits until the window exists before it is looked up for use; the exposure wait after
        // that needs a valid pointer.
        VTRY_VERIFY(topWindow(QStringLiteral("viewLicenseScrn")));
        QWidget *v = topWindow(QStringLiteral("viewLicenseScrn"));
        QVERIFY(QTest::qWaitForWindowExposed(v, eventLimitMs()));
        WindowAudit::verify(v, {{true, false, false}}, QStringLiteral("viewLicenseScrn"));
    });
}

VENDREL_WINDOW_TEST_MAIN(tst_maintenanceAudit)
#include "tst_maintenanceAudit.moc"
