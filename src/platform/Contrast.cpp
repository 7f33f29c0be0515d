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

QColor backgroundFor(const QColor &text, QColor background, double least)
{
    const bool lightText = luminance(text) > luminance(background);
    // Each step moves the background a tenth nearer black or white; twenty reach either.
    // (Kept to the 8 bits a channel the screen shows, so the colour is the one drawn.)
    for (int step = 0; step < 20 && ratio(text, background) < least; ++step)
        background = QColor::fromRgb((lightText ? background.darker(110) : background.lighter(110)).rgb());
    if (ratio(text, background) < least)
        background = lightText ? Qt::black : Qt::white;
    return background;
}

} // namespace Contrast
