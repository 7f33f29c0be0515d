#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>

class QWindow;

// The stacking of the program's windows as an X11 window manager keeps it
// (_NET_CLIENT_LIST_STACKING on the root window), told after each restacking it makes,
// whatever caused it (a click, a dialog coming up, a window restored). Where no X11
// window manager keeps one (offscreen, Wayland), it lists no window and never changes.
class WindowStacking : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // The one of the running application.
    static WindowStacking &instance();
    // False only when the window manager lists both windows and stacks upper below lower.
    bool above(const QWindow *upper, const QWindow *lower) const;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override;

Q_SIGNALS:
    // The window manager has restacked its windows.
    void changed();

private:
    WindowStacking();
    void read();

    quint32 m_atom = 0;
    QList<quint32> m_order; // bottom first
};
