/*
 * Hands painting and mouse presses and releases to the host as signals; presses and releases are
 * reported for whichever button, in whole control pixels.
 */
#include "platform/widgets/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Q_EMIT Paint(g);
}

void Canvas::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    Q_EMIT MouseDown(p.x(), p.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    Q_EMIT MouseUp(p.x(), p.y());
}
