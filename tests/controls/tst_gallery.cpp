// ctest: busy
#include "support/EventLimit.h"
#include "support/Screenshot.h"
#include "support/TestBase.h"

#include "app/Globals.h"
#include "controls/ExpandingLabel.h"
#include "controls/PlusMinusContainer.h"
#include "controls/Prev_NextCtr.h"
#include "controls/expandingCanvas.h"
#include "controls/getCountScrn.h"
#include "controls/getInputScrn.h"
#include "controls/getStrInput.h"
#include "controls/ghostEF.h"
#include "controls/myURLLabel.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "controls/nwsLabel.h"
#include "controls/printingLB.h"
#include "controls/progressScrn.h"
#include "controls/scalingCnv.h"
#include "platform/Resources.h"
#include "platform/widgets/ControlTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

// One of each control on one window, and each prompt, saved as pictures to look at.
class GalleryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls initTestCase() once, before the first test, so Globals::initPicts() has run
    // before any control or prompt here is built or painted.
    void initTestCase() { Globals::initPicts(); }
    void everyControl();
    void prompts();
    void screenshotsAreChecked();

private:
    // Being a member, it is built with the test object, before initTestCase() runs, and all three
    // tests share it.
    TestEnvironment env;
};

void GalleryTest::everyControl()
{
    // Declared before the table so that it is destroyed after it: locals go in reverse order, and
    // the table was given the window's address.
    QWidget window;
    window.setFixedSize(640, 420);
    ControlTable table(&window, window.size());
    // Each name is the key that table.get() looks up below, with the control's class as the
    // template argument, so a change to either has to be made in both places. The rectangles are
    // x, y, width and height in the 640 by 420 window; several are repeated as plain numbers in
    // the checks at the end.
    table.build({
        {"actBtn", make<newCnvBtn>(), QRect(20, 20, 120, 29)},
        {"plainBtn", make<newCnvBtn>(), QRect(150, 20, 150, 30)},
        {"darkBtn", make<newCnvBtn>(), QRect(310, 20, 200, 30)},
        {"pressedBtn", make<newCnvBtn>(), QRect(520, 20, 100, 29)},
        {"stepper", make<Prev_NextCtr>(), QRect(20, 70, 148, 40)},
        {"plusMinus", make<PlusMinusContainer>(), QRect(190, 80, 45, 22)},
        {"checkOn", make<nwsCheckBox>(), QRect(260, 70, 170, 24)},
        {"checkOff", make<nwsCheckBox>(), QRect(430, 70, 190, 24)},
        {"framed", make<nwsLabel>(), QRect(20, 130, 200, 22)},
        {"hover", make<ExpandingLabel>(), QRect(240, 130, 180, 20), Lock::TopLeft, QStringLiteral("Jo Student")},
        {"link", make<myURLLabel>(), QRect(20, 165, 400, 20)},
        {"ghost", make<ghostEF>(), QRect(20, 195, 200, 22)},
        {"ghostValue", make<ghostEF>(), QRect(240, 195, 200, 22)},
        {"door", make<expandingCanvas>(), QRect(460, 130, 20, 55)},
        {"picture", make<scalingCnv>(), QRect(460, 200, 160, 100)},
        {"list", make<printingLB>(), QRect(20, 230, 420, 170)},
    });
    // Kept in a variable because its size is compared at the end: setting the caption and showing
    // the window must leave it at the 120 by 29 given in the table.
    auto *act = table.get<newCnvBtn>(QStringLiteral("actBtn"));
    act->setCaption(QStringLiteral("Accept"), true, 0, false);
    table.get<newCnvBtn>(QStringLiteral("plainBtn"))->setCaption(QStringLiteral("Cancel"), false, 0, false);
    table.get<newCnvBtn>(QStringLiteral("darkBtn"))
        ->setCaption(QStringLiteral("Download Sample Tests"), false, 14, true);
    auto *pressed = table.get<newCnvBtn>(QStringLiteral("pressedBtn"));
    pressed->setCaption(QStringLiteral("Pressed"), true, 0, false);
    table.get<Prev_NextCtr>(QStringLiteral("stepper"))->setMyDisplay(5, 2);
    auto *on = table.get<nwsCheckBox>(QStringLiteral("checkOn"));
    on->myText = QStringLiteral("Practice Mode");
    // Only this box is given a value. checkOff keeps the one it was built with, so the two can be
    // compared in the picture.
    on->value = true;
    table.get<nwsCheckBox>(QStringLiteral("checkOff"))->myText = QStringLiteral("Speak The Text");
    table.get<nwsLabel>(QStringLiteral("framed"))->SetMyText(QStringLiteral("Unique Identifier [opt.]"));
    table.get<myURLLabel>(QStringLiteral("link"))->setMyText(QStringLiteral("https://example.org/lesson"));
    // The two ghostEF fields are opposites: this one gets only the second string, the next one
    // only the first, so the picture shows both cases.
    table.get<ghostEF>(QStringLiteral("ghost"))->setMyText(QString(), QStringLiteral("Enter search term"));
    table.get<ghostEF>(QStringLiteral("ghostValue"))->setMyText(QStringLiteral("teacher@example.org"), QString());
    auto *door = table.get<expandingCanvas>(QStringLiteral("door"));
    // The canvas is drawn by whoever handles its Paint signal. The filled area repeats the 20 by
    // 55 size from the table, and passing door as the context ends the connection when door is
    // destroyed.
    connect(door, &Canvas::Paint, door, [](QPainter &g) { g.fillRect(0, 0, 20, 55, QColor(120, 70, 30)); });
    // 400 by 300 is 4:3 while the control is 160 by 100, so the shapes differ and the picture
    // shows how the scaling copes with that. The inner rectangle leaves a quarter of each side as
    // margin, which makes a shift or a cut easy to see.
    QImage pic(400, 300, QImage::Format_RGB32);
    pic.fill(QColor(70, 140, 90));
    // The painter is a temporary, so it has finished with the image by the end of this statement,
    // before the image is assigned to the control.
    QPainter(&pic).fillRect(100, 75, 200, 150, QColor(240, 220, 120));
    table.get<scalingCnv>(QStringLiteral("picture"))->myPic2Scale = pic;
    auto *list = table.get<printingLB>(QStringLiteral("list"));
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("Score")});
    list->setColumnWidths(QStringLiteral("40%,40%,20%"));
    for (int i = 0; i < 6; ++i)
        list->AddRow({QStringLiteral("Name %1").arg(i), QStringLiteral("Family %1").arg(i), QString::number(70 + i)});
    // topLevelItem() returns null for an index with no row, so the rows have to be added first.
    // Index 4 is the fifth of the six.
    list->topLevelItem(4)->setSelected(true);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, eventLimitMs()));
    // Pressed without a release, so the button is still held down while the picture is taken. Held
    // down, it sits 4 pixels right and 4 down from its place in the table: (520, 20) becomes (524,
    // 24).
    QTest::mousePress(pressed, Qt::LeftButton);
    QCOMPARE(pressed->pos(), QPoint(524, 24));
    VERIFY_SCREENSHOT(&window, QStringLiteral("controls"));
    // The point is relative to the button, so (-200, 200) lies well to the left of and below its
    // 100 by 29 area.
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(-200, 200)); // let go elsewhere: springs back
    QCOMPARE(pressed->pos(), QPoint(520, 20));
    QCOMPARE(act->size(), QSize(120, 29));
    QCOMPARE(table.get<Prev_NextCtr>(QStringLiteral("stepper"))->size(), QSize(148, 40));
    QCOMPARE(table.get<PlusMinusContainer>(QStringLiteral("plusMinus"))->size(), QSize(45, 22));
}

void GalleryTest::prompts()
{
    // A prompt runs its own event loop, so its picture is taken from inside it
    // and judged once it has closed.
    QString problem = QStringLiteral("no screenshot taken");
    // Queued before showMessage(), which returns only after the prompt has closed. The zero timer
    // then fires in the prompt's own loop, while this function is still running, so capturing
    // problem by reference is sound.
    QTimer::singleShot(0, qApp, [&] {
        getInputScrn *d = getInputScrn::instance();
        // What is typed differs from the "right" passed to showMessage(), so the picture is taken
        // after Return on an answer that does not match.
        QTest::keyClicks(d->theMsgFld(), QStringLiteral("wrong"));
        QTest::keyClick(d->theMsgFld(), Qt::Key_Return);
        problem = saveScreenshot(d, QStringLiteral("password"));
        d->close();
    });
    getInputScrn::instance()->showMessage(QStringLiteral("Please enter the administrative password."),
                                          QStringLiteral("right"), QString(), QStringLiteral("Accept"),
                                          QStringLiteral("Cancel"), true);
    // Checked out here because QVERIFY2 fails by returning from the function it stands in; inside
    // the lambda it would leave only the lambda. An empty string means that the picture was saved.
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Set back to a failure text before each prompt. Otherwise the empty result of the one before
    // would let this check pass even if the lambda had not run.
    problem = QStringLiteral("no screenshot taken");
    QTimer::singleShot(0, qApp, [&] {
        problem = saveScreenshot(getCountScrn::instance(), QStringLiteral("count"));
        getCountScrn::instance()->close();
    });
    getCountScrn::instance()->showMessage(4, 9);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = QStringLiteral("no screenshot taken");
    QTimer::singleShot(0, qApp, [&] {
        problem = saveScreenshot(getStrInput::instance(), QStringLiteral("text"));
        getStrInput::instance()->close();
    });
    getStrInput::instance()->getInfo(QStringLiteral("Please provide a name for this picture."),
                                     QStringLiteral("Untitled Picture"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // No timer is needed here, as nothing in this step waits for the screen to be closed. It is
    // closed by closeBusy() after the picture.
    VERIFY_SCREENSHOT(progressScrn::instance(), QStringLiteral("busy"));
    progressScrn::closeBusy();
}

// A picture only counts when this run wrote it and it shows something.
void GalleryTest::screenshotsAreChecked()
{
    // A plain widget with nothing on it, to show that a picture of one colour is reported as a
    // problem and not accepted.
    QWidget blank;
    blank.setFixedSize(40, 30);
    blank.setAutoFillBackground(true);
    QVERIFY(saveScreenshot(&blank, QStringLiteral("blank")).endsWith(QStringLiteral(" is blank")));

    // This has to be the file that the picture named "stale" is written to, or the last comparison
    // would read something else. VENDREL_BINARY_DIR must be a string literal, since it is joined
    // to the rest of the path at compile time.
    const QString path = QStringLiteral(VENDREL_BINARY_DIR "/screenshots/stale.png");
    QImage stale(10, 10, QImage::Format_RGB32);
    stale.fill(Qt::red);
    // One pixel of another colour keeps the old file from being blank, so blankness cannot be what
    // tells it from a new picture.
    stale.setPixelColor(0, 0, Qt::blue);
    QVERIFY(stale.save(path));
    QLabel shown(QStringLiteral("Text"));
    shown.setFixedSize(60, 20);
    VERIFY_SCREENSHOT(&shown, QStringLiteral("stale"));
    // The size tells which file is there: 10 by 10 is the one planted above, 60 by 20 is the label
    // just taken.
    QCOMPARE(QImage(path).size(), QSize(60, 20));
}

// Widgets need a QApplication, so that is the type handed over. The .moc file is included below
// because a Q_OBJECT class defined in a .cpp file needs its generated code compiled along with it.
VENDREL_TEST_MAIN(GalleryTest, QApplication)
#include "tst_gallery.moc"
