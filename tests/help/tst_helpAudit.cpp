// ctest: busy
#include "support/EventLimit.h"
#include "support/WindowAudit.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"

// The help window passes the window audit on its index and on a topic.
class tst_helpAudit : public AuditTable
{
    Q_OBJECT

protected:
    void rows() override;
    // The pages come from the local help folder.
    void setUpTest() override
    {
        App::instance().isNewLaunch = false;
        qputenv("VENDREL_SERVER_URL", "https://vendrel.invalid");
    }
};

void tst_helpAudit::rows()
{
    for (const auto &entry : {std::pair{"help index", int(HelpTopic::Index)}, {"help on the editor", 1}}) {
        const int topic = entry.second;
        const QString name = QStringLiteral("helpScrn2_%1").arg(topic);
        QTest::newRow(entry.first) << AuditSteps([topic, name] {
            helpScrn2 *w = helpScrn2::showTopic(topic);
            QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
            WindowAudit::verify(w, {{true, true, true}}, name);
        });
    }
}

VENDREL_WINDOW_TEST_MAIN(tst_helpAudit)
#include "tst_helpAudit.moc"
