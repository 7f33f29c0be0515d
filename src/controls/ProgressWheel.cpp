/*
 * Advances m_step round twelve positions on a timer that runs only while the widget is shown, and
 * redraws the spokes fading behind it.
 */
#include "controls/ProgressWheel.h"

#include <QPainter>

ProgressWheel::ProgressWheel(QWidget *parent) : QWidget(parent)
{
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
}

void ProgressWheel::showEvent(QShowEvent *)
{
    m_timer.start();
}
void ProgressWheel::hideEvent(QHideEvent *)
{
    m_timer.stop();
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const double r = qMin(width(), height()) / 2.0;
    g.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < 12; ++i) {
        // Steps since spoke i was brightest: with m_step 2, spoke 2 has age 0 and alpha 255, spoke
        // 3 age 11 and alpha 57.
        const int age = (m_step - i + 12) % 12;
        g.setPen(QPen(QColor(60, 60, 60, 255 - age * 18), qMax(1.5, r / 4), Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r * 0.9));
        g.rotate(30);
    }
}
