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
    // Takes the text of the cell open for typing, if any, into its row and closes the cell.
    void endEdit();

Q_SIGNALS:
    // Return or Enter typed into a cell being edited (after the cell's text is taken).
    void enterInCell();
    // The text of the cell being edited was changed by a key.
    void cellEdited();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    RowDrag m_drag;
};
