#pragma once

#include <QString>

class QKeyEvent;

// The program's key texts: Return is character 13, the keypad's Enter
// character 3, Tab 9, and the arrows 28 to 31, whatever the toolkit reports.
namespace Keys {

inline const QChar Return = QChar(13);
inline const QChar Enter = QChar(3);
inline const QChar Tab = QChar(9);
inline const QChar LeftArrow = QChar(28);
inline const QChar RightArrow = QChar(29);
inline const QChar UpArrow = QChar(30);
inline const QChar DownArrow = QChar(31);

// The key of the event as the program's one-character key text (empty when none).
QString keyText(const QKeyEvent *event);

// True when the event is a modifier key (Shift, Control, Alt, AltGr, Meta, Super, Hyper)
// or a lock key (Caps Lock, Num Lock, Scroll Lock) pressed or let go by itself: it types
// nothing and is no key of the program's, only a part of the next one.
bool isModifierAlone(const QKeyEvent *event);

} // namespace Keys
