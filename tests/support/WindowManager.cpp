#include "support/WindowManager.h"

#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QTest>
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

xcb_atom_t atom(const char *name)
{
    static QHash<QByteArray, xcb_atom_t> atoms;
    const QByteArray key(name);
    if (auto it = atoms.constFind(key); it != atoms.constEnd())
        return *it;
    xcb_connection_t *c = connection();
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(key.size()), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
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
} // namespace

bool start()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    // It has taken the screen once it has listed on the root window what it supports,
    // which it does after it has made its own window there. A window manager that ran
    // before (mutter, in its tests) leaves its list behind: it goes first.
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen("_NET_SUPPORTED")), "_NET_SUPPORTED"), nullptr);
    const xcb_atom_t supported = a ? a->atom : XCB_ATOM_NONE;
    free(a);
    xcb_delete_property(c, root(c), supported);
    xcb_flush(c);
    char program[] = "openbox";
    char option[] = "--sm-disable";
    char *args[] = {program, option, nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, args, environ) != 0) {
        xcb_disconnect(c);
        return false;
    }
    bool up = false;
    for (int i = 0; i < 500 && !up && waitpid(pid, nullptr, WNOHANG) == 0; ++i) {
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, root(c), supported, XCB_ATOM_ATOM, 0, 1), nullptr);
        up = r && xcb_get_property_value_length(r) > 0;
        free(r);
        if (!up)
            usleep(20 * 1000);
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
        return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit &&
               xdotool.exitCode() == 0;
    }
    return false;
}

bool placeKnown(QWidget *w)
{
    xcb_connection_t *c = connection();
    if (!running() || !c || !w)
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
    if (!running() || !c)
        return true;
    // A window of ours that is never shown: asked for the frame it would get, the window
    // manager answers by setting that window's frame extents, after every earlier request.
    static xcb_window_t probe = XCB_WINDOW_NONE;
    if (probe == XCB_WINDOW_NONE) {
        probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root(c), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    xcb_delete_property(c, probe, extents);
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = probe;
    e.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&e));
    xcb_flush(c);
    return QTest::qWaitFor(
        [&] {
            xcb_get_property_reply_t *r =
                xcb_get_property_reply(c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
            const bool answered = r && r->type != XCB_ATOM_NONE;
            free(r);
            return answered;
        },
        2000);
}

} // namespace WindowManager
