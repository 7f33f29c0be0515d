#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// Factories for the control tables of the program's windows: the plain
// controls they share, set up the same way everywhere.
namespace ControlMakers {

// A transparent, unselectable label of one colour; wrap lets it run over several lines.
std::function<QWidget *(QWidget *)> label(Qt::Alignment align, QColor color = Qt::black, bool wrap = false);
// A one-line field with black text on white; masked for passwords.
std::function<QWidget *(QWidget *)> field(bool password = false);

// Steps a one-line label's text size down until its text fits its width (a wide system font).
void fitText(QWidget *label);

} // namespace ControlMakers
