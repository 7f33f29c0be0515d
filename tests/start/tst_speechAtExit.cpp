// ctest: waits
// The program's end after it has spoken, as the program runs (runVendrel, in a process of
// its own) with a speech-dispatcher of the test's own: whether it answers or took the
// connection and never answers, the program tells it to stop and ends as usual, its leak
// check included, within 2 s of its quit.

#include "platform/Speaker.h"
#include "shell/Launcher.h"
#include "support/ProgramCopy.h"
#include "support/SpeechDispatcherStandIn.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// The system's steady clock in milliseconds, the same in every process: the program and
// the test each read it at their end of the quit.
qint64 steadyNowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Set in the copy of the program this test starts.
const char *const kRole = "VENDREL_TEST_SPEECH_AT_EXIT";

// The copy: says a phrase once the start window is up, and quits when the test writes a line
// to it, once the phrase has reached the speech-dispatcher (or, one that never answers, once
// that one has the connection): a busy machine may take a while over the connection.
void sayAndQuit(QApplication &application)
{
    QTimer::singleShot(500, [] { Speaker::instance().say(QStringLiteral("Goodbye.")); });
    auto *told = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &application);
    QObject::connect(told, &QSocketNotifier::activated, told, [told] {
        told->setEnabled(false);
        std::printf("quitting at %lld\n", static_cast<long long>(steadyNowMs()));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

} // namespace

class TestSpeechAtExit : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(ProgramCopy::prepareHome(m_home));
    }

    void endOfTheProgram_data()
    {
        QTest::addColumn<QByteArray>("silentFrom");
        QTest::addColumn<bool>("answers"); // it answers: the phrase reaches it
        QTest::newRow("speech-dispatcher answers") << QByteArray() << true;
        QTest::newRow("speech-dispatcher never answers") << QByteArray("SET") << false;
    }
    void endOfTheProgram()
    {
        QFETCH(QByteArray, silentFrom);
        QFETCH(bool, answers);
        const QString socket = m_home.filePath(QStringLiteral("speechd.sock"));
        SpeechDispatcherStandIn dispatcher(socket, silentFrom);

        QProcess program;
        // The moment the process ended, taken as the test hears of it.
        qint64 endedAt = 0;
        connect(&program, &QProcess::finished, this, [&endedAt] { endedAt = steadyNowMs(); });
        QProcessEnvironment env = ProgramCopy::environment(m_home, kRole, QStringLiteral("1"));
        env.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + socket);
        // In the sanitizer build the leak check names each thread it looks at: it ran.
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   env.value(QStringLiteral("LSAN_OPTIONS")) + QStringLiteral(":log_threads=1"));
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(program.waitForStarted());
        // The stand-in answers from this event loop, so the waits below keep it running.
        VTRY_VERIFY2(answers ? dispatcher.heard.contains("SPEAK") : dispatcher.connections == 1,
                     dispatcher.heard.join(' ').constData());
        program.write("quit\n");
        QByteArray said;
        const auto quitting = [&] {
            said += program.readAllStandardOutput();
            return said.contains("quitting");
        };
        VTRY_VERIFY(quitting() || program.state() == QProcess::NotRunning);
        QVERIFY(quitting());
        VTRY_VERIFY(endedAt != 0);
        said += program.readAllStandardOutput();
        // From the program's own quit, not from when this test read of it.
        const qsizetype at = said.indexOf("quitting at ") + qsizetype(qstrlen("quitting at "));
        const qint64 ending = endedAt - said.mid(at, said.indexOf('\n', at) - at).toLongLong();
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, errors.constData());
        QCOMPARE(dispatcher.connections, 1);
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
        QVERIFY(errors.contains("Processing thread"));
#endif
#endif
        QVERIFY(said.contains("ended"));
        QVERIFY2(ending < 2000, qPrintable(QStringLiteral("ended %1 ms after quitting").arg(ending)));
        if (answers) {
            // The phrase was spoken and stopped at the quit.
            VTRY_VERIFY2(dispatcher.heard.contains("SPEAK") && dispatcher.heard.last() == "CANCEL SELF",
                         dispatcher.heard.join(' ').constData());
        }
    }
};

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty(kRole)) {
        const int status = runVendrel(argc, argv, sayAndQuit);
        // The program's end came back here: it did not end at once.
        std::printf("ended\n");
        std::fflush(stdout);
        return status;
    }
    QCoreApplication app(argc, argv);
    TestSpeechAtExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_speechAtExit.moc"
