// ctest: waits cost 30 full-stacks
#include "platform/Speaker.h"
#include "platform/media/SpeechEngine.h"
#include "support/SoundServer.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

// The speaker over a real speech engine: speech-dispatcher with espeak-ng, on a
// sound server of this test's own whose null sink is recorded, so the test hears
// when speech pauses and when it stops, and whether it comes back with its server.
class TestSpeech : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // First: the speaker speaks before any speech-dispatcher runs.
    void speechComesWithALaterServer();
    void speechComesBackWithItsServer_data();
    void speechComesBackWithItsServer();
    void lineBreaksArePausesHeard();
    void movingOnSilencesTheQuestion_data();
    void movingOnSilencesTheQuestion();
    // Last: it runs the event loop and quits it, as the program does once.
    void quittingSilencesTheSpeech();

private:
    static constexpr int kQuiet = 700; // longer than any pause within a phrase

    // Speaks text and waits until it has been heard whole; false when nothing was heard.
    bool sayAndListen(const QString &text, qint64 &asked);
    // How long the phrase that interrupts takes when nothing is in its way, 0 when it is not heard.
    qint64 nextLength();

    SoundServer m_sound;
    qint64 m_nextLength = 0;
};

static const QString kPause = QStringLiteral(". ") + QChar(u'\n');

// A question read out as the test window reads it: parts joined by the pause.
static QString longQuestion()
{
    QString text = QStringLiteral("Question number 1") + kPause;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("This is a long sentence of the question that goes on about many things") + kPause;
    return text;
}

static const QString kNext = QStringLiteral("Question 2") + kPause + QStringLiteral("Rome") + kPause;

bool TestSpeech::sayAndListen(const QString &text, qint64 &asked)
{
    Speaker &speaker = Speaker::instance();
    asked = m_sound.now();
    speaker.say(text);
    if (m_sound.waitForSound(asked) < 0)
        return false;
    m_sound.waitForSilence(kQuiet, 20000);
    return SoundServer::waitFor([&] { return !speaker.isSpeaking(); });
}

void TestSpeech::initTestCase()
{
    // Without speech-dispatcher: the first case starts it.
    QVERIFY2(m_sound.start(false), qPrintable(m_sound.error()));
    Speaker::instance().setRecording(false);
}

qint64 TestSpeech::nextLength()
{
    if (m_nextLength == 0) {
        qint64 asked = 0;
        const QList<SoundServer::Run> heard =
            sayAndListen(kNext, asked) ? m_sound.runs(asked, kQuiet) : QList<SoundServer::Run>();
        if (!heard.isEmpty())
            m_nextLength = heard.last().end - heard.first().start;
    }
    return m_nextLength;
}

// Nothing answers the speaker's first phrase, which ends at once, unheard. The
// speech-dispatcher started later is found: the first phrase said once the speaker
// looks again is heard.
void TestSpeech::speechComesWithALaterServer()
{
    Speaker &speaker = Speaker::instance();
    const qint64 asked = m_sound.now();
    speaker.say(kNext);
    QVERIFY2(SoundServer::waitFor([&] { return !speaker.isSpeaking(); }),
             "the phrase waits for a speech-dispatcher that is not there");
    const qint64 ended = m_sound.now();
    QVERIFY(m_sound.runs(asked, kQuiet).isEmpty());

    QVERIFY2(m_sound.startSpeech(), qPrintable(m_sound.error()));
    // It looks for a server at most this often, so that one missing costs no phrase a wait.
    QTest::qWait(int(qMax<qint64>(0, kSpeechRetryInterval.count() - (m_sound.now() - ended))));
    qint64 said = 0;
    QVERIFY2(sayAndListen(kNext, said), "the phrase said after speech-dispatcher started was not heard");
}

void TestSpeech::speechComesBackWithItsServer_data()
{
    QTest::addColumn<bool>("whileReading");
    QTest::newRow("speech-dispatcher ends while it reads") << true;
    QTest::newRow("speech-dispatcher ends between phrases") << false;
}

// speech-dispatcher ends as one that crashes does and another takes its place: the
// phrase said next, queued as a question's answer is, is heard from the new one.
void TestSpeech::speechComesBackWithItsServer()
{
    QFETCH(bool, whileReading);
    const qint64 whole = nextLength();
    QVERIFY2(whole > 0, "speech-dispatcher spoke nothing into the null sink");
    Speaker &speaker = Speaker::instance();
    qint64 asked = m_sound.now();
    if (whileReading) {
        speaker.say(longQuestion());
        QVERIFY2(m_sound.waitForSound(asked) >= 0, "the question was not read out");
    } else {
        QVERIFY2(sayAndListen(kNext, asked), "speech-dispatcher spoke nothing into the null sink");
    }
    m_sound.killSpeech();
    m_sound.waitForSilence(kQuiet, 20000);
    QVERIFY2(m_sound.startSpeech(), qPrintable(m_sound.error()));

    QVERIFY2(sayAndListen(kNext, asked), "the phrase said after speech-dispatcher came back was not heard");
    // Heard whole, as the same phrase is when nothing was in its way.
    const QList<SoundServer::Run> heard = m_sound.runs(asked, kQuiet);
    QVERIFY(!heard.isEmpty());
    QVERIFY2(
        heard.last().end - heard.first().start > whole / 2,
        qPrintable(
            QStringLiteral("%1 ms of a %2 ms phrase heard").arg(heard.last().end - heard.first().start).arg(whole)));
}

// Each line break is heard as a pause, also after a letter that reads as an initial
// ("A." of "Answer A."), whatever blanks stand around it.
void TestSpeech::lineBreaksArePausesHeard()
{
    const QString text = QStringLiteral("Answer A") + kPause + QStringLiteral("Chloroplast") + kPause +
                         QStringLiteral("Answer B. \n\n  Mitochondrion") + kPause + QStringLiteral("Point 3") + kPause +
                         QStringLiteral("Nucleus");
    qint64 asked = 0;
    QVERIFY(sayAndListen(text, asked));
    const QList<SoundServer::Run> parts = m_sound.runs(asked, 250);
    QStringList heard;
    for (const SoundServer::Run &r : parts)
        heard << QStringLiteral("%1 ms then %2 ms").arg(r.silenceBeforeMs).arg(r.length());
    qInfo("%s", qPrintable(heard.join(QStringLiteral("; "))));
    // Six parts, each pause at least 250 ms of silence: a part run into the next is one run.
    QCOMPARE(parts.size(), 6);
}

void TestSpeech::movingOnSilencesTheQuestion_data()
{
    // Where the move falls within the question decides whether the engine went
    // on with it, so the next phrase interrupts at two places.
    QTest::addColumn<bool>("interrupt");
    QTest::addColumn<int>("into");
    QTest::newRow("the next question's phrase interrupts") << true << 800;
    QTest::newRow("the next question's phrase interrupts, later") << true << 1700;
    QTest::newRow("the window stops speech") << false << 800;
}

void TestSpeech::movingOnSilencesTheQuestion()
{
    QFETCH(bool, interrupt);
    QFETCH(int, into);
    const qint64 next = nextLength();
    QVERIFY2(next > 0, "speech-dispatcher spoke nothing into the null sink");
    Speaker &speaker = Speaker::instance();
    const qint64 asked = m_sound.now();
    speaker.say(longQuestion());
    QVERIFY2(m_sound.waitForSound(asked) >= 0, "the question was not read out");
    QTest::qWait(into);

    const qint64 moved = m_sound.now();
    if (interrupt)
        speaker.interrupt(kNext);
    else
        speaker.stop();
    const qint64 silent = m_sound.waitForSilence(kQuiet, 20000);
    qInfo("silent %lld ms after the move", silent - moved);
    // Past the move only the next phrase is heard, started at once; after a stop, nothing.
    const qint64 allowed = 1000 + (interrupt ? next : 0);
    QVERIFY2(silent - moved < allowed,
             qPrintable(
                 QStringLiteral("speech went on %1 ms after the move (allowed %2)").arg(silent - moved).arg(allowed)));
    if (interrupt)
        QVERIFY2(silent - moved > next / 2, "the next question's phrase was not spoken");
    QVERIFY(SoundServer::waitFor([&] { return !speaker.isSpeaking(); }));

    // A phrase queued after the move, such as the pre-grading prompt, comes at once.
    const qint64 queued = m_sound.now();
    speaker.say(QStringLiteral("Done."));
    const qint64 heard = m_sound.waitForSound(queued);
    QVERIFY(heard >= 0);
    QVERIFY2(heard - queued < 1500,
             qPrintable(QStringLiteral("the queued phrase came %1 ms late").arg(heard - queued)));
    QVERIFY(SoundServer::waitFor([&] { return !speaker.isSpeaking(); }));
}

// The synthesiser is a program of its own: it stops reading when this one quits.
void TestSpeech::quittingSilencesTheSpeech()
{
    Speaker &speaker = Speaker::instance();
    const qint64 asked = m_sound.now();
    speaker.say(longQuestion());
    speaker.say(kNext);
    QVERIFY2(m_sound.waitForSound(asked) >= 0, "the question was not read out");
    QTest::qWait(800);
    qint64 quit = 0;
    QTimer::singleShot(0, QCoreApplication::instance(), [&] {
        quit = m_sound.now();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    const qint64 returned = m_sound.now();
    QVERIFY2(returned - quit < 1200, qPrintable(QStringLiteral("quitting took %1 ms").arg(returned - quit)));
    const qint64 silent = m_sound.waitForSilence(kQuiet, 20000);
    qInfo("silent %lld ms after the quit", silent - quit);
    QVERIFY2(silent - quit < 1000,
             qPrintable(QStringLiteral("speech went on %1 ms after the quit").arg(silent - quit)));
}

VENDREL_TEST_MAIN(TestSpeech, QCoreApplication)
#include "tst_speech.moc"
