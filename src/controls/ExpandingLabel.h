#pragma once

#include <QLabel>

// A label that, while the pointer is over it and it holds a text, shows its
// text at 18 points in blue and grows around its horizontal centre.
class ExpandingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ExpandingLabel(QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    void setLook(int pointSize, QColor color);
};
