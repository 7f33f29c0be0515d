// ctest: busy
// The windows that belong to another window, under a real window manager (openbox,
// started by this program on its own X server): the printed document window, modal
// to the quiz editor, can be neither lost nor left behind; the floating windows (the
// editor's find window, the special-character palette, the printed document's find)
// stay above the window they serve while the user clicks them; a window that stays
// open after its message is in front again. What the window manager does is read
// back as a pager reads it (xprop), and the pointer is the X server's (xdotool).
// Offscreen, where no window manager stacks anything, the cases skip.

#include "EditorWindow.h"
#include "LayoutQuiz.h"

#include "support/EventLimit.h"
#include "support/EventWatch.h"
#include "support/WindowManager.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/Globals.h"
#include "controls/ghostEF.h"
#include "controls/newCnvBtn.h"
#include "editor/create2.h"
#include "editor/findScrn.h"
#include "exchange/SampleDLScrn.h"
#include "panels/MultCtr.h"
#include "platform/Prompter.h"
#include "platform/widgets/PagedText.h"
#include "platform/widgets/PgDocument.h"
#include "platform/widgets/WidgetPrompter.h"
#include "printing/RTFScrnFind.h"
#include "printing/printerRTFScrn.h"
#include "start/StartScrn.h"
#include "styles/PaletteCell.h"
#include "styles/specCharPallet.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>

#include <optional>

using namespace Globals;

namespace {
// What an X client tool prints, or empty when it failed.
QString run(const QString &program, const QStringList &args, bool *ok = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool done = p.waitForFinished(eventLimitMs()) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? QString::fromLocal8Bit(p.readAllStandardOutput()) : QString();
}

// Asks what a pager or the user's pointer does through xdotool; false when it failed.
bool xdotool(const QStringList &args)
{
    bool ok = false;
    run(QStringLiteral("xdotool"), args, &ok);
    return ok;
}

QString hex(WId id)
{
    return QStringLiteral("0x%1").arg(quint64(id), 0, 16);
}

// The window numbers a property of window (or of the root window) lists, in order.
QList<quint64> windows(const QString &property, WId window = 0)
{
    const QStringList target = window ? QStringList{QStringLiteral("-id"), hex(window)} : QStringList{"-root"};
    const QString out = run(QStringLiteral("xprop"), target + QStringList{property});
    QList<quint64> ids;
    static const QRegularExpression number(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = number.globalMatch(out.section(u'#', 1)); it.hasNext();)
        ids << it.next().captured().toULongLong(nullptr, 16);
    return ids;
}

// The number a cardinal property holds; -1 when it is not set.
qint64 cardinal(const QString &property, WId window = 0)
{
    const QStringList target = window ? QStringList{QStringLiteral("-id"), hex(window)} : QStringList{"-root"};
    const QString out = run(QStringLiteral("xprop"), target + QStringList{property});
    const auto m = QRegularExpression(QStringLiteral("= (\\d+)")).match(out);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// The window w is transient for (WM_TRANSIENT_FOR), 0 for none.
quint64 transientFor(QWidget *w)
{
    const QList<quint64> ids = windows(QStringLiteral("WM_TRANSIENT_FOR"), w->winId());
    return ids.isEmpty() ? 0 : ids.first();
}

// Whether the window manager stacks upper above lower (_NET_CLIENT_LIST_STACKING, bottom first).
bool stackedAbove(QWidget *upper, QWidget *lower)
{
    const QList<quint64> order = windows(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
    const qsizetype u = order.indexOf(quint64(upper->winId()));
    const qsizetype l = order.indexOf(quint64(lower->winId()));
    return u >= 0 && l >= 0 && u > l;
}

// Whether the X server shows w now: mapped and on the desktop shown.
bool onScreen(QWidget *w)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hex(w->winId())});
    const qint64 desktop = cardinal(QStringLiteral("_NET_WM_DESKTOP"), w->winId());
    return info.contains(QStringLiteral("IsViewable")) &&
           (desktop == cardinal(QStringLiteral("_NET_CURRENT_DESKTOP")) || desktop == 0xFFFFFFFF);
}

QString describeStack(QWidget *a, QWidget *b)
{
    QStringList ids;
    for (quint64 id : windows(QStringLiteral("_NET_CLIENT_LIST_STACKING")))
        ids << QStringLiteral("0x%1").arg(id, 0, 16);
    const auto desktop = [](QWidget *w) {
        return QString::number(cardinal(QStringLiteral("_NET_WM_DESKTOP"), w->winId()));
    };
    return QStringLiteral(
               "%1 is %2 on desktop %3, %4 is %5 on desktop %6, desktop %7 shown; stacking from the bottom: %8")
        .arg(WindowTest::describe(a), hex(a->winId()), desktop(a), WindowTest::describe(b), hex(b->winId()), desktop(b),
             QString::number(cardinal(QStringLiteral("_NET_CURRENT_DESKTOP"))), ids.join(u' '));
}

// Presses and lets go the pointer's first button over the centre of w (moved by offset), as the
// user's pointer does (the X server sends the press to whatever window is on top there).
bool pointerClick(QWidget *w, QPoint offset = {})
{
    const QPoint at = w->mapToGlobal(WindowTest::visibleCentre(w) + offset);
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// Where a text's selection starts and ends, or its caret stands.
QString selection(const QTextCursor &c)
{
    return QStringLiteral("%1-%2").arg(c.selectionStart()).arg(c.selectionEnd());
}

// Saves what the X server shows around w and the window it belongs to, frames included, as
// <build folder>/screenshots/<name>.png: the stacking as the user sees it.
void saveScreen(QWidget *w, QWidget *owner, const QString &name)
{
    QScreen *screen = w->screen();
    QVERIFY(screen);
    const QRect around = (w->frameGeometry() | owner->frameGeometry()).adjusted(-8, -8, 8, 8) & screen->geometry();
    const QString dir = QStringLiteral(VENDREL_BINARY_DIR "/screenshots");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(screen->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                .save(dir + u'/' + name + QStringLiteral(".png"), "PNG"));
}

// Puts mutter in openbox's place, held in mutter, when manager names it; false when it cannot run here.
bool managedBy(const QString &manager, std::optional<WindowManager::Mutter> &mutter)
{
    if (!manager.startsWith(QLatin1String("mutter")))
        return true;
    mutter.emplace();
    return mutter->up();
}

// Whether w is the active window as the user sees it: the window manager has given it the keyboard,
// and the program takes it for active. The program takes a window for active as soon as it asks for
// that; a window manager that comes to the request late leaves the keyboard meanwhile with the window
// before, and a click on that one then changes nothing the program hears of.
bool activeForTheUser(QWidget *w)
{
    return QApplication::activeWindow() == w && WindowManager::active(w);
}

// Types text into field once its window is the active one and the field has the keyboard, as the
// user's keys reach it: until then a field may still hold its grey prompt as text (it drops the
// prompt as it takes the focus), and keys sent before would be typed after it. The window manager
// has then done with the activation too (a click elsewhere before would race it). True once the
// field holds text; false, with what stood in the way in why, otherwise.
bool typeWhenActive(QLineEdit *field, const QString &text, QString *why)
{
    if (!waitForEvent([field] { return activeForTheUser(field->window()) && field->hasFocus(); }) ||
        !WindowManager::sync()) {
        *why = QStringLiteral("%1 never took the keyboard: the active window is %2 (for the window manager: %3), the "
                              "focus on %4")
                   .arg(WindowTest::describe(field), WindowTest::describe(QApplication::activeWindow()),
                        WindowManager::active(field->window()) ? QStringLiteral("that one") : QStringLiteral("another"),
                        WindowTest::describe(QApplication::focusWidget()));
        return false;
    }
    QTest::keyClicks(field, text);
    *why =
        QStringLiteral("%1 holds \"%2\" after \"%3\" was typed").arg(WindowTest::describe(field), field->text(), text);
    return field->text() == text;
}

// Until the window manager has framed w and the program knows where it stands.
bool framed(QWidget *w)
{
    return QTest::qWaitForWindowExposed(w, eventLimitMs()) &&
           waitForEvent([w] { return WindowManager::frameExtents(w).top() > 0 && WindowManager::placeKnown(w); });
}
} // namespace

class TestOwnedWindows : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void printWindowComesBackWithItsEditor_data();
    void printWindowComesBackWithItsEditor();
    void floatingWindowStaysInFrontWhileClicked_data();
    void floatingWindowStaysInFrontWhileClicked();
    void samplesStayInFrontAfterTheirMessage();

protected:
    void setUpTest() override { App::instance().isNewLaunch = false; }
    void tearDownTest() override
    {
        // The next case starts on the first desktop, whatever this one moved.
        xdotool({QStringLiteral("set_desktop"), QStringLiteral("0")});
        Prompter::install(&env->prompter);
    }

private:
    // The editor on a quiz of three choice questions, the first reading text.
    static create2 *editorOn(const QString &text = {})
    {
        create2 *e = showEditor();
        if (!e)
            return nullptr;
        e->initNewQuiz();
        vdrQuiz &quiz = makeLayoutQuiz(QStringLiteral("Birds.vdr2"), QStringLiteral("000"));
        for (qData &q : quiz.getMyData())
            q.setCurrentText(2, Rtf::fromPlainText(QStringLiteral("Another answer")));
        if (!text.isEmpty())
            quiz.getMyData()[0].setCurrentText(0, Rtf::fromPlainText(text));
        showInEditor(e, gCurQuiz, 0);
        return framed(e) ? e : nullptr;
    }
    // Runs steps on the printed document window as the editor's Print opens it (the
    // headings continued), once the window manager has framed it; true once they ran and
    // the window has gone.
    bool withPrintWindow(create2 *e, std::function<void(printerRTFScrn *)> steps)
    {
        expectModal(QStringLiteral("getQuesHeaderScrn"),
                    [](QWidget *d) { WindowTest::click(find<newCnvBtn>(d, QStringLiteral("contBtn"))); });
        bool ran = false;
        QPointer<QWidget> window;
        expectModal(QStringLiteral("printerRTFScrn"), [&](QWidget *w) {
            ran = true;
            window = w;
            auto *p = qobject_cast<printerRTFScrn *>(w);
            if (p && framed(p))
                steps(p);
            else
                QTest::qFail("the printed document window was never framed", __FILE__, __LINE__);
        });
        chooseMenu(e, QStringLiteral("FilePrint"));
        return waitForEvent([&] { return ran && !window; });
    }
};

void TestOwnedWindows::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (the X11 run of this test starts one)");
    QVERIFY2(WindowManager::running(), "openbox did not start (scripts/setup installs it, xdotool and xprop)");
}

void TestOwnedWindows::printWindowComesBackWithItsEditor_data()
{
    QTest::addColumn<QString>("manager");
    QTest::addColumn<QString>("away"); // how the window manager takes the print window off the screen
    QTest::newRow("openbox, minimised") << QStringLiteral("openbox") << QStringLiteral("minimise");
    QTest::newRow("openbox, moved to another desktop") << QStringLiteral("openbox") << QStringLiteral("desktop");
    QTest::newRow("mutter, minimised") << QStringLiteral("mutter") << QStringLiteral("minimise");
}

// The print window is modal to the editor: whatever the window manager does with it,
// the editor the user comes back to brings it back, and once it is closed the editor answers.
void TestOwnedWindows::printWindowComesBackWithItsEditor()
{
    QFETCH(QString, manager);
    QFETCH(QString, away);
    std::optional<WindowManager::Mutter> mutter;
    if (!managedBy(manager, mutter))
        QSKIP("mutter cannot run here (not installed, or no session bus)");
    const bool openbox = !mutter;
    create2 *e = editorOn();
    QVERIFY(e);
    QVERIFY(withPrintWindow(e, [&](printerRTFScrn *w) {
        VTRY_VERIFY2(stackedAbove(w, e), qPrintable(describeStack(w, e)));
        if (away == QLatin1String("minimise")) {
            WindowManager::askMinimise(w);
            // openbox takes a window down with the one it is transient for. mutter minimises no
            // dialog tied to the window it blocks, and tells nothing of a request it refuses: a
            // window it did take down would be off the screen within this moment, a check that
            // nothing happens, not a wait.
            if (openbox)
                VTRY_COMPARE(WindowManager::state(w), WindowManager::State::Minimised);
            else
                (void)QTest::qWaitFor([w] { return !onScreen(w); }, 1000);
        } else {
            QVERIFY(xdotool({QStringLiteral("set_desktop_for_window"), hex(w->winId()), QStringLiteral("1")}));
            VTRY_COMPARE(cardinal(QStringLiteral("_NET_WM_DESKTOP"), w->winId()), qint64(1));
        }
        QVERIFY(WindowManager::sync());
        if (openbox)
            VTRY_VERIFY(!onScreen(w));
        // The user goes back to the editor (its taskbar entry): the window it waits for comes with it.
        QVERIFY(xdotool({QStringLiteral("windowactivate"), hex(e->winId())}));
        QVERIFY(WindowManager::sync());
        VTRY_VERIFY2(onScreen(w) && onScreen(e), qPrintable(describeStack(w, e)));
        QCOMPARE(WindowManager::state(w), WindowManager::State::Normal);
        VTRY_VERIFY2(stackedAbove(w, e), qPrintable(describeStack(w, e)));
        saveScreen(w, e, QStringLiteral("ownedWindows-printWindowBack-%1-%2").arg(manager, away));
        QCOMPARE(transientFor(w), quint64(e->winId()));
        QPointer<printerRTFScrn> guard = w;
        QVERIFY(pointerClick(w->findChild<newCnvBtn *>(QStringLiteral("closeBtn"))));
        VTRY_VERIFY(!guard);
    }));
    // The editor takes the pointer again: the next arrow shows the second question.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(pointerClick(e->nextBtn()));
    VTRY_COMPARE(gCurQuiz->curQNum, qint64(1));
}

void TestOwnedWindows::floatingWindowStaysInFrontWhileClicked_data()
{
    QTest::addColumn<QString>("floating");
    // Empty: only the floating window's button is clicked; "between": the window it serves is clicked
    // between the button's clicks; "in a row": that window's text three times in a row, then its
    // modal dialog opened and closed, then the button.
    QTest::addColumn<QString>("ownerClicked");
    QTest::addColumn<QString>("manager");
    const std::pair<const char *, QString> floatings[] = {
        {"the editor's find", QStringLiteral("findScrn")},
        {"the special-character palette", QStringLiteral("specCharPallet")},
        {"the printed document's find", QStringLiteral("RTFScrnFind")}};
    for (const auto &[row, name] : floatings) {
        const QString between = QStringLiteral("between"), inARow = QStringLiteral("in a row");
        QTest::newRow(row) << name << QString() << QStringLiteral("openbox");
        QTest::addRow("%s, its owner clicked", row) << name << between << QStringLiteral("openbox");
        QTest::addRow("%s, its owner clicked, mutter", row) << name << between << QStringLiteral("mutter");
        QTest::addRow("%s, its owner clicked in a row and its dialog up", row)
            << name << inARow << QStringLiteral("openbox");
        QTest::addRow("%s, its owner clicked in a row and its dialog up, mutter", row)
            << name << inARow << QStringLiteral("mutter");
    }
    // mutter a second late with the find window's activation, as on a busy machine: the program takes
    // the window for active at once, and the keyboard stays with the editor until mutter comes to it.
    QTest::newRow("the editor's find, its owner clicked in a row and its dialog up, mutter a second late")
        << QStringLiteral("findScrn") << QStringLiteral("in a row") << QStringLiteral("mutter late");
}

// Clicks of the pointer on the floating window's button, each landing there and doing its
// work; or, with ownerClicked, on the text of the window it serves (to place the caret) and on
// that window's title bar between them, or on its text in a row and on the button that opens its
// modal dialog. The floating window stays transient for, and above, the window it serves, however
// that one is clicked, and while its dialog is up.
void TestOwnedWindows::floatingWindowStaysInFrontWhileClicked()
{
    QFETCH(QString, floating);
    QFETCH(QString, ownerClicked);
    QFETCH(QString, manager);
    std::optional<WindowManager::Mutter> mutter;
    if (!managedBy(manager, mutter))
        QSKIP("mutter cannot run here (not installed, or no session bus)");
    create2 *e = editorOn(QStringLiteral("A wren, a lark and a wren again, then one more wren"));
    QVERIFY(e);
    // Clicks the window's button and what it serves by the pointer; done tells what the button's
    // clicks did so far (a message at the end of the text counts: the field holds the word typed).
    enum class Click { Button, ServedText, ServedTitleBar, ServedDialog };
    const QList<Click> order =
        ownerClicked == QLatin1String("between")
            ? QList<Click>{Click::ServedText, Click::Button,     Click::ServedTitleBar,
                           Click::Button,     Click::ServedText, Click::Button}
        : ownerClicked == QLatin1String("in a row")
            ? QList<Click>{Click::ServedText, Click::ServedText, Click::ServedText, Click::ServedDialog, Click::Button}
            : QList<Click>{Click::Button, Click::Button, Click::Button};
    // The served window's dialog: the button that opens it, and the dialog's name.
    struct Dialog
    {
        QWidget *opener;
        QString name;
        // What the served window does once the dialog has gone, done; the next click waits for it.
        std::function<bool()> settled = {};
    };
    const auto clicks = [&](QWidget *window, QWidget *served, QWidget *button, QWidget *servedText,
                            const std::function<QString()> &done, const QString &name, const Dialog &dialog) {
        VTRY_VERIFY2(stackedAbove(window, served), qPrintable(describeStack(window, served)));
        for (qsizetype n = 0; n < order.size() && !QTest::currentTestFailed(); ++n) {
            const QString what = QStringLiteral("click %1").arg(n + 1);
            if (order[n] == Click::Button) {
                const QString before = done() + u'/' + QString::number(env->prompter.shown().size());
                QVERIFY(pointerClick(button));
                VTRY_VERIFY2(done() + u'/' + QString::number(env->prompter.shown().size()) != before,
                             qPrintable(what + QStringLiteral(" did nothing (") + before + u')'));
            } else if (order[n] == Click::ServedDialog) {
                bool up = false;
                expectModal(dialog.name, [&](QWidget *d) {
                    up = true;
                    const auto answered = qScopeGuard([d] { d->close(); });
                    QVERIFY(QTest::qWaitForWindowActive(d, eventLimitMs()));
                    QVERIFY(WindowManager::sync());
                    // The window manager may stack the dialog more than once as it maps, focuses and
                    // activates it: the floating window ends in front of the window it serves.
                    VTRY_VERIFY2(stackedAbove(window, served),
                                 qPrintable(what + QStringLiteral(", while ") + WindowTest::describe(d) +
                                            QStringLiteral(" is up: ") + describeStack(window, served)));
                });
                // The floating window is dragged off the button first, as the user would.
                const QRect openerAt(dialog.opener->mapToGlobal(QPoint()), dialog.opener->size());
                if (window->frameGeometry().intersects(openerAt)) {
                    window->move(window->pos() - QPoint(window->frameGeometry().right() - openerAt.left() + 8, 0));
                    VTRY_VERIFY(!window->frameGeometry().intersects(openerAt) && WindowManager::placeKnown(window));
                }
                QWidget *const modalBefore = QApplication::activeModalWidget();
                QVERIFY(pointerClick(dialog.opener));
                VTRY_VERIFY2(up && QApplication::activeModalWidget() == modalBefore,
                             qPrintable(what + QStringLiteral(": ") + dialog.name +
                                        (up ? QStringLiteral(" never went") : QStringLiteral(" never came"))));
                VTRY_VERIFY2(activeForTheUser(served),
                             qPrintable(what + QStringLiteral(": ") + dialog.name + QStringLiteral(" went, and left ") +
                                        WindowTest::describe(QApplication::activeWindow()) +
                                        QStringLiteral(" the active window")));
                if (dialog.settled)
                    VTRY_VERIFY2(dialog.settled(), qPrintable(what + QStringLiteral(": ") + dialog.name +
                                                              QStringLiteral(" went, and what follows it never came")));
            } else {
                const bool onText = order[n] == Click::ServedText;
                // The window manager passes a click on the text on to the program once it has done
                // its own with it; the stacking is read once the program has had it too.
                QWindow *const servedNative = served->windowHandle();
                const EventWatch reached([servedNative](QObject *o, QEvent *e) {
                    return o == servedNative && e->type() == QEvent::MouseButtonRelease;
                });
                // Clicks in a row land apart, so that none is taken for a double click.
                QVERIFY(onText ? pointerClick(servedText, QPoint(24 * (n % 3) - 24, 0))
                               : WindowManager::clickTitleBar(served, window->frameGeometry()));
                if (onText)
                    VTRY_VERIFY2(reached.seen(),
                                 qPrintable(what + QStringLiteral(" never reached ") + WindowTest::describe(served)));
                VTRY_VERIFY2(
                    activeForTheUser(served),
                    qPrintable(
                        what +
                        (onText ? QStringLiteral(", on the text of ") : QStringLiteral(", on the title bar of ")) +
                        WindowTest::describe(served) + QStringLiteral(", left ") +
                        WindowTest::describe(QApplication::activeWindow()) +
                        QStringLiteral(" the active window, and the window manager ") +
                        (WindowManager::active(served) ? QStringLiteral("names ") : QStringLiteral("does not name ")) +
                        WindowTest::describe(served) + QStringLiteral(" its active one: ") +
                        describeStack(window, served)));
            }
            QVERIFY(WindowManager::sync());
            QVERIFY2(stackedAbove(window, served), qPrintable(QStringLiteral("after ") + what + QStringLiteral(": ") +
                                                              describeStack(window, served)));
        }
        saveScreen(window, served,
                   QStringLiteral("ownedWindows-") + name +
                       (ownerClicked.isEmpty()
                            ? QString()
                            : QStringLiteral("-owner-") + QString(ownerClicked).replace(u' ', u'-') + u'-' + manager));
        QCOMPARE(transientFor(window), quint64(served->winId()));
    };
    QTextEdit *field = e->MultTab()->quizFld(0);
    // The parameters window saves them as it closes, and the editor saves the quiz a moment later:
    // a click before that save would have its change saved with it, and the quiz would close clean.
    const auto paramsSaved = [e] { return !e->callSaveTimer()->isActive(); };
    if (floating == QLatin1String("findScrn")) {
        // The late row holds mutter from the moment the program takes the find window for active.
        const EventWatch held([&](QObject *o, QEvent *ev) {
            if (manager != QLatin1String("mutter late") || ev->type() != QEvent::WindowActivate ||
                !qobject_cast<findScrn *>(o))
                return false;
            mutter->holdFor(1000);
            return true;
        });
        chooseMenu(e, QStringLiteral("EditFind"));
        auto *f = qobject_cast<findScrn *>(e->findWin.data());
        QVERIFY(f && framed(f));
        QString why;
        QVERIFY2(typeWhenActive(f->findFld(), QStringLiteral("wren"), &why), qPrintable(why));
        clicks(f, e, f->nextBtn(), field, [field] { return selection(field->textCursor()); }, floating,
               {e->paramBtn(), QStringLiteral("ParamsScrn2"), paramsSaved});
        if (ownerClicked.isEmpty()) {
            QCOMPARE(field->textCursor().selectedText(), QStringLiteral("wren"));
            QCOMPARE(field->textCursor().selectionEnd(), int(field->toPlainText().size()));
        }
    } else if (floating == QLatin1String("specCharPallet")) {
        chooseMenu(e, QStringLiteral("ControlShowSpecial"));
        auto *p = qobject_cast<specCharPallet *>(e->specWin.data());
        QVERIFY(p && framed(p));
        // Cell n shows the block's code point n - 1: "A".
        clicks(p, e, p->palet(66), field, [field] { return field->toPlainText(); }, floating,
               {e->paramBtn(), QStringLiteral("ParamsScrn2"), paramsSaved});
        QCOMPARE(field->toPlainText().count(u'A'), 1 + order.count(Click::Button));
        env->prompter.queueAnswer(Prompter::Alternate,
                                  QStringLiteral("Would you like to save your quiz before closing?"));
    } else {
        QVERIFY(withPrintWindow(e, [&](printerRTFScrn *p) {
            auto *findReplace = p->findChild<newCnvBtn *>(QStringLiteral("findReplaceBtn"));
            QVERIFY(pointerClick(findReplace));
            VTRY_VERIFY(p->myFindScrn && p->myFindScrn->isVisible());
            RTFScrnFind *f = p->myFindScrn;
            QVERIFY(framed(f));
            QString why;
            QVERIFY2(typeWhenActive(f->FindField(), QStringLiteral("wren"), &why), qPrintable(why));
            PgDocument *doc = p->mainTA()->getDoc();
            clicks(f, p, f->FindButton(), p->mainTA(), [doc] { return selection(doc->cursor()); }, floating,
                   {p->findChild<newCnvBtn *>(QStringLiteral("marginsBtn")), QStringLiteral("DocumentMarginsWindow")});
            if (ownerClicked.isEmpty())
                QCOMPARE(doc->cursor().selectedText(), QStringLiteral("wren"));
            else if (!QTest::currentTestFailed()) {
                // Find/Replace again, with the print window in front: the open find window comes forward,
                // taking the keyboard, and no second one opens behind or over it.
                QVERIFY(pointerClick(p->mainTA()));
                VTRY_COMPARE(QApplication::activeWindow(), p);
                QVERIFY(pointerClick(findReplace));
                VTRY_COMPARE(QApplication::activeWindow(), f);
                QCOMPARE(p->myFindScrn.data(), f);
                QCOMPARE(p->findChildren<RTFScrnFind *>().size(), 1);
                QVERIFY(WindowManager::sync());
                QVERIFY2(stackedAbove(f, p), qPrintable(describeStack(f, p)));
            }
            p->close();
        }));
    }
}

// The sample quizzes' catalogue is not on the server, which is slow to say so: the user went
// back to the start window meanwhile, and the message comes up there. Once it is answered the
// sample window, which stays open, is in front of the start window it was opened from.
void TestOwnedWindows::samplesStayInFrontAfterTheirMessage()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> waiting;
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket *s = server.nextPendingConnection())
            waiting << s;
    });
    qputenv("VENDREL_SERVER_URL", QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()).toUtf8());
    WidgetPrompter real;
    Prompter::install(&real);
    StartScrn *start = StartScrn::instance();
    start->show();
    QVERIFY(framed(start));
    QString said;
    expectModal(QStringLiteral("QMessageBox"), [&](QWidget *box) {
        QVERIFY(framed(box));
        said = static_cast<QMessageBox *>(box)->text();
        QVERIFY(pointerClick(static_cast<QMessageBox *>(box)->buttons().first()));
        VTRY_VERIFY(!box->isVisible());
    });
    QVERIFY(pointerClick(start->downloadSamplesBtn()));
    VTRY_VERIFY(topWindow(QStringLiteral("SampleDLScrn")));
    QWidget *samples = topWindow(QStringLiteral("SampleDLScrn"));
    QVERIFY(framed(samples));
    VTRY_VERIFY(!waiting.isEmpty());
    WindowManager::askActivate(start);
    VTRY_COMPARE(QApplication::activeWindow(), start);
    for (QTcpSocket *s : std::as_const(waiting)) {
        s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->flush();
    }
    VTRY_COMPARE(said, QStringLiteral("That file was not found"));
    QVERIFY(WindowManager::sync());
    VTRY_VERIFY2(stackedAbove(samples, start), qPrintable(describeStack(samples, start)));
    VTRY_COMPARE(windows(QStringLiteral("_NET_ACTIVE_WINDOW")).value(0), quint64(samples->winId()));
    QVERIFY2(stackedAbove(samples, start), qPrintable(describeStack(samples, start)));
    saveScreen(samples, start, QStringLiteral("ownedWindows-samplesAfterMessage"));
    samples->close();
}

VENDREL_WINDOW_MANAGER_TEST_MAIN(TestOwnedWindows)
#include "tst_ownedWindows.moc"
