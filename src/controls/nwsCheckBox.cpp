/*
 * Draws a two-state box and switches it on a left click, decided at the press and carried out at
 * the release. In a group, the clicked box writes the other members' values directly, so each
 * member must list the others in its own myGroup.
 */
#include "controls/nwsCheckBox.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"

#include <QMouseEvent>
#include <QPainter>

nwsCheckBox::nwsCheckBox(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void nwsCheckBox::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_opened)
        return;
    m_opened = true;
    myValuePict = Resources::picture(QStringLiteral("boxWithCheck"));
    myUnselPict = Resources::picture(QStringLiteral("boxNoCheck"));
    Q_EMIT Open();
}

void nwsCheckBox::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.drawImage(QPoint(1, 1), value ? myValuePict : myUnselPict);
    if (myText.isEmpty())
        return;
    QFont f = font();
    Fonts::setSize(f, 12);
    g.setFont(f);
    g.setPen(Qt::black);
    g.drawText(42, 20, myText);
}

void nwsCheckBox::mousePressEvent(QMouseEvent *e)
{
    // In a group, a checked box refuses the press, so a click can't leave the group with nothing
    // chosen.
    m_pressAccepted = e->button() == Qt::LeftButton && !(groupTotal >= 1 && value);
    if (!m_pressAccepted)
        e->ignore();
}

void nwsCheckBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_pressAccepted || e->button() != Qt::LeftButton)
        return;
    m_pressAccepted = false;
    value = !value;
    repaint();
    // Both bounds apply: a groupTotal of 5 with 3 entries stops after 3.
    for (qint64 i = 0; i < groupTotal && i < myGroup.size(); ++i) {
        nwsCheckBox *other = myGroup.at(i);
        if (!other || other == this)
            continue;
        other->value = !value;
        other->repaint();
    }
    // Raised last, so a handler reads the group's final values.
    Q_EMIT MouseUp();
}
