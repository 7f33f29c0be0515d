#pragma once

#include <QImage>
#include <QWidget>

class Canvas;

// A plus and a minus button joined side by side, 45 x 22, drawn from the
// picture "plusminuspic" (normal, pressed and disabled bands). A press raises
// its half's event only when released over that same half.
class PlusMinusContainer : public QWidget
{
    Q_OBJECT
public:
    explicit PlusMinusContainer(QWidget *parent = nullptr);

    bool plusEnabled = true;
    bool minusEnabled = true;

    QImage normalpic;
    QImage downpic;
    QImage disabledpic;
    bool pushPlus = false;
    bool pushMinus = false;
    // Which half holds the keyboard focus: 0 none, 1 plus, 2 minus.
    qint64 focusedbutton = 0;
    // Live for its window: false until opened, then follows the window's activation.
    bool windowEnabled = false;

    Canvas *Canvas1() const { return m_canvas1; }

    // Sets windowEnabled and repaints; false shows the disabled look and declines presses.
    void SetWindowEnabled(bool enabled);
    // True while the control takes presses.
    bool isLive() const { return windowEnabled && isEnabled(); }

Q_SIGNALS:
    void MinusPressed();
    void PlusPressed();
    void Activate();
    void Deactivate();
    void Open();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void buttondelay(float seconds);
    // Handles Tab and Shift-Tab; true when the key was consumed.
    bool tabKey(bool shift);

    Canvas *m_canvas1;
    bool m_opened = false;
};
