/*
 * Swaps a label's geometry and look as the pointer enters and leaves, ignoring both events while
 * the text is empty.
 */
#include "controls/ExpandingLabel.h"
#include "platform/Fonts.h"

#include <QApplication>

ExpandingLabel::ExpandingLabel(QWidget *parent) : QLabel(parent) {}

void ExpandingLabel::setLook(int pointSize, QColor color)
{
    QFont f = font();
    Fonts::setSize(f, pointSize);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void ExpandingLabel::enterEvent(QEnterEvent *)
{
    if (text().isEmpty())
        return;
    // Keeps the centre: x 100 and width 50 become 92 and 66, both centred on 125.
    setGeometry(x() - 8, y(), width() + 16, height() + 4);
    setLook(18, QColor(0x41, 0x75, 0xBD));
}

void ExpandingLabel::leaveEvent(QEvent *)
{
    if (text().isEmpty())
        return;
    // Mirrors enterEvent's offsets, so a matched pair restores the geometry.
    setGeometry(x() + 8, y(), width() - 16, height() - 4);
    // Back at the platform's default size, whatever size the label was designed with.
    setLook(Fonts::size(QApplication::font()), Qt::black);
}
