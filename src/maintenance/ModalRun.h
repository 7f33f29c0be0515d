#pragma once

#include <QEventLoop>
#include <QWidget>

namespace ModalRun {

// Shows w and waits in a local event loop until w's closed() quits the loop
// held in slot, or w is destroyed. w may be gone when this returns.
inline void showAndWait(QWidget *w, QEventLoop *&slot)
{
    QEventLoop loop;
    slot = &loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    w->raise();
    w->activateWindow();
    loop.exec();
}

} // namespace ModalRun
