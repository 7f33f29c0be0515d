// ctest: half-busy cost 12 full-stacks
#include "MediaFixture.h"
#include "controls/newCnvBtn.h"
#include "controls/scalingCnv.h"
#include "panels/MediaFiles.h"
#include "panels/MovieCtr.h"
#include "panels/myMovPlayer.h"
#include "panels/seeMediaScrn.h"
#include "platform/media/MediaPlayer.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

// The media viewer window (placement, keys, close button, pictures and movies)
// and the movie player (its size limit and its state while playing).
class TestMediaViewer : public PanelTest
{
    Q_OBJECT

    // Whether the viewer handles a key press of key.
    static bool handles(QWidget &w, int key)
    {
        // sendEvent delivers at once and returns after the handler has run, so the event can live
        // on the stack and needs no keyboard focus. A key that the widget leaves to the default
        // handler comes back ignored, which gives false.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
        return e.isAccepted();
    }

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QRect main(0, 0, 1440, 900);
        QTest::newRow("one screen") << false << QList<QRect>{main} << QRect(0, 77, 640, 640);
        // Kept centred, the window leaves 40 of the width and 60 of the height free: 1440 - 40 =
        // 1400 and 900 - 60 = 840.
        QTest::newRow("one screen, kept centred") << true << QList<QRect>{main} << QRect(20, 40, 1400, 840);
        // A second screen is filled but for a margin: the left edge is 1440 + 10, the width 1920 -
        // 20 and the height 1080 - 40.
        QTest::newRow("two screens") << false << QList<QRect>{main, QRect(1440, 0, 1920, 1080)}
                                     << QRect(1450, 20, 1900, 1040);
        QTest::newRow("two screens, kept centred")
            << true << QList<QRect>{main, QRect(1440, 0, 1920, 1080)} << QRect(20, 40, 1400, 840);
        // The height never exceeds the width here: 1280 - 60 would give 1220, but the width is 800
        // - 40 = 760, so the window becomes a square of 760.
        QTest::newRow("tall screen, kept centred")
            << true << QList<QRect>{QRect(0, 0, 800, 1280)} << QRect(20, 40, 760, 760);
        QTest::newRow("narrow screen keeps the smallest size")
            << false << QList<QRect>{QRect(0, 0, 800, 600)} << QRect(0, 77, 64, 64);
    }

    void placement()
    {
        QFETCH(bool, keep);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        // The last argument is the top edge for the single-screen case that is not kept centred;
        // the other rows expect their own top and ignore the 77.
        QCOMPARE(seeMediaScrn::placement(keep, screens, 77), expected);
    }

    void openShowPictureAndClose()
    {
        // Set before the viewer is made, since the constructor already places and shows the
        // window; the width checked below is the kept-centred one.
        Globals::gPrefs->prKeepWndCtr = true;
        auto *v = new seeMediaScrn;
        QVERIFY(QTest::qWaitForWindowExposed(v, eventLimitMs()));
        QVERIFY(v->amIOpen());
        QCOMPARE(v->windowTitle(), QStringLiteral("Graphics Viewer"));
        QCOMPARE(v->closeBtn()->myCaption, QStringLiteral("Close"));
        // Placed on the main screen, the close button 40 above the bottom and centred.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(v->width(), screen.width() - 40);
        QCOMPARE(v->closeBtn()->y(), v->height() - 40);
        QCOMPARE(v->closeBtn()->x(), v->width() / 2 - 60);
        // The odd width pins the rounding: 801 / 2 is 400 in whole numbers, less 60 gives 340.
        for (auto [width, left] : {std::pair{801, 340}, std::pair{600, 240}}) {
            v->resize(width, 624);
            QCOMPARE(v->closeBtn()->x(), left);
            QCOMPARE(v->closeBtn()->y(), 624 - 40);
        }

        v->resize(800, 624);
        v->myShowPic(mediaPicture::open(MediaFixture::writePicture("wide.png", QSize(1560, 780))));
        QCOMPARE(v->mediaPanel()->currentIndex(), 0);
        // The canvas is the window less 20 in width and 60 in height: 800 - 20 and 624 - 60.
        QCOMPARE(v->showCnv()->size(), QSize(780, 564));
        const QImage shot = v->grab().toImage();
        // The width is the tighter limit: 1560 must shrink to 780, a half, so the height of 780
        // becomes 390 and the shape is kept.
        QCOMPARE(v->showCnv()->scaledPicture().size(), QSize(780, 390));
        // Red this near the top shows that the picture is not centred vertically, which would
        // leave (564 - 390) / 2 = 87 empty rows above it. Both sample points assume one image
        // pixel for each window unit.
        QCOMPARE(shot.pixelColor(20, 20), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(780, 380), QColor(Qt::blue));
        VERIFY_SCREENSHOT(v, QStringLiteral("viewer-picture"));
        // A click on the picture changes nothing.
        QTest::mouseClick(v->showCnv(), Qt::LeftButton);
        QVERIFY(v->amIOpen());

        QVERIFY(!handles(*v, Qt::Key_Return));
        QVERIFY(v->isVisible());
        QVERIFY(handles(*v, Qt::Key_Escape));
        QVERIFY(!v->isVisible());
        QVERIFY(!v->amIOpen());
        // Closing only hides the window and does not free it, which is why the checks above may
        // still read v and the test deletes it.
        delete v;

        auto *w = new seeMediaScrn;
        QVERIFY(QTest::qWaitForWindowExposed(w, eventLimitMs()));
        QTest::mouseClick(w->closeBtn(), Qt::LeftButton);
        QVERIFY(!w->amIOpen() && !w->isVisible());
        delete w;
    }

    void movieAndPictureTakeTurns()
    {
        const QString path = MediaFixture::writeMovie(QStringLiteral("m.avi"));
        if (path.isEmpty())
            QSKIP("gst-launch-1.0 (gstreamer1.0-tools) is needed to make the test movie");
        const MediaClip movie = MediaFiles::openClip(path);
        QVERIFY(!movie.isNull());
        Globals::gPrefs->prKeepWndCtr = true;
        seeMediaScrn v;
        QVERIFY(QTest::qWaitForWindowExposed(&v, eventLimitMs()));
        v.resize(800, 624);
        myMovPlayer *player = v.MoviePlayer1();
        v.myShowMovie(movie);
        QCOMPARE(v.mediaPanel()->currentIndex(), 1);
        QVERIFY(player->isVisible());
        // The player takes the movie's size (160 x 120, widened for its control bar) within 380 x 300.
        QCOMPARE(player->size(), QSize(myMovPlayer::kMinWidth, 120 + myMovPlayer::kBarHeight));
        // Without a sound device the movie may fail to play; then the player says so.
        VTRY_VERIFY(player->isPlaying() || player->mediaPlayer()->error() != MediaPlayer::NoError);
        if (player->isPlaying()) {
            VTRY_VERIFY(player->mediaPlayer()->position() > 300);
        } else {
            QCOMPARE(player->statusLbl()->text(), QStringLiteral("Cannot play this movie"));
        }
        VERIFY_SCREENSHOT(&v, QStringLiteral("viewer-movie"));

        // Remembered because the movie may or may not play on this machine. Showing a picture
        // hides the player but must leave its playing state as it was; only stopMediaPlaying ends
        // it.
        const bool wasPlaying = player->isPlaying();
        v.myShowPic(mediaPicture::open(MediaFixture::writePicture("p.png")));
        QCOMPARE(v.mediaPanel()->currentIndex(), 0);
        QVERIFY(!player->isVisible());
        QCOMPARE(player->isPlaying(), wasPlaying);
        v.stopMediaPlaying();
        QCOMPARE(player->mediaPlayer()->playbackState(), MediaPlayer::StoppedState);
        QVERIFY(v.amIOpen());
    }

    void brokenMovieIsReported()
    {
        myMovPlayer player;
        player.show();
        MediaClip clip;
        // The path is set by hand, without MediaFiles::openClip, so the player itself has to find
        // out that the file is broken.
        clip.path = MediaFixture::writeBytes(QStringLiteral("broken.avi"), QByteArray(256, 'x'));
        player.doPlay(clip);
        // The failure may be reported only after doPlay has returned, so the text is waited for.
        VTRY_COMPARE(player.statusLbl()->text(), QStringLiteral("Cannot play this movie"));
        QVERIFY(!player.isPlaying());
        // The same player then takes a sound it can open.
        clip.path = MediaFixture::writeWav(QStringLiteral("s.wav"));
        player.setMovie(clip);
        // Setting a new clip must replace the error text at once, before anything is played.
        QCOMPARE(player.statusLbl()->text(), QStringLiteral("0:00"));
        player.Stop();
    }

    void playerSizeLimit_data()
    {
        QTest::addColumn<QSize>("taken");
        QTest::addColumn<QSize>("limited");
        QTest::newRow("pane") << QSize(380, 340) << QSize(380, 300);
        QTest::newRow("viewer") << QSize(780, 564) << QSize(380, 300);
        // Each side is cut on its own and the proportions are not kept: 200 x 500 becomes 200 x
        // 300, with the width unchanged.
        QTest::newRow("tall") << QSize(200, 500) << QSize(200, 300);
        QTest::newRow("small") << QSize(320, 240) << QSize(320, 240);
    }

    void playerSizeLimit()
    {
        QFETCH(QSize, taken);
        QFETCH(QSize, limited);
        QCOMPARE(myMovPlayer::limitSize(taken), limited);
        // A movie whose size the framework did not give keeps the player's own size, limited.
        MovieCtr pane;
        myMovPlayer *player = pane.MoviePlayer1();
        // The pane gives its player a height of 340, which is over the limit of 300; the limit
        // takes effect only when a clip is played.
        QCOMPARE(player->geometry(), QRect(10, 10, 380, 340));
        player->resize(taken);
        // Hidden on purpose, so that the check after doPlay proves that playing brings the player
        // back.
        player->hide();
        MediaClip clip;
        clip.path = MediaFixture::writeWav(QStringLiteral("s.wav"));
        player->doPlay(clip);
        // The pane is never shown, so isVisible would be false in any case; isHidden looks at the
        // player's own state alone.
        QVERIFY(!player->isHidden());
        QCOMPARE(player->size(), limited);
        player->Stop();
    }
};

VENDREL_TEST_MAIN(TestMediaViewer, QApplication)
#include "tst_mediaViewer.moc"
