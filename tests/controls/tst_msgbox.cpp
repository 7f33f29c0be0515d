#include "app/Globals.h"
#include "controls/MsgBoxPrompter.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsMsgBox.h"
#include "platform/Speaker.h"
#include "support/Screenshot.h"
#include "support/TestBase.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

using namespace Globals;

class TestMsgBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        gSpeechOn = false;
        env.reset();
    }
    void heightFollowsTheWrappedLines_data();
    void heightFollowsTheWrappedLines();
    void closesOnReturnAndEnterOnly_data();
    void closesOnReturnAndEnterOnly();
    void closeButtonClosesAndBeepsOnOpen();
    void speaksWhenSpeechIsOn();
    void gShowMsgShowsTheProgramsBox();
    void questionEscapeAndCloseGiveTheEscapeAnswer_data();
    void questionEscapeAndCloseGiveTheEscapeAnswer();

private:
    // A message of exactly n lines, one short line each, so wrapping never adds any.
    static QString lines(int n)
    {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QStringLiteral("Line %1").arg(i + 1);
        return l.join(u'\n');
    }
    std::unique_ptr<TestEnvironment> env;
};

void TestMsgBox::heightFollowsTheWrappedLines_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("height");
    QTest::newRow("empty") << QString() << 184;
    QTest::newRow("one line") << lines(1) << 184;
    QTest::newRow("three lines") << lines(3) << 184;
    QTest::newRow("four lines") << lines(4) << 200;
    QTest::newRow("five lines") << lines(5) << 216;
    QTest::newRow("forty lines") << lines(40) << 776;
}

void TestMsgBox::heightFollowsTheWrappedLines()
{
    QFETCH(QString, message);
    QFETCH(int, height);
    nwsMsgBox box(false, message, QStringLiteral("Explanation"));
    QCOMPARE(box.width(), 620);
    QCOMPARE(box.height(), height);
    const int h = height - 136;
    QCOMPARE(box.alertFld()->geometry(), QRect(108, 24, 488, h));
    QCOMPARE(box.msgTxt()->geometry(), QRect(108, h + 40, 488, 16));
    QCOMPARE(box.closeBtn()->geometry(), QRect(476, h + 90, 120, 29));
    QCOMPARE(box.testFld()->geometry(), QRect(676, 12, 288, 119));
    QCOMPARE(box.alertFld()->text(), message);
}

void TestMsgBox::closesOnReturnAndEnterOnly_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << false;
    QTest::newRow("space") << int(Qt::Key_Space) << 0 << false;
}

void TestMsgBox::closesOnReturnAndEnterOnly()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    nwsMsgBox box(true, QStringLiteral("Incorrect input"), QStringLiteral("See 'Help' for further details."));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(box.testFld(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box.isVisible(), !closes);
    QCOMPARE(box.result() == QDialog::Accepted, closes);
    QVERIFY(box.testFld()->toPlainText() == QStringLiteral("Incorrect input")); // nothing typed in
}

void TestMsgBox::closeButtonClosesAndBeepsOnOpen()
{
    nwsMsgBox box(false, lines(5), QStringLiteral("Explanation"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTRY_COMPARE(env->prompter.beeps(), 1);
    QCOMPARE(box.closeBtn()->myCaption, QStringLiteral("Close"));
    QVERIFY(box.closeBtn()->isActBtn);
    QCOMPARE(box.closeBtn()->focusPolicy(), Qt::NoFocus);
    VERIFY_SCREENSHOT(&box, QStringLiteral("msgbox"));
    QTest::mouseClick(box.closeBtn(), Qt::LeftButton);
    QVERIFY(!box.isVisible());
}

void TestMsgBox::speaksWhenSpeechIsOn()
{
    gSpeechOn = false;
    {
        nwsMsgBox quiet(false, QStringLiteral("Saved"), QStringLiteral("All is well."));
    }
    QVERIFY(Speaker::instance().spoken().isEmpty());
    gSpeechOn = true;
    {
        nwsMsgBox spoken(true, QStringLiteral("Saved"), QStringLiteral("All is well."));
    }
    {
        nwsMsgBox spokenToo(false, QStringLiteral("Saved"), QStringLiteral("All is well."));
    }
    // The caution flag changes nothing that is said.
    QCOMPARE(Speaker::instance().spoken(),
             QStringList({QStringLiteral("Saved. All is well."), QStringLiteral("Saved. All is well.")}));
}

void TestMsgBox::gShowMsgShowsTheProgramsBox()
{
    MsgBoxPrompter real;
    Prompter *kept = Prompter::install(&real);
    bool sawBox = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<nwsMsgBox *>(QApplication::activeModalWidget());
        sawBox = box && box->alertFld()->text() == QLatin1String("Hello");
        if (box)
            QTest::keyClick(box->testFld(), Qt::Key_Return);
    });
    gShowMsg(false, QStringLiteral("Hello"), QStringLiteral("There"));
    Prompter::install(kept);
    QVERIFY(sawBox);
}

void TestMsgBox::questionEscapeAndCloseGiveTheEscapeAnswer_data()
{
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<int>("escape");
    QTest::addColumn<bool>("closeBox"); // the window's close instead of the Escape key
    QTest::addColumn<int>("answer");
    QTest::newRow("Escape: Cancel") << "Cancel"
                                    << "" << int(Prompter::Cancel) << false << int(Prompter::Cancel);
    QTest::newRow("close box: Cancel") << "Cancel"
                                       << "" << int(Prompter::Cancel) << true << int(Prompter::Cancel);
    QTest::newRow("Escape: the action keeps data") << "Continue to Save"
                                                   << "" << int(Prompter::Action) << false << int(Prompter::Action);
    QTest::newRow("close box: the action keeps data") << "Continue to Save"
                                                      << "" << int(Prompter::Action) << true << int(Prompter::Action);
    QTest::newRow("Escape: the third button")
        << "Delete"
        << "Keep" << int(Prompter::Alternate) << false << int(Prompter::Alternate);
    QTest::newRow("no cancel button") << ""
                                      << "" << int(Prompter::Cancel) << false << int(Prompter::Action);
}

void TestMsgBox::questionEscapeAndCloseGiveTheEscapeAnswer()
{
    QFETCH(QString, cancel);
    QFETCH(QString, alternate);
    QFETCH(int, escape);
    QFETCH(bool, closeBox);
    QFETCH(int, answer);
    MsgBoxPrompter real;
    Prompter::Question q;
    q.message = QStringLiteral("Really?");
    q.action = QStringLiteral("Go");
    q.cancel = cancel;
    q.alternate = alternate;
    q.escape = Prompter::Answer(escape);
    bool sawBox = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        sawBox = box != nullptr;
        if (!box)
            return;
        if (closeBox)
            box->close();
        else
            QTest::keyClick(box, Qt::Key_Escape);
        // A box that refused to close must not hang the test.
        QTimer::singleShot(100, [] {
            if (QWidget *still = QApplication::activeModalWidget())
                still->hide();
        });
    });
    QCOMPARE(int(real.ask(q)), answer);
    QVERIFY(sawBox);
}

VENDREL_TEST_MAIN(TestMsgBox, QApplication)
#include "tst_msgbox.moc"
