#include "platform/Speaker.h"
#include "support/TestBase.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// A speech-dispatcher that takes the connection and never answers (one stuck
// shutting down does so): the speaker gives up on it within seconds and stays
// silent, the window never frozen.
class TestSpeechUnanswered : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void speakerGivesUpOnASilentDispatcher()
    {
        QTemporaryDir dir;
        QLocalServer dispatcher;
        const QString socket = dir.filePath(QStringLiteral("speechd.sock"));
        QVERIFY(dispatcher.listen(socket));
        qputenv("SPEECHD_ADDRESS", (QStringLiteral("unix_socket:") + socket).toUtf8());

        // Should the speaker wait for good, the test says so instead of hanging.
        std::mutex m;
        std::condition_variable finished;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock lock(m);
            if (!finished.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
                std::fprintf(stderr, "FAIL: the speaker still waits for speech-dispatcher after 30 s\n");
                std::abort();
            }
        });
        Speaker &speaker = Speaker::instance();
        speaker.setRecording(false);
        QElapsedTimer t;
        t.start();
        speaker.say(QStringLiteral("Nobody answers."));
        speaker.say(QStringLiteral("Still nobody."));
        const qint64 took = t.elapsed();
        {
            std::lock_guard lock(m);
            done = true;
        }
        finished.notify_all();
        watchdog.join();
        QVERIFY2(took < 10000, qPrintable(QString::number(took)));
        QVERIFY(!speaker.isSpeaking());
    }
};

VENDREL_TEST_MAIN(TestSpeechUnanswered, QCoreApplication)
#include "tst_speechUnanswered.moc"
