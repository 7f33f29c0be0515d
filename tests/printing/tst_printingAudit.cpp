// ctest: busy
#include "support/EventLimit.h"
#include "support/WindowAudit.h"
#include "support/WindowTest.h"

#include "app/Globals.h"
#include "controls/newCnvBtn.h"
#include "model/vdrQuiz.h"
#include "platform/rtf/Rtf.h"
#include "printing/RTFScrnFind.h"

#include "printing/printerRTFScrn.h"
#include <QRadioButton>

// The printed document window and its dialogs pass the window audit in each of
// their main states.
class tst_printingAudit : public AuditTable
{
    Q_OBJECT

protected:
    void rows() override;
    // Drops the shared random generator, so the draw made in one test does not carry its state
    // into the next.
    void tearDownTest() override { Globals::r.reset(); }

private:
    // A quiz of twenty choice questions with explanations, ten of them given at random.
    static std::shared_ptr<vdrQuiz> quiz();
    // Opens the document window on the quiz; headingSteps run on the heading dialog first.
    printerRTFScrn *open(std::function<void(QWidget *)> headingSteps = {});
    static void press(newCnvBtn *b) { WindowTest::click(b); }
};

std::shared_ptr<vdrQuiz> tst_printingAudit::quiz()
{
    auto q = std::make_shared<vdrQuiz>(QStringLiteral("Birds of the Northern Woods.vdr2"));
    q->setParamsDefault();
    // The setters take no question index, so newQues comes first in each pass and they fill the
    // question it has just added. Field 0 is the question text and fields 1 and 2 its answers, all
    // stored as RTF for this kind.
    for (int i = 0; i < 20; ++i) {
        q->newQues();
        q->setQuesType(0);
        q->setQuizFlds(0, Rtf::fromPlainText(QStringLiteral("Question %1: which bird sings at dawn?").arg(i + 1)));
        q->setQuizFlds(1, Rtf::fromPlainText(QStringLiteral("The robin")));
        q->setQuizFlds(2, Rtf::fromPlainText(QStringLiteral("The owl")));
        q->setCorAns(QStringLiteral("1"));
    }
    q->myParams.giveMethod = 1;
    // The count is stored less one: 9 gives ten questions.
    q->myParams.randomTot = 9;
    return q;
}

printerRTFScrn *tst_printingAudit::open(std::function<void(QWidget *)> headingSteps)
{
    // Set up before openOn, because the heading dialog comes up during that call and has to be
    // answered from this callback.
    expectModal(QStringLiteral("getQuesHeaderScrn"), [headingSteps](QWidget *d) {
        // The default argument is an empty function, and calling one throws.
        if (headingSteps)
            headingSteps(d);
        // Pressed last, so that headingSteps still finds the dialog open.
        press(find<newCnvBtn>(d, QStringLiteral("contBtn")));
    });
    printerRTFScrn *w = printerRTFScrn::openOn(quiz());
    // QFAIL would expand to a bare return, which a function returning a pointer cannot hold. qFail
    // only records the failure, so w is still returned.
    if (!QTest::qWaitForWindowExposed(w, eventLimitMs()))
        QTest::qFail("the printed document window was never shown", __FILE__, __LINE__);
    return w;
}

void tst_printingAudit::rows()
{
    // Close and minimise; the window has no zoom button and keeps its size.
    const WindowAudit::Expect document{{true, true, false}};
    // The flags run in the same order as above: close only.
    const WindowAudit::Expect dialog{{true, false, false}};
    // The steps run after rows() has returned, so they copy the expectations instead of referring
    // to its locals.
    QTest::newRow("document with a built test") << AuditSteps([=, this] {
        printerRTFScrn *w = open();
        WindowAudit::verify(w, document, QStringLiteral("printerRTFScrn"));
    });
    QTest::newRow("document, answer key") << AuditSteps([=, this] {
        printerRTFScrn *w = open();
        // Button 1 switches the same window to the answer key, which is audited under a name of
        // its own.
        click(w->displayTypeBtn(1));
        WindowAudit::verify(w, document, QStringLiteral("printerRTFScrn_key"));
    });
    QTest::newRow("question headings") << AuditSteps([=, this] {
        // No close button on the headings sheet.
        open([](QWidget *d) { WindowAudit::verify(d, {{false, false, false}}, QStringLiteral("getQuesHeaderScrn")); });
    });
    QTest::newRow("margins") << AuditSteps([=, this] {
        printerRTFScrn *w = open();
        // The check is handed over along with the press that raises the dialog, since it has to
        // run while the dialog is up.
        onModal(
            QStringLiteral("DocumentMarginsWindow"),
            [&](QWidget *d) { WindowAudit::verify(d, dialog, QStringLiteral("DocumentMarginsWindow")); },
            [&] { press(w->findChild<newCnvBtn *>(QStringLiteral("marginsBtn"))); });
    });
    QTest::newRow("find and replace") << AuditSteps([=, this] {
        printerRTFScrn *w = open();
        press(w->findChild<newCnvBtn *>(QStringLiteral("findReplaceBtn")));
        // Ends the steps here if no find window was made, before the pointer is used below.
        QVERIFY(w->myFindScrn);
        QVERIFY(QTest::qWaitForWindowExposed(w->myFindScrn, eventLimitMs()));
        WindowAudit::verify(w->myFindScrn, dialog, QStringLiteral("RTFScrnFind"));
    });
}

VENDREL_WINDOW_TEST_MAIN(tst_printingAudit)
#include "tst_printingAudit.moc"
