// ctest: waits cost 60
// A take read aloud while the speech-dispatcher misbehaves, one way a row: it hangs up as
// it accepts, after the first command, while a phrase is handed over, after taking one; it
// answers bytes that are no reply, or floods, or never answers. The server is a stand-in in a
// process of its own, and the take runs in another (this test again, as a "take" child), one
// with no earlier socket use, so that whatever the server's doing could end a program ends
// that child: it must live, store its take whole, and be heard again, by the connection that
// follows, which answers as speech-dispatcher does.
#include "support/SpeechDispatcherStandIn.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/DbFixture.h"
#include "app/Globals.h"
#include "controls/newCnvBtn.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MultCtr.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "taking/QuizFiles.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <ctime>

using namespace Globals;

namespace {

// Set in the take child: the stand-in's log, and "quit" for the row that quits in the middle.
const char *const kLogVariable = "VENDREL_STAND_IN_LOG";
const char *const kEndVariable = "VENDREL_TAKE_END";
constexpr int kQuestions = 60;

qint64 steadyNowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool sigpipeIsDefault()
{
    struct sigaction now
    {
    };
    return sigaction(SIGPIPE, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
}

// The stand-in has heard a SPEAK on a connection after its first.
bool heardLaterSpeak()
{
    QFile log(qEnvironmentVariable(kLogVariable));
    if (!log.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() >= 3 && words[0] == "heard" && words[1].toInt() > 1 && words[2] == "SPEAK")
            return true;
    }
    return false;
}

} // namespace

// The take child: a take of many short choice questions with speech on, answered at a
// student's pace once each has been read, until the server that follows the misbehaving one
// has heard a phrase; then the rest quickly, and the results closed.
class TakeChild : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void takeWithSpeech()
    {
        // The fixture's wipe of the keyring (GLib's D-Bus client) ignores SIGPIPE, which the
        // program has not done before a take: set back, so that a write to a server gone away
        // does here what it would do to the program.
        struct sigaction byDefault
        {
        };
        byDefault.sa_handler = SIG_DFL;
        QVERIFY(sigaction(SIGPIPE, &byDefault, nullptr) == 0);
        QVERIFY(DBCtrl::insertClass(QStringLiteral("Math")));
        const qint64 ann = DBCtrl::insertName("Ann", "Lee", "A-7", "", "Math", QImage());
        QList<QuizFiles::Ques> questions;
        for (int i = 1; i <= kQuestions; ++i)
            questions << QuizFiles::Ques{
                0,
                {QStringLiteral("Question %1. Which river is longest?").arg(i), "Nile", "Thames", "Rhine"},
                "1,0,0,x,x,x,x"};
        QuizFiles::writeQuiz(QStringLiteral("Aloud.vdr2"), questions);
        gCurTester = std::make_shared<tester>(ann, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                              QStringLiteral("A-7"), QStringLiteral("Aloud.vdr2"));
        Speaker &speaker = Speaker::instance();
        speaker.setRecording(false);
        gSpeechOn = true;
        // Nothing has set it since: the first phrase is said with SIGPIPE at its default.
        QVERIFY2(sigpipeIsDefault(), "SIGPIPE is not at its default before the first phrase");
        QPointer<testScrn> w = testScrn::openTake(QuizFolderTag::topLevel());
        QVERIFY(w && QTest::qWaitForWindowExposed(w.data(), eventLimitMs()));
        QVERIFY(waitForEvent([&] { return w->beginTestBtn()->isVisible() && w->loadingTxt()->isHidden(); }));
        click(w->beginTestBtn());
        QVERIFY(w->testInProgress);

        if (qEnvironmentVariable(kEndVariable) == QLatin1String("quit")) {
            // A phrase is out to a server that never answers: the quit does not wait for it.
            QVERIFY(waitForEvent([&] { return speaker.isSpeaking(); }));
            qint64 quitAt = 0;
            QTimer::singleShot(0, w, [&] {
                quitAt = steadyNowMs();
                std::printf("quitting at %lld\n", static_cast<long long>(quitAt));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
            QCoreApplication::exec();
            const qint64 loop = steadyNowMs() - quitAt;
            QVERIFY2(loop < 1500, qPrintable(QStringLiteral("the event loop ended %1 ms after the quit").arg(loop)));
            return;
        }

        bool closed = false;
        expectModal(QStringLiteral("resultsScrn"), [&](QWidget *r) {
            closed = true;
            click(static_cast<resultsScrn *>(r)->closeBtn());
        });
        QElapsedTimer since;
        since.start();
        bool heard = false;
        for (int q = 0; q < kQuestions; ++q) {
            if (!heard) {
                heard = heardLaterSpeak();
                QVERIFY2(heard || since.elapsed() < eventLimitMs(), "no phrase reached the server that came next");
                QVERIFY(waitForEvent([&] { return !speaker.isSpeaking(); }));
                // A student's moment over the question: the server that failed is looked for again only so often.
                QTest::qWait(250);
            }
            click(w->testMultCtr()->ansBtn(0));
            click(w->testMultCtr()->enterBtn());
        }
        QVERIFY(heard);
        QVERIFY(waitForEvent([&] { return closed && (!w || w->isClosing()); }));
        // The take is stored whole: one score, every question answered right.
        QCOMPARE(DbFixture::sqlite(QStringLiteral("SELECT group_concat(rawScore) FROM ScoreData")),
                 QStringLiteral("%1 of %1").arg(kQuestions));
    }

protected:
    void setUpTest() override {}
};

class TestTakeSpeechServerFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void takeOutlivesTheServer_data();
    void takeOutlivesTheServer();

private:
    QTemporaryDir m_dir;
    int m_row = 0;
};

void TestTakeSpeechServerFaults::takeOutlivesTheServer_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("hangs up as it accepts") << "close-at-accept";
    QTest::newRow("hangs up after answering the first command") << "hang-up-after:SET";
    QTest::newRow("hangs up while a phrase is handed over") << "close-at:SPEAK";
    QTest::newRow("hangs up after answering SPEAK") << "hang-up-after:SPEAK";
    QTest::newRow("answers bytes that are no reply") << "garbage";
    QTest::newRow("floods") << "flood";
    QTest::newRow("never answers") << "silent-from:SET";
}

void TestTakeSpeechServerFaults::takeOutlivesTheServer()
{
    QFETCH(QString, fault);
    const bool neverAnswers = fault.startsWith(QLatin1String("silent"));
    const QString socket = m_dir.filePath(QStringLiteral("speechd.sock"));
    const QString log = m_dir.filePath(QStringLiteral("row%1.log").arg(++m_row));
    QFile::remove(log);
    qputenv(kLogVariable, log.toUtf8());
    SpeechDispatcherStandIn dispatcher(socket, {fault, neverAnswers ? fault : QStringLiteral("answers")});

    QProcess take;
    qint64 endedAt = 0;
    connect(&take, &QProcess::finished, this, [&endedAt] { endedAt = steadyNowMs(); });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VENDREL_TAKE_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + socket);
    env.insert(QString::fromLatin1(kLogVariable), log);
    if (neverAnswers)
        env.insert(QString::fromLatin1(kEndVariable), QStringLiteral("quit"));
    take.setProcessEnvironment(env);
    take.setProcessChannelMode(QProcess::MergedChannels);
    // Without QtTest's handler of fatal signals, SIGPIPE among them.
    take.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("-nocrashhandler"), QStringLiteral("takeWithSpeech")});
    QVERIFY(take.waitForStarted(eventLimitMs()));
    // Three times the limit: the child waits for its events one after another, each within it.
    QVERIFY(QTest::qWaitFor([&] { return endedAt != 0; }, 3 * eventLimitMs()));
    const QByteArray said = take.readAll();
    QVERIFY2(take.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("the take ended by signal %1\n").arg(take.exitCode()) + said));
    QVERIFY2(take.exitCode() == 0, qPrintable(QStringLiteral("exit %1\n").arg(take.exitCode()) + said));
    QVERIFY2(dispatcher.connections >= 1, said.constData());
    if (neverAnswers) {
        const qsizetype at = said.indexOf("quitting at ") + qsizetype(qstrlen("quitting at "));
        const qint64 ending = endedAt - said.mid(at, said.indexOf('\n', at) - at).toLongLong();
        qInfo("the process ended %lld ms after the quit", ending);
        QVERIFY2(ending < 2000, qPrintable(QStringLiteral("the process ended %1 ms after the quit").arg(ending)));
    } else {
        QVERIFY2(dispatcher.heardLater("SPEAK"), dispatcher.heard.join(' ').constData());
    }
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("VENDREL_TAKE_CHILD")) {
        prepareWindowTestProcess();
        Application app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        prepareTestApplication();
        TakeChild child;
        return endTestProcess(QTest::qExec(&child, argc, argv));
    }
    prepareTestProcess();
    QCoreApplication app(argc, argv);
    TestTakeSpeechServerFaults test;
    return endTestProcess(QTest::qExec(&test, argc, argv));
}

#include "tst_takeSpeechServerFaults.moc"
