/*
 * Fits a window to the primary screen's available area, filling it below a 20-pixel strip or
 * applying the standard size.
 */
#include "app/widgets/WindowPlacement.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Globals {

void setScrnSize(QWidget *window)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    const QRect avail = screen->availableGeometry();
    if (gPrefs && gPrefs->prShowFullScreen) {
        window->move(avail.left(), avail.top() + 20);
        window->resize(avail.width(), avail.height() - 20);
        return;
    }
    window->resize(gStrdScrnWdt, gStrdScrnHgt);
    // Read back after the resize, because the window's own size limits may have altered the
    // request.
    const int w = window->width(), h = window->height();
    const int left = (avail.width() - w) / 2;
    const int top = qMax((avail.height() - h) / 2, 50);
    window->move(left, top);
}

} // namespace Globals
