#pragma once

#include <QToolButton>

// One of the style bar's twelve macro buttons: a small bevel button that knows
// its place in the set. A contextual (right) click is reported on its own and
// never becomes a click.
class MacroButton : public QToolButton
{
    Q_OBJECT
public:
    MacroButton(int index, QWidget *parent);

    // The button's place in the set, from 0.
    int index() const { return m_index; }

Q_SIGNALS:
    // A plain click on the button.
    void Action(int index);
    // A contextual press on the button; the press is claimed, so no Action follows.
    void ContextClick(int index);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    int m_index;
};
