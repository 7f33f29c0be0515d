// ctest: waits cost 10
#include "support/EventLimit.h"
#include "support/RefusedHashing.h"
#include "support/WindowTest.h"
// The web peers of the HTTP layer's own tests (tests/platform).
#include "platform/WebServers.h"
// Settings files written byte by byte in the stored layout (tests/app).
#include "app/PrefsFixture.h"

#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/VendrelWindow.h"
#include "controls/getInputScrn.h"
#include "controls/menus/MenuBar1.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "platform/BinaryReader.h"
#include "platform/Resources.h"
#include "platform/Speaker.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

using namespace Globals;

namespace {
const QString kAdmin = QStringLiteral("Teach3r");

// What a test did with the administrator password prompt.
enum class Answer { Give, GiveAndTick, Cancel, WrongThenGive };

// A log of the windows the start window opened through its targets.
struct Opened
{
    QStringList log;
    void record(const QString &what) { log << what; }
};

// Every target the start window can open, each writing its name to the log.
StartScrn::Targets recordingTargets(Opened &o)
{
    StartScrn::Targets t;
    t.testSelection = [&o] { o.record("testSelection"); };
    t.editor = [&o] { o.record("editor"); };
    t.names = [&o] { o.record("names"); };
    t.scoresByTest = [&o] { o.record("scoresByTest"); };
    t.scoresByStudent = [&o] { o.record("scoresByStudent"); };
    t.preferences = [&o] { o.record("preferences"); };
    t.help = [&o](int topic) { o.record("help " + QString::number(topic)); };
    t.addName = [&o] { o.record("addName"); };
    t.essays = [&o] { o.record("essays"); };
    t.samples = [&o] { o.record("samples"); };
    t.welcome = [&o] { o.record("welcome"); };
    t.backup = [&o] { o.record("backup"); };
    t.newVersion = [&o](const QStringList &lines) { o.record("newVersion " + lines.join('|')); };
    t.about = [&o] { o.record("about"); };
    t.emailSettings = [&o] { o.record("emailSettings"); };
    t.olderEditionFound = [] { return true; };
    t.olderEditionTransfer = [&o] { o.record("transfer"); };
    return t;
}

// Whether the window's background in shot is its picture smoothly stretched over the
// whole of it: the column at the right edge and the row along the bottom, both clear of
// the controls, pixel for pixel.
bool backgroundFillsTheWindow(const QImage &shot)
{
    const QImage picture = Resources::picture(QStringLiteral("CustomGrayBkg"));
    QImage expected(shot.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        QPainter g(&expected);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(expected.rect(), picture, picture.rect());
    }
    const int right = shot.width() - 3, bottom = shot.height() - 3;
    for (int y = 4; y < shot.height(); ++y) // below the band
        if (shot.pixel(right, y) != expected.pixel(right, y)) {
            qWarning("background differs at (%d, %d)", right, y);
            return false;
        }
    for (int x = 0; x < shot.width(); ++x)
        if (shot.pixel(x, bottom) != expected.pixel(x, bottom)) {
            qWarning("background differs at (%d, %d)", x, bottom);
            return false;
        }
    return true;
}

void makeFile(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
} // namespace

class TestStartScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_web.start(), "python3 -m http.server did not start"); }
    void cleanupTestCase() { m_web.stop(); }

    void windowAsBuilt();
    void resizingKeepsControlsInPlace();
    void accessorKeepsOneWindow();
    void laterWindowsStayDisabled();
    void frontWindowComesForward();

    void startButtons_data();
    void startButtons();
    void dontAskAgainThisSession();
    void pointerHighlightAndPress();
    void addMyOwnNameFollowsThePreference();

    void practiceMode_data();
    void practiceMode();
    void speechSwitch();

    void essaysWaiting_data();
    void essaysWaiting();
    void essayAndSampleButtonsAreGated();
    void openingChecks();
    void quitTimer();

    void titleCanvas_data();
    void titleCanvas();

    void updateCheck_data();
    void updateCheck();

    void menuCommands();
    void pageSetupCancelKeepsSetup();

    void adminPasswordThatCannotBeHashed_data();
    void adminPasswordThatCannotBeHashed();

protected:
    void setUpTest() override { App::instance().isNewLaunch = false; }

private:
    WebServers::PythonServer m_web;
    // Answers the next administrator password prompt as told; records what it showed.
    void answerPrompt(Answer a, bool *warned = nullptr, bool *boxOffered = nullptr);
    StartScrn *openWindow(Opened *o = nullptr);
};

void TestStartScrn::answerPrompt(Answer a, bool *warned, bool *boxOffered)
{
    expectModal(QStringLiteral("getInputScrn"), [a, warned, boxOffered](QWidget *w) {
        auto *d = qobject_cast<getInputScrn *>(w);
        QVERIFY(d);
        QCOMPARE(d->promptTxt()->text(), QStringLiteral("Please enter the administrative password."));
        if (boxOffered)
            *boxOffered = d->setPWBox()->isVisible() && d->Label1()->text() == "Don't ask again this session";
        if (a == Answer::Cancel) {
            click(d->cancelBtn());
            return;
        }
        if (a == Answer::WrongThenGive) {
            QTest::keyClicks(d->theMsgFld(), kAdmin.toLower()); // letter case counts
            QTest::keyClick(d->theMsgFld(), Qt::Key_Return);
            QVERIFY(d->isVisible());
            if (warned)
                *warned = d->sorryWarn()->isVisible() && d->sorryWarn()->text() == "Sorry! Password Invalid." &&
                          d->sorryWarn2()->isVisible() && d->sorryWarn2()->text() == "Check 'Caps Lock'";
            d->theMsgFld()->clear();
        }
        d->setPWBox()->setChecked(a == Answer::GiveAndTick);
        QTest::keyClicks(d->theMsgFld(), kAdmin);
        click(d->acceptBtn());
    });
}

StartScrn *TestStartScrn::openWindow(Opened *o)
{
    if (o)
        StartScrn::targets() = recordingTargets(*o);
    StartScrn *s = StartScrn::instance();
    if (!QTest::qWaitForWindowExposed(s, eventLimitMs()))
        return nullptr;
    return s;
}

// What the program does when a later copy is started on its folders: its front window
// comes forward, restored when it was minimised.
void TestStartScrn::frontWindowComesForward()
{
    StartScrn *s = openWindow();
    QVERIFY(s);
    s->showMinimized();
    VTRY_VERIFY(s->isMinimized());
    QCOMPARE(VendrelWindow::raiseFrontWindow(), static_cast<QWidget *>(s));
    VTRY_VERIFY(!s->isMinimized());
    QVERIFY(s->isVisible());
}

void TestStartScrn::windowAsBuilt()
{
    Opened o;
    StartScrn *s = openWindow(&o);
    QVERIFY(s);
    QCOMPARE(s->objectName(), QStringLiteral("StartScrn"));
    QCOMPARE(s->windowTitle(), QStringLiteral("Vendrel v. 2019.1"));
    QCOMPARE(s->content()->size(), QSize(1000, 725));
    QVERIFY(qobject_cast<MenuBar1 *>(s->bar()));
    QVERIFY(s->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(s->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(s->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(s->content()->minimumSize(), QSize(64, 64));
    // Placed in the middle of the 1600 x 1000 screen.
    QVERIFY(qAbs(s->frameGeometry().center().x() - 800) <= 1);
    QVERIFY(qAbs(s->frameGeometry().center().y() - 500) <= 1);

    const struct
    {
        const char *name;
        QRect place;
    } places[] = {
        {"startBtn0", {42, 130, 440, 100}},  {"startBtn1", {530, 130, 440, 100}},
        {"startBtn2", {530, 263, 440, 100}}, {"startBtn3", {530, 400, 440, 100}},
        {"startBtn4", {530, 535, 440, 100}}, {"startBtn5", {110, 268, 320, 64}},
        {"startBtn6", {110, 362, 320, 64}},  {"startBtn7", {110, 456, 320, 64}},
        {"Canvas1", {130, 14, 740, 84}},     {"practModeBox", {140, 555, 258, 28}},
        {"soundOnBox", {140, 609, 258, 28}}, {"gradeEssayBtn", {670, 657, 160, 29}},
        {"Separator1", {50, 534, 440, 4}},   {"downloadSamplesBtn", {140, 657, 258, 29}},
    };
    for (const auto &p : places) {
        QWidget *w = find<QWidget>(s, QString::fromLatin1(p.name));
        QVERIFY(w);
        QCOMPARE(w->geometry(), p.place);
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }
    // The start buttons are painted after the other controls, none of which they overlap,
    // so the order leaves the picture as it is.
    const QWidgetList stack = s->content()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const auto &p : places) {
        const bool startButton = QByteArray(p.name).startsWith("startBtn");
        QWidget *w = find<QWidget>(s, QString::fromLatin1(p.name));
        for (const auto &q : places)
            if (startButton && !QByteArray(q.name).startsWith("startBtn"))
                QVERIFY2(!p.place.intersects(q.place), q.name);
        if (!startButton)
            for (int i = 0; i < 8; ++i)
                QVERIFY(stack.indexOf(w) < stack.indexOf(s->startBtn(i)));
    }
    QCOMPARE(s->startBtnCaptions[0], QStringLiteral("Take A Test"));
    QCOMPARE(s->startBtnCaptions[6], QStringLiteral("View 'Help' Files"));
    QCOMPARE(s->startBtnCaptions[7], QStringLiteral("Add My Own Name"));
    QCOMPARE(s->practModeBox()->myText, QStringLiteral("Practice Mode"));
    QCOMPARE(s->soundOnBox()->myText, QStringLiteral("Speak The Text"));
    QCOMPARE(s->downloadSamplesBtn()->myCaption, QStringLiteral("Download Sample Tests"));
    QCOMPARE(s->downloadSamplesBtn()->myTxtSize, 14);
    QVERIFY(s->downloadSamplesBtn()->useDarkBkg);
    QCOMPARE(s->inWhichBtn, -1);
    QVERIFY(!s->userSelectedUpgrade);

    // The background is painted all over the window, the band along the top.
    VTRY_VERIFY(!s->gradeEssayBtn()->isVisible()); // no essays: hidden by the opening checks
    const QImage shot = s->content()->grab().toImage();
    QVERIFY(QColor(shot.pixel(5, 300)).lightness() > 150);
    QVERIFY(shot.pixel(500, 1) != shot.pixel(500, 300));
    QVERIFY(backgroundFillsTheWindow(shot));
    screenshot(s, QStringLiteral("StartScrn"));
}

void TestStartScrn::resizingKeepsControlsInPlace()
{
    Opened o;
    StartScrn *s = openWindow(&o);
    QVERIFY(s);
    const QRect before = s->startBtn(4)->geometry();
    VTRY_VERIFY(!s->startTimer()->isActive());
    s->resize(1500, 950);
    VTRY_COMPARE(s->content()->width(), 1500);
    QCOMPARE(s->startBtn(4)->geometry(), before);
    QCOMPARE(s->Canvas1()->geometry(), QRect(130, 14, 740, 84));
    const QImage shot = s->content()->grab().toImage();
    // The background stretches to the new size, the band to the new width.
    QVERIFY(QColor(shot.pixel(1490, shot.height() - 3)).lightness() > 150);
    QVERIFY(shot.pixel(1490, 1) != shot.pixel(1490, 300));
    QVERIFY(backgroundFillsTheWindow(shot));
    screenshot(s, QStringLiteral("StartScrn-larger"));
}

void TestStartScrn::accessorKeepsOneWindow()
{
    StartScrn *s = openWindow();
    QVERIFY(s);
    QCOMPARE(StartScrn::instance(), s);
    s->inWhichBtn = 3;
    s->userSelectedUpgrade = true;
    QVERIFY(s->close());
    // A closed start window is on its way out: the accessor builds a new, fresh one.
    StartScrn *again = StartScrn::instance();
    QVERIFY(again != s);
    QCOMPARE(again->inWhichBtn, -1);
    QVERIFY(!again->userSelectedUpgrade);
    QVERIFY(again->isVisible());
}

void TestStartScrn::laterWindowsStayDisabled()
{
    // Only the windows that are built open: nothing pretends to open the others.
    StartScrn *s = openWindow();
    QVERIFY(s);
    // Every start button opens its window: the test selection (0), the quiz editor
    // (1), the names window (2), the two scores windows (3, 4), the preferences (5),
    // the help window (6) and the add-one-student dialog (7).
    for (int i = 0; i < 8; ++i)
        QVERIFY2(s->startBtn(i)->isEnabled(), qPrintable(QString::number(i)));
    QVERIFY(s->downloadSamplesBtn()->isEnabled()); // the sample download window
    QVERIFY(s->gradeEssayBtn()->isEnabled());      // the essay grading window
    for (const char *item : {"HelpAboutVendrel", "EditPreferences", "HelpSetEmail"})
        QVERIFY2(menuEnabled(s, QString::fromLatin1(item)), item);
    QVERIFY(menuEnabled(s, QStringLiteral("FileBackupNow")));
    QVERIFY(menuEnabled(s, QStringLiteral("FilePageSetup")));
    QVERIFY(menuEnabled(s, QStringLiteral("HelpCheckForUpgrade")));
    QVERIFY(menuEnabled(s, QStringLiteral("HelpHelp")));
    screenshot(s, QStringLiteral("StartScrn-disabled"));
}

void TestStartScrn::startButtons_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("password");
    QTest::addColumn<int>("answer"); // -1: no prompt expected
    QTest::addColumn<QString>("opens");
    QTest::addColumn<bool>("startCloses");

    const char *const opens[8] = {"testSelection",   "editor",      "names",  "scoresByTest",
                                  "scoresByStudent", "preferences", "help 0", "addName"};
    for (int i = 0; i < 8; ++i) {
        const bool gated = i >= 1 && i <= 5;
        const bool closes = i <= 4;
        const QString open = QString::fromLatin1(opens[i]);
        QTest::addRow("%d no password", i) << i << false << -1 << open << closes;
        if (!gated) {
            QTest::addRow("%d password set, never asked", i) << i << true << -1 << open << closes;
            continue;
        }
        QTest::addRow("%d password given", i) << i << true << int(Answer::Give) << open << closes;
        QTest::addRow("%d wrong, then given", i) << i << true << int(Answer::WrongThenGive) << open << closes;
        QTest::addRow("%d prompt cancelled", i) << i << true << int(Answer::Cancel) << QString() << false;
    }
}

void TestStartScrn::startButtons()
{
    QFETCH(int, index);
    QFETCH(bool, password);
    QFETCH(int, answer);
    QFETCH(QString, opens);
    QFETCH(bool, startCloses);

    gPrefs->prAllowAddName = true;
    if (password)
        gPrefs->setAdminPassword(kAdmin);
    Opened o;
    StartScrn *s = openWindow(&o);
    QVERIFY(s);
    bool warned = false, offered = false;
    if (answer >= 0)
        answerPrompt(Answer(answer), &warned, &offered);
    StartButton *b = s->startBtn(index);
    QVERIFY(b->isVisible() && b->isEnabled());
    click(b);
    QCOMPARE(o.log, opens.isEmpty() ? QStringList() : QStringList{opens});
    QCOMPARE(s->isClosing(), startCloses);
    // The pressed button is back in its place whatever happened.
    QCOMPARE(b->pos(), s->controls().builtGeometry(b->objectName()).topLeft());
    if (answer >= 0)
        QVERIFY(offered);
    QCOMPARE(warned, answer == int(Answer::WrongThenGive));
    QVERIFY(!gPasswordSet); // accepted without ticking "Don't ask again this session"
}

void TestStartScrn::dontAskAgainThisSession()
{
    gPrefs->setAdminPassword(kAdmin);
    Opened o;
    StartScrn *s = openWindow(&o);
    QVERIFY(s);
    answerPrompt(Answer::GiveAndTick);
    click(s->startBtn(5));
    QVERIFY(gPasswordSet);
    // Unlocked for the run: the gated buttons and commands act without asking.
    click(s->startBtn(5));
    click(s->downloadSamplesBtn());
    chooseMenu(s, QStringLiteral("EditPreferences"));
    QCOMPARE(o.log, (QStringList{"preferences", "preferences", "samples", "preferences"}));
    // A password prompt answered without the box (a student's password) locks them again.
    expectModal(QStringLiteral("getInputScrn"), [](QWidget *w) {
        auto *d = qobject_cast<getInputScrn *>(w);
        QTest::keyClicks(d->theMsgFld(), "pupil");
        click(d->acceptBtn());
    });
    QVERIFY(getInputScrn::instance()->showMessage(QStringLiteral("Please enter your student password."), "pupil",
                                                  kAdmin, "Accept", "Cancel", false));
    QVERIFY(!gPasswordSet);
    answerPrompt(Answer::Cancel);
    click(s->startBtn(5));
    QCOMPARE(o.log.size(), 4);
}

void TestStartScrn::pointerHighlightAndPress()
{
    Opened o;
    StartScrn *s = openWindow(&o);
    QVERIFY(s);
    StartButton *b = s->startBtn(3);
    const QImage plain = b->grab().toImage();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(b, &enter);
    QCOMPARE(s->inWhichBtn, 3);
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(b->grab().toImage() != plain);
    screenshot(b, QStringLiteral("StartScrn-highlighted-button"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b, &leave);
    QCOMPARE(s->inWhichBtn, -1);
    QCOMPARE(b->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(b->grab().toImage(), plain);

    // Pressed, the button moves 2 points right and down through the table; a
    // release anywhere, even off the button, moves it back and acts.
    WindowTest::pressAt(b, QPoint(10, 10));
    QCOMPARE(b->pos(), QPoint(532, 402));
    WindowTest::releaseAt(b, QPoint(-300, 500));
    QCOMPARE(b->pos(), QPoint(530, 400));
    QCOMPARE(o.log, QStringList{"scoresByTest"});
}

void TestStartScrn::addMyOwnNameFollowsThePreference()
{
    gPrefs->prAllowAddName = false;
    Opened o;
    StartScrn *s = openWindow(&o);
    QVERIFY(s);
    QVERIFY(!s->startBtn(7)->isVisible());
    const QRect before = s->startBtn(6)->geometry();
    // Changed in a window over the start window: shown once the start window is active again.
    gPrefs->prAllowAddName = true;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(s, &activate);
    QVERIFY(s->startBtn(7)->isVisible());
    QCOMPARE(s->startBtn(6)->geometry(), before);
    gPrefs->prAllowAddName = false;
    QCoreApplication::sendEvent(s, &activate);
    QVERIFY(!s->startBtn(7)->isVisible());
}

void TestStartScrn::practiceMode_data()
{
    QTest::addColumn<bool>("requirePW");
    QTest::addColumn<bool>("password");
    QTest::addColumn<bool>("unlocked"); // gPasswordSet before the click
    QTest::addColumn<int>("answer");    // -1: no prompt expected
    QTest::addColumn<bool>("on");

    QTest::newRow("no password needed") << false << true << false << -1 << true;
    QTest::newRow("required, none set") << true << false << false << -1 << true;
    QTest::newRow("required, given") << true << true << false << int(Answer::Give) << true;
    QTest::newRow("required, cancelled") << true << true << false << int(Answer::Cancel) << false;
    QTest::newRow("required, wrong then given") << true << true << false << int(Answer::WrongThenGive) << true;
    // The switch asks even when the start buttons are unlocked for the run.
    QTest::newRow("required, asked although unlocked") << true << true << true << int(Answer::Give) << true;
}

void TestStartScrn::practiceMode()
{
    QFETCH(bool, requirePW);
    QFETCH(bool, password);
    QFETCH(bool, unlocked);
    QFETCH(int, answer);
    QFETCH(bool, on);

    gPrefs->prReqPracticePW = requirePW;
    if (password)
        gPrefs->setAdminPassword(kAdmin);
    gPasswordSet = unlocked;
    StartScrn *s = openWindow();
    QVERIFY(s);
    if (answer >= 0)
        answerPrompt(Answer(answer));
    click(s->practModeBox());
    QCOMPARE(gPracticeMode, on);
    QCOMPARE(s->practModeBox()->value, on);
    if (unlocked) // accepted with "Don't ask again this session" unticked: locked again
        QVERIFY(!gPasswordSet);
    if (!on)
        return;
    // Switching it off never asks.
    click(s->practModeBox());
    QVERIFY(!gPracticeMode);
    if (answer < 0)
        return;
    // Switching it on asks every time.
    answerPrompt(Answer::Cancel);
    click(s->practModeBox());
    QVERIFY(!gPracticeMode);
    QVERIFY(!s->practModeBox()->value);
}

void TestStartScrn::speechSwitch()
{
    StartScrn *s = openWindow();
    QVERIFY(s);
    click(s->soundOnBox());
    QVERIFY(gSpeechOn);
    click(s->soundOnBox());
    QVERIFY(!gSpeechOn);
    QCOMPARE(Speaker::instance().spoken(), (QStringList{"Speech is on.", "Speech is off."}));

    // The switches live in the program, not in the window: a new start window shows them as left.
    click(s->soundOnBox());
    gPracticeMode = true;
    QVERIFY(s->close());
    StartScrn *again = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(again, eventLimitMs()));
    QVERIFY(again->soundOnBox()->value);
    QVERIFY(again->practModeBox()->value);
}

void TestStartScrn::essaysWaiting_data()
{
    QTest::addColumn<QStringList>("files"); // made in the essay folder; a trailing "/" makes a folder
    QTest::addColumn<bool>("folder");       // whether the essay folder exists at all
    QTest::addColumn<QString>("caption");   // empty: the button is hidden

    QTest::newRow("mixed folder") << QStringList{"a.vsy", "b.VSY", "notes.txt", "c.vsy.bak", "sub.vsy/"} << true
                                  << "Grade 2 Essays";
    QTest::newRow("one") << QStringList{"x.vsy"} << true << "Grade 1 Essays";
    QTest::newRow("empty folder") << QStringList() << true << QString();
    QTest::newRow("no folder") << QStringList() << false << QString();
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("essay%1.vsy").arg(i);
    QTest::newRow("more than 255") << many << true << "Grade 300 Essays";
}

void TestStartScrn::essaysWaiting()
{
    QFETCH(QStringList, files);
    QFETCH(bool, folder);
    QFETCH(QString, caption);

    const QString essays = gPrefs->getDefaultLocations(2) + QStringLiteral("/Essays");
    QDir(essays).removeRecursively();
    if (folder)
        QVERIFY(QDir().mkpath(essays));
    for (const QString &f : files) {
        if (f.endsWith('/'))
            QVERIFY(QDir().mkpath(essays + '/' + f));
        else
            makeFile(essays + '/' + f);
    }
    Opened o;
    StartScrn *s = openWindow(&o);
    QVERIFY(s);
    VTRY_VERIFY(!s->startTimer()->isActive());
    QCOMPARE(s->gradeEssayBtn()->isVisible(), !caption.isEmpty());
    if (!caption.isEmpty()) {
        QCOMPARE(s->gradeEssayBtn()->myCaption, caption);
        QVERIFY(s->gradeEssayBtn()->useDarkBkg);
        QVERIFY(!s->gradeEssayBtn()->isActBtn);
        QCOMPARE(s->gradeEssayBtn()->myTxtSize, 0);
    }
    QVERIFY(o.log.isEmpty());
}

void TestStartScrn::essayAndSampleButtonsAreGated()
{
    const QString essays = gPrefs->getDefaultLocations(2) + QStringLiteral("/Essays");
    QVERIFY(QDir().mkpath(essays));
    makeFile(essays + "/a.vsy");
    gPrefs->setAdminPassword(kAdmin);
    Opened o;
    StartScrn *s = openWindow(&o);
    QVERIFY(s);
    VTRY_VERIFY(s->gradeEssayBtn()->isVisible());
    answerPrompt(Answer::Cancel);
    click(s->gradeEssayBtn());
    answerPrompt(Answer::Cancel);
    click(s->downloadSamplesBtn());
    QVERIFY(o.log.isEmpty());
    QVERIFY(!s->isClosing());
    answerPrompt(Answer::Give);
    click(s->downloadSamplesBtn());
    QCOMPARE(o.log, QStringList{"samples"});
    QVERIFY(!s->isClosing()); // the download window opens over the start window
    answerPrompt(Answer::Give);
    click(s->gradeEssayBtn());
    QCOMPARE(o.log, (QStringList{"samples", "essays"}));
    QVERIFY(s->isClosing()); // the grading window takes its place
}

void TestStartScrn::openingChecks()
{
    // First start window of a run with something to report: the welcome window.
    App &app = App::instance();
    app.isNewLaunch = true;
    app.SetStartUpMsg(QStringLiteral("A new Preferences file was created."), false);
    gPrefs->prBULocation = QDir::tempPath();
    gPrefs->prBUFreq = 86400;
    gPrefs->prBULast = 0; // long ago: a backup is due
    Opened o;
    StartScrn *s = openWindow(&o);
    QVERIFY(s);
    VTRY_VERIFY(!s->startTimer()->isActive());
    QCOMPARE(o.log, (QStringList{"welcome", "backup"}));
    QVERIFY(!app.isNewLaunch);

    // A start window built later in the run: no welcome; the backup check runs again.
    QVERIFY(s->close());
    s = StartScrn::instance();
    VTRY_VERIFY(!s->startTimer()->isActive());
    QCOMPARE(o.log, (QStringList{"welcome", "backup", "backup"}));

    // No backup due: none starts.
    gPrefs->prBUFreq = 0;
    QVERIFY(s->close());
    s = StartScrn::instance();
    VTRY_VERIFY(!s->startTimer()->isActive());
    QCOMPARE(o.log.size(), 3);
}

void TestStartScrn::quitTimer()
{
    // Quit chosen in a window that shows the start window when it closes: the
    // new start window ends the program half a second later, and clears the flag.
    App &app = App::instance();
    app.quitFromSecondaryScrn = true;
    StartScrn *s = openWindow();
    QVERIFY(s);
    QTest::qWait(300); // the program does not end in this time
    QCOMPARE(programEnds, 0);
    VTRY_COMPARE(programEnds, 1);
    QVERIFY(!app.quitFromSecondaryScrn);

    // Without the flag the start window stays.
    QVERIFY(s->close());
    s = StartScrn::instance();
    VTRY_VERIFY(!s->quitStatusTimer()->isActive());
    QCOMPARE(programEnds, 1);

    // Quit chosen in a window that leaves the start window open beneath it: the
    // program ends when the start window is active again, not at some later one.
    app.quitFromSecondaryScrn = true;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(s, &activate);
    QCOMPARE(programEnds, 2);
    QVERIFY(!app.quitFromSecondaryScrn);
}

void TestStartScrn::titleCanvas_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("answer"); // -1: no prompt
    QTest::addColumn<QStringList>("opened");

    const int shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    QTest::newRow("plain click") << 0 << true << -1 << QStringList();
    QTest::newRow("option: welcome") << alt << true << -1 << QStringList{"welcome"};
    QTest::newRow("shift, password given") << shift << true << int(Answer::Give) << QStringList{"transfer"};
    QTest::newRow("shift, prompt cancelled") << shift << true << int(Answer::Cancel) << QStringList();
    QTest::newRow("shift, nothing found") << shift << false << -1 << QStringList();
    QTest::newRow("shift and option: shift only") << (shift | alt) << true << int(Answer::Cancel) << QStringList();
}

void TestStartScrn::titleCanvas()
{
    QFETCH(int, modifiers);
    QFETCH(bool, found);
    QFETCH(int, answer);
    QFETCH(QStringList, opened);

    // The transfer replaces data: the administrator gate comes first.
    gPrefs->setAdminPassword(kAdmin);
    Opened o;
    StartScrn::targets() = recordingTargets(o);
    StartScrn::targets().olderEditionFound = [found] { return found; };
    StartScrn *s = openWindow();
    QVERIFY(s);
    if (answer >= 0)
        answerPrompt(Answer(answer));
    click(s->Canvas1(), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(o.log, opened);
}

void TestStartScrn::updateCheck_data()
{
    QTest::addColumn<QString>("server");   // "web": the test's http.server; "none": nothing listens; "unknown";
                                           // or a raw reply that a server of the test's own sends
    QTest::addColumn<QByteArray>("reply"); // the update information file; empty: there is none (404)
    QTest::addColumn<bool>("asked");       // from the Help menu; otherwise the check at opening
    QTest::addColumn<int>("skipped");
    QTest::addColumn<bool>("versionWindow"); // a new-version window is there to open
    QTest::addColumn<QString>("said");       // the alert shown; empty: none
    QTest::addColumn<bool>("newVersionShown");

    const QByteArray newer = "20200\nPictures in the answers\n&&\nhttp://example.org/Vendrel\n";
    const QString latest = QStringLiteral("You have the latest version.");
    const QString failed = QStringLiteral("An error occurred while checking version. Type: ");
    QTest::newRow("newer, asked") << "web" << newer << true << 0 << true << QString() << true;
    QTest::newRow("newer, at opening") << "web" << newer << false << 0 << true << QString() << true;
    QTest::newRow("newer, skipped") << "web" << newer << true << 20200 << true << latest << false;
    // The announcement is the new-version window's alone: without it nothing is said.
    QTest::newRow("newer, no window to open") << "web" << newer << true << 0 << false << QString() << false;
    QTest::newRow("same, asked") << "web" << QByteArray("20191\n") << true << 0 << true << latest << false;
    QTest::newRow("same, at opening") << "web" << QByteArray("20191\n") << false << 0 << true << QString() << false;
    QTest::newRow("older, CR LF") << "web" << QByteArray("20150\r\nx\r\n") << true << 0 << true << latest << false;
    QTest::newRow("not a number, asked") << "web" << QByteArray("<html>moved</html>\n") << true << 0 << true
                                         << failed + "200 (The reply holds no version number.)" << false;
    QTest::newRow("not a number, at opening")
        << "web" << QByteArray("abc\n") << false << 0 << true << QString() << false;
    QTest::newRow("too large for a version") << "web" << QByteArray("70000\n") << true << 0 << true
                                             << failed + "200 (The reply holds no version number.)" << false;
    QTest::newRow("404, asked") << "web" << QByteArray() << true << 0 << true
                                << failed + "404 (The server answered with status 404.)" << false;
    QTest::newRow("500, asked") << "HTTP/1.1 500 Broken\r\nContent-Length: 0\r\n\r\n"
                                << QByteArray() << true << 0 << true
                                << failed + "500 (The server answered with status 500.)" << false;
    QTest::newRow("reply too large, asked")
        << "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n20200\n"
        << QByteArray() << true << 0 << true << failed + "1007 (The reply was too large.)" << false;
    QTest::newRow("sent elsewhere, asked")
        << "HTTP/1.1 302 Found\r\nLocation: http://example.invalid/VDR/vdrNewVersInfo.txt\r\nContent-Length: 0\r\n\r\n"
        << QByteArray() << true << 0 << true << failed + "11 (The server sent the request to another address.)"
        << false;
    QTest::newRow("404, at opening") << "web" << QByteArray() << false << 0 << true << QString() << false;
    QTest::newRow("no server, asked") << "none" << QByteArray() << true << 0 << true
                                      << failed + "1 (The server did not accept the connection.)" << false;
    QTest::newRow("no server, at opening") << "none" << QByteArray() << false << 0 << true << QString() << false;
    QTest::newRow("no connection, asked")
        << "unknown" << QByteArray() << true << 0 << true << "ERROR: No internet connection found." << false;
}

void TestStartScrn::updateCheck()
{
    QFETCH(QString, server);
    QFETCH(QByteArray, reply);
    QFETCH(bool, asked);
    QFETCH(int, skipped);
    QFETCH(bool, versionWindow);
    QFETCH(QString, said);
    QFETCH(bool, newVersionShown);

    QFile::remove(m_web.root() + "/VDR/vdrNewVersInfo.txt");
    if (!reply.isEmpty())
        m_web.put("VDR/vdrNewVersInfo.txt", reply);
    WebServers::RawServer raw(server.toLatin1());
    const QString url = server == "web"       ? m_web.url().toString()
                        : server == "none"    ? QStringLiteral("http://127.0.0.1:%1").arg(WebServers::freePort())
                        : server == "unknown" ? QStringLiteral("http://vendrel-server.invalid")
                                              : raw.url().toString();
    qputenv("VENDREL_SERVER_URL", url.toUtf8());
    gPrefs->prSkippedVersion = quint16(skipped);
    App::instance().isNewLaunch = !asked;

    Opened o;
    StartScrn::targets() = recordingTargets(o);
    if (!versionWindow)
        StartScrn::targets().newVersion = nullptr;
    StartScrn *s = openWindow();
    QVERIFY(s);
    VTRY_VERIFY(!s->startTimer()->isActive());
    if (asked) {
        chooseMenu(s, QStringLiteral("HelpCheckForUpgrade"));
        QVERIFY(!s->findChildren<VersionCheck *>().isEmpty());
    }
    VTRY_VERIFY(s->findChildren<VersionCheck *>().isEmpty());

    QStringList alerts;
    for (const ScriptedPrompter::Shown &shown : env->prompter.shown())
        if (shown.kind == "alert")
            alerts << shown.text;
    QCOMPARE(alerts, said.isEmpty() ? QStringList() : QStringList{said});
    const QStringList shownVersion = o.log.filter("newVersion");
    QCOMPARE(shownVersion.size(), newVersionShown ? 1 : 0);
    if (newVersionShown) // every line handed on, line 0 included
        QCOMPARE(shownVersion.first(),
                 QStringLiteral("newVersion 20200|Pictures in the answers|&&|http://example.org/Vendrel|"));
    QCOMPARE(s->userSelectedUpgrade, asked);
}

void TestStartScrn::menuCommands()
{
    gPrefs->setAdminPassword(kAdmin);
    Opened o;
    StartScrn *s = openWindow(&o);
    QVERIFY(s);
    chooseMenu(s, QStringLiteral("HelpAboutVendrel"));
    chooseMenu(s, QStringLiteral("FileBackupNow"));
    chooseMenu(s, QStringLiteral("HelpHelp"));
    chooseMenu(s, QStringLiteral("HelpHelp"));
    chooseMenu(s, QStringLiteral("HelpSetEmail"));
    answerPrompt(Answer::Cancel);
    chooseMenu(s, QStringLiteral("EditPreferences"));
    answerPrompt(Answer::Give);
    chooseMenu(s, QStringLiteral("EditPreferences"));
    QCOMPARE(o.log, (QStringList{"about", "backup", "help 0", "help 0", "emailSettings", "preferences"}));
    QVERIFY(s->isVisible());
    chooseMenu(s, QStringLiteral("FileQuit"));
    QCOMPARE(programEnds, 1);
    // The items the start window leaves to the bar: no handler of its own.
    for (const char *item : {"FileClose", "FilePrint", "FileImportNames", "FileExportNames"})
        QVERIFY2(!menuEnabled(s, QString::fromLatin1(item)), item);
}

void TestStartScrn::pageSetupCancelKeepsSetup()
{
    StartScrn *s = openWindow();
    QVERIFY(s);
    env->prompter.queuePageSetup(QStringLiteral("A4 portrait"));
    chooseMenu(s, QStringLiteral("FilePageSetup"));
    QCOMPARE(gPrinterSettings, QStringLiteral("A4 portrait"));
    env->prompter.queuePageSetup(QString(), false);
    chooseMenu(s, QStringLiteral("FilePageSetup"));
    QCOMPARE(gPrinterSettings, QStringLiteral("A4 portrait"));
}

void TestStartScrn::adminPasswordThatCannotBeHashed_data()
{
    QTest::addColumn<bool>("inKeyring");
    QTest::newRow("an earlier version's settings file") << false;
    QTest::newRow("the keyring alone") << true;
}

// Where OpenSSL refuses the derivation (start/tst_startScrn_nullProvider), the administrator
// password an earlier version left, clear in its settings file or in the keyring alone,
// cannot be turned into a hash: the program says so in OpenSSL's words, starts, and guards
// its buttons with the password where it was, at this start and the next, after a quit
// that wrote the settings.
void TestStartScrn::adminPasswordThatCannotBeHashed()
{
    if (!RefusedHashing::refused())
        QSKIP("OpenSSL derives hashes here; run with OPENSSL_CONF naming the null provider");
    QFETCH(bool, inKeyring);
    const QString told =
        inKeyring ? QStringLiteral("The administrator password was left in the desktop's keyring, because passwords "
                                   "cannot be hashed on this computer.")
                  : QStringLiteral("The administrator password was kept as an earlier version stored it, because "
                                   "passwords cannot be hashed on this computer.");
    CredentialStore &store = CredentialStore::instance();
    if (inKeyring) {
        store.store(vdrPrefs::adminPasswordEntry(), kAdmin);
    } else {
        PrefsFixture::Fields older;
        older.version = 20131; // passwords scrambled
        older.passWord = scrambleStr(kAdmin).toUtf8();
        PrefsFixture::writeBytes(vdrPrefs::settingsFilePath(), PrefsFixture::build(older));
    }
    App &app = App::instance();
    // The start window is opened after each start, as the program opens it.
    QVERIFY(StartScrn::instance()->close());
    Opened o;
    for (int start = 1; start <= 2; ++start) {
        const qsizetype before = env->prompter.messages().size();
        DBCtrl::closeDatabase();
        app.Event_Open();
        app.isNewLaunch = false; // the first launch's checks are another test's
        // The settings file's password is told of as the program starts, the keyring's when it is first needed.
        QCOMPARE(env->prompter.messages().size(), before + (inKeyring ? 0 : 1));
        o.log.clear();
        StartScrn *s = openWindow(&o);
        QVERIFY(s);
        bool warned = false;
        answerPrompt(Answer::WrongThenGive, &warned);
        click(s->startBtn(5));
        QCOMPARE(o.log, QStringList{"preferences"});
        QVERIFY(warned);
        QCOMPARE(env->prompter.messages().mid(before), QStringList{told});
        const QString explanation = env->prompter.shown().constLast().explanation;
        QVERIFY2(explanation.startsWith(QStringLiteral("OpenSSL, the system's encryption library, answered: error:")),
                 qPrintable(explanation));

        // A setting changed in the run: the program writes the settings as it quits.
        gPrefs->prefFileDirty = true;
        app.Event_Close();
        QVERIFY(!gPrefs->prefFileDirty);
        vdrPrefs written{vdrPrefs::NoLoad{}};
        BinaryReader in(PrefsFixture::readBytes(vdrPrefs::settingsFilePath()));
        QVERIFY(written.readCurrentPrefs(in));
        // Where it was, as it was: never put into the file from the keyring.
        QCOMPARE(written.prPassWord, inKeyring ? QString() : kAdmin);
        QString kept;
        QCOMPARE(store.fetch(vdrPrefs::adminPasswordEntry(), kept), CredentialStore::Status::Ok);
        QCOMPARE(kept, kAdmin);
        QVERIFY(s->close());
    }
}

VENDREL_WINDOW_TEST_MAIN(TestStartScrn)
#include "tst_startScrn.moc"
