/*
 * Draws one character and reports left presses and releases with the cell itself and the position
 * inside it. The two are paired through m_pressed, and other mouse buttons are left to QLabel.
 */
#include "styles/PaletteCell.h"

#include <QMouseEvent>

PaletteCell::PaletteCell(int index, QWidget *parent) : QLabel(parent), m_index(index)
{
    setObjectName(QStringLiteral("palet"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Lucida Grande"));
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void PaletteCell::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(e);
        return;
    }
    e->accept();
    m_pressed = true;
    Q_EMIT MouseDown(this, int(e->position().x()), int(e->position().y()));
}

void PaletteCell::mouseReleaseEvent(QMouseEvent *e)
{
    // A left release without a press first seen by this cell is not reported.
    if (e->button() != Qt::LeftButton || !m_pressed) {
        QLabel::mouseReleaseEvent(e);
        return;
    }
    e->accept();
    m_pressed = false;
    // The cell holds the mouse since the press, so x and y may be negative or beyond its size.
    Q_EMIT MouseUp(this, int(e->position().x()), int(e->position().y()));
}

void PaletteCell::paintEvent(QPaintEvent *e)
{
    // A control character has no glyph; drawn, it would show the font's missing-glyph box.
    const QString t = text();
    if (t.size() == 1 && t.at(0).category() == QChar::Other_Control)
        return;
    QLabel::paintEvent(e);
}
