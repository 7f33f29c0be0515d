#include "support/WindowTest.h"
#include "support/EventLimit.h"
#include "support/EventWatch.h"
#include "support/Screenshot.h"
#include "support/TestClock.h"

#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/VendrelWindow.h"
#include "controls/getStrInput.h"
#include "controls/menus/NamedMenuBar.h"
#include "controls/newCnvBtn.h"
#include "maintenance/expReporterScrn.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/widgets/WidgetPrompter.h"
#include "start/StartScrn.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimerEvent>
#include <QWindow>

LinkRecorder &LinkRecorder::instance()
{
    static LinkRecorder *recorder = new LinkRecorder;
    return *recorder;
}

LinkRecorder::LinkRecorder()
{
    for (const char *scheme : {"http", "https", "mailto", "file", "dict"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
}

void prepareWindowTestProcess()
{
    prepareTestProcess();
    prepareOffscreenScreen();
}

void prepareOffscreenScreen()
{
    // One screen of 1600 x 1000 at 96 dpi, with window frames that take no room.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        static QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/screen.json");
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(R"({"windowFrameMargins": false, "screens": [{"name": "test", "x": 0, "y": 0,
                "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
        }
    }
}

namespace {
QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform says on every window that it cannot pass size hints on.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

void WindowTest::init()
{
    if (!g_previousHandler)
        g_previousHandler = qInstallMessageHandler(quietHandler);
    using namespace Globals;
    env = std::make_unique<TestEnvironment>();
    programEnds = 0;
    errorReports.clear();
    windowReports.clear();
    m_reportsExpected = 0;
    m_expected.clear();
    m_unexpected.clear();
    LinkRecorder::instance().clear();

    // A wiped home: no settings file, no storage folders, no database, no secrets.
    DBCtrl::closeDatabase();
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).removeRecursively();
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/NWS"))
        .removeRecursively();
    CredentialStore &store = CredentialStore::instance();
    store.setServiceName(ownKeyringService(QStringLiteral("vendrel-test-") + QCoreApplication::applicationName()));
    // The keyring outlives the wiped home: an administrator password an earlier test
    // function of this program left there would put every window behind it. (Tests
    // of the e-mail password look after that entry themselves.)
    store.remove(vdrPrefs::adminPasswordEntry());
    store.clearMemory();

    App &app = App::instance();
    app.SetStartUpMsg(QString(), true);
    app.quitFromSecondaryScrn = false;
    app.myClickedFile.clear();
    gPracticeMode = gSpeechOn = gPasswordSet = gIsTesting = false;
    gPrinterSettings.clear();
    gPause.clear(); // speech has its pause once a window has primed it, as at the program's start
    gCurQuiz.reset();
    gCurTester.reset();
    TestClock::uninstall();
    renewToday();
    StartScrn::targets() = StartScrn::programTargets();
    StartScrn::makeHub();
    VendrelWindow::setEndProgram([this] { ++programEnds; });
    NamedMenuBar::setQuitProgram([this] { ++programEnds; });
    app.showErrorReport = [this](const QString &report) {
        if (m_reportsExpected <= 0) {
            errorReports << report;
            return;
        }
        --m_reportsExpected;
        windowReports << report;
        expReporterScrn::showReport(report);
    };

    // No test reaches past this machine: the server's address is a port nothing listens on.
    qputenv("VENDREL_SERVER_URL", "http://127.0.0.1:9");
    app.Event_Open();
    // Closing a test's last window must not end the test program.
    qApp->setQuitOnLastWindowClosed(false);

    m_watchdog.setInterval(20);
    connect(&m_watchdog, &QTimer::timeout, this, &WindowTest::watch, Qt::UniqueConnection);
    m_watchdog.start();
    setUpTest();
}

void WindowTest::cleanup()
{
    EventLimit::noteFunctionEnd();
    tearDownTest();
    // Every window of the test goes, so the next test starts with none. Closing
    // or deleting one window can delete others (its menus, its dialogs) or show
    // the start window again, so each pass works from guarded pointers and a
    // second pass takes what the first one brought up.
    const auto topLevels = [] {
        QList<QPointer<QWidget>> list;
        for (QWidget *w : QApplication::topLevelWidgets())
            list << w;
        return list;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const QPointer<QWidget> &w : topLevels())
            if (w)
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget> &w : topLevels())
            if (w && qobject_cast<VendrelWindow *>(w.data()))
                delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    m_watchdog.stop();
    App::instance().showErrorReport = nullptr;

    const QStringList unexpected = m_unexpected;
    const QStringList reports = errorReports;
    QStringList missing;
    for (const Expected &e : std::as_const(m_expected))
        missing << e.name;
    if (m_reportsExpected > 0)
        missing << QStringLiteral("%1 error report(s)").arg(m_reportsExpected);
    m_reportsExpected = 0;
    m_expected.clear();
    env->checkNoUnexpectedDialogs();
    env.reset();
    if (!unexpected.isEmpty())
        QFAIL(qPrintable(QStringLiteral("unexpected modal windows: ") + unexpected.join(QStringLiteral("; "))));
    if (!reports.isEmpty())
        QFAIL(qPrintable(QStringLiteral("error reports: ") + reports.join(QStringLiteral("; "))));
    if (!missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("expected modal windows never came: ") + missing.join(QStringLiteral("; "))));
}

void WindowTest::expectModal(const QString &name, std::function<void(QWidget *)> steps)
{
    m_expected.append({name, std::move(steps)});
}

void WindowTest::chooseColourThroughTheChooser(QWidget *well, const QColor &colour)
{
    WidgetPrompter real;
    Prompter *scripted = Prompter::install(&real);
    const auto back = qScopeGuard([scripted] { Prompter::install(scripted); });
    bool answered = false;
    expectModal(QStringLiteral("QColorDialog"), [colour, &answered](QWidget *w) {
        auto *d = qobject_cast<QColorDialog *>(w);
        QVERIFY(d);
        d->setCurrentColor(colour);
        auto *buttons = d->findChild<QDialogButtonBox *>();
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Ok));
        click(buttons->button(QDialogButtonBox::Ok));
        answered = true;
    });
    click(well);
    QVERIFY2(answered, "the colour chooser never came");
}

void WindowTest::answerTextPrompt(const QString &proposal, const QString &answer,
                                  std::function<void(const QString &question)> checkQuestion)
{
    expectModal(QStringLiteral("getStrInput"), [=](QWidget *d) {
        auto *s = qobject_cast<getStrInput *>(d);
        QVERIFY(s);
        if (checkQuestion) {
            checkQuestion(s->promptFld()->text());
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(s->inputFld()->text(), proposal);
        if (answer.isEmpty()) {
            click(s->cancelBtn());
            return;
        }
        s->inputFld()->setText(answer);
        click(s->acceptBtn());
    });
}

void WindowTest::watch()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    const bool expected = !m_expected.isEmpty() && (modal->inherits(qPrintable(m_expected.first().name)) ||
                                                    modal->objectName() == m_expected.first().name);
    // Steps on a modal window may open another over it (a window's dialog): one
    // expected is answered by its own steps; any other is left to those steps.
    if (m_inSteps && (!expected || m_stepsOn.contains(modal)))
        return;
    const QString cls = QString::fromLatin1(modal->metaObject()->className());
    if (expected) {
        const Expected e = m_expected.takeFirst();
        QPointer<QWidget> w = modal;
        m_inSteps = true;
        m_stepsOn.append(w);
        // From a timer of their own: a timer is not fired again while its own
        // handler runs, and this watch must go on over a window the steps open.
        // The window stays the steps' own while it is closed after them: a close that
        // waits (the keyring storing what the window saves) is no new window.
        QTimer::singleShot(0, this, [this, e, w] {
            if (w)
                e.steps(w);
            if (w && w->isVisible())
                w->close();
            // Steps nest, the latest innermost: this window's entry is the last (null when the close deleted it).
            m_stepsOn.removeLast();
            m_inSteps = !m_stepsOn.isEmpty();
        });
        return;
    }
    // What the window says names its cause in the failure, not only its kind.
    QStringList said;
    for (const QLabel *l : modal->findChildren<QLabel *>())
        if (l->isVisibleTo(modal) && !l->text().isEmpty())
            said << l->text();
    for (const QTextEdit *e : modal->findChildren<QTextEdit *>())
        if (e->isVisibleTo(modal) && !e->toPlainText().isEmpty())
            said << e->toPlainText();
    m_unexpected << cls + QStringLiteral(" \"") + modal->windowTitle() + u'"' +
                        (said.isEmpty() ? QString() : QStringLiteral(": ") + said.join(QStringLiteral(" | ")));
    modal->close();
}

void WindowTest::chooseMenu(QWidget *window, const QString &item)
{
    NamedMenuBar *bar = NamedMenuBar::of(window);
    QVERIFY2(bar, "the window has no menu bar");
    bar->updateMenuItems();
    QAction *a = bar->item(item);
    QVERIFY2(a, qPrintable(QStringLiteral("no menu item ") + item));
    QVERIFY2(a->isEnabled(), qPrintable(QStringLiteral("the menu item is disabled: ") + item));
    QVERIFY(bar->choose(item));
}

bool WindowTest::menuEnabled(QWidget *window, const QString &item)
{
    NamedMenuBar *bar = NamedMenuBar::of(window);
    if (!bar)
        return false;
    bar->updateMenuItems();
    QAction *a = bar->item(item);
    return a && a->isEnabled();
}

QRect WindowTest::visiblePart(QWidget *w)
{
    if (!w || !w->isVisible())
        return {};
    // Each widget paints and takes the mouse only inside its parent, so the part left
    // after cutting by every parent is what shows.
    QRect part = w->rect();
    QPoint offset; // of w in the current parent's coordinates
    for (QWidget *p = w; !p->isWindow(); p = p->parentWidget()) {
        offset += p->pos();
        part &= p->parentWidget()->rect().translated(-offset);
        if (part.isEmpty())
            return {};
    }
    return part;
}

QWidget *WindowTest::onTopAt(QWidget *window, QPoint pos)
{
    if (!window || !window->rect().contains(pos))
        return nullptr;
    // The same search the window makes for a mouse press it receives.
    QWidget *w = window->childAt(pos);
    return w ? w : window;
}

QString WindowTest::describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    QString text;
    if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    QString d = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        d += QStringLiteral(" ") + w->objectName();
    if (!text.isEmpty())
        d += QStringLiteral(" \"") + text.left(40) + u'"';
    return d;
}

QString WindowTest::whyNotReachable(QWidget *w, QPoint pos)
{
    if (!w)
        return QStringLiteral("no control");
    if (!w->isVisible())
        return describe(w) + QStringLiteral(" is not shown");
    const QRect part = visiblePart(w);
    if (!part.contains(pos))
        return QStringLiteral("the point (%1, %2) lies outside the visible part of %3")
            .arg(pos.x())
            .arg(pos.y())
            .arg(describe(w));
    QWidget *window = w->window();
    QWidget *top = onTopAt(window, w->mapTo(window, pos));
    if (top == w || w->isAncestorOf(top))
        return {};
    return describe(w) + QStringLiteral(" lies under ") + describe(top) +
           QStringLiteral(" at (%1, %2)").arg(pos.x()).arg(pos.y());
}

namespace {
enum class Mouse { Click, DoubleClick, Press, Release };

// One mouse event handed to the window as the platform hands it a real one. Unlike
// QTest's own window functions this does not run the event loop afterwards: a window
// that a click closes is deleted when the test next lets the loop run, as it was when
// tests sent their clicks to the widgets.
void sendToWindow(QWindow *window, QPoint at, Qt::MouseButton button, QEvent::Type type,
                  Qt::KeyboardModifiers modifiers, bool spaceFromNextClick = true)
{
    QTest::lastMouseTimestamp += 1;
    if (type == QEvent::MouseButtonPress)
        QTestPrivate::qtestMouseButtons.setFlag(button, true);
    else if (type == QEvent::MouseButtonRelease)
        QTestPrivate::qtestMouseButtons.setFlag(button, false);
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), QTestPrivate::qtestMouseButtons,
                        type == QEvent::MouseMove ? Qt::NoButton : button, type, modifiers, QTest::lastMouseTimestamp);
    // Two clicks in a row are two clicks, not a double click.
    if (type == QEvent::MouseButtonRelease && spaceFromNextClick)
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

void mouseThroughWindow(QWidget *w, QPoint pos, Qt::KeyboardModifiers modifiers, Qt::MouseButton button, Mouse what,
                        const char *file, int line)
{
    if (!w) {
        QTest::qFail("no control to click", file, line);
        return;
    }
    if (what != Mouse::Release) {
        const QString why = WindowTest::whyNotReachable(w, pos);
        if (!why.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("a user cannot click there: ") + why), file, line);
            return;
        }
    }
    QPointer<QWindow> window = w->window()->windowHandle();
    if (!window) {
        QTest::qFail(qPrintable(WindowTest::describe(w) + QStringLiteral(" has no window on the screen")), file, line);
        return;
    }
    const QPoint at = w->mapTo(w->window(), pos);
    const QString name = WindowTest::describe(w);
    // Whether a mouse press reached w or one of its children.
    const QPointer<QWidget> target = w;
    EventWatch watch([target](QObject *o, QEvent *e) {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
            return false;
        auto *reached = qobject_cast<QWidget *>(o);
        return reached && target && (reached == target || target->isAncestorOf(reached));
    });
    const auto send = [&](QEvent::Type type, bool space = true) {
        if (window)
            sendToWindow(window, at, button, type, modifiers, space);
    };
    if (what == Mouse::Release) {
        send(QEvent::MouseButtonRelease);
        return;
    }
    // The pointer comes to the point before the button goes down.
    send(QEvent::MouseMove);
    if (what == Mouse::DoubleClick) {
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease, false);
    }
    send(QEvent::MouseButtonPress);
    if (what != Mouse::Press)
        send(QEvent::MouseButtonRelease);
    if (!watch.seen())
        QTest::qFail(qPrintable(QStringLiteral("the press never reached ") + name +
                                QStringLiteral(" (is a modal window in the way?)")),
                     file, line);
}
} // namespace

void WindowTest::click(QWidget *w, Qt::KeyboardModifiers modifiers, const char *file, int line)
{
    mouseThroughWindow(w, visibleCentre(w), modifiers, Qt::LeftButton, Mouse::Click, file, line);
}

void WindowTest::clickAt(QWidget *w, QPoint pos, Qt::KeyboardModifiers modifiers, Qt::MouseButton button,
                         const char *file, int line)
{
    mouseThroughWindow(w, pos, modifiers, button, Mouse::Click, file, line);
}

void WindowTest::doubleClickAt(QWidget *w, QPoint pos, Qt::KeyboardModifiers modifiers, const char *file, int line)
{
    mouseThroughWindow(w, pos, modifiers, Qt::LeftButton, Mouse::DoubleClick, file, line);
}

void WindowTest::pressAt(QWidget *w, QPoint pos, Qt::KeyboardModifiers modifiers, const char *file, int line)
{
    mouseThroughWindow(w, pos, modifiers, Qt::LeftButton, Mouse::Press, file, line);
}

void WindowTest::releaseAt(QWidget *w, QPoint pos, Qt::KeyboardModifiers modifiers, const char *file, int line)
{
    mouseThroughWindow(w, pos, modifiers, Qt::LeftButton, Mouse::Release, file, line);
}

QString WindowTest::screenshot(QWidget *w, const QString &name)
{
    const QString problem = saveScreenshot(w, name);
    if (!problem.isEmpty())
        QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
    return QStringLiteral(VENDREL_BINARY_DIR "/screenshots/") + name + QStringLiteral(".png");
}

QString WindowTest::shownTitle(QWidget *window)
{
    // Qt hands the platform window the title with the mark applied.
    if (!window || !window->windowHandle())
        return QStringLiteral("(not shown)");
    return window->windowHandle()->title();
}

bool WindowTest::fireTimer(QObject *owner, const QString &name)
{
    auto *timer = owner ? owner->findChild<QTimer *>(name) : nullptr;
    if (!timer || !timer->isActive())
        return false;
    QTimerEvent due(timer->timerId());
    QCoreApplication::sendEvent(timer, &due);
    return true;
}

QWidget *WindowTest::topWindow(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

void WindowTest::startWithOwnPasswords(const QString &service)
{
    CredentialStore &store = CredentialStore::instance();
    store.setServiceName(ownKeyringService(service));
    store.remove(vdrPrefs::adminPasswordEntry());
    store.remove(vdrPrefs::emailPasswordEntry());
    store.clearMemory();
    Globals::gPrefs->setAdminPassword(QString());
    Globals::gPrefs->setEmailPassword(QString());
}

QString WindowTest::emailPassword()
{
    QString password;
    if (Globals::gPrefs)
        Globals::gPrefs->emailPassword(password);
    return password;
}

bool WindowTest::keyringAnswers()
{
    CredentialStore &store = CredentialStore::instance();
    QString text;
    const bool ok = store.store(QStringLiteral("probe"), QStringLiteral("x")) == CredentialStore::Status::Ok &&
                    store.fetch(QStringLiteral("probe"), text) == CredentialStore::Status::Ok;
    store.remove(QStringLiteral("probe"));
    store.clearMemory();
    return ok;
}
