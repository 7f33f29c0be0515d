/*
 * Moves a row live during a drag: press records it, move shifts it once the pointer has passed the
 * start distance, and release reports the outcome and resets the state.
 */
#include "controls/RowDrag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

void RowDrag::press(int row, QPoint pos)
{
    m_row = row;
    m_dragging = m_moved = false;
    m_pressPos = pos;
}

bool RowDrag::move(QAbstractItemView *view, const QMouseEvent *e, const std::function<int(QPoint)> &rowAt,
                   const std::function<void(int from, int to)> &moveRow, int count)
{
    if (m_row < 0 || !(e->buttons() & Qt::LeftButton))
        return false;
    const QPoint p = e->position().toPoint();
    // Taken even before the drag starts, so the list does not act on small movements.
    if (!m_dragging && (p - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return true;
    if (!m_dragging) {
        m_dragging = true;
        view->viewport()->setCursor(Qt::ClosedHandCursor);
    }
    // Above the first row the row goes first, below the last it goes last.
    int target = rowAt(p);
    if (target < 0)
        target = p.y() < 0 ? 0 : count - 1;
    if (target >= 0 && target != m_row) {
        moveRow(m_row, target);
        // Follows the row to its new place; otherwise the next move would shift a different row.
        m_row = target;
        m_moved = true;
    }
    return true;
}

bool RowDrag::release(QAbstractItemView *view)
{
    // A row dragged away and back again still counts as moved.
    const bool moved = m_dragging && m_moved;
    if (m_dragging)
        view->viewport()->unsetCursor();
    m_dragging = m_moved = false;
    m_row = -1;
    return moved;
}
