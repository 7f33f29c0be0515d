// ctest: busy
#include "MediaFixture.h"
#include "controls/newCnvBtn.h"
#include "panels/PanelPictures.h"
#include "panels/revActionCtr.h"
#include "panels/thumbNailCtr.h"
#include "platform/widgets/Canvas.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QSignalSpy>

// The thumbnail pane (what it paints and reports on a click) and the answer-review
// bar's events, toggle and arrows, driven with the mouse.
class TestThumbAndReviewBar : public PanelTest
{
    Q_OBJECT
private Q_SLOTS:
    void thumbnailReportsWhatItHolds()
    {
        thumbNailCtr pane;
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane, eventLimitMs()));
        // These hold what the latest click reported; the connected function runs inside the click,
        // so they can be read right after it.
        mediaPicture picture;
        MediaClip movie;
        connect(&pane, &thumbNailCtr::hndlClick, this, [&](const mediaPicture &p, const MediaClip &m) {
            picture = p;
            movie = m;
        });
        QSignalSpy clicks(&pane, &thumbNailCtr::hndlClick);
        QTest::mouseClick(pane.thumbCnv(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // An empty pane still reports the click, with both values null, so a receiver has to allow
        // for that.
        QVERIFY(picture.isNull() && movie.isNull());

        MediaClip clip;
        clip.path = QStringLiteral("/x/m.avi");
        pane.mySetMovie(clip);
        QTest::mouseClick(pane.thumbCnv(), Qt::LeftButton);
        QVERIFY(picture.isSameAs(mediaPicture::movie2()));
        QCOMPARE(movie.path, clip.path);

        // A large picture is decoded straight at the pane's size, stretched to fill it.
        const mediaPicture big = mediaPicture::open(MediaFixture::writePicture("big.png", QSize(1600, 400)));
        pane.mySetPicture(big);
        // The 1600 x 400 picture becomes 64 x 64: the pane is filled and the proportions are not
        // kept.
        QCOMPARE(pane.shownImage().size(), QSize(64, 64));
        // Pressed on the pane and released outside it still counts as a click.
        QTest::mousePress(pane.thumbCnv(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(pane.thumbCnv(), Qt::LeftButton, {}, QPoint(300, 300));
        // The third click, after those on the empty pane and on the movie.
        QCOMPARE(clicks.count(), 3);
        QVERIFY(picture.isSameAs(big));
        QVERIFY(!picture.isSameAs(mediaPicture::movie2()));
        // Setting a picture drops the movie set before it, so the pane holds one or the other.
        QVERIFY(movie.isNull());

        const QImage shot = pane.grab().toImage();
        // One point near the left edge and one near the right, both at half height, show that the
        // whole width of the picture was painted and not a cropped part.
        QCOMPARE(shot.pixelColor(8, 32), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(56, 32), QColor(Qt::blue));
    }

    void reviewBarEvents()
    {
        QWidget host;
        host.resize(400, 200);
        revActionCtr bar(&host);
        // The bar stays hidden after construction, even as a child of a host, until show() is
        // called on it.
        QVERIFY(bar.isHidden());
        bar.show();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
        QVERIFY(bar.endRevBtn()->isVisible() && bar.nextRevBtn()->isVisible());
        QVERIFY(!bar.showExplBtn()->isVisible() && !bar.prevRevBtn()->isVisible());
        QCOMPARE(bar.endRevBtn()->myCaption, QStringLiteral("End Review"));

        QStringList events;
        connect(&bar, &revActionCtr::endRevClicked, this, [&] { events << "end"; });
        // The signal carries what the press asks for, "show" or "hide", while the caption changes
        // to the opposite offer.
        connect(&bar, &revActionCtr::showExplClicked, this, [&](const QString &a) { events << a; });
        connect(&bar, &revActionCtr::nextRevClicked, this, [&] { events << "next"; });
        connect(&bar, &revActionCtr::prevRevClicked, this, [&] { events << "prev"; });

        bar.setExplBtn(true);
        bar.setPrevBtn(true);
        VERIFY_SCREENSHOT(&bar, QStringLiteral("review-bar"));
        QTest::mouseClick(bar.showExplBtn(), Qt::LeftButton);
        QCOMPARE(bar.showExplBtn()->myCaption, QStringLiteral("Hide Explanation"));
        QTest::mouseClick(bar.showExplBtn(), Qt::LeftButton);
        QCOMPARE(bar.showExplBtn()->myCaption, QStringLiteral("Show Explanation"));
        // A host that puts the caption back makes the next press a "show" again.
        QTest::mouseClick(bar.showExplBtn(), Qt::LeftButton);
        // The caption itself is the toggle's state. After three presses it reads "Hide
        // Explanation", so a fourth would give "hide"; with the caption put back it gives "show".
        bar.showExplBtn()->setCaption(QStringLiteral("Show Explanation"), false, 0, false);
        QTest::mouseClick(bar.showExplBtn(), Qt::LeftButton);
        // Hiding the button keeps its caption.
        bar.setExplBtn(false);
        QCOMPARE(bar.showExplBtn()->myCaption, QStringLiteral("Hide Explanation"));

        QTest::mouseClick(bar.endRevBtn(), Qt::LeftButton);
        QTest::mouseClick(bar.prevRevBtn(), Qt::LeftButton);
        QTest::mouseClick(bar.nextRevBtn(), Qt::LeftButton);
        // Four presses of the explanation button come first, then one each of the other three.
        // setExplBtn(false) added no event.
        QCOMPARE(events, (QStringList{"show", "hide", "show", "show", "end", "prev", "next"}));

        bar.setPrevBtn(false);
        QVERIFY(!bar.prevRevBtn()->isVisible());
        QVERIFY(bar.nextRevBtn()->isVisible());
    }

    void arrowShowsPressedWhileHeld()
    {
        revActionCtr bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar, eventLimitMs()));
        QSignalSpy next(&bar, &revActionCtr::nextRevClicked);
        // Taken before the press, to compare with the arrow while held and again after the
        // release.
        const QImage normal = bar.nextRevBtn()->grab().toImage();
        QTest::mousePress(bar.nextRevBtn(), Qt::LeftButton, {}, QPoint(16, 16));
        // Index 1 belongs to the next arrow; holding it must leave the other entry false.
        QVERIFY(bar.isArrowPressed[1]);
        QVERIFY(!bar.isArrowPressed[0]);
        QVERIFY(bar.nextRevBtn()->grab().toImage() != normal);
        // The press only changes the drawing; the signal waits for the release.
        QCOMPARE(next.count(), 0);
        // Released far outside the arrow: still a click, drawn unpressed again.
        QTest::mouseRelease(bar.nextRevBtn(), Qt::LeftButton, {}, QPoint(-200, 90));
        QCOMPARE(next.count(), 1);
        QVERIFY(!bar.isArrowPressed[1]);
        QCOMPARE(bar.nextRevBtn()->grab().toImage(), normal);
    }
};

VENDREL_TEST_MAIN(TestThumbAndReviewBar, QApplication)
#include "tst_thumbAndReviewBar.moc"
