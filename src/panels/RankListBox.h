#pragma once

#include "controls/RowDrag.h"

#include <QListWidget>

// The one-column list of a rank-order question's items. A row pressed and
// dragged moves along with the pointer, so the items can be put in order with
// the mouse alone; rows are 22 points high with dotted lines between them.
class RankListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit RankListBox(QWidget *parent = nullptr);

    // True while a cell is open for typing.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

Q_SIGNALS:
    // Return or Enter typed into a cell being edited (after the cell's text is taken).
    void enterInCell();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    RowDrag m_drag;
};
