#include "support/WindowManager.h"
#include "support/EventLimit.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace WindowManager {
namespace {
pid_t g_pid = 0;

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

xcb_atom_t atom(const char *name)
{
    static QHash<QByteArray, xcb_atom_t> atoms;
    const QByteArray key(name);
    if (auto it = atoms.constFind(key); it != atoms.constEnd())
        return *it;
    const xcb_atom_t a = internAtom(connection(), name);
    atoms.insert(key, a);
    return a;
}

// The property's value as bytes, empty when window id (0: the root window) has none.
QByteArray property(xcb_window_t id, const char *name, xcb_atom_t type)
{
    xcb_connection_t *c = connection();
    if (!c)
        return {};
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id ? id : root(c), atom(name), type, 0, 4096), nullptr);
    if (!r)
        return {};
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    free(r);
    return value;
}

QByteArray property(QWidget *w, const char *name, xcb_atom_t type)
{
    return w && connection() ? property(xcb_window_t(w->winId()), name, type) : QByteArray();
}

QList<quint32> cardinals(const QByteArray &bytes)
{
    QList<quint32> values;
    for (int i = 0; i + 4 <= bytes.size(); i += 4) {
        quint32 v;
        std::memcpy(&v, bytes.constData() + i, 4);
        values << v;
    }
    return values;
}

QList<quint32> cardinals(QWidget *w, const char *name, xcb_atom_t type)
{
    return cardinals(property(w, name, type));
}

// The window manager's list of the windows it manages, bottom first.
QList<quint32> stacking()
{
    return cardinals(property(xcb_window_t(0), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW));
}

// Whether a window manager holds the screen, the one started here or another a test put in its
// place: the root names a check window that names itself (_NET_SUPPORTING_WM_CHECK), as desktop
// programs tell one. Given a name, only the window manager whose check window bears it
// (_NET_WM_NAME) counts: one that went leaves its check window's number on the root.
bool screenManaged(const QByteArray &name = {})
{
    const QList<quint32> check = cardinals(property(xcb_window_t(0), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW));
    if (check.isEmpty() || check.first() == 0 ||
        cardinals(property(xcb_window_t(check.first()), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW)).value(0, 0) !=
            check.first())
        return false;
    return name.isEmpty() || property(xcb_window_t(check.first()), "_NET_WM_NAME", atom("UTF8_STRING")) == name;
}

// A request to the window manager about w, sent to the root window as pagers send them.
void ask(QWidget *w, const char *type, std::initializer_list<quint32> data)
{
    xcb_connection_t *c = connection();
    if (!c || !w)
        return;
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(w->winId());
    e.type = atom(type);
    int i = 0;
    for (quint32 v : data)
        e.data.data32[i++] = v;
    xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&e));
    xcb_flush(c);
}

// The source of a request: a pager, which the window manager obeys at once.
constexpr quint32 kFromPager = 2;

// A window of c's own that is never shown, to ask the window manager about.
xcb_window_t makeProbe(xcb_connection_t *c)
{
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root(c), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    return probe;
}

// Asks the window manager (request: _NET_REQUEST_FRAME_EXTENTS) for the frame it would put
// around probe. It answers by setting probe's frame extents, once it has done every request
// that came before.
void askFrameExtents(xcb_connection_t *c, xcb_window_t probe, xcb_atom_t request)
{
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = probe;
    e.type = request;
    xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&e));
    xcb_flush(c);
}

bool frameExtentsAnswered(xcb_connection_t *c, xcb_window_t probe, xcb_atom_t extents)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    const bool answered = r && r->type != XCB_ATOM_NONE;
    free(r);
    return answered;
}
} // namespace

bool start()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    char program[] = "openbox";
    char option[] = "--sm-disable";
    char *args[] = {program, option, nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, args, environ) != 0) {
        xcb_disconnect(c);
        return false;
    }
    // It is up once it answers a request, not once it has listed on the root window what
    // it supports: it lists that early in its start, and a window mapped between the two
    // stays unmapped until openbox is next asked anything (under load, a window was not
    // shown in 8 s, and shown at once on the next request). So the program maps nothing
    // before the answer. The question is asked again until the answer comes: one that came
    // while openbox was starting may lie unserved too, and one asked before it has taken
    // the screen goes to no one.
    const xcb_window_t probe = makeProbe(c);
    const xcb_atom_t request = internAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
    bool up = false;
    for (QDeadlineTimer deadline(eventLimitMs());
         !up && !deadline.hasExpired() && waitpid(pid, nullptr, WNOHANG) == 0;) {
        askFrameExtents(c, probe, request);
        usleep(20 * 1000);
        up = frameExtentsAnswered(c, probe, extents);
    }
    xcb_disconnect(c);
    if (!up) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
    g_pid = pid;
    return true;
}

void stop()
{
    if (g_pid <= 0)
        return;
    kill(g_pid, SIGTERM);
    waitpid(g_pid, nullptr, 0);
    g_pid = 0;
}

bool running()
{
    return g_pid > 0 && connection();
}

Mutter::Mutter()
{
    if (QStandardPaths::findExecutable(QStringLiteral("mutter")).isEmpty() ||
        qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    stop();
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("mutter"),
                    {QStringLiteral("--x11"), QStringLiteral("--replace"), QStringLiteral("--sm-disable")});
    m_up = m_process.waitForStarted(eventLimitMs()) && waitForEvent([] { return screenManaged("Mutter"); });
}

Mutter::~Mutter()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGCONT);
    m_process.terminate();
    if (!m_process.waitForFinished(eventLimitMs()))
        m_process.kill();
    m_process.waitForFinished(eventLimitMs());
    start();
}

void Mutter::holdFor(int ms)
{
    const auto pid = pid_t(m_process.processId());
    if (pid > 0 && ::kill(pid, SIGSTOP) == 0)
        QTimer::singleShot(ms, &m_process, [pid] { ::kill(pid, SIGCONT); });
}

QString title(QWidget *w)
{
    return QString::fromUtf8(property(w, "_NET_WM_NAME", atom("UTF8_STRING")));
}

quint32 transientFor(QWidget *w)
{
    return cardinals(w, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW).value(0, 0);
}

QMargins frameExtents(QWidget *w)
{
    const QList<quint32> v = cardinals(w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (v.size() < 4)
        return QMargins(-1, -1, -1, -1);
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

bool stackedAbove(QWidget *upper, QWidget *lower)
{
    if (!upper || !lower)
        return false;
    const QList<quint32> order = stacking();
    const qsizetype u = order.indexOf(quint32(upper->winId()));
    const qsizetype l = order.indexOf(quint32(lower->winId()));
    return u >= 0 && l >= 0 && u > l;
}

QString describeStacking()
{
    QStringList ids;
    for (quint32 id : stacking())
        ids << QStringLiteral("0x%1").arg(id, 0, 16);
    return ids.join(u' ');
}

bool clickTitleBar(QWidget *w, const QRect &away)
{
    if (!w)
        return false;
    const QMargins frame = frameExtents(w);
    const QRect inside = w->geometry();
    const int y = inside.top() - frame.top() / 2;
    // The middle half of the bar holds the title, the buttons stand at its ends.
    for (int x = inside.left() + inside.width() / 4; x < inside.right() - inside.width() / 4; x += 20) {
        if (away.contains(x, y))
            continue;
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                       QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("restore")});
        return xdotool.waitForFinished(eventLimitMs()) && xdotool.exitStatus() == QProcess::NormalExit &&
               xdotool.exitCode() == 0;
    }
    return false;
}

bool placeKnown(QWidget *w)
{
    xcb_connection_t *c = connection();
    if (!c || !w || !screenManaged())
        return true;
    xcb_translate_coordinates_reply_t *r = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(w->winId()), root(c), 0, 0), nullptr);
    if (!r)
        return false;
    const QPoint onServer(r->dst_x, r->dst_y);
    free(r);
    return onServer == w->geometry().topLeft();
}

State state(QWidget *w)
{
    const QList<quint32> v = cardinals(w, "WM_STATE", atom("WM_STATE"));
    if (v.isEmpty() || v[0] == 0)
        return State::Withdrawn;
    return v[0] == 3 ? State::Minimised : State::Normal;
}

bool active(QWidget *w)
{
    return w && cardinals(property(xcb_window_t(0), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW)).value(0, 0) ==
                    quint32(w->winId());
}

bool maximised(QWidget *w)
{
    const QList<quint32> v = cardinals(w, "_NET_WM_STATE", XCB_ATOM_ATOM);
    return v.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT")) || v.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

void askClose(QWidget *w)
{
    ask(w, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, kFromPager});
}

void askMinimise(QWidget *w)
{
    // ICCCM's request, as xdotool windowminimize sends it: iconic state.
    ask(w, "WM_CHANGE_STATE", {3});
}

void askMaximise(QWidget *w)
{
    constexpr quint32 add = 1;
    ask(w, "_NET_WM_STATE",
        {add, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), kFromPager});
}

void askActivate(QWidget *w)
{
    ask(w, "_NET_ACTIVE_WINDOW", {kFromPager, XCB_CURRENT_TIME, 0});
}

bool sync()
{
    xcb_connection_t *c = connection();
    if (!c || !screenManaged())
        return true;
    // The probe asked again: its answer comes after every earlier request.
    static xcb_window_t probe = XCB_WINDOW_NONE;
    if (probe == XCB_WINDOW_NONE)
        probe = makeProbe(c);
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    xcb_delete_property(c, probe, extents);
    askFrameExtents(c, probe, atom("_NET_REQUEST_FRAME_EXTENTS"));
    return waitForEvent([&] { return frameExtentsAnswered(c, probe, extents); });
}

} // namespace WindowManager
