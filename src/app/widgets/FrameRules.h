#pragma once

#include <QObject>

class QWidget;

// Keeps what a window manager does to the program's windows to what each
// window's own title-bar buttons allow. A window manager may draw a minimise or
// maximise button a window does not offer (openbox draws them on every framed
// window), and it ties a dialog to the window it belongs to only when told:
// - every modal window is made transient for the window it blocks as it is shown,
//   so the two are minimised, restored and stacked together; a floating window
//   (not modal) stays transient for the window it was made for, and so above it;
// - a window minimised though it offers no minimise comes back at once, and with it
//   the window it belongs to, which the window manager took down too (a window
//   minimised because the window it belongs to was stays with it, unless it is
//   modal); a modal window that does offer one comes back when the window manager
//   left a window it blocks on the screen;
// - a window maximised though it offers no maximise returns to its size.
// Changes the program makes itself are left alone. One is installed on the application.
class FrameRules : public QObject
{
public:
    using QObject::QObject;

    // The window a modal window shown now blocks and belongs with: the active
    // window, else the program's window shown last; nullptr when there is none.
    static QWidget *blockedWindow(const QWidget *modal);
    // Whether window's frame offers the title-bar button (Qt::WindowMinimizeButtonHint
    // or Qt::WindowMaximizeButtonHint), as its flags ask for it.
    static bool offers(const QWidget *window, Qt::WindowType button);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};
