#pragma once

#include "platform/widgets/Canvas.h"

// One of the start window's painted start buttons. It knows only its index;
// the start window paints it and answers its pointer events, the same
// handlers for every member.
class StartButton : public Canvas
{
    Q_OBJECT
public:
    StartButton(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }

Q_SIGNALS:
    void MouseEnter();
    void MouseExit();

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    int m_index;
};
