/*
 * Turns Qt's enter and leave events into the signals MouseEnter and MouseExit, after Canvas has
 * handled them, and repaints the button when it is enabled or disabled.
 */
#include "start/StartButton.h"

#include <QEvent>

StartButton::StartButton(int index, QWidget *parent) : Canvas(parent), m_index(index) {}

void StartButton::enterEvent(QEnterEvent *e)
{
    Canvas::enterEvent(e);
    Q_EMIT MouseEnter();
}

void StartButton::leaveEvent(QEvent *e)
{
    Canvas::leaveEvent(e);
    Q_EMIT MouseExit();
}

void StartButton::changeEvent(QEvent *e)
{
    Canvas::changeEvent(e);
    // A button that cannot act is drawn dimmed.
    if (e->type() == QEvent::EnabledChange)
        update();
}
