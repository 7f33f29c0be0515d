// Times the test window on a large quiz and a large database: opening a
// 2,000-question quiz for a take (reading the file, the availability checks and
// the begin screen) with 100,000 score rows, 10,000 paused takes and 10,000
// review lists stored, each look-up of the checks on its own, and laying out one
// question of each kind. Each figure is set beside a floor measured in the same
// run: a raw read of the quiz file, and the bare indexed SELECT through the
// SQLite C API. Last, the drift of an hour-long quiz limit run on a fast clock
// with speech and a dialog open, beside a tick-counting timer. The speech goes to
// a speech-dispatcher of the run's own on a null sink (the tests' sound server),
// which ends with the run. Prints the figures; it checks nothing.
#include "../BenchCore.h"
#include "../BenchEnvironment.h"
#include "app/DBCtrl.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/SoundCues.h"
#include "platform/Speaker.h"
#include "support/FastClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SoundServer.h"
#include "taking/testScrn.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kQuestions = 2000, kScores = 100000, kPaused = 10000, kStudents = 2000;
constexpr qint64 kTaker = 777;
const char *const kQuizName = "Big Quiz.vdr2";

// The goals are the times a student's eye sets: each floor here (a raw read of the file,
// the bare SELECT) is a small part of the work it stands beside.
const char *const kFlow = "within 1 s a user's train of thought goes on unbroken";
const char *const kLookUp = "a small part of the opening's second";
const char *const kInstant = "a response seen as instant";

void report(const char *what, double ours, double floor, double goalMs, const char *why)
{
    Bench::reportPerceived(what, ours, floor, goalMs, why, 48);
}

// About 1 KB of styled text.
QString styledText(int q, int f)
{
    QString body;
    for (int i = 0; body.size() < 900; ++i)
        body += QStringLiteral("Question %1 field %2 sentence %3 with \\b bold\\b0  and \\i italic\\i0  words.\\par ")
                    .arg(q)
                    .arg(f)
                    .arg(i);
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 ") + body + u'}';
}

// Every kind in turn, a match group of three items among them.
const char kCycle[] = "01[m]3456789R";

void writeQuiz(const QString &path, bool severalTakes, qint64 quizLimit = 0)
{
    vdrQuiz quiz(QString::fromLatin1(kQuizName));
    quiz.setParamsDefault();
    for (int q = 0; q < kQuestions; ++q) {
        char c = kCycle[q % (sizeof kCycle - 1)];
        if (q >= kQuestions - 3 && (c == '[' || c == 'm' || c == ']'))
            c = '0'; // no group is cut short at the end
        qData d(0);
        if (c == '[' || c == 'm' || c == ']') {
            d.setQType(2);
            d.setCurrentText(0, QStringLiteral("Match item %1").arg(q));
            d.setCurrentText(1, QStringLiteral("Answer %1").arg(q));
            if (c != 'm')
                d.setCurrentText(3, c == '[' ? QStringLiteral("First Match") : QStringLiteral("Last Match"));
            d.setCorAns(QStringLiteral("A"));
        } else {
            d.setQType(c == 'R' ? 10 : quint8(c - '0'));
            const int fields = c == '5' || c == '7' || c == '9' ? 1 : 5;
            for (int f = 0; f < fields; ++f)
                d.setCurrentText(f, styledText(q, f));
            d.setCorAns(c == 'R' ? QStringLiteral("a\tb\tc") : QStringLiteral("1,0,0,0,x,x,x"));
        }
        d.setQDiff(1 + q % 10);
        quiz.getMyData().append(d);
    }
    quiz.myParams.seqLo = 0;
    quiz.myParams.seqHi = kQuestions - 1;
    quiz.setBooleanParams(1, severalTakes);
    quiz.setQuizTime(quizLimit);
    if (!quiz.writeFile(path))
        std::printf("the quiz file could not be written\n");
}

// kPaused rows of insert, each with a student number and a quiz file name bound.
void fillPerStudent(sqlite3 *db, const char *insert)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, insert, -1, &st, nullptr);
    for (int i = 1; i <= kPaused; ++i) {
        const QByteArray quiz = QByteArrayLiteral("Quiz ") + QByteArray::number(i % 500) + ".vdr2";
        sqlite3_bind_int64(st, 1, 1 + i % kStudents);
        sqlite3_bind_text(st, 2, quiz.constData(), int(quiz.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void fillDatabase(sqlite3 *db)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ScoreData (TakeID, StID, TotQs, QName, StName, StClass, TakeDate, rawScore, "
                       "missList) VALUES (?, ?, 20, ?, 'A Student', 'Room 4', '2026-01-05', '15 of 20', '1, 4, 9')",
                       -1, &st, nullptr);
    for (int i = 1; i <= kScores; ++i) {
        const QByteArray quiz = QByteArrayLiteral("Quiz ") + QByteArray::number(i % 500);
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_int64(st, 2, 1 + i % kStudents);
        sqlite3_bind_text(st, 3, quiz.constData(), int(quiz.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    fillPerStudent(db, "INSERT INTO testsInProg (stID, quiz, takeQs, prevAns) VALUES (?, ?, '0,1,2', '1^^2')");
    fillPerStudent(db, "INSERT INTO reviewTests (stID, testName, missList) VALUES (?, ?, '1, 3')");
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// One bare SELECT with two bound values, every row stepped through.
void bareSelect(sqlite3 *db, const char *sql, qint64 student, const QByteArray &name)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, student);
    sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_STATIC);
    volatile int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows = rows + 1;
    sqlite3_finalize(st);
}

// The take of the quiz opened by the window up to its begin screen; the window is deleted after.
testScrn *openForTake()
{
    Globals::gCurTester = std::make_shared<tester>(kTaker, QStringLiteral("Ann Lee"), QStringLiteral("Room 4"),
                                                   QStringLiteral("A-7"), QString::fromLatin1(kQuizName));
    auto *w = new testScrn(QStringLiteral("topLevel"));
    w->openTimer()->stop();
    w->show();
    QMetaObject::invokeMethod(w, "openTimer_Action", Qt::DirectConnection);
    return w;
}

// The quiz limit of an hour run on a clock going kSpeedUp times as fast, with
// speech going and a modal dialog open for a third of the take. Our countdown
// reads the clock; the floor is a plain repeating timer counting its ticks as
// seconds over the same span, which is how a tick-counting countdown drifts.
void quizLimitDrift()
{
    constexpr qint64 kLimit = 3600, kSpeedUp = 200;
    const FastClock fast(kSpeedUp);
    Clock::install(&fast);
    const QString path = Globals::gPrefs->getDefaultLocations(0) + QLatin1Char('/') + QString::fromLatin1(kQuizName);
    writeQuiz(path, true, kLimit);
    testScrn *w = openForTake();
    const int tickMs = int(1000 / kSpeedUp);
    w->perQuizTimer()->setInterval(tickMs);
    QMetaObject::invokeMethod(w->beginTestBtn(), "MouseUp", Qt::DirectConnection, Q_ARG(int, 0), Q_ARG(int, 0));
    const qint64 start = Clock::instance().steadyMs();
    Speaker::instance().say(QStringLiteral("A long question read aloud while the clock runs. ").repeated(40));

    qint64 floorTicks = 0, floorEnd = -1;
    QTimer floor;
    floor.setInterval(tickMs);
    QObject::connect(&floor, &QTimer::timeout, [&] {
        if (++floorTicks == kLimit) {
            floorEnd = Clock::instance().steadyMs();
            floor.stop();
        }
    });
    floor.start();
    QTimer::singleShot(int(kLimit * 1000 / kSpeedUp / 3), [] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Vendrel"), QStringLiteral("A dialog over the take."));
        QTimer::singleShot(int(kLimit * 1000 / kSpeedUp / 3), &box, &QDialog::accept);
        box.exec();
    });
    qint64 end = -1;
    while (end < 0 || floorEnd < 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (end < 0 && !w->testInProgress) {
            end = Clock::instance().steadyMs();
            // Grading and the results are not part of this figure: the hand-off to
            // them (the pre-grading prompt, which nothing here answers) never starts,
            // however long the floor still runs on a loaded machine.
            w->hndlResultsTimer()->stop();
        }
        if (Clock::instance().steadyMs() - start > (kLimit + 600) * 1000)
            break;
    }
    floor.stop();
    w->hndlResultsTimer()->stop();
    delete w;
    Clock::install(nullptr);
    const double ours = end < 0 ? -1 : std::abs(double(end - start - kLimit * 1000)) / 1000;
    // A tick-counting timer that has not counted the hour ten minutes after it is late by more than that.
    const QString plain = floorEnd < 0
                              ? QStringLiteral("> 600")
                              : QString::number(std::abs(double(floorEnd - start - kLimit * 1000)) / 1000, 'f', 2);
    std::printf("%-48s %9.2f s    floor %9s s    goal < %5.0f s (the clock's own unit, which a student reads)    %s\n",
                "drift of a 60-minute quiz limit", ours, qPrintable(plain), 1.0,
                Bench::verdict(ours >= 0 && ours < 1.0));
}

// The offscreen platform says on every window that it cannot pass size hints on.
void quietHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    // Before the first phrase: the speaker reaches this speech-dispatcher, which the server
    // ends by its process id as the run ends. One the speaker started by itself would be
    // left running, as speech-dispatcher ignores the signals that ask it to stop.
    SoundServer sound;
    if (!sound.start(true)) {
        std::printf("no sound server: %s\n", qPrintable(sound.error()));
        return 1;
    }
    ScriptedPrompter prompter(ScriptedPrompter::Lenient);
    Prompter::install(&prompter);
    FileTypes1::_Initialize();
    Globals::gPrefs = std::make_shared<vdrPrefs>();
    Globals::gStrdScrnWdt = 1440;
    Globals::gStrdScrnHgt = 900;
    const QString quizzes = Globals::gPrefs->getDefaultLocations(0);
    QDir().mkpath(quizzes);
    QDir().mkpath(Globals::gPrefs->getDefaultLocations(2));
    sqlite3 *db = Bench::openDatabase();
    if (!db)
        return 1;
    fillDatabase(db);
    const QString path = quizzes + QLatin1Char('/') + QString::fromLatin1(kQuizName);
    writeQuiz(path, true);
    std::printf("a quiz of %d questions (%lld KB); %d scores, %d paused takes and %d review lists stored\n", kQuestions,
                QFileInfo(path).size() / 1024, kScores, kPaused, kPaused);

    const auto none = [] {};
    const double readFloor = Bench::bestMs(
        none,
        [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            volatile qsizetype n = f.readAll().size();
            (void)n;
        },
        5);

    // The look-ups of the checks, each beside its bare statement.
    const QByteArray file = QByteArray(kQuizName), test = QByteArrayLiteral("Big Quiz");
    const QString fileName = QString::fromLatin1(kQuizName);
    report("look-up: a paused take",
           Bench::bestMs(
               none, [&] { DBCtrl::hasSavedTestInProg(kTaker, fileName); }, 7),
           Bench::bestMs(
               none, [&] { bareSelect(db, "SELECT * FROM testsInProg WHERE stID = ? AND quiz = ?", kTaker, file); }, 7),
           50, kLookUp);
    report("look-up: a misses list",
           Bench::bestMs(
               none, [&] { DBCtrl::hasReviewTest(kTaker, fileName); }, 7),
           Bench::bestMs(
               none, [&] { bareSelect(db, "SELECT * FROM reviewTests WHERE stID = ? AND testName = ?", kTaker, file); },
               7),
           50, kLookUp);
    report("look-up: a stored score",
           Bench::bestMs(
               none, [&] { DBCtrl::sc_CheckPrevTake(QString::number(kTaker), QStringLiteral("Big Quiz")); }, 7),
           Bench::bestMs(
               none,
               [&] { bareSelect(db, "SELECT 1 FROM ScoreData WHERE StID = ? AND QName = ? LIMIT 1", kTaker, test); },
               7),
           50, kLookUp);

    // The whole opening, for a quiz of several takes and for one of a single take, its own
    // work: the sound cues are muted, as the click the opening plays and waits for is the
    // begin screen benchmark's figure (bench/beginscreen).
    SoundCues::setMuted(true);
    for (const bool severalTakes : {true, false}) {
        writeQuiz(path, severalTakes);
        testScrn *kept = nullptr;
        const double openMs = Bench::bestMs(
            [&] {
                delete kept;
                kept = nullptr;
            },
            [&] { kept = openForTake(); }, 3);
        if (!kept || !kept->loadingTxt()->isHidden())
            std::printf("the begin screen did not come\n");
        report(severalTakes ? "opening for a take (several takes)" : "opening for a take (one take)", openMs, readFloor,
               1000, kFlow);
        if (!severalTakes) {
            delete kept;
            break;
        }
        // Laying out one question of each kind, at a take position in the middle of the quiz.
        QMetaObject::invokeMethod(kept->beginTestBtn(), "MouseUp", Qt::DirectConnection, Q_ARG(int, 0), Q_ARG(int, 0));
        if (!kept->testInProgress)
            std::printf("the take did not begin\n");
        const QList<qint64> &order = Globals::gCurQuiz->getTakeArray();
        const int cycle = int(sizeof kCycle - 1);
        const char *names[] = {"choice, one answer",
                               "choice, several answers",
                               "match group of three",
                               "",
                               "",
                               "short answer",
                               "short answers",
                               "essay",
                               "essay with rubric",
                               "survey scale",
                               "survey choices",
                               "survey comment",
                               "rank order"};
        for (int k = 0; k < cycle; ++k) {
            if (!*names[k])
                continue;
            const qint64 position = order.indexOf(qint64(cycle * 70 + k));
            const double ms =
                Bench::bestMs([&] { Globals::gCurQuiz->takeCurNum = position; }, [&] { kept->testLoop(); }, 5);
            char what[64];
            std::snprintf(what, sizeof what, "lay out: %s", names[k]);
            Bench::reportPerceived(what, ms, -1, 100, kInstant, 48);
        }
        delete kept;
    }
    SoundCues::setMuted(false);
    quizLimitDrift();
    return 0;
}
