// ctest: busy
#include "support/EventLimit.h"
#include "support/WindowAudit.h"
#include "support/WindowTest.h"

#include "controls/getCountScrn.h"
#include "controls/getInputScrn.h"
#include "controls/getStrInput.h"
#include "controls/nwsMsgBox.h"
#include "controls/progressScrn.h"

#include <QTest>

// The program's message box, in its plain and caution looks and with messages
// longer than its three lines and its one explanation line, its small prompts
// and the busy window pass the window audit.
class tst_controlsAudit : public AuditTable
{
    Q_OBJECT

protected:
    void rows() override;

private:
    // The message box as gShowMsg shows it, modal, audited and closed with Return.
    void auditMessage(bool caution, const QString &message, const QString &explanation, const QString &name)
    {
        onModal(
            QStringLiteral("nwsMsgBox"),
            [&](QWidget *box) {
                // No title-bar buttons: Close, Return and Enter are the ways out.
                WindowAudit::verify(box, {{false, false, false}}, name);
                QTest::keyClick(static_cast<nwsMsgBox *>(box)->testFld(), Qt::Key_Return);
            },
            [&] {
                nwsMsgBox box(caution, message, explanation);
                box.exec();
            });
    }
    // A prompt that call shows modally, audited and closed by its close box; a
    // prompt has close and minimise buttons.
    void auditPrompt(const QString &name, const std::function<void()> &call)
    {
        onModal(
            name,
            [&](QWidget *w) {
                WindowAudit::verify(w, {{true, true, false}}, name);
                w->close();
            },
            call);
    }
};

void tst_controlsAudit::rows()
{
    QTest::newRow("message box") << AuditSteps([this] {
        auditMessage(false, QStringLiteral("Incorrect input"), QStringLiteral("See 'Help' for further details."),
                     QStringLiteral("nwsMsgBox"));
    });
    QTest::newRow("message box, a long message and a long explanation") << AuditSteps([this] {
        QString message;
        for (int i = 1; i <= 12; ++i)
            message += QStringLiteral("Line %1 of a message that goes on for a while before it ends.\n").arg(i);
        auditMessage(false, message.trimmed(),
                     QStringLiteral("The passwords it keeps are held only until Vendrel quits; the administrator "
                                    "password still guards Vendrel. ")
                         .repeated(3),
                     QStringLiteral("nwsMsgBox_long"));
    });
    QTest::newRow("message box, a failure naming a file longer than a line") << AuditSteps([this] {
        const QString name = QStringLiteral("Class_list_for_the_spring_term_").repeated(4) + QStringLiteral(".rtf");
        auditMessage(true, QStringLiteral("The file ") + name + QStringLiteral(" is not a text file."),
                     QStringLiteral("No names were imported from ") + name + u'.', QStringLiteral("nwsMsgBox_caution"));
    });
    QTest::newRow("password prompt") << AuditSteps([this] {
        auditPrompt(QStringLiteral("getInputScrn"), [] {
            getInputScrn::instance()->showMessage(QStringLiteral("Enter the administrator password"),
                                                  QStringLiteral("secret"), QString(), QStringLiteral("Accept"),
                                                  QStringLiteral("Cancel"), true);
        });
    });
    QTest::newRow("text prompt") << AuditSteps([this] {
        auditPrompt(QStringLiteral("getStrInput"), [] {
            getStrInput::instance()->getInfo(QStringLiteral("Name the new class"), QStringLiteral("Period 1"));
        });
    });
    QTest::newRow("question number prompt") << AuditSteps(
        [this] { auditPrompt(QStringLiteral("getCountScrn"), [] { getCountScrn::instance()->showMessage(3, 41); }); });
    QTest::newRow("busy window") << AuditSteps([] {
        progressScrn *busy = progressScrn::instance();
        QVERIFY(QTest::qWaitForWindowExposed(busy, eventLimitMs()));
        // It floats with no title-bar buttons: the work that opened it closes it.
        WindowAudit::verify(busy, {{false, false, false}}, QStringLiteral("progressScrn"));
        progressScrn::closeBusy();
    });
}

VENDREL_WINDOW_TEST_MAIN(tst_controlsAudit)
#include "tst_controlsAudit.moc"
