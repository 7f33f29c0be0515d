/*
 * Makes a text area act as one clickable row. Mouse events are accepted here and not passed to the
 * base class, so no text handling starts, and a left release emits MouseUp with the row's index.
 */
#include "countdown/AnsFld.h"

#include <QMouseEvent>

AnsFld::AnsFld(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::PointingHandCursor);
    setPicked(false);
}

void AnsFld::setPicked(bool picked)
{
    m_picked = picked;
    QPalette p = palette();
    p.setColor(QPalette::Base, picked ? QColor(0xC2, 0xFF, 0xD4) : QColor(Qt::white));
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
    viewport()->update();
}

void AnsFld::mousePressEvent(QMouseEvent *e)
{
    e->accept();
}

void AnsFld::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    // The release only reports the click; the row's colour changes when setPicked() is called.
    if (e->button() == Qt::LeftButton)
        Q_EMIT MouseUp(index);
}

void AnsFld::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
}

void AnsFld::mouseMoveEvent(QMouseEvent *e)
{
    e->accept();
}
