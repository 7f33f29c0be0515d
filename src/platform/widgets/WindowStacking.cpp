/*
 * Keeps a copy of the X11 window manager's bottom-to-top window list and tells which of two
 * windows lies higher. The constructor fetches the list once; after that, each change of the root
 * property reaches nativeEventFilter, which reads the list again before it emits changed(), so
 * that slots see the new order. Without an X11 connection the list stays empty and above() answers
 * true.
 */
#include "platform/widgets/WindowStacking.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
} // namespace

WindowStacking &WindowStacking::instance()
{
    static QPointer<WindowStacking> stacking;
    // The application object owns the instance, so the QPointer turns null when the application
    // goes, and a later call builds a new one.
    if (!stacking)
        stacking = new WindowStacking;
    return *stacking;
}

WindowStacking::WindowStacking() : QObject(qGuiApp)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    static const char name[] = "_NET_CLIENT_LIST_STACKING";
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!reply)
        return;
    m_atom = reply->atom;
    std::free(reply);
    // The platform listens to the root window's properties already (the work area, the settings).
    qGuiApp->installNativeEventFilter(this);
    read();
}

bool WindowStacking::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto *e = static_cast<const xcb_generic_event_t *>(message);
    // The mask drops the top bit, which X sets on events sent by another client.
    if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY ||
        static_cast<const xcb_property_notify_event_t *>(message)->atom != m_atom)
        return false;
    read();
    Q_EMIT changed();
    return false;
}

void WindowStacking::read()
{
    // Cleared first, so that a failed read leaves an empty list and not a stale order.
    m_order.clear();
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, m_atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (!reply)
        return;
    const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    const int n = xcb_get_property_value_length(reply) / int(sizeof(xcb_window_t));
    for (int i = 0; i < n; ++i)
        m_order << ids[i];
    std::free(reply);
}

bool WindowStacking::above(const QWindow *upper, const QWindow *lower) const
{
    if (!upper || !lower)
        return true;
    const qsizetype u = m_order.indexOf(quint32(upper->winId()));
    const qsizetype l = m_order.indexOf(quint32(lower->winId()));
    // With the order 7, 9, 4, window 4 (index 2) lies above window 7 (index 0). An unlisted window
    // has index -1, which makes the answer true.
    return u < 0 || l < 0 || u > l;
}
