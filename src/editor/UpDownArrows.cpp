/*
 * Draws two stacked arrow buttons and turns a left click on one into a single Up or Down signal.
 * The press records the half in m_pressed, which paintEvent reads to shade it, and the release
 * clears the field and emits.
 */
#include "editor/UpDownArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

UpDownArrows::UpDownArrows(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void UpDownArrows::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const int w = width(), h = height(), half = h / 2;
    const QColor ink = isEnabled() ? QColor(60, 60, 70) : QColor(170, 170, 175);
    for (int part = 0; part < 2; ++part) {
        // The half-pixel offsets centre the one-pixel outline on whole pixels: at height 24, half
        // is 12 and the boxes span 0.5 to 11.5 and 12.5 to 23.5.
        const QRectF r(0.5, part == 0 ? 0.5 : half + 0.5, w - 1.0, half - 1.0);
        const bool held = (part == 0 && m_pressed == 1) || (part == 1 && m_pressed == -1);
        g.setPen(QColor(150, 150, 160));
        g.setBrush(held ? QColor(200, 200, 210) : QColor(245, 245, 248));
        g.drawRoundedRect(r, 2, 2);
        QPainterPath tri;
        const double cx = w / 2.0, cy = r.center().y(), s = qMin(w, half) * 0.28;
        if (part == 0) {
            tri.moveTo(cx - s, cy + s * 0.6);
            tri.lineTo(cx + s, cy + s * 0.6);
            tri.lineTo(cx, cy - s * 0.6);
        } else {
            tri.moveTo(cx - s, cy - s * 0.6);
            tri.lineTo(cx + s, cy - s * 0.6);
            tri.lineTo(cx, cy + s * 0.6);
        }
        tri.closeSubpath();
        g.fillPath(tri, ink);
    }
}

void UpDownArrows::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = e->position().y() < height() / 2.0 ? 1 : -1;
    update();
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent *e)
{
    // Kept aside because the field is cleared before the signal is chosen.
    const int pressed = m_pressed;
    m_pressed = 0;
    update();
    // Releasing outside the widget cancels the click; inside it, the half pressed decides, even if
    // the pointer has moved to the other.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    if (pressed == 1)
        Q_EMIT Up();
    else if (pressed == -1)
        Q_EMIT Down();
}
