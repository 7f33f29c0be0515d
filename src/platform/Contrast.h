#pragma once

#include <QColor>

// How well text reads against what lies under it, as the usual accessibility
// measure has it: 1 for two equal colours, 21 for black on white; 4.5 is the
// least for ordinary text.
namespace Contrast {

constexpr double kReadable = 4.5;

// The contrast ratio of two colours (1 .. 21).
double ratio(const QColor &a, const QColor &b);

// colour, moved away from against (darkened when against is the lighter,
// lightened when it is the darker) in steps that keep its hue, until the two
// reach the ratio given; unchanged when they do already. Text kept readable on
// a background, or a background kept readable under text.
QColor awayFrom(const QColor &against, QColor colour, double least = kReadable);

} // namespace Contrast
