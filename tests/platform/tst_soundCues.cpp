#include "platform/SoundCues.h"
#include "support/TestBase.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

// The sound cues where no sound server can be reached.
class TestSoundCues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Without a sound server every cue is silent at once: a cue waited for is not waited
    // for, none holds the caller, and nothing is shown, the first cue of the run or a later one.
    void silentAtOnceWithoutASoundServer()
    {
        TestEnvironment env;
        qputenv("PULSE_SERVER", "unix:/nonexistent/vendrel-test/pulse");
        SoundCues::setRecording(false);
        for (const char *cue : {"btnClick", "beep", "Ding", "btnClick"}) {
            QElapsedTimer t;
            t.start();
            SoundCues::playAndWait(QString::fromLatin1(cue), 70);
            SoundCues::play(QString::fromLatin1(cue));
            // The wait's own limit is 250 ms; a click's sound with the way to the speaker, 220 ms.
            QVERIFY2(t.elapsed() < 150,
                     qPrintable(QStringLiteral("%1 held the caller %2 ms").arg(cue).arg(t.elapsed())));
        }
        SoundCues::setRecording(true);
    }
};

VENDREL_TEST_MAIN(TestSoundCues, QGuiApplication)
#include "tst_soundCues.moc"
