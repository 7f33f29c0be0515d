#pragma once

#include <QTextEdit>

// An answer row of the countdown game: a read-only styled text area that a
// click picks as a whole; it never takes the focus, shows no caret and selects
// no text, so keys keep going to the game.
class AnsFld : public QTextEdit
{
    Q_OBJECT
public:
    explicit AnsFld(QWidget *parent = nullptr);

    // The row's place in the window's control array (0 the top row).
    int index = 0;

    // Gives the row its background: the picked colour or white.
    void setPicked(bool picked);
    bool picked() const { return m_picked; }

Q_SIGNALS:
    void MouseUp(int index);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    bool m_picked = false;
};
