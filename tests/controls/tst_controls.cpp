// ctest: busy
#include "platform/Fonts.h"
#include "support/EventLimit.h"
#include "support/TestBase.h"

#include "controls/ExpandingLabel.h"
#include "controls/PlusMinusContainer.h"
#include "controls/Prev_NextCtr.h"
#include "controls/expandingCanvas.h"
#include "controls/ghostEF.h"
#include "controls/myURLLabel.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "controls/nwsLabel.h"
#include "controls/scalingCnv.h"
#include "platform/SoundCues.h"
#include "platform/widgets/Canvas.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QUrl>

// Stands in for the system browser: records what it was asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices finds this method by the name given to setUrlHandler, so it has to stay a
    // slot that takes one QUrl.
    void open(const QUrl &url) { opened << url; }
};

// Qt Test runs each private slot as a test, once per row where a matching _data slot supplies
// rows, with init before and cleanup after every run. The controls are created as children of
// window, so deleting it frees them even when a failed check has left the test early.
class ControlsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void buttonCaptionSize_data();
    void buttonCaptionSize();
    void buttonPressAndRelease_data();
    void buttonPressAndRelease();

    void mediaStepper_data();
    void mediaStepper();
    void mediaStepperArrowsAndField();

    void checkBoxAlone();
    void checkBoxGroupStaysExclusive();

    void plusMinusRelease_data();
    void plusMinusRelease();
    void plusMinusDisabled();
    void plusMinusKeyboardAndPressedDuringHandler();

    void framedLabelTextSize();
    void hoverLabel();
    void linkLabel_data();
    void linkLabel();

    void placeholderField();

    void growingCanvas();
    void scaledPicture_data();
    void scaledPicture();
    void scaledPictureMadeOncePerSize();

private:
    // Lives as long as the test object, so messages collected by its prompter outlast a single
    // row; linkLabel clears its own.
    TestEnvironment env;
    QWidget *window = nullptr;
};

// Gives each run a fresh window and waits until it is on screen, because isVisible on a child is
// true only while its ancestors are shown. A failure here keeps the test itself from running.
void ControlsTest::init()
{
    window = new QWidget;
    window->resize(800, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, eventLimitMs()));
}

// Runs after a failed test too, so the muting done by growingCanvas cannot leak into the next one.
// Dialogs are checked last, once the controls are gone.
void ControlsTest::cleanup()
{
    delete window;
    window = nullptr;
    SoundCues::setMuted(false);
    env.checkNoUnexpectedDialogs();
}

// The rows sit on both sides of each step: 120 is still 12 and 121 already 14; 170 is still 14 and
// 171 already 18.
void ControlsTest::buttonCaptionSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("size");
    QTest::newRow("120") << 120 << 12;
    QTest::newRow("121") << 121 << 14;
    QTest::newRow("170") << 170 << 14;
    QTest::newRow("171") << 171 << 18;
}

void ControlsTest::buttonCaptionSize()
{
    QFETCH(int, width);
    QFETCH(int, size);
    QCOMPARE(newCnvBtn::getSize(width), size);
    // The worked example: 30 high with an ascent of 11 puts the baseline at 18.
    QCOMPARE(newCnvBtn::getHgt(30, 11), 18);
}

void ControlsTest::buttonPressAndRelease_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release"); // in the button's coordinates before the press
    QTest::addColumn<bool>("mouseUp");
    QTest::newRow("released where pressed") << QPoint(60, 15) << QPoint(60, 15) << true;
    QTest::newRow("pressed by the top-left corner") << QPoint(1, 1) << QPoint(1, 1) << true;
    QTest::newRow("released far outside") << QPoint(60, 15) << QPoint(300, 200) << false;
    QTest::newRow("released just below") << QPoint(60, 15) << QPoint(60, 40) << false;
}

// Checks that a press shifts the button by (4, 4), that a release brings it back in every case,
// and that MouseUp comes only when the release is over the button.
void ControlsTest::buttonPressAndRelease()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(bool, mouseUp);
    auto *b = new newCnvBtn(window);
    b->setGeometry(100, 100, 120, 29);
    QSignalSpy opened(b, &newCnvBtn::Open);
    b->show();
    // The first show sends Open; the hide and show at the end check that it is not sent again.
    QCOMPARE(opened.count(), 1);
    b->setCaption(QStringLiteral("Accept"), true, 0, false);
    int ups = 0;
    QPoint whereWhenUp;
    // Starts with the value the check below rejects, so the check passes only if the handler
    // really ran and read the button.
    bool pressedWhenUp = true;
    connect(b, &newCnvBtn::MouseUp, b, [&](int, int) {
        ++ups;
        whereWhenUp = b->pos();
        pressedWhenUp = b->isDepr;
        b->hndlMouseUp(); // as hosts still do first: harmless, the button is back already
    });

    QTest::mousePress(b, Qt::LeftButton, {}, press);
    QCOMPARE(b->pos(), QPoint(104, 104));
    QVERIFY(b->isDepr);
    // The event position is relative to the button, which has moved by (4, 4). Taking that off
    // keeps the pointer on the same spot of the window: (60, 15) is sent as (56, 11). For the
    // corner row (1, 1) becomes (-3, -3), outside the shifted button, and must still count.
    QTest::mouseRelease(b, Qt::LeftButton, {}, release - QPoint(4, 4));
    QCOMPARE(ups, mouseUp ? 1 : 0);
    // The button is back at its place before its host hears of the release.
    if (mouseUp) {
        QCOMPARE(whereWhenUp, QPoint(100, 100));
        QVERIFY(!pressedWhenUp);
    }
    QCOMPARE(b->pos(), QPoint(100, 100));
    QVERIFY(!b->isDepr);
    b->hide();
    b->show();
    QCOMPARE(opened.count(), 1);
}

// The previous arrow shows when current is above 1, the next arrow when current is below total.
// That also settles the odd rows: 0 of 0 hides both, and 5 of 2 shows only the previous one.
void ControlsTest::mediaStepper_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("prev");
    QTest::addColumn<bool>("next");
    QTest::newRow("first of three") << qint64(3) << qint64(1) << "1 of 3" << false << true;
    QTest::newRow("middle") << qint64(3) << qint64(2) << "2 of 3" << true << true;
    QTest::newRow("last") << qint64(3) << qint64(3) << "3 of 3" << true << false;
    QTest::newRow("one of one") << qint64(1) << qint64(1) << "1 of 1" << false << false;
    QTest::newRow("none") << qint64(0) << qint64(0) << "0 of 0" << false << false;
    QTest::newRow("past the total") << qint64(2) << qint64(5) << "5 of 2" << true << false;
}

void ControlsTest::mediaStepper()
{
    QFETCH(qint64, total);
    QFETCH(qint64, current);
    QFETCH(QString, text);
    QFETCH(bool, prev);
    QFETCH(bool, next);
    auto *bar = new Prev_NextCtr(window);
    bar->move(10, 10);
    bar->show();
    // Before the first setMyDisplay both arrows show and the field is empty, so the hidden arrows
    // checked below result from that call.
    QVERIFY(bar->prevArrowCnv()->isVisible() && bar->nextArrowCnv()->isVisible());
    QVERIFY(bar->displayFld()->text().isEmpty());
    bar->setMyDisplay(total, current);
    QCOMPARE(bar->displayFld()->text(), text);
    QCOMPARE(bar->prevArrowCnv()->isVisible(), prev);
    QCOMPARE(bar->nextArrowCnv()->isVisible(), next);
}

void ControlsTest::mediaStepperArrowsAndField()
{
    auto *bar = new Prev_NextCtr(window);
    bar->move(10, 10);
    bar->show();
    QCOMPARE(bar->size(), QSize(148, 40));
    QCOMPARE(bar->promptTxt()->text(), QStringLiteral("Attached Media"));
    // The arrow ends at the right edge, 116 + 32 = 148, with 4 pixels above and below it in the
    // height of 40.
    QCOMPARE(bar->nextArrowCnv()->geometry(), QRect(116, 4, 32, 32));
    // The total comes first and the current item second, so this reads "2 of 5" and leaves both
    // arrows visible to be clicked.
    bar->setMyDisplay(5, 2);
    QSignalSpy prev(bar, &Prev_NextCtr::prevClicked), next(bar, &Prev_NextCtr::nextClicked);
    QTest::mouseClick(bar->nextArrowCnv(), Qt::LeftButton);
    QCOMPARE(next.count(), 1);
    // An arrow counts a release outside it as well.
    QTest::mousePress(bar->prevArrowCnv(), Qt::LeftButton, {}, QPoint(16, 16));
    QTest::mouseRelease(bar->prevArrowCnv(), Qt::LeftButton, {}, QPoint(200, 90));
    QCOMPARE(prev.count(), 1);
    QCOMPARE(next.count(), 1);
    // The field never keeps a selection or the focus.
    QTest::mouseDClick(bar->displayFld(), Qt::LeftButton);
    QVERIFY(!bar->displayFld()->hasSelectedText());
    bar->displayFld()->selectAll();
    QVERIFY(!bar->displayFld()->hasSelectedText());
    bar->displayFld()->setFocus();
    QVERIFY(!bar->displayFld()->hasFocus());
    QCOMPARE(bar->displayFld()->text(), QStringLiteral("2 of 5"));
}

// A box outside a group toggles on every release. The second box is listed in myGroup but
// groupTotal is not set, so it must stay unchecked throughout.
void ControlsTest::checkBoxAlone()
{
    auto *box = new nwsCheckBox(window);
    box->setGeometry(10, 10, 200, 24);
    box->myGroup = {new nwsCheckBox(window)}; // an entry without groupTotal is no group
    QSignalSpy opened(box, &nwsCheckBox::Open), ups(box, &nwsCheckBox::MouseUp);
    box->show();
    QCOMPARE(opened.count(), 1);
    QVERIFY(!box->myValuePict.isNull() && !box->myUnselPict.isNull());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->value);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->value);
    // Pressed inside and released outside still toggles.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(400, 300));
    QVERIFY(box->value);
    // Two clicks and one press with an outside release make three signals, one for each toggle.
    QCOMPARE(ups.count(), 3);
    QVERIFY(!box->myGroup.first()->value);
}

// Three boxes that list each other act like radio buttons: clicking one checks it and clears the
// other two, and a click cannot clear the one that is checked.
void ControlsTest::checkBoxGroupStaysExclusive()
{
    QList<nwsCheckBox *> boxes;
    for (int i = 0; i < 3; ++i) {
        auto *b = new nwsCheckBox(window);
        b->setGeometry(10, 10 + 30 * i, 200, 24);
        b->myText = QStringLiteral("Choice %1").arg(i + 1);
        b->show();
        boxes << b;
    }
    QList<QSignalSpy *> spies;
    for (nwsCheckBox *b : boxes) {
        for (nwsCheckBox *o : boxes)
            if (o != b)
                b->myGroup << o;
        // Counts the other boxes in myGroup, not this one, hence 2 for a group of three.
        b->groupTotal = 2;
        spies << new QSignalSpy(b, &nwsCheckBox::MouseUp);
    }
    // Reads the boxes anew at each call, so every comparison sees the state after the latest
    // click.
    auto values = [&] { return QList<bool>{boxes[0]->value, boxes[1]->value, boxes[2]->value}; };
    QCOMPARE(values(), (QList<bool>{false, false, false}));
    QTest::mouseClick(boxes[1], Qt::LeftButton);
    QCOMPARE(values(), (QList<bool>{false, true, false}));
    QTest::mouseClick(boxes[1], Qt::LeftButton); // a checked member ignores the click
    QCOMPARE(values(), (QList<bool>{false, true, false}));
    QTest::mouseClick(boxes[2], Qt::LeftButton);
    QCOMPARE(values(), (QList<bool>{false, false, true}));
    QTest::mouseClick(boxes[0], Qt::LeftButton);
    QCOMPARE(values(), (QList<bool>{true, false, false}));
    QCOMPARE(spies[0]->count(), 1);
    // This box was clicked twice but reports once: the click on a checked member sends no MouseUp,
    // and neither does being cleared by another box.
    QCOMPARE(spies[1]->count(), 1);
    QCOMPARE(spies[2]->count(), 1);
    qDeleteAll(spies);
}

// The control is 45 by 22 and splits between columns 22 and 23, so rows press and release on both
// sides of that line and just past the outer edges.
void ControlsTest::plusMinusRelease_data()
{
    QTest::addColumn<int>("pressX");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("plus");
    QTest::addColumn<int>("minus");
    QTest::newRow("plus") << 5 << QPoint(5, 10) << 1 << 0;
    QTest::newRow("minus") << 30 << QPoint(40, 10) << 0 << 1;
    QTest::newRow("plus pressed, released over minus") << 5 << QPoint(30, 10) << 0 << 0;
    QTest::newRow("minus pressed, released over plus") << 30 << QPoint(10, 10) << 0 << 0;
    QTest::newRow("last plus column") << 22 << QPoint(22, 5) << 1 << 0;
    QTest::newRow("first minus column") << 23 << QPoint(23, 5) << 0 << 1;
    // The last row inside is y = 21. A release at 22 is still accepted and one at 23 is not, while
    // at the top -1 is already refused.
    QTest::newRow("one below counts") << 30 << QPoint(30, 22) << 0 << 1;
    QTest::newRow("two below") << 30 << QPoint(30, 23) << 0 << 0;
    QTest::newRow("one above") << 5 << QPoint(5, -1) << 0 << 0;
    QTest::newRow("right of the control") << 30 << QPoint(46, 10) << 0 << 0;
}

// A signal needs the press and the release on the same half. The press is made at y = 10 in every
// row; only the release varies in height.
void ControlsTest::plusMinusRelease()
{
    QFETCH(int, pressX);
    QFETCH(QPoint, release);
    QFETCH(int, plus);
    QFETCH(int, minus);
    auto *pm = new PlusMinusContainer(window);
    pm->move(20, 20);
    QSignalSpy opened(pm, &PlusMinusContainer::Open);
    pm->show();
    QCOMPARE(opened.count(), 1);
    QCOMPARE(pm->size(), QSize(45, 22));
    QSignalSpy p(pm, &PlusMinusContainer::PlusPressed), m(pm, &PlusMinusContainer::MinusPressed);
    QTest::mousePress(pm, Qt::LeftButton, {}, QPoint(pressX, 10));
    QCOMPARE(pm->pushPlus, pressX <= 22);
    QCOMPARE(pm->pushMinus, pressX >= 23);
    QTest::mouseRelease(pm, Qt::LeftButton, {}, release);
    QCOMPARE(p.count(), plus);
    QCOMPARE(m.count(), minus);
    // The release clears both flags even when it sends no signal, so no half stays drawn as
    // pressed.
    QVERIFY(!pm->pushPlus && !pm->pushMinus);
}

// Switching off minus alone must not affect plus, whereas a control that is not live must ignore
// both.
void ControlsTest::plusMinusDisabled()
{
    auto *pm = new PlusMinusContainer(window);
    pm->minusEnabled = false;
    pm->show();
    QSignalSpy p(pm, &PlusMinusContainer::PlusPressed), m(pm, &PlusMinusContainer::MinusPressed);
    QTest::mousePress(pm, Qt::LeftButton, {}, QPoint(30, 10));
    QVERIFY(!pm->pushMinus);
    QTest::mouseRelease(pm, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(m.count(), 0);
    // The whole control declines presses while disabled or while its window is not live.
    for (int way = 0; way < 2; ++way) {
        if (way == 0)
            pm->setEnabled(false);
        else
            pm->SetWindowEnabled(false);
        QVERIFY(!pm->isLive());
        QTest::mouseClick(pm, Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(p.count(), 0);
        // Both switches go back on after each pass. Otherwise the second pass would still find the
        // control disabled by the first and would prove nothing about SetWindowEnabled.
        pm->setEnabled(true);
        pm->SetWindowEnabled(true);
    }
    // Plus works again here although minusEnabled is still false.
    QTest::mouseClick(pm, Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(p.count(), 1);
}

// The handlers record the pressed flag while they run. Three activations are recorded, a mouse
// click on plus, Space on plus and Space on minus, and each must find its flag still set.
void ControlsTest::plusMinusKeyboardAndPressedDuringHandler()
{
    auto *pm = new PlusMinusContainer(window);
    pm->setFocusPolicy(Qt::StrongFocus); // no host does; the control still supports it
    pm->show();
    QList<bool> pressedDuring;
    connect(pm, &PlusMinusContainer::PlusPressed, pm, [&] { pressedDuring << pm->pushPlus; });
    connect(pm, &PlusMinusContainer::MinusPressed, pm, [&] { pressedDuring << pm->pushMinus; });
    QTest::mouseClick(pm, Qt::LeftButton, {}, QPoint(5, 10));
    window->activateWindow();
    pm->setFocus();
    // Keyboard focus depends on the window becoming active, which may take a moment, so the value
    // is waited for. Here 1 stands for plus, 2 for minus and 0 for neither.
    VTRY_COMPARE(pm->focusedbutton, qint64(1));
    QTest::keyClick(pm, Qt::Key_Space);
    QVERIFY(!pm->pushPlus);
    QTest::keyClick(pm, Qt::Key_Tab);
    QCOMPARE(pm->focusedbutton, qint64(2));
    QTest::keyClick(pm, Qt::Key_Space);
    // Tab moves from plus to minus inside the control first; this second Tab leaves it.
    QTest::keyClick(pm, Qt::Key_Tab);
    QCOMPARE(pm->focusedbutton, qint64(0));
    QCOMPARE(pressedDuring, (QList<bool>{true, true, true}));
}

// The text size steps at heights 22 and 25: 21 gives 10, 22 to 24 give 12, and 25 gives 14.
void ControlsTest::framedLabelTextSize()
{
    QCOMPARE(nwsLabel::textSizeFor(21), 10);
    QCOMPARE(nwsLabel::textSizeFor(22), 12);
    QCOMPARE(nwsLabel::textSizeFor(24), 12);
    QCOMPARE(nwsLabel::textSizeFor(25), 14);
    auto *l = new nwsLabel(window);
    l->setGeometry(10, 10, 100, 22);
    l->show();
    l->SetMyText(QStringLiteral("First"));
    QCOMPARE(l->myTxt, QStringLiteral("First"));
    const QImage img = l->grab().toImage();
    // Light top and left edges; two darker lines along the right and bottom.
    QCOMPARE(img.pixelColor(0, 0), QColor(0xDD, 0xDD, 0xDD));
    // On a label of 100 by 22 the darker line passes 3 in from the width and height, at (97, 19),
    // and the lighter one a pixel further in, at (96, 18). The grabbed image is in device pixels,
    // so these points assume a pixel ratio of 1.
    QCOMPARE(img.pixelColor(97, 19), QColor(0x66, 0x66, 0x66));
    QCOMPARE(img.pixelColor(96, 18), QColor(0xAA, 0xAA, 0xAA));
    QCOMPARE(img.pixelColor(5, 5), QColor(0xE4, 0xE4, 0xE4));
}

void ControlsTest::hoverLabel()
{
    auto *l = new ExpandingLabel(window);
    l->setGeometry(100, 50, 200, 20);
    QFont designed = l->font();
    designed.setPointSize(10);
    l->setFont(designed);
    l->show();
    // The event is sent by hand, so the real pointer plays no part. Local (5, 5) plus the label's
    // position (100, 50) gives (105, 55).
    QEnterEvent enter(QPointF(5, 5), QPointF(105, 55), QPointF(105, 55));
    QEvent leave(QEvent::Leave);

    QApplication::sendEvent(l, &enter); // no text: no reaction
    QCOMPARE(l->geometry(), QRect(100, 50, 200, 20));

    l->setText(QStringLiteral("Category: Science"));
    QApplication::sendEvent(l, &enter);
    // Hovering adds 8 on the left and on the right and 4 at the bottom, while the top stays: 100 -
    // 8 = 92, 200 + 16 = 216, 20 + 4 = 24.
    QCOMPARE(l->geometry(), QRect(92, 50, 216, 24));
    QCOMPARE(Fonts::size(l->font()), 18);
    QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0x41, 0x75, 0xBD));
    QApplication::sendEvent(l, &leave);
    QCOMPARE(l->geometry(), QRect(100, 50, 200, 20));
    // The size is compared with the application font, not with the font set on the label before
    // the hover.
    QCOMPARE(Fonts::size(l->font()), Fonts::size(QApplication::font()));
    QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// Only http and https addresses with a host, and mailto, may open. The last row has a permitted
// scheme but an empty host, so the scheme alone does not decide.
void ControlsTest::linkLabel_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://example.org/page?a=1&b=2" << true;
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("mailto") << "mailto:teacher@example.org" << true;
    QTest::newRow("one letter") << "a" << false;
    QTest::newRow("no scheme") << "www.example.org" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("other scheme") << "smb://server/share" << false;
    QTest::newRow("http without host") << "http:///x" << false;
}

void ControlsTest::linkLabel()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    UrlRecorder browser;
    // The refused schemes get the recorder as well, so an address wrongly let through would show
    // up in browser.opened instead of reaching the desktop.
    for (const char *scheme : {"http", "https", "mailto", "file", "javascript", "smb"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "open");
    auto *l = new myURLLabel(window);
    l->setGeometry(10, 10, 400, 20);
    QVERIFY(l->isHidden());
    QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0x15, 0x05, 0xFF));
    // An empty address leaves the label hidden and without its "Click to visit: " prefix.
    l->setMyText(QString());
    QVERIFY(l->isHidden());
    QVERIFY(l->text().isEmpty());
    l->setMyText(address);
    // No show() is called in this test; setMyText with an address makes the label visible.
    QVERIFY(l->isVisible());
    QCOMPARE(l->text(), QStringLiteral("Click to visit: ") + address);
    l->setMyTop(120);
    QCOMPARE(l->y(), 120);

    QTest::mouseClick(l, Qt::LeftButton);
    if (opens) {
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(address)});
        QVERIFY(env.prompter.messages().isEmpty());
    } else {
        QVERIFY(browser.opened.isEmpty());
        QCOMPARE(env.prompter.messages(), QStringList{QStringLiteral("This link cannot be opened.")});
        // The explanation has to end with the address, so the user can see which link was refused.
        QVERIFY(env.prompter.shown().first().explanation.endsWith(address));
    }
    // The refusal was expected, so its message is removed before cleanup looks for unexpected
    // dialogs.
    env.prompter.clear();
    // The recorder is a local object, so the handlers must be unset before it goes out of scope.
    for (const char *scheme : {"http", "https", "mailto", "file", "javascript", "smb"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// Follows one field through placeholder, typed value and back. setToValue tells whether the field
// counts as holding a value, and the text is grey while the placeholder shows.
void ControlsTest::placeholderField()
{
    auto *f = new ghostEF(window);
    // Gives the focus somewhere else to go. It is created after f, so Tab from here wraps round to
    // f, and Tab from f comes back.
    auto *other = new QLineEdit(window);
    f->setGeometry(10, 10, 200, 22);
    other->setGeometry(10, 40, 200, 22);
    f->show();
    other->show();
    window->activateWindow();
    // A widget has the focus only in an active window, so the hasFocus checks below depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(window, eventLimitMs()));
    const QColor grey(0xCC, 0xCC, 0xCC);
    QList<qint64> lengths;
    connect(f, &ghostEF::myTextChanged, f, [&](qint64 n) { lengths << n; });

    other->setFocus();
    f->setMyText(QString(), QStringLiteral("Enter search term"));
    QCOMPARE(f->text(), QStringLiteral("Enter search term"));
    QCOMPARE(f->palette().color(QPalette::Text), grey);
    QVERIFY(!f->setToValue);

    // Tabbing in empties it; tabbing out without typing leaves it empty and black.
    QTest::keyClick(other, Qt::Key_Tab);
    QVERIFY(f->hasFocus());
    QVERIFY(f->text().isEmpty());
    QCOMPARE(f->palette().color(QPalette::Text), QColor(Qt::black));
    QTest::keyClick(f, Qt::Key_Tab);
    QVERIFY(!f->hasFocus());
    QVERIFY(f->text().isEmpty());
    QVERIFY(!f->setToValue);

    // Lengths are reported before each key takes effect.
    f->setFocus();
    QTest::keyClicks(f, QStringLiteral("ab"));
    QTest::keyClick(f, Qt::Key_Backspace);
    // Before "a" the length is 0, before "b" 1, before Backspace 2. The final length of 1 is never
    // reported.
    QCOMPARE(lengths, (QList<qint64>{0, 1, 2}));
    QCOMPARE(f->text(), QStringLiteral("a"));
    QVERIFY(f->setToValue);

    // Once it holds a value, each focus selects it all.
    other->setFocus();
    f->setFocus();
    QCOMPARE(f->selectedText(), QStringLiteral("a"));

    // An arrow key in the emptied field already counts as a value.
    f->setMyText(QString(), QStringLiteral("Enter email address"));
    other->setFocus();
    f->setFocus();
    QVERIFY(f->text().isEmpty());
    // Left types nothing, yet setToValue turns true and the field stays empty.
    QTest::keyClick(f, Qt::Key_Left);
    QVERIFY(f->setToValue);

    // Both empty: the field empties, its state and colour stay.
    f->setMyText(QStringLiteral("x@example.org"), QStringLiteral("Enter email address"));
    QCOMPARE(f->palette().color(QPalette::Text), QColor(Qt::black));
    f->setMyText(QString(), QStringLiteral("Enter email address"));
    // The call before has left the field grey with setToValue false, after the black value before
    // that. Two empty strings clear only the text, so both must still hold.
    f->setMyText(QString(), QString());
    QVERIFY(f->text().isEmpty());
    QVERIFY(!f->setToValue);
    QCOMPARE(f->palette().color(QPalette::Text), grey);
}

// Runs the same widening with sound on and muted; only the played cues may differ.
void ControlsTest::growingCanvas()
{
    for (bool muted : {false, true}) {
        SoundCues::setMuted(muted);
        // The list of played cues is shared by all canvases, so it is emptied before each part
        // that checks it.
        SoundCues::clearPlayed();
        auto *c = new expandingCanvas(window);
        c->setGeometry(69, 134, 20, 55);
        c->show();
        QList<int> widths;
        // Slots run in the order they were connected, and the width read here is the one after the
        // canvas has made its step.
        connect(&c->exTimer, &QTimer::timeout, c, [&] { widths << c->width(); });
        c->expandMe();
        c->expandMe(); // still widening: nothing more, no second sound
        QCOMPARE(SoundCues::played(), muted ? QStringList() : QStringList{QStringLiteral("DoorSlam")});
        VTRY_VERIFY(!c->exTimer.isActive());
        // Each tick adds 81 to the starting width of 20, so the first entry is 101 and the eighth
        // 20 + 8 * 81 = 668, where the timer stops.
        QCOMPARE(widths, (QList<int>{101, 182, 263, 344, 425, 506, 587, 668}));
        QCOMPARE(c->height(), 55);
        SoundCues::clearPlayed();
        // Contracting goes back to 20 at once, without the timer and without a sound; a second
        // call changes nothing.
        c->contractMe();
        QCOMPARE(c->width(), 20);
        c->contractMe();
        QCOMPARE(c->width(), 20);
        QVERIFY(SoundCues::played().isEmpty());
        delete c;
    }
}

// A picture that fits keeps its size; others shrink by the tighter side. 1600 by 1200 on 780 by
// 564 is bound by height: 1600 * 564 / 1200 = 752. For 400 by 1000 the width is 225.6 and becomes
// 226.
void ControlsTest::scaledPicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("fits") << QSize(300, 200) << QSize(780, 564) << QSize(300, 200);
    QTest::newRow("wide and tall") << QSize(1600, 1200) << QSize(780, 564) << QSize(752, 564);
    QTest::newRow("tall, half rounds up") << QSize(400, 1000) << QSize(780, 564) << QSize(226, 564);
    // The width halves from 4 to 2, so the height is 1.5 and rounds up to 2.
    QTest::newRow("tiny canvas") << QSize(4, 3) << QSize(2, 10) << QSize(2, 2);
}

void ControlsTest::scaledPicture()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, canvas);
    QFETCH(QSize, drawn);
    const auto wh = scalingCnv::fitSize(picture, canvas);
    QCOMPARE(QSize(wh[0], wh[1]), drawn);
}

// The scaled copy is made while painting and kept until the size changes. Each grab paints at
// once, so the copy can be inspected straight after it.
void ControlsTest::scaledPictureMadeOncePerSize()
{
    auto *c = new scalingCnv(window);
    c->setGeometry(10, 10, 780, 564);
    c->show();
    QImage pic(1600, 1200, QImage::Format_RGB32);
    pic.fill(QColor(200, 30, 30));
    c->myPic2Scale = pic;
    QImage shown = c->grab().toImage();
    QCOMPARE(c->scaledPicture().size(), QSize(752, 564));
    QCOMPARE(shown.pixelColor(700, 500), QColor(200, 30, 30));
    QVERIFY(shown.pixelColor(770, 500) != QColor(200, 30, 30)); // right of the picture: not covered
    // A newly made image would carry a new cache key, so an equal key after two more paints shows
    // that the copy was reused.
    const qint64 key = c->scaledPicture().cacheKey();
    c->grab();
    c->repaint();
    QCOMPARE(c->scaledPicture().cacheKey(), key);
    c->resize(390, 564);
    c->grab();
    // The narrower canvas is now bound by width: 1200 * 390 / 1600 = 292.5, rounded up to 293.
    QCOMPARE(c->scaledPicture().size(), QSize(390, 293));

    // With this set, painting does nothing, so even the emptied source picture leaves the old
    // scaled copy in place.
    c->prohibitRedraw = true;
    c->myPic2Scale = QImage();
    c->grab();
    QCOMPARE(c->scaledPicture().size(), QSize(390, 293)); // nothing painted at all
}

// Widgets need a QApplication. The moc output is included below because the Q_OBJECT classes are
// defined in this source file and not in a header.
VENDREL_TEST_MAIN(ControlsTest, QApplication)
#include "tst_controls.moc"
