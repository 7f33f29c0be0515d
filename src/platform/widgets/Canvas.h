#pragma once

#include <QWidget>

// A drawing area whose host paints it: the Paint signal carries a painter
// that is active for the whole control.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

Q_SIGNALS:
    void Paint(QPainter &g);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};
