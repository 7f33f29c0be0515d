/*
 * Paints a framed panel with one line of text, working everything out from the current size at
 * each paint.
 */
#include "controls/nwsLabel.h"
#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

nwsLabel::nwsLabel(QWidget *parent) : QWidget(parent) {}

void nwsLabel::SetMyText(const QString &text)
{
    myTxt = text;
    update();
}

int nwsLabel::textSizeFor(int h)
{
    if (h < 22)
        return 10;
    if (h > 24)
        return 14;
    return 12;
}

void nwsLabel::paintEvent(QPaintEvent *)
{
    const int w = width(), h = height();
    QPainter g(this);
    // Outlines of width w - n cover the pixels 0 .. w - n - 1, as a one-point pen draws them.
    auto outline = [&](int n, QColor c) {
        g.setPen(c);
        g.setBrush(Qt::NoBrush);
        g.drawRect(0, 0, w - n - 1, h - n - 1);
    };
    // The three outlines share their top and left edges, where the last colour wins. At the right
    // and bottom each ends one pixel further in: for a width of 100, at columns 97, 96 and 95.
    outline(2, QColor(0x66, 0x66, 0x66));
    outline(3, QColor(0xAA, 0xAA, 0xAA));
    outline(4, QColor(0xDD, 0xDD, 0xDD));
    g.fillRect(2, 2, w - 6, h - 6, QColor(0xE4, 0xE4, 0xE4));
    if (myTxt.isEmpty())
        return;
    QFont f = font();
    Fonts::setSize(f, textSizeFor(h));
    g.setFont(f);
    const int tw = int(std::trunc(QFontMetricsF(f, this).horizontalAdvance(myTxt)));
    g.setPen(QColor(0xAA, 0x06, 0xA1));
    // The baseline sits 8 above the bottom edge, whatever the text size.
    g.drawText((w - tw) / 2, h - 8, myTxt);
}
