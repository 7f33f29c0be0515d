/*
 * Turns a key event into text by its key code first, so the keys listed give the same character
 * whatever text the toolkit put in the event; a second test picks out keys that only modify
 * others.
 */
#include "platform/Keys.h"

#include <QKeyEvent>

namespace Keys {

QString keyText(const QKeyEvent *e)
{
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Return:
        return QString(Return);
    // Without the keypad modifier this key counts as Return: character 13, not 3.
    case Qt::Key_Enter:
        return QString(keypad ? Enter : Return);
    case Qt::Key_Tab:
        return QString(Tab);
    case Qt::Key_Left:
        return QString(LeftArrow);
    case Qt::Key_Right:
        return QString(RightArrow);
    case Qt::Key_Up:
        return QString(UpArrow);
    case Qt::Key_Down:
        return QString(DownArrow);
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Escape:
        return QString(QChar(27));
    // Any other key keeps the event's own text, which can be empty.
    default:
        return e->text();
    }
}

bool isModifierAlone(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    // The lock keys type nothing either: they only change what the next keys type.
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace Keys
