#pragma once

#include <QMargins>
#include <QProcess>
#include <QString>

class QWidget;

// A real window manager (openbox) on the X server of DISPLAY, started and stopped
// by the test program, and what it shows of the program's windows, read and
// asked through the X server as a pager or a taskbar does.
namespace WindowManager {

// Starts openbox and waits until it answers requests; false when it did not come up.
// Call before the application object is made, as a desktop session does.
bool start();
void stop();
// True when this program runs on an X server under the window manager started here.
bool running();

// mutter in openbox's place on this X server for as long as it lives, then openbox again.
// mutter needs a session bus; without one, or where it is not installed, it never comes up.
class Mutter
{
public:
    Mutter();
    ~Mutter();
    Mutter(const Mutter &) = delete;
    Mutter &operator=(const Mutter &) = delete;
    // Whether mutter has taken the screen.
    bool up() const { return m_up; }
    // Holds mutter still for ms from now, as a busy machine holds a window manager that it
    // schedules late: what it is asked meanwhile waits, while the X server and the program go on.
    void holdFor(int ms);

private:
    QProcess m_process;
    bool m_up = false;
};

// What the window manager shows as w's title (_NET_WM_NAME).
QString title(QWidget *w);
// The window w says it belongs to (WM_TRANSIENT_FOR), or 0 when it names none.
quint32 transientFor(QWidget *w);
// The frame it puts around w (_NET_FRAME_EXTENTS: left, top, right, bottom); -1 on
// each side while it has not framed w yet.
QMargins frameExtents(QWidget *w);

// Whether the window manager stacks upper above lower (_NET_CLIENT_LIST_STACKING); false
// when it lists either not at all.
bool stackedAbove(QWidget *upper, QWidget *lower);
// The window manager's stacking from the bottom (_NET_CLIENT_LIST_STACKING), as window numbers.
QString describeStacking();

// Whether the program knows where w stands: its geometry is where the X server has
// w's inside. It lags a moment behind a move the window manager made (as it frames
// a window); true without a window manager.
bool placeKnown(QWidget *w);

enum class State { Withdrawn, Normal, Minimised };
// w's state as the window manager keeps it (WM_STATE).
State state(QWidget *w);
// Whether the window manager names w its active window (_NET_ACTIVE_WINDOW): the one it has given
// the keyboard. The program takes a window for active as soon as it asks for that, before the window
// manager has done it (Qt reads its own request, sent to the root, as done).
bool active(QWidget *w);
// Whether the window manager has w maximised, in either direction (_NET_WM_STATE).
bool maximised(QWidget *w);

// What the window manager does when its frame's buttons are pressed, asked as a
// pager asks it: close (it sends the window its close request), minimise,
// maximise, and bring a window back to the front from the taskbar.
void askClose(QWidget *w);
void askMinimise(QWidget *w);
void askMaximise(QWidget *w);
void askActivate(QWidget *w);

// Presses and lets go the pointer's first button on w's title bar, where the window manager
// draws it, at a place away from the buttons that away does not cover, as the user's pointer
// does (xdotool); the pointer goes back where it was. False when no such place was found or
// the press could not be made.
bool clickTitleBar(QWidget *w, const QRect &away = {});

// Returns once the window manager that holds the screen (the one started here, or another put
// in its place) has done what it was asked before (it answers requests in the order they come):
// a request of our own that it answers at once, with the event loop running meanwhile. False
// when it did not answer in time; true at once without a window manager.
bool sync();

} // namespace WindowManager

// A window test program whose X run starts the window manager itself (offscreen it does not).
#define VENDREL_WINDOW_MANAGER_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        prepareWindowTestProcess();                                                                                    \
        if (qgetenv("QT_QPA_PLATFORM") == "xcb" && !WindowManager::start())                                            \
            qWarning("openbox did not start (scripts/setup installs it)");                                             \
        int result = 0;                                                                                                \
        {                                                                                                              \
            Application app(argc, argv);                                                                               \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                                                   \
            prepareTestApplication();                                                                                  \
            TestClass tc;                                                                                              \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            result = QTest::qExec(&tc, argc, argv);                                                                    \
        }                                                                                                              \
        WindowManager::stop();                                                                                         \
        return result;                                                                                                 \
    }
