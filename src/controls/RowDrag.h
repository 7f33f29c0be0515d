#pragma once

#include <QPoint>

#include <functional>

class QAbstractItemView;
class QMouseEvent;

// A row of a list pressed and dragged: it moves along with the pointer, so rows
// are put in order with the mouse alone. The list hands over its mouse events
// and says how a row is found and moved.
class RowDrag
{
public:
    // A press: row is the row under the pointer (below 0 for none, or a press that drags nothing).
    void press(int row, QPoint pos);
    // A move: true when the drag took it (the list then does nothing else with it). rowAt gives the
    // row under a point (below 0 for none), moveRow moves a row, count is the number of rows.
    bool move(QAbstractItemView *view, const QMouseEvent *e, const std::function<int(QPoint)> &rowAt,
              const std::function<void(int from, int to)> &moveRow, int count);
    // The release: true when the row changed place during the drag.
    bool release(QAbstractItemView *view);

private:
    int m_row = -1;
    bool m_dragging = false;
    bool m_moved = false;
    QPoint m_pressPos;
};
