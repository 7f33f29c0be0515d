// ctest: busy
#include "MediaFixture.h"
#include "controls/myURLLabel.h"
#include "panels/ExplShowScrn.h"
#include "platform/Speaker.h"
#include "platform/rtf/Rtf.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QTextEdit>

// The explanation viewer: its styled text that cannot be changed or selected,
// the link under it by display choice, and speech.
class TestExplanation : public PanelTest
{
    Q_OBJECT
    const QString because = QStringLiteral("Because water boils at 100 degrees.");

    // Gives the first question a styled explanation, the text the tests below compare with. It has
    // to be in the quiz before a viewer is built, because the viewer reads it in its constructor.
    void prepare() override { Globals::gCurQuiz->getMyData()[0].setExplanation(Rtf::fromPlainText(because)); }

private Q_SLOTS:
    void linkByDisplayChoice_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("shown");
        // The record is the address, a comma and the display choice. The link shows for a choice
        // above 2, so 2.5 passes while 2 does not; a missing or unreadable number hides it.
        QTest::newRow("with explanation") << "http://example.org/a,3" << true;
        QTest::newRow("all of the above") << "http://example.org/a,4" << true;
        QTest::newRow("fraction above 2") << "http://example.org/a,2.5" << true;
        QTest::newRow("with question") << "http://example.org/a,1" << false;
        QTest::newRow("review only") << "http://example.org/a,2" << false;
        QTest::newRow("no choice") << "http://example.org/a" << false;
        QTest::newRow("not a number") << "http://example.org/a,x4" << false;
        QTest::newRow("no link") << "" << false;
    }

    void linkByDisplayChoice()
    {
        QFETCH(QString, record);
        QFETCH(bool, shown);
        Globals::gCurQuiz->setURLData(record);
        ExplShowScrn w(12);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, eventLimitMs()));
        QCOMPARE(w.myRevStatus, 12);
        QCOMPARE(w.windowTitle(), QStringLiteral("Explanation"));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(w.explShowFld()->toPlainText(), because);
        // A visible link adds 30 pixels of height: 192 becomes 222.
        QCOMPARE(w.size(), QSize(710, shown ? 222 : 192));
        QCOMPARE(w.URL_Lbl2()->isVisible(), shown);
        QCOMPARE(w.URL_Lbl2()->text(), shown ? QStringLiteral("Click to visit: http://example.org/a") : QString());
        if (QByteArray(QTest::currentDataTag()) == "with explanation")
            VERIFY_SCREENSHOT(&w, QStringLiteral("explanation-link"));
    }

    void textCannotChangeOrBeSelected()
    {
        ExplShowScrn w(13);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, eventLimitMs()));
        QTextEdit *f = w.explShowFld();
        QTest::keyClicks(f, QStringLiteral("xy"));
        QTest::keyClick(f, Qt::Key_Delete);
        QCOMPARE(f->toPlainText(), because);
        // One beep for each refused key: x, y and Delete.
        QCOMPARE(env->prompter.beeps(), 3);
        QTest::mousePress(f->viewport(), Qt::LeftButton, {}, QPoint(5, 8));
        QTest::mouseMove(f->viewport(), QPoint(200, 8));
        QTest::mouseRelease(f->viewport(), Qt::LeftButton, {}, QPoint(200, 8));
        QVERIFY(!f->textCursor().hasSelection());
        QTextCursor c = f->textCursor();
        c.setPosition(3);
        // Dragging the mouse was tried above; this selects positions 3 to 10 from code. The viewer
        // must drop that selection too and put the cursor back at 0.
        c.setPosition(10, QTextCursor::KeepAnchor);
        f->setTextCursor(c);
        QVERIFY(!f->textCursor().hasSelection());
        QCOMPARE(f->textCursor().position(), 0);
    }

    void speaksWhenSpeechIsOn()
    {
        {
            // Built and destroyed with speech off, so anything spoken would have to come from its
            // constructor or destructor.
            ExplShowScrn quiet(12);
        }
        QVERIFY(Speaker::instance().spoken().isEmpty());
        Globals::gSpeechOn = true;
        // The viewer speaks as it is constructed; it is not shown here, and the text is still read
        // out once, without RTF codes.
        ExplShowScrn w(12);
        QCOMPARE(Speaker::instance().spoken(), QStringList{because});
        // The flag is global and outlives this test, so it is switched off again for the ones that
        // follow.
        Globals::gSpeechOn = false;
    }

    void emptyOrDamagedExplanation()
    {
        // Replaces the text set by prepare(). An empty explanation must give an empty field.
        Globals::gCurQuiz->getMyData()[0].setExplanation(QString());
        ExplShowScrn empty(12);
        QCOMPARE(empty.explShowFld()->toPlainText(), QString());
        // Plain text stored without styles still shows.
        Globals::gCurQuiz->getMyData()[0].setExplanation(QStringLiteral("plain words"));
        ExplShowScrn plain(12);
        QCOMPARE(plain.explShowFld()->toPlainText(), QStringLiteral("plain words"));
    }
};

VENDREL_TEST_MAIN(TestExplanation, QApplication)
#include "tst_explanation.moc"
