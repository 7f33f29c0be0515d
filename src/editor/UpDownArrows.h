#pragma once

#include <QWidget>

// A pair of small arrows, one above the other, that step a number: a click on
// the upper half raises Up, on the lower half Down. It takes no keyboard focus.
class UpDownArrows : public QWidget
{
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget *parent = nullptr);

Q_SIGNALS:
    void Up();
    void Down();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int m_pressed = 0; // 1 upper arrow held, -1 lower, 0 none
};
