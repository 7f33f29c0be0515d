#pragma once

#include <QLabel>

// One cell of the special-character palette: a 20 by 20 label holding one
// character (or nothing). A press on it is claimed, so its release is reported
// by the same cell wherever the pointer is then. A control character shows
// nothing, though the cell holds it and passes it on like any other.
class PaletteCell : public QLabel
{
    Q_OBJECT
public:
    PaletteCell(int index, QWidget *parent);

    // The cell's place in the palette: 0 the template, 1 to 128 the grid.
    int index() const { return m_index; }

Q_SIGNALS:
    void MouseDown(PaletteCell *cell, int x, int y);
    void MouseUp(PaletteCell *cell, int x, int y);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    int m_index;
    bool m_pressed = false;
};
