#pragma once

#include <QColor>

// How well text reads against what lies under it, as the usual accessibility
// measure has it: 1 for two equal colours, 21 for black on white; 4.5 is the
// least for ordinary text.
namespace Contrast {

constexpr double kReadable = 4.5;

// The contrast ratio of two colours (1 .. 21).
double ratio(const QColor &a, const QColor &b);

// background, darkened (for light text) or lightened (for dark text) in steps
// that keep its hue, until text on it reaches the ratio given; unchanged when
// it does already.
QColor backgroundFor(const QColor &text, QColor background, double least = kReadable);

} // namespace Contrast
