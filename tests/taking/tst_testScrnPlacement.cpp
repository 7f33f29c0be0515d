// ctest: busy
#include "support/EventLimit.h"
#include "support/WindowManager.h"
#include "support/WindowTest.h"

#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "model/QuizFolderTag.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MultCtr.h"
#include "platform/widgets/Canvas.h"
#include "taking/QuizFiles.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Globals;
using QuizFiles::kCapital;
using QuizFiles::writeQuiz;

// Where the test window stands on a real X server under a real window manager
// (openbox, started and stopped here): a student's click must land where the
// student aims, so the window stays where it opened from question to question,
// and a resumed take opens where a fresh one does. Offscreen, where no window
// manager frames or places anything, the cases skip.
class TestTestScrnPlacement : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void staysWhereItOpenedAcrossQuestions();
    void resumedTakeOpensWhereAFreshOneOpens();

protected:
    void setUpTest() override
    {
        QVERIFY(DBCtrl::insertClass(QStringLiteral("Math")));
        m_ann = DBCtrl::insertName("Ann", "Lee", "A-7", "", "Math", QImage());
        QVERIFY(m_ann > 0);
    }

private:
    qint64 m_ann = 0;

    // Where the window manager has put w, as the X server tells it (the window's
    // inside, in screen coordinates, read by xwininfo), beside Qt's frame geometry.
    struct Place
    {
        QRect frame;
        QPoint onScreen;
        bool operator==(const Place &o) const { return frame == o.frame && onScreen == o.onScreen; }
    };
    static QPoint xPosition(QWidget *w)
    {
        QProcess p;
        p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->winId())});
        if (!p.waitForFinished(5000))
            return {-1, -1};
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        const auto value = [&](const char *key) {
            const QRegularExpression re(QStringLiteral("Absolute upper-left %1:\\s*(-?\\d+)").arg(QLatin1String(key)));
            const auto m = re.match(out);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        return {value("X"), value("Y")};
    }
    static Place placeOf(QWidget *w) { return {w->frameGeometry(), xPosition(w)}; }
    static QString show(const Place &p)
    {
        return QStringLiteral("frame %1,%2 %3x%4, on screen %5,%6")
            .arg(p.frame.x())
            .arg(p.frame.y())
            .arg(p.frame.width())
            .arg(p.frame.height())
            .arg(p.onScreen.x())
            .arg(p.onScreen.y());
    }
    // The place of w once the window manager has stopped moving it: the same twice over a while.
    static Place settled(QWidget *w)
    {
        Place last = placeOf(w);
        // Each look is 150 ms after the last: the pause measures stillness, the limit bounds the wait.
        for (const QDeadlineTimer limit(eventLimitMs()); !limit.hasExpired();) {
            QTest::qWait(150);
            const Place now = placeOf(w);
            if (now == last)
                return now;
            last = now;
        }
        return last;
    }

    // Makes Ann the taker of quiz name and opens the window as the start window does;
    // shownAt is where the window manager put it when it came up, before the opening checks.
    testScrn *open(const QString &name, Place &shownAt)
    {
        gCurTester = std::make_shared<tester>(m_ann, QStringLiteral("Ann Lee"), QStringLiteral("Math"),
                                              QStringLiteral("A-7"), name);
        QPointer<testScrn> w = testScrn::openTake(QuizFolderTag::topLevel());
        if (!w || !QTest::qWaitForWindowExposed(w.data(), eventLimitMs()) ||
            !waitForEvent([&] { return w && w->frameGeometry() != w->geometry(); }))
            return nullptr;
        shownAt = placeOf(w);
        // The opening timer's checks, then the begin button.
        if (!waitForEvent([&] { return w && w->beginTestBtn()->isVisible(); }))
            return nullptr;
        return w.data();
    }
};

void TestTestScrnPlacement::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (the X11 run of this test starts one)");
    QVERIFY2(WindowManager::running(), "openbox did not start (scripts/setup installs it, xdotool and xwininfo)");
    // The window manager frames what it manages.
    QWidget probe;
    probe.resize(200, 100);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe, eventLimitMs()));
    QVERIFY2(waitForEvent([&] { return probe.frameGeometry() != probe.geometry(); }), "openbox frames no window");
}

void TestTestScrnPlacement::staysWhereItOpenedAcrossQuestions()
{
    writeQuiz("Five.vdr2", {kCapital, kCapital, kCapital, kCapital, kCapital});
    Place opened;
    testScrn *w = open("Five.vdr2", opened);
    QVERIFY(w);
    QPointer<testScrn> guard = w;
    // The checks that open the take (they give this quiz its close box) leave it there.
    QCOMPARE(show(settled(w)), show(opened));
    click(w->beginTestBtn());
    QVERIFY(w->testInProgress);
    QCOMPARE(show(settled(w)), show(opened));
    expectModal("resultsScrn", [](QWidget *r) { click(static_cast<resultsScrn *>(r)->closeBtn()); });
    for (int q = 1; q <= 5; ++q) {
        QVERIFY2(w->testMultCtr()->isVisible(), qPrintable(QStringLiteral("question %1").arg(q)));
        QCOMPARE(show(settled(w)), show(opened));
        click(w->testMultCtr()->ansBtn(1));
        if (q == 1 || q == 5)
            screenshot(w, QStringLiteral("testScrn_x11_question%1").arg(q));
        click(w->testMultCtr()->enterBtn());
        if (q < 5)
            QCOMPARE(show(settled(w)), show(opened));
    }
    QVERIFY(!w->testInProgress);
    // The results come up once the take is graded, and the window closes behind them.
    QVERIFY(waitForEvent([&] { return !guard || guard->isClosing(); }));
}

void TestTestScrnPlacement::resumedTakeOpensWhereAFreshOneOpens()
{
    const QString name = QStringLiteral("Unit 3.vdr2");
    writeQuiz(name, {kCapital, kCapital, kCapital});
    Place freshPlace;
    QPointer<testScrn> fresh = open(name, freshPlace);
    QVERIFY(fresh);
    QCOMPARE(show(settled(fresh)), show(freshPlace));
    QVERIFY(fresh->close());
    QVERIFY(waitForEvent([&] { return !fresh || !fresh->isVisible(); }));

    QVERIFY(DBCtrl::replaceTestInProg(m_ann, name, "0,1,2", vdrQuiz::joinPausedAnswers({"1"})));
    env->prompter.queueAnswer(Prompter::Action, QStringLiteral("You have a saved incomplete score for this test. "
                                                               "Click <Resume> to continue where you left off"));
    Place resumedShown;
    testScrn *resumed = open(name, resumedShown);
    QVERIFY(resumed);
    QVERIFY(resumed->isResumedTake);
    QCOMPARE(show(resumedShown), show(freshPlace));
    QCOMPARE(show(settled(resumed)), show(freshPlace));
    click(resumed->beginTestBtn());
    QVERIFY(resumed->testInProgress);
    QCOMPARE(show(settled(resumed)), show(freshPlace));
}

VENDREL_WINDOW_MANAGER_TEST_MAIN(TestTestScrnPlacement)
#include "tst_testScrnPlacement.moc"
