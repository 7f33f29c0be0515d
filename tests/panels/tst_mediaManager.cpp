// ctest: busy full-stacks
#include "MediaFixture.h"
#include "panels/MediaFiles.h"
#include "panels/mediaManager.h"

#include <QApplication>

// The media list: loading by panel mode, opening each kind of file, refusing names
// that leave the media folder, stepping, removing, appending and saving.
class TestMediaManager : public PanelTest
{
    Q_OBJECT
    QStringList log;

    // Records every event of m as one line.
    void listen(mediaManager &m)
    {
        // Clearing here lets a test call this after its setup, as removing does, so that only
        // later events are compared. Call it once for each manager: the connections add up, and a
        // second call would log every event twice.
        log.clear();
        // A line holds the bare name, the review flag as 0 or 1 and the picture size, such as
        // "pic:a.png:0:200x100". The name goes in first, so a test file name must not contain a
        // percent sign followed by a digit, which the later arg calls would replace.
        connect(&m, &mediaManager::displayPic, this, [this](const mediaPicture &p, bool f, const QString &n) {
            log << QStringLiteral("pic:%1:%2:%3x%4").arg(n).arg(int(f)).arg(p.size().width()).arg(p.size().height());
        });
        connect(&m, &mediaManager::displayMovie, this, [this](const MediaClip &c, bool f, const QString &n) {
            log << QStringLiteral("movie:%1:%2").arg(n).arg(int(f));
        });
        connect(&m, &mediaManager::displaySnd, this, [this](const MediaClip &c, bool f, const QString &n) {
            log << QStringLiteral("snd:%1:%2").arg(n).arg(int(f));
        });
        // The first number is the count of listed items and the second the place of the current
        // one, counted from 1: "totals:3,2" is the second of three, and "totals:0,0" an empty
        // list.
        connect(&m, &mediaManager::reportTotals, this,
                [this](qint64 t, qint64 c) { log << QStringLiteral("totals:%1,%2").arg(t).arg(c); });
        connect(&m, &mediaManager::doReinit, this, [this] { log << QStringLiteral("reinit"); });
        // The tables below fix the kinds: 0 for a type that is not recognized, 1 for a picture, 2
        // for a movie and 3 for a sound that will not open, and 4 for a name that is refused or
        // has no file. Kind 4 comes without a message to the user.
        connect(&m, &mediaManager::displayCancel, this,
                [this](quint8 k) { log << QStringLiteral("cancel:%1").arg(k); });
    }

    // Reads the quiz's own copy of the list, not the manager's, so a test can tell whether a call
    // has written its changes back.
    static QString stored() { return Globals::gCurQuiz->getMediaNames(); }

    void prepare() override
    {
        for (const char *n : {"a.png", "b.png", "c.png", "x.png", "y.png"})
            MediaFixture::writePicture(QString::fromLatin1(n));
        MediaFixture::writePicture(QStringLiteral("photo.jpg"), QSize(120, 90), "JPEG");
        MediaFixture::writePdf(QStringLiteral("doc.pdf"));
        MediaFixture::writeWav(QStringLiteral("s.wav"));
        // The suffix says picture but the content cannot be decoded, so this reaches the picture
        // opener and fails there with kind 1, unlike a missing file, which gives kind 4.
        MediaFixture::writeBytes(QStringLiteral("bad.png"), "this is no picture");
        MediaFixture::writeBytes(QStringLiteral("old.pict"), QByteArray(600, '\0') + "PICT data");
        MediaFixture::writeBytes(QStringLiteral("notes.txt"), "some notes");
        MediaFixture::writeBytes(QStringLiteral("bad.wav"), "RIFF????not a wave file at all");
        // A picture beside the media folder that no quiz name may reach.
        MediaFixture::writePicture(QStringLiteral("../outside.png"));
    }

private Q_SLOTS:
    // In a list, tabs separate the items and two carets at the end of a name mark it as
    // review-only. Below mode 11 the marked items are dropped before anything is counted or shown;
    // from 11 on they stay and are shown with flag 1.
    void loading_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("message");
        const QString none;
        QTest::newRow("empty list") << "" << 12 << QStringList{"totals:0,0"} << none;
        QTest::newRow("review-only alone, taking") << "x.png^^" << 4 << QStringList{"totals:0,0"} << none;
        QTest::newRow("review-only alone, review")
            << "x.png^^" << 13 << QStringList{"pic:x.png:1:200x100", "totals:1,1"} << none;
        // The marked x.png is dropped in mode 4, so y.png moves up to first place and the total is
        // 1, not 2.
        QTest::newRow("review-only dropped below 11")
            << "x.png^^\ty.png" << 4 << QStringList{"pic:y.png:0:200x100", "totals:1,1"} << none;
        // Mode 11 is the boundary itself: here the marked item is kept, so both items count and
        // x.png is shown first.
        QTest::newRow("review-only kept from 11")
            << "x.png^^\ty.png" << 11 << QStringList{"pic:x.png:1:200x100", "totals:2,1"} << none;
        // A single caret is cut from the name used to find the file but sets no flag, so x.png is
        // shown with 0.
        QTest::newRow("one caret is no mark")
            << "x.png^" << 0 << QStringList{"pic:x.png:0:200x100", "totals:1,1"} << none;
        QTest::newRow("three carets") << "x.png^^^" << 12 << QStringList{"pic:x.png:1:200x100", "totals:1,1"} << none;
        QTest::newRow("jpeg") << "photo.jpg" << 0 << QStringList{"pic:photo.jpg:0:120x90", "totals:1,1"} << none;
        QTest::newRow("pdf first page") << "doc.pdf" << 0 << QStringList{"pic:doc.pdf:0:297x420", "totals:1,1"} << none;
        QTest::newRow("sound") << "s.wav" << 2 << QStringList{"snd:s.wav:0", "totals:1,1"} << none;
        QTest::newRow("duplicates are items")
            << "a.png\ta.png" << 0 << QStringList{"pic:a.png:0:200x100", "totals:2,1"} << none;
        // The missing item is neither skipped nor taken out: it stays current at place 1 of 2, and
        // a.png is not shown in its stead.
        QTest::newRow("missing file") << "gone.png\ta.png" << 0 << QStringList{"cancel:4", "totals:2,1"} << none;
        QTest::newRow("empty item") << "\ta.png" << 0 << QStringList{"cancel:4", "totals:2,1"} << none;
        // prepare does write this file, so kind 4 here proves that the name is refused, not that
        // the file is absent.
        QTest::newRow("parent folder") << "../outside.png" << 0 << QStringList{"cancel:4", "totals:1,1"} << none;
        QTest::newRow("sub-folder") << "sub/a.png" << 0 << QStringList{"cancel:4", "totals:1,1"} << none;
        // The path leads to a real picture inside the media folder, yet it is refused: a quiz may
        // give bare file names only.
        QTest::newRow("absolute path") << MediaFixture::pathOf("a.png") << 0 << QStringList{"cancel:4", "totals:1,1"}
                                       << none;
        QTest::newRow("backslash") << "..\\outside.png" << 0 << QStringList{"cancel:4", "totals:1,1"} << none;
        QTest::newRow("undecodable picture") << "bad.png\ta.png" << 12 << QStringList{"cancel:1", "totals:2,1"}
                                             << "Vendrel v. 2019.1 was unable to open that picture";
        QTest::newRow("pict") << "old.pict" << 0 << QStringList{"cancel:1", "totals:1,1"}
                              << "Vendrel v. 2019.1 was unable to open that picture";
        QTest::newRow("broken sound") << "bad.wav" << 0 << QStringList{"cancel:3", "totals:1,1"}
                                      << "Vendrel v. 2019.1 was unable to open that sound";
        QTest::newRow("not a media type") << "notes.txt" << 0 << QStringList{"cancel:0", "totals:1,1"}
                                          << "Vendrel v. 2019.1 was unable to recognize that media type.";
    }

    void loading()
    {
        QFETCH(QString, list);
        QFETCH(int, mode);
        QFETCH(QStringList, events);
        QFETCH(QString, message);
        Globals::gCurQuiz->setMediaNames(list);
        mediaManager m;
        // Listening has to start before acquireNewMedia, because the events are sent during that
        // call and the log is compared straight after it.
        listen(m);
        m.acquireNewMedia(list, mode);
        QCOMPARE(log, events);
        // The whole list of messages is compared, so a row without a message also proves that the
        // user was not disturbed.
        QCOMPARE(env->prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QVERIFY(env->prompter.shown().first().caution);
        // Loading never changes the question, and an item that cannot be shown stays listed.
        QCOMPARE(stored(), list);
        QCOMPARE(m.position(), events.last() == "totals:0,0" ? 0 : 1);
    }

    void movie()
    {
        if (MediaFixture::writeMovie(QStringLiteral("m.avi")).isEmpty())
            QSKIP("gst-launch-1.0 (gstreamer1.0-tools) is needed to make the test movie");
        // The explicit length of 16 is needed because the literal contains zero bytes; without it
        // the array would end after "RIFF".
        MediaFixture::writeBytes(QStringLiteral("bad.avi"),
                                 QByteArray("RIFF\0\0\0\0AVI LIST", 16) + QByteArray(64, 'x'));
        mediaManager m;
        listen(m);
        MediaClip clip;
        // The log keeps only the name and flag, so a second connection copies the clip itself for
        // the checks on its path and video at the end.
        connect(&m, &mediaManager::displayMovie, this, [&](const MediaClip &c) { clip = c; });
        m.acquireNewMedia(QStringLiteral("bad.avi\tm.avi^^"), 12);
        QCOMPARE(log, (QStringList{"cancel:2", "totals:2,1"}));
        QCOMPARE(env->prompter.messages(), QStringList{"Vendrel v. 2019.1 was unable to open that movie"});
        env->prompter.clear();
        m.incrementCount(false, false);
        // The first two entries belong to the broken movie. Stepping on sends reinit before the
        // new item is shown, and the totals come last.
        QCOMPARE(log.mid(2), (QStringList{"reinit", "movie:m.avi:1", "totals:2,2"}));
        QVERIFY(clip.hasVideo);
        QCOMPARE(clip.path, MediaFixture::pathOf("m.avi"));
    }

    void steppingStopsAtEnds()
    {
        mediaManager m;
        listen(m);
        m.acquireNewMedia(QStringLiteral("a.png\tgone.png\tc.png"), 12);
        log.clear();
        // Already at the first item, a step back does not wrap round to c.png; it clears and shows
        // a.png again with the same totals.
        m.decrementCount(false, false);
        QCOMPARE(log, (QStringList{"reinit", "pic:a.png:0:200x100", "totals:3,1"}));
        log.clear();
        // Three steps from place 1 go to the missing item at 2, to c.png at 3, and then stay at 3,
        // showing c.png once more.
        m.incrementCount(false, false);
        m.incrementCount(false, false);
        m.incrementCount(false, false);
        QCOMPARE(log, (QStringList{"reinit", "cancel:4", "totals:3,2", "reinit", "pic:c.png:0:200x100", "totals:3,3",
                                   "reinit", "pic:c.png:0:200x100", "totals:3,3"}));
        // Recording a flag marks the item being left, then saving writes the marks.
        m.decrementCount(true, true);
        QCOMPARE(m.getMediaName(), QStringLiteral("gone.png"));
        // The first step back marked c.png and landed on gone.png. This one marks gone.png,
        // although it cannot be opened, and lands on a.png, which is not left again and so gets no
        // mark.
        m.decrementCount(true, true);
        m.saveMediaNamesToVar();
        QCOMPARE(stored(), QStringLiteral("a.png\tgone.png^^\tc.png^^"));
        QCOMPARE(m.items(), (QStringList{"a.png", "gone.png^^", "c.png^^"}));
    }

    void removing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<int>("position");
        // With nothing left to show, only reinit is sent: no totals event follows, unlike loading
        // an empty list.
        QTest::newRow("only item") << "a.png" << 0 << QStringList{"reinit"} << "" << 0;
        // Two steps lead to c.png at place 3. Removing it leaves no item there, so the place drops
        // to 2 and b.png is shown.
        QTest::newRow("last of three") << "a.png\tb.png\tc.png" << 2
                                       << QStringList{"reinit", "pic:b.png:0:200x100", "totals:2,2"} << "a.png\tb.png"
                                       << 2;
        QTest::newRow("first of three") << "a.png\tb.png\tc.png" << 0
                                        << QStringList{"reinit", "pic:b.png:0:200x100", "totals:2,1"} << "b.png\tc.png"
                                        << 1;
        QTest::newRow("flags stay with their items")
            << "a.png\tb.png^^" << 0 << QStringList{"reinit", "pic:b.png:1:200x100", "totals:1,1"} << "b.png^^" << 1;
    }

    void removing()
    {
        QFETCH(QString, list);
        QFETCH(int, steps);
        QFETCH(QStringList, events);
        QFETCH(QString, storedAfter);
        QFETCH(int, position);
        Globals::gCurQuiz->setMediaNames(list);
        mediaManager m;
        m.acquireNewMedia(list, 12);
        for (int i = 0; i < steps; ++i)
            m.incrementCount(false, false);
        // Connected only after loading and stepping, so the log holds nothing but the events of
        // the removal.
        listen(m);
        m.removeItem();
        QCOMPARE(log, events);
        // Checked before any save: removeItem writes the shortened list to the quiz itself. The
        // save further down must then change nothing.
        QCOMPARE(stored(), storedAfter);
        QCOMPARE(m.position(), position);
        m.saveMediaNamesToVar();
        QCOMPARE(stored(), storedAfter);
        // Nothing is left to remove after the last item went.
        if (position == 0) {
            log.clear();
            m.removeItem();
            QVERIFY(log.isEmpty());
            QCOMPARE(m.getMediaName(), QString());
        }
    }

    void appendingAndSaving()
    {
        mediaManager m;
        listen(m);
        QVERIFY(!m.isMoreThanOne());
        m.acquireNewMedia(QStringLiteral("a.png\tc.png^^"), 12);
        // The flag argument decides the mark, not the carets in the text: "a.png^" and, below,
        // "c.png^^" are both given with false and are saved as plain a.png and c.png.
        m.setCurrentName(QStringLiteral("a.png^"), false);
        m.incrementCount(false, false);
        m.setCurrentName(QStringLiteral("c.png^^"), false);
        log.clear();
        m.appendItem(QStringLiteral("b.png"), true);
        m.appendItem(QStringLiteral("x.png^^^"), true);
        // Appending sends totals only and shows nothing. The place was at the end, so it moves on
        // to each new item: 3 of 3, then 4 of 4.
        QCOMPARE(log, (QStringList{"totals:3,3", "totals:4,4"}));
        QVERIFY(m.isMoreThanOne());
        m.saveMediaNamesToVar();
        // With the flag true, b.png gains two carets, while x.png^^^ already carries the mark and
        // keeps its three as they are.
        QCOMPARE(stored(), QStringLiteral("a.png\tc.png\tb.png^^\tx.png^^^"));
        QCOMPARE(m.getMediaName(), QStringLiteral("x.png"));
    }

    void noMediaFolder()
    {
        QDir(MediaFixture::mediaFolder() + "/..").removeRecursively();
        mediaManager m;
        listen(m);
        m.acquireNewMedia(QStringLiteral("a.png"), 12);
        QCOMPARE(log, (QStringList{"cancel:4", "totals:1,1"}));
        // The quiz was never given this list, so an empty result shows that loading does not write
        // it there.
        QCOMPARE(stored(), QString());
    }

    void appendInTheMiddleKeepsTheCurrentItem()
    {
        mediaManager m;
        m.acquireNewMedia(QStringLiteral("a.png\tb.png\tc.png"), 12);
        listen(m);
        m.appendItem(QStringLiteral("d.png"), false);
        // The place moves on by one, from a.png at 1 to b.png at 2, and not to d.png at the end.
        // The same single step reaches the new item only when the last one was current.
        QCOMPARE(log, QStringList{"totals:4,2"});
        QCOMPARE(m.getMediaName(), QStringLiteral("b.png"));
    }
};

VENDREL_TEST_MAIN(TestMediaManager, QApplication)
#include "tst_mediaManager.moc"
