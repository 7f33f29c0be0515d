#pragma once

#include <QWidget>

// A caption drawn centred on a framed light-grey panel, its size chosen from
// the control's height: 10 points under 22 high, 14 over 24, else 12.
class nwsLabel : public QWidget
{
    Q_OBJECT
public:
    explicit nwsLabel(QWidget *parent = nullptr);

    QString myTxt;

    // Stores the text and asks for a repaint.
    void SetMyText(const QString &text);
    // The text size for a label of the given height.
    static int textSizeFor(int height);

protected:
    void paintEvent(QPaintEvent *) override;
};
