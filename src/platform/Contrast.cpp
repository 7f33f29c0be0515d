#include "platform/Contrast.h"

#include <algorithm>
#include <cmath>

namespace Contrast {
namespace {
double luminance(const QColor &c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
} // namespace

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor awayFrom(const QColor &against, QColor colour, double least)
{
    const bool darken = luminance(against) > luminance(colour);
    // Each step moves the colour a tenth nearer black or white; twenty reach either.
    // (Kept to the 8 bits a channel the screen shows, so the colour is the one drawn.)
    for (int step = 0; step < 20 && ratio(against, colour) < least; ++step)
        colour = QColor::fromRgb((darken ? colour.darker(110) : colour.lighter(110)).rgb());
    if (ratio(against, colour) < least)
        colour = darken ? Qt::black : Qt::white;
    return colour;
}

} // namespace Contrast
