// ctest: waits cost 11 full-stacks
#include "platform/Speaker.h"
#include "support/SpeechDispatcherStandIn.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// The longest time the event loop went without running while watch ran.
qint64 longestHold(const std::function<void()> &watch)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer ticks;
    ticks.setInterval(20);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = qMax(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ticks.start();
    watch();
    QCoreApplication::processEvents();
    return qMax(longest, clock.elapsed() - last);
}

} // namespace

// A speech-dispatcher that stops answering holds neither the window nor the quit: the
// speaker hands its phrases over without waiting, gives up on a reply that never comes,
// and the program's quit waits at most a second for the synthesiser. Each case has a
// stand-in of its own on the same socket, which the speaker finds once the one before
// has gone.
class TestSpeechUnanswered : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_socket = m_dir.filePath(QStringLiteral("speechd.sock"));
        qputenv("SPEECHD_ADDRESS", (QStringLiteral("unix_socket:") + m_socket).toUtf8());
        Speaker::instance().setRecording(false);
        // Should anything wait for good, the test says so instead of hanging.
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_finished.wait_for(lock, std::chrono::seconds(60), [this] { return m_done; })) {
                std::fprintf(stderr, "FAIL: still waiting for speech-dispatcher after 60 s\n");
                std::abort();
            }
        });
    }
    void cleanupTestCase()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_all();
        m_watchdog.join();
    }
    // Nothing answers the connection: the speaker is silent within its limit.
    void connectionNeverAnswered()
    {
        SpeechDispatcherStandIn dispatcher(m_socket, QByteArray("SET"));
        Speaker &speaker = Speaker::instance();
        const qint64 held = longestHold([&] {
            speaker.say(QStringLiteral("Nobody answers."));
            speaker.say(QStringLiteral("Still nobody."));
            QVERIFY(speaker.isSpeaking());
            QVERIFY(waitForEvent([&] { return !speaker.isSpeaking(); }));
            // Given up on, it stays silent and waits for nothing.
            speaker.say(QStringLiteral("Anyone?"));
            QVERIFY(!speaker.isSpeaking());
        });
        QVERIFY2(held < 1000, qPrintable(QStringLiteral("the window was held %1 ms").arg(held)));
        VTRY_VERIFY(!dispatcher.heard.isEmpty());
        QVERIFY(dispatcher.heard.size() == 1 && dispatcher.heard.first().startsWith("SET SELF CLIENT_NAME"));
    }

    // speech-dispatcher crashes as it takes a phrase, and another takes its place: the
    // phrase ends, and the next goes to the new one.
    void hangUpAsAPhraseIsTaken()
    {
        Speaker &speaker = Speaker::instance();
        {
            SpeechDispatcherStandIn crashing(m_socket, QByteArray("SPEAK"), SpeechDispatcherStandIn::HangsUp);
            QVERIFY(sayUntilTaken(crashing, QStringLiteral("Question number 1")));
            QVERIFY(waitForEvent([&] { return !speaker.isSpeaking(); }));
        }
        SpeechDispatcherStandIn dispatcher(m_socket, QByteArray());
        QVERIFY(sayUntilTaken(dispatcher, QStringLiteral("Question number 2")));
    }

    // Connected, speech-dispatcher falls silent at the first phrase: moving on, stopping
    // and quitting go on as if it had answered.
    void silentOnceAskedToSpeak()
    {
        SpeechDispatcherStandIn dispatcher(m_socket, QByteArray("SPEAK"));
        Speaker &speaker = Speaker::instance();
        const qint64 held = longestHold([&] {
            QVERIFY(sayUntilTaken(dispatcher, QStringLiteral("Question number 1")));
            speaker.interrupt(QStringLiteral("Question number 2"));
            speaker.stop();
            // Its stop never reported, the speaker is free again after a moment.
            QVERIFY(waitForEvent([&] { return !speaker.isSpeaking(); }));
        });
        QVERIFY2(held < 1000, qPrintable(QStringLiteral("the window was held %1 ms").arg(held)));
        // The program quits while a phrase is out: it waits a second at most.
        speaker.say(QStringLiteral("Question number 3"));
        QElapsedTimer quitting;
        QTimer::singleShot(0, QCoreApplication::instance(), [&] {
            quitting.start();
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        QVERIFY2(quitting.elapsed() < 1500, qPrintable(QStringLiteral("the quit took %1 ms").arg(quitting.elapsed())));
        QVERIFY(!speaker.isSpeaking());
    }

private:
    // The speaker looks for a speech-dispatcher again at most every few seconds, and a
    // phrase said before then ends at once: text is said again as it ends, as a student
    // moving on would, until dispatcher has taken it.
    static bool sayUntilTaken(const SpeechDispatcherStandIn &dispatcher, const QString &text)
    {
        Speaker &speaker = Speaker::instance();
        return waitForEvent([&] {
            if (!speaker.isSpeaking())
                speaker.say(text);
            return dispatcher.heard.contains("SPEAK");
        });
    }

    QTemporaryDir m_dir;
    QString m_socket;
    std::thread m_watchdog;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
};

VENDREL_TEST_MAIN(TestSpeechUnanswered, QCoreApplication)
#include "tst_speechUnanswered.moc"
