// ctest: busy
#include "app/Globals.h"
#include "controls/MsgBoxPrompter.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsMsgBox.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"
#include "support/TestBase.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

using namespace Globals;

// Checks the message box by its geometry, keys, sounds and speech, then the prompter that shows
// boxes modally. Most tests build a box directly; the last two go through MsgBoxPrompter and must
// answer the box from a timer, because the call blocks.
class TestMsgBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A fresh environment for each test function and data row, so beeps and spoken text from one
    // do not count in the next.
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        // The flag is a global that outlives the environment, so it is switched off here even when
        // a test failed halfway.
        gSpeechOn = false;
        env.reset();
    }
    void heightFollowsTheWrappedLines_data();
    void heightFollowsTheWrappedLines();
    void explanationIsShownWhole_data();
    void explanationIsShownWhole();
    void cautionShowsACautionIcon();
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

// The heights follow 136 + 16 * max(3, lines): up to three lines give 136 + 48 = 184, four give
// 200 and forty give 136 + 640 = 776.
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
    // h is the height of the message label. For four lines it is 200 - 136 = 64, which puts the
    // explanation at 104 and the close button at 154. The box is not shown, so the constructor
    // must have laid it out already.
    const int h = height - 136;
    QCOMPARE(box.alertFld()->geometry(), QRect(108, 24, 488, h));
    QCOMPARE(box.msgTxt()->geometry(), QRect(108, h + 40, 488, 16));
    QCOMPARE(box.closeBtn()->geometry(), QRect(476, h + 90, 120, 29));
    // Starts at x = 676 in a box 620 wide, so this field lies outside the visible area. It still
    // takes the keys in the tests below.
    QCOMPARE(box.testFld()->geometry(), QRect(676, 12, 288, 119));
    QCOMPARE(box.alertFld()->text(), message);
}

void TestMsgBox::explanationIsShownWhole_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<int>("atLeastLines"); // lines the explanation takes at the least
    QTest::newRow("one line keeps its 16 points") << QStringLiteral("Saved") << QStringLiteral("All is well.") << 1;
    QTest::newRow("the keyring's")
        << QStringLiteral("The desktop's keyring did not answer.")
        << QStringLiteral("The passwords it keeps are held only until Vendrel quits; the administrator password still "
                          "guards Vendrel.")
        << 2;
    QTest::newRow("line ends of its own")
        << lines(2) << QStringLiteral("First line\nSecond line\nThird line\nFourth line") << 4;
    // 132 characters without a blank, so the text has to break inside the word to fit the label.
    QTest::newRow("a name with no blank, long as a line and more")
        << QStringLiteral("The file is not a text file.") << QStringLiteral("Class_list_").repeated(12) << 2;
    QTest::newRow("a long paragraph under forty lines")
        << lines(40) << QStringLiteral("Every word counts. ").repeated(40) << 5;
}

void TestMsgBox::explanationIsShownWhole()
{
    QFETCH(QString, message);
    QFETCH(QString, explanation);
    QFETCH(int, atLeastLines);
    nwsMsgBox box(false, message, explanation);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box, eventLimitMs()));
    QLabel *ex = box.msgTxt();
    QCOMPARE(ex->text(), explanation);
    const int lineSpacing = QFontMetrics(ex->font()).lineSpacing();
    // The explanation's label holds every line it wraps to, and grows the box below it.
    QVERIFY2(ex->height() >= ex->heightForWidth(ex->width()),
             qPrintable(QStringLiteral("%1 high, needs %2").arg(ex->height()).arg(ex->heightForWidth(ex->width()))));
    // The least number of lines proves that the text really wrapped; without it a label that
    // reports too small a need would pass the check above. Two pixels of slack are allowed.
    QVERIFY2(ex->heightForWidth(ex->width()) >= atLeastLines * lineSpacing - 2,
             qPrintable(QStringLiteral("needs only %1 for %2 lines").arg(ex->heightForWidth(488)).arg(atLeastLines)));
    const int h = box.alertFld()->height();
    QVERIFY(h >= 16 * qMax(3, box.messageLineCount(message)));
    // What the explanation needs beyond its single line of 16. A label 48 high gives 32, and the
    // button and the bottom of the box must both move down by that much.
    const int extra = qMax(0, ex->height() - 16);
    QCOMPARE(ex->geometry(), QRect(108, h + 40, 488, 16 + extra));
    QCOMPARE(box.closeBtn()->geometry(), QRect(476, h + 90 + extra, 120, 29));
    QCOMPARE(box.height(), h + 136 + extra);
    // The message's label holds its lines too.
    QVERIFY(box.alertFld()->height() >= box.alertFld()->heightForWidth(488));
    // One line adds nothing, and a short message keeps the three-line minimum, so the box stays at
    // 48 + 136.
    if (atLeastLines == 1)
        QCOMPARE(box.height(), 184);
    if (QByteArray(QTest::currentDataTag()).startsWith("the keyring"))
        VERIFY_SCREENSHOT(&box, QStringLiteral("msgbox_keyring"));
}

void TestMsgBox::cautionShowsACautionIcon()
{
    // The mean colour of the icon as the box draws it.
    const auto iconColour = [](bool caution) {
        nwsMsgBox box(caution, QStringLiteral("Database Error: 5"), QStringLiteral("database is locked"));
        box.show();
        // The invalid colour has zero in its channels, so a box that did not appear fails the
        // colour checks below.
        if (!QTest::qWaitForWindowExposed(&box, eventLimitMs()))
            return QColor();
        // RGB32 has no transparency, so the pixels are read as opaque colours.
        const QImage icon = box.Canvas1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor c = icon.pixelColor(x, y);
                r += c.red();
                g += c.green();
                b += c.blue();
            }
        const double n = double(icon.width()) * icon.height();
        if (caution)
            saveScreenshot(&box, QStringLiteral("msgbox_caution"));
        return QColor(int(r / n), int(g / n), int(b / n));
    };
    const QColor plain = iconColour(false), caution = iconColour(true);
    // The program's blue check mark for a message, an amber warning sign for a failure.
    QVERIFY2(plain.blue() > plain.red() + 60, qPrintable(plain.name()));
    QVERIFY2(caution.red() > caution.blue() + 60 && caution.green() > caution.blue() + 30, qPrintable(caution.name()));
}

void TestMsgBox::closesOnReturnAndEnterOnly_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << false;
    // A QDialog closes on Escape by default; this box must stay open.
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
    QVERIFY(QTest::qWaitForWindowExposed(&box, eventLimitMs()));
    // Keys are sent to testFld, which must pass Return and Enter on as a close and swallow the
    // rest without changing its text.
    QTest::keyClick(box.testFld(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box.isVisible(), !closes);
    QCOMPARE(box.result() == QDialog::Accepted, closes);
    QVERIFY(box.testFld()->toPlainText() == QStringLiteral("Incorrect input")); // nothing typed in
}

void TestMsgBox::closeButtonClosesAndBeepsOnOpen()
{
    nwsMsgBox box(false, lines(5), QStringLiteral("Explanation"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box, eventLimitMs()));
    // The comparison is retried for a while, so the beep may come from the event loop after the
    // box is shown.
    VTRY_COMPARE(env->prompter.beeps(), 1);
    QCOMPARE(box.closeBtn()->myCaption, QStringLiteral("Close"));
    QVERIFY(box.closeBtn()->isActBtn);
    // Without a focus policy, a click on the button cannot take the keyboard from the field.
    QCOMPARE(box.closeBtn()->focusPolicy(), Qt::NoFocus);
    VERIFY_SCREENSHOT(&box, QStringLiteral("msgbox"));
    QTest::mouseClick(box.closeBtn(), Qt::LeftButton);
    QVERIFY(!box.isVisible());
}

void TestMsgBox::speaksWhenSpeechIsOn()
{
    gSpeechOn = false;
    {
        // Built and destroyed without being shown: the constructor alone decides whether to speak.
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
    // Set up before gShowMsg, which does not return until the box closes; the timer fires inside
    // the box's own event loop. Return then closes the box and lets the call finish.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<nwsMsgBox *>(QApplication::activeModalWidget());
        sawBox = box && box->alertFld()->text() == QLatin1String("Hello");
        if (box)
            QTest::keyClick(box->testFld(), Qt::Key_Return);
    });
    gShowMsg(false, QStringLiteral("Hello"), QStringLiteral("There"));
    // Put back before the check, since a failing QVERIFY leaves the function at once and real
    // would be destroyed while still installed.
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
    // The escape answer asked for is Cancel, but without a cancel button the box must answer
    // Action instead.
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
    // Called directly through ask(), so it need not be installed as the program's prompter.
    MsgBoxPrompter real;
    Prompter::Question q;
    q.message = QStringLiteral("Really?");
    q.action = QStringLiteral("Go");
    q.cancel = cancel;
    q.alternate = alternate;
    q.escape = Prompter::Answer(escape);
    bool sawBox = false;
    // Queued before ask() blocks. It closes the box in one of two ways, by the window's close or
    // by the Escape key, and both must lead to the same answer.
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
            // Once the box has closed there is no modal widget and nothing happens. If it is still
            // open, hiding it ends its event loop, so ask() returns and the comparison can report
            // the result.
            if (QWidget *still = QApplication::activeModalWidget())
                still->hide();
        });
    });
    QCOMPARE(int(real.ask(q)), answer);
    // Guards against an answer given without a box having been shown.
    QVERIFY(sawBox);
}

VENDREL_TEST_MAIN(TestMsgBox, QApplication)
#include "tst_msgbox.moc"
