/*
 * Shrinks a picture in two steps, first to the canvas's width and then to its height, and draws
 * the result. The scaled copy is kept between paints, so smooth scaling runs only when it is
 * needed.
 */
#include "controls/scalingCnv.h"

#include <QPainter>

#include <cmath>

namespace {
int roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}
} // namespace

scalingCnv::scalingCnv(QWidget *parent) : QWidget(parent) {}

std::array<int, 2> scalingCnv::fitSize(QSize pic, QSize canvas)
{
    const int cw = canvas.width(), ch = canvas.height();
    int w = pic.width(), h = pic.height();
    // A 400x300 picture on a 200x100 canvas becomes 200x150 here and 133x100 below; one that
    // already fits passes both tests untouched.
    if (cw < w) {
        const double ratio = double(cw) / double(w);
        h = roundHalfUp(double(pic.height()) * ratio);
        w = cw;
    }
    if (ch < h) {
        const double ratio = double(ch) / double(h);
        h = ch;
        w = roundHalfUp(double(w) * ratio);
    }
    return {w, h};
}

std::array<int, 2> scalingCnv::scalePict() const
{
    return fitSize(myPic2Scale.size(), size());
}

void scalingCnv::paintEvent(QPaintEvent *)
{
    if (prohibitRedraw)
        return;
    QPainter g(this);
    // Erased before painting, so a smaller picture leaves no trace of a larger one.
    g.eraseRect(rect());
    if (myPic2Scale.isNull())
        return;
    const auto [w, h] = scalePict();
    // A very flat picture can round to a zero side: 1000x1 at width 100 gives height 0.
    if (w <= 0 || h <= 0)
        return;
    if (m_scaled.isNull() || m_scaledKey != myPic2Scale.cacheKey() || m_scaled.size() != QSize(w, h)) {
        m_scaled = myPic2Scale.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaledKey = myPic2Scale.cacheKey();
    }
    g.drawImage(QPoint(0, 0), m_scaled);
}
