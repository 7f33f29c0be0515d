// ctest: waits
#include "support/EventLimit.h"
#include "support/TestBase.h"

#include "app/Globals.h"
#include "controls/getCountScrn.h"
#include "controls/getInputScrn.h"
#include "controls/getStrInput.h"
#include "controls/newCnvBtn.h"
#include "controls/progressScrn.h"
#include "platform/Contrast.h"
#include "platform/Speaker.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPromise>
#include <QTimer>

#include <stdexcept>

namespace {
// Runs steps once the modal prompt that the caller opens next is up.
// A step that fails leaves the prompt open; it is closed then, so the test goes on.
void whenShown(std::function<void()> steps)
{
    // The timer cannot fire until an event loop runs, and that is the loop of the modal prompt the
    // caller opens next. The steps are moved into the lambda because whenShown() has returned by
    // then. Locals captured by reference are still alive, since the caller is waiting inside the
    // prompt.
    QTimer::singleShot(0, qApp, [steps = std::move(steps)] {
        steps();
        // A failed QVERIFY or QCOMPARE returns from the steps alone, so control still gets here.
        // Without the closing loop the prompt would keep waiting for input and the test would not
        // go on.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->close();
    });
}

void clickButton(newCnvBtn *b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void typeAndReturn(QLineEdit *f, const QString &text)
{
    // A refused text stays in the field, so typing "Secret" after "bad" without clearing would
    // send "badSecret".
    f->clear();
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Return);
}
} // namespace

class PromptsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Speech is switched off before each case; the one test that needs it turns it on itself.
    void init() { Globals::gSpeechOn = false; }
    void cleanup() { env.checkNoUnexpectedDialogs(); }

    void password_data();
    void password();
    void passwordWindow();
    void passwordPromptSpokenOnceAndFreshEachTime();

    void count_data();
    void count();
    void countAcceptPathsAndClose();
    void countKeyFilter();

    void text_data();
    void text();
    void textFreshAfterAccept();

    void busyWindow();
    void busyWindowClosesWhenWorkFails();
    void busyWindowFollowsWork_data();
    void busyWindowFollowsWork();

private:
    TestEnvironment env;
};

void PromptsTest::password_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("alternative");
    QTest::addColumn<QStringList>("attempts"); // each typed and sent with Return
    // With an empty ending the last attempt has to close the prompt by being accepted.
    QTest::addColumn<QString>("ending");       // after the attempts: "", "cancel" or "close"
    QTest::addColumn<bool>("offer");
    QTest::addColumn<int>("tick"); // -1 leave the box as it opened, 0 untick, 1 tick
    QTest::addColumn<bool>("flagBefore");
    QTest::addColumn<bool>("result");
    // Accepting sets the flag to the state of the box, or to false where no box was offered.
    // Leaving by Cancel or the close box keeps the flag if nothing wrong was typed and clears it
    // after a wrong attempt.
    QTest::addColumn<bool>("flagAfter");
    QTest::addColumn<bool>("warned");

    const QStringList none;
    QTest::newRow("exact text") << "Secret"
                                << "" << QStringList{"Secret"} << "" << false << -1 << true << true << false << false;
    QTest::newRow("other case refused") << "Secret"
                                        << "" << QStringList{"secret"} << "cancel" << false << -1 << true << false
                                        << false << true;
    QTest::newRow("leading blank refused")
        << "Secret"
        << "" << QStringList{" Secret"} << "close" << false << -1 << false << false << false << true;
    QTest::newRow("trailing blank refused")
        << "Secret"
        << "" << QStringList{"Secret "} << "cancel" << false << -1 << false << false << false << true;
    QTest::newRow("alternative accepted")
        << "Secret"
        << "Admin" << QStringList{"Admin"} << "" << false << -1 << false << true << false << false;
    // The alternative is empty here and so is the field, yet they do not count as a match: an
    // empty alternative means that there is none. An empty expected text, in the next row, does
    // accept an empty field.
    QTest::newRow("empty field refused") << "Secret"
                                         << "" << QStringList{""} << "cancel" << false << -1 << false << false << false
                                         << true;
    QTest::newRow("empty expected, empty field")
        << ""
        << "" << QStringList{""} << "" << false << -1 << false << true << false << false;
    // The warnings are recorded at the first, refused attempt, so the row expects them although
    // the prompt ends with success.
    QTest::newRow("wrong then right, box ticked")
        << "Secret"
        << "" << QStringList{"bad", "Secret"} << "" << true << 1 << false << true << true << true;
    QTest::newRow("box opens ticked, kept")
        << "Secret"
        << "" << QStringList{"Secret"} << "" << true << -1 << true << true << true << false;
    QTest::newRow("box unticked before accepting")
        << "Secret"
        << "" << QStringList{"Secret"} << "" << true << 0 << true << true << false << false;
    QTest::newRow("accepted without the box clears the flag")
        << "pw"
        << "" << QStringList{"pw"} << "" << false << -1 << true << true << false << false;
    QTest::newRow("cancel with no wrong text keeps the flag")
        << "Secret"
        << "" << none << "cancel" << true << -1 << true << false << true << false;
    QTest::newRow("close box with no wrong text keeps the flag")
        << "Secret"
        << "" << none << "close" << false << -1 << true << false << true << false;
    QTest::newRow("close box after a wrong text")
        << "Secret"
        << "" << QStringList{"nope"} << "close" << true << -1 << true << false << false << true;
}

void PromptsTest::password()
{
    QFETCH(QString, expected);
    QFETCH(QString, alternative);
    QFETCH(QStringList, attempts);
    QFETCH(QString, ending);
    QFETCH(bool, offer);
    QFETCH(int, tick);
    QFETCH(bool, flagBefore);
    QFETCH(bool, result);
    QFETCH(bool, flagAfter);
    QFETCH(bool, warned);

    // The flag must be set before the prompt opens, because the box takes its starting state from
    // it.
    Globals::gPasswordSet = flagBefore;
    bool sawWarnings = false, boxOpenedTicked = false, boxShown = false;
    // These steps run inside showMessage() further down and pass what they saw back through the
    // captured locals, which are compared once the prompt has closed.
    whenShown([&] {
        getInputScrn *d = getInputScrn::instance();
        QVERIFY(d->isVisible());
        boxShown = d->setPWBox()->isVisible() && d->Label1()->isVisible();
        boxOpenedTicked = d->setPWBox()->isChecked();
        // A tick of -1 leaves the box alone, so that rows can check the flag that results from its
        // opening state.
        if (tick >= 0)
            d->setPWBox()->setChecked(tick == 1);
        for (const QString &a : attempts) {
            typeAndReturn(d->theMsgFld(), a);
            // The prompt is still visible only if the text was refused. An accepted text closes
            // it, and there are no warnings to look at then.
            if (d->isVisible()) {
                sawWarnings = d->sorryWarn()->isVisible() && d->sorryWarn2()->isVisible();
                QCOMPARE(d->theMsgFld()->text(), a); // the wrong text stays, masked
            }
        }
        if (ending == QLatin1String("cancel"))
            clickButton(d->cancelBtn());
        else if (ending == QLatin1String("close"))
            d->close();
    });
    // The call returns when the prompt is closed, so the comparisons after it see the final flag.
    const bool r =
        getInputScrn::instance()->showMessage(QStringLiteral("Please enter the password."), expected, alternative,
                                              QStringLiteral("Accept"), QStringLiteral("Cancel"), offer);
    QCOMPARE(r, result);
    QCOMPARE(Globals::gPasswordSet, flagAfter);
    QCOMPARE(sawWarnings, warned);
    QCOMPARE(boxShown, offer);
    // Where no box is offered it must be unticked even if the flag was set, as in the "exact text"
    // row, which has flagBefore true and offer false.
    QCOMPARE(boxOpenedTicked, offer && flagBefore);
}

void PromptsTest::passwordWindow()
{
    // This is set at the end of the steps, so the last check fails if one of the comparisons
    // inside them ended them early.
    bool checked = false;
    whenShown([&] {
        getInputScrn *d = getInputScrn::instance();
        QCOMPARE(d->windowTitle(), QStringLiteral("Information"));
        QCOMPARE(d->size(), QSize(390, 226));
        QCOMPARE(d->theMsgFld()->echoMode(), QLineEdit::Password);
        QCOMPARE(d->focusWidget(), d->theMsgFld());
        QCOMPARE(d->cancelBtn()->myCaption, QStringLiteral("Cancel"));
        QVERIFY(!d->cancelBtn()->isActBtn);
        QCOMPARE(d->acceptBtn()->myCaption, QStringLiteral("Accept"));
        QVERIFY(d->acceptBtn()->isActBtn);
        // The button ends 20 pixels from the right and bottom edges of the 390 by 226 window: 250
        // + 120 = 370 and 177 + 29 = 206.
        QCOMPARE(d->acceptBtn()->geometry(), QRect(250, 177, 120, 29));
        QVERIFY(!d->setPWBox()->isVisible());
        // Enter from the keypad accepts too, and is never typed into the field; Escape does not cancel.
        QTest::keyClick(d->theMsgFld(), Qt::Key_Escape);
        QVERIFY(d->isVisible());
        QTest::keyClicks(d->theMsgFld(), QStringLiteral("pw"));
        // The expected text is "pw", so the prompt returns true only if the keypad key accepted
        // the field without adding to it.
        QTest::keyClick(d->theMsgFld(), Qt::Key_Enter, Qt::KeypadModifier);
        checked = true;
    });
    QVERIFY(getInputScrn::instance()->showMessage(QStringLiteral("Please enter your student password."),
                                                  QStringLiteral("pw"), QString(), QStringLiteral("Accept"),
                                                  QStringLiteral("Cancel"), false));
    QVERIFY(checked);
}

void PromptsTest::passwordPromptSpokenOnceAndFreshEachTime()
{
    Globals::gSpeechOn = true;
    // Texts spoken earlier must be dropped, because the whole list is compared below.
    Speaker::instance().clearSpoken();
    whenShown([] {
        getInputScrn *d = getInputScrn::instance();
        // The refusal shows the warnings while the prompt stays open, and must not make it speak
        // its message a second time.
        typeAndReturn(d->theMsgFld(), QStringLiteral("wrong"));
        d->close();
    });
    QVERIFY(!getInputScrn::instance()->showMessage(QStringLiteral("Please enter the administrative password."),
                                                   QStringLiteral("Admin"), QString(), QStringLiteral("Accept"),
                                                   QStringLiteral("Cancel"), true));
    QCOMPARE(Speaker::instance().spoken(), QStringList{QStringLiteral("Please enter the administrative password.")});

    Globals::gSpeechOn = false;
    bool fresh = false;
    whenShown([&] {
        getInputScrn *d = getInputScrn::instance();
        // The previous prompt was closed with "wrong" in its field and the warnings showing.
        // Neither may be carried over to this one.
        fresh = d->theMsgFld()->text().isEmpty() && !d->sorryWarn()->isVisible() && !d->sorryWarn2()->isVisible();
        clickButton(d->acceptBtn()); // empty expected text: the empty field is right
    });
    QVERIFY(getInputScrn::instance()->showMessage(QStringLiteral("Again"), QString(), QString(),
                                                  QStringLiteral("Accept"), QStringLiteral("Cancel"), false));
    QVERIFY(fresh);
    // Still one entry: with speech off the second prompt was shown but not spoken.
    QCOMPARE(Speaker::instance().spoken().size(), 1);
}

void PromptsTest::count_data()
{
    QTest::addColumn<QString>("typed");
    // The user types question numbers counted from 1, while the result is the distance between
    // indexes counted from 0. Typing 8 means index 7, and 7 - 4 = 3.
    QTest::addColumn<qint64>("distance");
    // Opened on index 4 of a quiz whose last index is 9.
    QTest::newRow("forward") << "8" << qint64(3);
    QTest::newRow("same question") << "5" << qint64(0);
    QTest::newRow("back to the first") << "1" << qint64(-4);
    // Numbers outside the quiz are brought to its nearest end. 25 goes to the last index, 9 - 4 =
    // 5, and 0 or an empty field goes to the first, 0 - 4 = -4.
    QTest::newRow("past the end") << "25" << qint64(5);
    QTest::newRow("zero") << "0" << qint64(-4);
    QTest::newRow("empty") << "" << qint64(-4);
    // A number that does not fit in a qint64 has to count as past the end, not as the 0 that a
    // failed conversion yields.
    QTest::newRow("too large for 64 bits") << "99999999999999999999999" << qint64(5);
}

void PromptsTest::count()
{
    QFETCH(QString, typed);
    QFETCH(qint64, distance);
    bool selected = false;
    whenShown([&] {
        getCountScrn *d = getCountScrn::instance();
        // The window opens with the current question, index 4 shown as 5, and with that text
        // selected.
        selected = d->numfld()->text() == QLatin1String("5") && d->numfld()->selectedText() == QLatin1String("5");
        // The 5 is selected when the window opens, so one Backspace empties the field for the row
        // that types nothing.
        if (typed.isEmpty())
            QTest::keyClick(d->numfld(), Qt::Key_Backspace);
        else
            QTest::keyClicks(d->numfld(), typed); // the first digit replaces the selection
        QCOMPARE(d->numfld()->text(), typed);
        QTest::keyClick(d->numfld(), Qt::Key_Return);
    });
    QCOMPARE(getCountScrn::instance()->showMessage(4, 9), distance);
    QVERIFY(selected);
    // Digits, Backspace and Return are accepted keys and give no beep; countKeyFilter() covers the
    // refused ones.
    QCOMPARE(env.prompter.beeps(), 0);
}

void PromptsTest::countAcceptPathsAndClose()
{
    // Return, Enter and a click on "Enter" give the same distance; closing gives 0.
    const QList<std::function<void(getCountScrn *)>> ways = {
        [](getCountScrn *d) { QTest::keyClick(d->numfld(), Qt::Key_Return); },
        [](getCountScrn *d) { QTest::keyClick(d->numfld(), Qt::Key_Enter, Qt::KeypadModifier); },
        [](getCountScrn *d) {
            QCOMPARE(d->acceptBtn()->myCaption, QStringLiteral("Enter"));
            clickButton(d->acceptBtn());
        },
    };
    // The typed 3 replaces the selected number and means index 2, so each way must return 2 - 6 =
    // -4. The distance differs from 0, so a way that merely closed the window would be noticed.
    for (const auto &accept : ways) {
        whenShown([&] {
            getCountScrn *d = getCountScrn::instance();
            QTest::keyClicks(d->numfld(), QStringLiteral("3"));
            accept(d);
        });
        QCOMPARE(getCountScrn::instance()->showMessage(6, 9), qint64(-4));
    }
    whenShown([] {
        getCountScrn *d = getCountScrn::instance();
        QCOMPARE(d->windowTitle(), QStringLiteral("Go to question"));
        // Accepting 9 here would give 8 - 1 = 7, so the 0 expected below shows that closing
        // discards what was typed.
        QTest::keyClicks(d->numfld(), QStringLiteral("9"));
        d->close();
    });
    QCOMPARE(getCountScrn::instance()->showMessage(1, 9), qint64(0));
    // Text put in the field other than by typing is read by its leading digits.
    QCOMPARE(getCountScrn::distanceFor(QStringLiteral("7abc"), 4, 9), qint64(2));
    // Without leading digits the text reads as 0 and goes to the first question, 0 - 4 = -4, like
    // an empty field. "7abc" is read as 7, which is index 6 and a distance of 2.
    QCOMPARE(getCountScrn::distanceFor(QStringLiteral("abc"), 4, 9), qint64(-4));
}

void PromptsTest::countKeyFilter()
{
    // The starting value of -1 cannot be mistaken for a real count, so the comparison after the
    // window closes also fails if the steps did not run.
    int beeps = -1;
    QString afterRefused, afterBackspace;
    whenShown([&] {
        getCountScrn *d = getCountScrn::instance();
        QLineEdit *f = d->numfld();
        f->setText(QStringLiteral("12"));
        // The cursor is placed behind the 2 without a selection. A later Backspace then removes
        // that one digit, and a refused key has no selected text to replace.
        f->end(false);
        // The beeps are counted from here on, so that only the keys below are measured.
        env.prompter.clear();
        // Nine keys that are neither digits nor one of the accepted control keys. Each has to beep
        // once and leave "12" alone, including Tab, the arrows and Delete, which a plain line edit
        // would act on without a beep.
        for (Qt::Key k : {Qt::Key_A, Qt::Key_Space, Qt::Key_Minus, Qt::Key_Period, Qt::Key_Tab, Qt::Key_Left,
                          Qt::Key_Up, Qt::Key_Delete, Qt::Key_Escape})
            QTest::keyClick(f, k);
        beeps = env.prompter.beeps();
        afterRefused = f->text();
        QTest::keyClick(f, Qt::Key_Backspace);
        afterBackspace = f->text();
        // Backspace edits the field silently, so the count must not have grown.
        QCOMPARE(env.prompter.beeps(), beeps);
        // Escape was among the refused keys and must not have closed the window.
        QVERIFY(d->isVisible());
        d->close();
    });
    getCountScrn::instance()->showMessage(0, 5);
    QCOMPARE(beeps, 9);
    QCOMPARE(afterRefused, QStringLiteral("12"));
    QCOMPARE(afterBackspace, QStringLiteral("1"));
}

void PromptsTest::text_data()
{
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("typed");  // empty: nothing typed
    QTest::addColumn<QString>("ending"); // "return", "enter", "accept", "cancel" or "close"
    QTest::addColumn<QString>("answer");

    QTest::newRow("proposal accepted unchanged") << "New Class"
                                                 << ""
                                                 << "accept"
                                                 << "New Class";
    // The proposal is selected when the window opens, so the first key typed replaces it.
    QTest::newRow("typing replaces the proposal") << "New Class"
                                                  << "Grade 5"
                                                  << "return"
                                                  << "Grade 5";
    QTest::newRow("keypad Enter accepts") << "x"
                                          << "Pictures"
                                          << "enter"
                                          << "Pictures";
    // The answer is returned as typed, without trimming, so a caller that wants no outer blanks
    // has to remove them itself.
    QTest::newRow("blanks kept") << ""
                                 << "  spaced  "
                                 << "accept"
                                 << "  spaced  ";
    // Accepting an empty field gives the same empty answer as Cancel or the close box, so the
    // caller cannot tell them apart by the answer.
    QTest::newRow("empty accept") << ""
                                  << ""
                                  << "accept"
                                  << "";
    QTest::newRow("cancel") << "Default Class"
                            << "Other"
                            << "cancel"
                            << "";
    QTest::newRow("close box with text") << "Untitled Picture"
                                         << "Kept?"
                                         << "close"
                                         << "";
}

void PromptsTest::text()
{
    QFETCH(QString, proposal);
    QFETCH(QString, typed);
    QFETCH(QString, ending);
    QFETCH(QString, answer);
    // The steps check the opening state, type, and then leave by the way the row names. The answer
    // is compared when getInfo() returns.
    whenShown([&] {
        getStrInput *d = getStrInput::instance();
        QCOMPARE(d->inputFld()->selectedText(), proposal);
        if (!typed.isEmpty())
            QTest::keyClicks(d->inputFld(), typed);
        QTest::keyClick(d->inputFld(), Qt::Key_Tab); // not taken as text
        // The field must hold exactly the typed text, or the untouched proposal when nothing was
        // typed. This shows both that typing replaced the selection and that Tab added nothing.
        QCOMPARE(d->inputFld()->text(), typed.isEmpty() ? proposal : typed);
        if (ending == QLatin1String("return"))
            QTest::keyClick(d->inputFld(), Qt::Key_Return);
        else if (ending == QLatin1String("enter"))
            QTest::keyClick(d->inputFld(), Qt::Key_Enter, Qt::KeypadModifier);
        else if (ending == QLatin1String("accept"))
            clickButton(d->acceptBtn());
        else if (ending == QLatin1String("cancel"))
            clickButton(d->cancelBtn());
        else
            d->close();
    });
    QCOMPARE(getStrInput::instance()->getInfo(QStringLiteral("Enter a Class Name"), proposal), answer);
}

void PromptsTest::textFreshAfterAccept()
{
    // The line breaks and the long sentences make this prompt span several lines, so the label
    // must keep the text whole and wrap it.
    const QString prompt = QStringLiteral("This action will create a new quiz from the selected questions.\n"
                                          "After the new test is created, please open it and check the "
                                          "Parameters\n\nProvide a name for your new test.");
    bool looked = false;
    whenShown([&] {
        getStrInput *d = getStrInput::instance();
        QCOMPARE(d->windowTitle(), QStringLiteral("Information"));
        QCOMPARE(d->promptFld()->text(), prompt);
        QVERIFY(d->promptFld()->wordWrap());
        // The prompt's blue, deepened where the window's colour would leave it faint.
        const QColor ink = d->promptFld()->palette().color(QPalette::WindowText);
        // The shade may be darkened to suit the window's colour, so the exact blue is not
        // demanded. The hue may move by 2 because rounding the colour shifts it a little, the
        // brightness may not rise, and the contrast against the window must reach 4.5.
        QVERIFY(qAbs(ink.hsvHue() - QColor(65, 117, 189).hsvHue()) <= 2);
        QVERIFY(ink.value() <= QColor(65, 117, 189).value());
        QVERIFY(Contrast::ratio(ink, d->palette().color(QPalette::Window)) >= 4.5);
        // Both buttons stand on one row with 20 pixels between them: Cancel ends at 140 + 120 =
        // 260 and Accept starts at 280.
        QCOMPARE(d->acceptBtn()->geometry(), QRect(280, 220, 120, 29));
        QCOMPARE(d->cancelBtn()->geometry(), QRect(140, 220, 120, 29));
        QCOMPARE(d->acceptBtn()->myCaption, QStringLiteral("Accept"));
        QCOMPARE(d->cancelBtn()->myCaption, QStringLiteral("Cancel"));
        looked = true;
        QTest::keyClick(d->inputFld(), Qt::Key_Return);
    });
    QCOMPARE(getStrInput::instance()->getInfo(prompt, QStringLiteral("quiz_sub.vdr2")),
             QStringLiteral("quiz_sub.vdr2"));
    QVERIFY(looked);
    // The earlier call ended with an accepted text. Closing this one has to give an empty answer,
    // so neither that text nor the new proposal "x" may come back.
    whenShown([] { getStrInput::instance()->close(); });
    QCOMPARE(getStrInput::instance()->getInfo(QStringLiteral("Again"), QStringLiteral("x")), QString());
}

void PromptsTest::busyWindow()
{
    progressScrn::closeBusy(); // nothing open: nothing happens
    QVERIFY(QApplication::topLevelWidgets().count() == 0 ||
            !qobject_cast<progressScrn *>(QApplication::activeWindow()));

    // The window has to be visible and painted as soon as instance() returns. The work that
    // follows may keep the event loop from running, and a window left to paint later would stay
    // blank meanwhile.
    progressScrn *w = progressScrn::instance();
    QVERIFY(w->isVisible());
    QVERIFY(w->painted());
    QCOMPARE(w->windowTitle(), QStringLiteral("Please Wait..."));
    QCOMPARE(w->size(), QSize(200, 74));
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(w->StaticText1()->text(), QStringLiteral("One moment ..."));

    w->hide();
    // Hiding does not destroy the window: instance() gives the same object, not a second one.
    QCOMPARE(progressScrn::instance(), w); // a hidden window is kept for the next show
    w->show();
    QVERIFY(w->isVisible());

    // A QPointer turns null when its object is destroyed, so it can be tested safely after
    // closing, where w could not. The destruction is waited for instead of being expected at once.
    QPointer<progressScrn> gone = w;
    progressScrn::closeBusy();
    VTRY_VERIFY(gone.isNull());

    bool drawnBeforeWork = false;
    // The work looks at the window from inside whileBusy(), which shows that the window was drawn
    // before the work began and not merely by its end.
    progressScrn::whileBusy([&] {
        progressScrn *b = progressScrn::instance();
        drawnBeforeWork = b->isVisible() && b->painted();
    });
    QVERIFY(drawnBeforeWork);
    VTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void PromptsTest::busyWindowClosesWhenWorkFails()
{
    // The pointer is filled inside the work, so that the window can still be followed after the
    // exception has left whileBusy().
    QPointer<progressScrn> w;
    bool thrown = false;
    try {
        progressScrn::whileBusy([&] {
            w = progressScrn::instance();
            throw std::runtime_error("the editor could not be built");
        });
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    // The exception must reach the caller, and the window must be gone all the same; otherwise a
    // failed job would leave the wait message on the screen.
    QVERIFY(thrown);
    VTRY_VERIFY(w.isNull());
}

void PromptsTest::busyWindowFollowsWork_data()
{
    QTest::addColumn<QString>("ending"); // "" the work runs to its end; "cancel", "escape" or "close"
    QTest::newRow("to its end") << "";
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("closed") << "close";
}

void PromptsTest::busyWindowFollowsWork()
{
    QFETCH(QString, ending);
    // The promise stands in for a worker, which lets the test decide when progress moves and when
    // the work ends. It is started with the value 1 of 4 before the window exists, so the window
    // has to pick up progress made earlier.
    QPromise<void> promise;
    promise.setProgressRange(0, 4);
    promise.start();
    promise.setProgressValue(1);
    QFuture<void> work = promise.future();
    bool followed = false;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
        // The timer ticks before the window is up as well, when there is no modal progressScrn;
        // such ticks do nothing.
        auto *w = qobject_cast<progressScrn *>(QApplication::activeModalWidget());
        if (!w || followed)
            return;
        // This is set before the waiting check below, which lets events through: another timer
        // tick could arrive during it and must not run the steps again.
        followed = true;
        QVERIFY(w->isVisible() && w->working());
        QCOMPARE(w->size(), QSize(260, 124));
        QCOMPARE(w->progressBar()->maximum(), 4);
        QCOMPARE(w->progressBar()->value(), 1);
        // The new value reaches the bar through the event loop, so the check after it waits for 3
        // instead of comparing at once.
        promise.setProgressValue(3);
        VTRY_COMPARE(w->progressBar()->value(), 3);
        if (ending == "cancel")
            clickButton(w->cancelBtn());
        else if (ending == "escape")
            QTest::keyClick(w, Qt::Key_Escape);
        else if (ending == "close")
            QVERIFY(!w->close());
        // For the three early endings the future is cancelled by now, and for work left to run to
        // its end it is not.
        QCOMPARE(work.isCanceled(), !ending.isEmpty());
        // The window stays until the work's running step has ended.
        QVERIFY(w->isVisible());
        // Cancelling is just a request, and the window waits for this call before it goes away. It
        // ends the work for both kinds of ending, so whileRunning() can return below.
        promise.finish();
    });
    look.start(10);
    // The call waits here while its event loop serves the timer above. It returns true for work
    // that ran to its end and false for work that was cancelled.
    QCOMPARE(progressScrn::whileRunning(work), ending.isEmpty());
    look.stop();
    QVERIFY(followed);
    VTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());

    // Work done within a moment shows no window.
    QPromise<void> quick;
    // The second part depends on the check above that no top-level window is left, since the
    // glance below counts any such window, not just the progress window.
    quick.start();
    QTimer::singleShot(20, qApp, [&] { quick.finish(); });
    bool seen = false;
    QTimer glance;
    // The look is repeated every 5 milliseconds while the work takes about 20, so a window that
    // appeared briefly is remembered in seen even if it has closed again by the end.
    connect(&glance, &QTimer::timeout, [&] { seen = seen || !QApplication::topLevelWidgets().isEmpty(); });
    glance.start(5);
    QVERIFY(progressScrn::whileRunning(quick.future()));
    QVERIFY(!seen);
}

VENDREL_TEST_MAIN(PromptsTest, QApplication)
#include "tst_prompts.moc"
