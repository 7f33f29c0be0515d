/*
 * Reports the button's index through one signal for a plain click and another for a right press or
 * the menu key.
 */
#include "styles/MacroButton.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

MacroButton::MacroButton(int index, QWidget *parent) : QToolButton(parent), m_index(index)
{
    setObjectName(QStringLiteral("macroBtn"));
    setFocusPolicy(Qt::StrongFocus);
    // The clicked signal also comes from the keyboard, so Space on the focused button raises
    // Action too.
    connect(this, &QToolButton::clicked, this, [this] { Q_EMIT Action(m_index); });
}

void MacroButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton) {
        e->accept();
        Q_EMIT ContextClick(m_index);
        return;
    }
    QToolButton::mousePressEvent(e);
}

void MacroButton::mouseReleaseEvent(QMouseEvent *e)
{
    // The press never reached QToolButton, so the matching release is kept from it as well.
    if (e->button() == Qt::RightButton) {
        e->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(e);
}

void MacroButton::contextMenuEvent(QContextMenuEvent *e)
{
    // A mouse press has already chosen the button; the menu key chooses it here.
    e->accept();
    if (e->reason() == QContextMenuEvent::Keyboard)
        Q_EMIT ContextClick(m_index);
}
