#include "app/widgets/FrameRules.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// The program's windows in the order they were last active, the latest last.
QList<QPointer<QWidget>> &activeOrder()
{
    static QList<QPointer<QWidget>> order;
    return order;
}

void noteActive(QWidget *w)
{
    QList<QPointer<QWidget>> &order = activeOrder();
    order.removeIf([w](const QPointer<QWidget> &p) { return !p || p == w; });
    order.append(w);
}

bool isOnScreen(const QWidget *w)
{
    return w && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
           w->windowType() != Qt::Desktop;
}

bool isModal(const QWidget *w)
{
    return w->windowModality() != Qt::NonModal;
}

// A dialog or tool window that names no window of its own belongs, for an X window
// manager, to all the program's windows (Qt makes it transient for its group).
bool belongsToGroup(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool || type == Qt::Drawer;
}

// Whether w went down with the window it belongs to rather than by itself. An X window
// manager takes a window and the one it is transient for down together, whichever of
// the two the user minimised: it was w's own minimise when w was the window last in use.
bool minimisedWithItsOwner(const QWidget *w)
{
    const QWindow *handle = w->windowHandle();
    if (const QWindow *owner = handle ? handle->transientParent() : nullptr) {
        const QList<QPointer<QWidget>> &order = activeOrder();
        return (owner->windowStates() & Qt::WindowMinimized) && (order.isEmpty() || order.last() != w);
    }
    if (!belongsToGroup(w))
        return false;
    for (QWidget *other : QApplication::topLevelWidgets())
        if (other != w && other->isVisible() && other->isMinimized())
            return true;
    return false;
}

// Whether a window modal w blocks is still on the screen.
bool leavesBlockedWindowShown(const QWidget *w)
{
    const QWindow *handle = w->windowHandle();
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (other == w || !isOnScreen(other) || !other->windowHandle())
            continue;
        if (w->windowModality() == Qt::ApplicationModal) {
            // A modal window shown over this one is not blocked by it.
            if (isModal(other) && other->windowHandle()->transientParent() == handle)
                continue;
            return true;
        }
        for (const QWindow *owner = handle ? handle->transientParent() : nullptr; owner;
             owner = owner->transientParent())
            if (owner == other->windowHandle())
                return true;
    }
    return false;
}

void takeOff(QWidget *w, Qt::WindowStates states)
{
    w->setWindowState(w->windowState() & ~states);
}

} // namespace

QWidget *FrameRules::blockedWindow(const QWidget *modal)
{
    QWidget *active = QApplication::activeWindow();
    if (active != modal && isOnScreen(active))
        return active;
    const QList<QPointer<QWidget>> &order = activeOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (*it != modal && isOnScreen(*it))
            return *it;
    // Nothing was active yet (the program's first window is coming up): any shown window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != modal && isOnScreen(w))
            return w;
    return nullptr;
}

bool FrameRules::offers(const QWidget *window, Qt::WindowType button)
{
    const Qt::WindowFlags f = window->windowFlags();
    if (f & Qt::FramelessWindowHint)
        return false;
    if (button == Qt::WindowMaximizeButtonHint && window->minimumSize() == window->maximumSize())
        return false;
    if (f & Qt::CustomizeWindowHint)
        return f.testFlag(button);
    // Qt's own defaults: a plain window has both, a dialog or a tool window neither.
    return window->windowType() == Qt::Window;
}

bool FrameRules::eventFilter(QObject *o, QEvent *e)
{
    const QEvent::Type type = e->type();
    if ((type != QEvent::Show && type != QEvent::WindowStateChange && type != QEvent::WindowActivate) ||
        !o->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(o);
    if (!w->isWindow())
        return false;
    if (type == QEvent::WindowActivate) {
        noteActive(w);
        return false;
    }
    if (type == QEvent::Show) {
        // The native window exists by now and the platform shows it after this event,
        // so the window manager learns whom it belongs to before it maps it.
        QWindow *handle = w->windowHandle();
        if (!handle)
            return false;
        // A floating window keeps the owner Qt made it transient for: it stays above that
        // window, which the user works in beside it, and not above the program's others.
        if (isModal(w) && !handle->transientParent()) {
            if (QWidget *under = blockedWindow(w); under && under->windowHandle())
                handle->setTransientParent(under->windowHandle());
        }
        return false;
    }
    // Only what the window manager did: the program's own state changes are its own.
    if (!e->spontaneous())
        return false;
    const Qt::WindowStates state = w->windowState();
    if (state & Qt::WindowMinimized) {
        const bool back = offers(w, Qt::WindowMinimizeButtonHint) ? isModal(w) && leavesBlockedWindowShown(w)
                                                                  : isModal(w) || !minimisedWithItsOwner(w);
        if (back)
            takeOff(w, Qt::WindowMinimized);
    } else if ((state & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !offers(w, Qt::WindowMaximizeButtonHint)) {
        takeOff(w, Qt::WindowMaximized | Qt::WindowFullScreen);
    }
    return false;
}
