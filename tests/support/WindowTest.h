#pragma once

#include "app/widgets/Application.h"
#include "support/LinkRecorder.h"
#include "support/TestBase.h"

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// What every window test stands on. Each test function starts from fresh
// preferences, storage folders and database (the program's own start-up run in
// a wiped home) and from reset program-wide state, on an offscreen screen of
// 1600 x 1000. A watchdog fails the test on a modal window it did not expect
// (and closes it, so nothing hangs); an exception that reaches the event loop
// fails it too, unless the test expects the error report window. Links are recorded, never opened; the program's end is
// recorded, never carried out; the web server's address is a local port nothing listens on, unless a test points it
// (VENDREL_SERVER_URL) at a server of its own. Derived tests use setUpTest/tearDownTest, not init/cleanup.
class WindowTest : public QObject
{
    Q_OBJECT
public:
    // Runs steps on the next modal window whose class (or object name) is name,
    // once it is up; a window the steps leave open is closed afterwards.
    void expectModal(const QString &name, std::function<void(QWidget *)> steps);
    // Clicks the colour well as a user does and answers the real colour chooser it opens
    // (the program's own, in place of the scripted answer) with colour and OK.
    void chooseColourThroughTheChooser(QWidget *well, const QColor &colour);
    // Answers the next text prompt (getStrInput): checkQuestion, when given, checks its
    // question first; its field must propose proposal; then answer is typed and accepted,
    // or the prompt is cancelled when answer is empty.
    // Moves this test's passwords to a keyring service of its own and starts it with
    // none stored there or in the preferences, so other window tests never read them.
    static void startWithOwnPasswords(const QString &service);
    // The e-mail password the preferences would send with now (empty when none can be had).
    static QString emailPassword();
    // True when a keyring answers on this session (scripts/test provides one).
    static bool keyringAnswers();
    void answerTextPrompt(const QString &proposal, const QString &answer,
                          std::function<void(const QString &question)> checkQuestion = {});
    // Chooses a menu item of window's bar by name; fails the test when the item
    // is missing or disabled.
    static void chooseMenu(QWidget *window, const QString &item);
    // Whether the item of window's bar is enabled now (after the bar's update).
    static bool menuEnabled(QWidget *window, const QString &item);
    // Clicks as a user does, through w's window: at the centre of w's visible part (or
    // at pos, in w's coordinates), with button and modifiers held. Fails the test, and
    // clicks nothing, when w is not shown or that point is hidden from the user (outside
    // w's visible part, or under another widget); fails it too when the click never
    // reached w (a modal window in the way).
    // (A failure names the caller's line: the last two arguments are the caller's own.)
    static void click(QWidget *w, Qt::KeyboardModifiers modifiers = {}, const char *file = __builtin_FILE(),
                      int line = __builtin_LINE());
    static void clickAt(QWidget *w, QPoint pos, Qt::KeyboardModifiers modifiers = {},
                        Qt::MouseButton button = Qt::LeftButton, const char *file = __builtin_FILE(),
                        int line = __builtin_LINE());
    static void doubleClickAt(QWidget *w, QPoint pos, Qt::KeyboardModifiers modifiers = {},
                              const char *file = __builtin_FILE(), int line = __builtin_LINE());
    // Presses the left button on w at pos, or lets it go at pos (which may lie outside w,
    // as at the end of a drag), through the window, with the same checks as a click on
    // the press.
    static void pressAt(QWidget *w, QPoint pos, Qt::KeyboardModifiers modifiers = {},
                        const char *file = __builtin_FILE(), int line = __builtin_LINE());
    static void releaseAt(QWidget *w, QPoint pos, Qt::KeyboardModifiers modifiers = {},
                          const char *file = __builtin_FILE(), int line = __builtin_LINE());
    // The part of w the user can see, in w's coordinates: its rectangle cut by every
    // parent up to its window (scroll areas, splitters, frames). Empty when w or a
    // parent is hidden or the part is cut away. Widgets laid over w are not taken off.
    static QRect visiblePart(QWidget *w);
    // The centre of visiblePart(w), in w's coordinates.
    static QPoint visibleCentre(QWidget *w) { return visiblePart(w).center(); }
    // The widget a mouse press at pos (in window's coordinates) goes to: the topmost
    // shown child there that takes mouse events, or window itself.
    static QWidget *onTopAt(QWidget *window, QPoint pos);
    // Why a user cannot reach w at pos (w's coordinates): empty when the widget on top
    // there is w or one of its children, else what is wrong (names the covering widget).
    static QString whyNotReachable(QWidget *w, QPoint pos);
    // A widget's class, object name and text, to name it in a failure.
    static QString describe(const QWidget *w);
    // Saves a picture of w as <build folder>/screenshots/<name>.png and returns its path;
    // fails the test when the file read back is not this run's picture of w.
    static QString screenshot(QWidget *w, const QString &name);
    // The child of window of that object name and type; fails the test when there is none.
    template <class T> static T *find(QWidget *window, const QString &name)
    {
        T *t = window ? window->findChild<T *>(name) : nullptr;
        if (!t)
            QTest::qFail(qPrintable(QStringLiteral("no control ") + name), __FILE__, __LINE__);
        return t;
    }
    // The title as the window shows it: with its modified mark put in for "[*]", or taken out.
    static QString shownTitle(QWidget *window);
    // The visible top-level window of that object name, or nullptr.
    static QWidget *topWindow(const QString &name);
    // Runs now what owner's running timer of that object name runs when its interval
    // ends, as Qt then does (a single-shot one stops first), so that a test goes on at
    // once where the window only waits out a delay; false when no such timer runs.
    static bool fireTimer(QObject *owner, const QString &name);
    // The next count exceptions that reach the event loop go, as in the program, to
    // the error report window (answer it with expectModal("expReporterScrn", ...));
    // any further one still fails the test, and so do expected ones that never came.
    void expectErrorReports(int count = 1) { m_reportsExpected += count; }

protected:
    std::unique_ptr<TestEnvironment> env;
    // How often the program asked to end itself in this test.
    int programEnds = 0;
    // The error reports that reached the event loop in this test unexpected.
    QStringList errorReports;
    // The reports that went to the error report window, as expected.
    QStringList windowReports;

    virtual void setUpTest() {}
    virtual void tearDownTest() {}

private Q_SLOTS:
    void init();
    void cleanup();

private:
    void watch();

    struct Expected
    {
        QString name;
        std::function<void(QWidget *)> steps;
    };
    QList<Expected> m_expected;
    QStringList m_unexpected;
    QTimer m_watchdog;
    bool m_inSteps = false;
    // The modal windows whose steps run now, the outermost first.
    QList<QPointer<QWidget>> m_stepsOn;
    int m_reportsExpected = 0;
};

// Call first in main: the test environment and the 1600 x 1000 offscreen screen.
void prepareWindowTestProcess();
// The offscreen platform's one screen of 1600 x 1000 (nothing on another platform).
void prepareOffscreenScreen();

#define VENDREL_WINDOW_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        prepareWindowTestProcess();                                                                                    \
        Application app(argc, argv);                                                                                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        prepareTestApplication();                                                                                      \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return endTestProcess(QTest::qExec(&tc, argc, argv));                                                          \
    }
