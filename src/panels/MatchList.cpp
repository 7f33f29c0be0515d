/*
 * Runs a two-column table that is edited in place and steered by its owner's hooks. Mouse presses
 * go first to cellClick and keys to cellKey, whether a key lands on the table or in the open cell
 * editor, from which the delegate passes it on through editorKey. m_editRow and m_editColumn name
 * the open cell: editCell sets them and closeEditor resets them, so reads and writes of that cell
 * reach the live editor. What a hook declines falls through to Qt's own handling.
 */
#include "panels/MatchList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Tab and Backtab both give "\t", so a hook cannot tell the direction from the key text alone.
QString keyText(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("\t");
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    default:
        return e->text();
    }
}

} // namespace

// Hands the cell editor's keys to the list before the delegate's own Tab and Return handling.
class MatchCellDelegate : public QStyledItemDelegate
{
public:
    explicit MatchCellDelegate(MatchList *list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    bool eventFilter(QObject *editor, QEvent *event) override
    {
        // A key the hook has handled stops here; otherwise the base filter or the line edit would
        // act on it a second time.
        if (event->type() == QEvent::KeyPress && m_list->editorKey(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::ShortcutOverride)
            return false;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    MatchList *m_list;
};

MatchList::MatchList(QWidget *parent) : QTableWidget(0, 2, parent)
{
    // The view does not take ownership of a delegate; the list is its parent and frees it.
    setItemDelegate(new MatchCellDelegate(this));
    // With no edit triggers, clicks and keys never open an editor by themselves; editCell does it.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setSortingEnabled(false);
    setWordWrap(false);
    setGridStyle(Qt::DotLine);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void MatchList::clearHooks()
{
    cellClick = nullptr;
    cellKey = nullptr;
    cellGotFocus = nullptr;
    cellLostFocus = nullptr;
    mouseMoved = nullptr;
}

void MatchList::setHeadings(const QString &first, const QString &second)
{
    setHorizontalHeaderLabels({first, second});
}

int MatchList::addRow(const QString &first, const QString &second)
{
    const int row = rowCount();
    insertRow(row);
    setItem(row, 0, new QTableWidgetItem(first));
    setItem(row, 1, new QTableWidgetItem(second));
    return row;
}

QString MatchList::cellText(int row, int column) const
{
    // While a cell is open its typed text is in the line edit and not yet in the item.
    if (row == m_editRow && column == m_editColumn)
        if (QLineEdit *ed = cellEditor())
            return ed->text();
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void MatchList::setCellText(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column > 1)
        return;
    // The editor gets the text as well as the item, so a later commit does not bring the old text
    // back.
    if (row == m_editRow && column == m_editColumn)
        if (QLineEdit *ed = cellEditor())
            ed->setText(text);
    if (QTableWidgetItem *it = item(row, column))
        it->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

void MatchList::editCell(int row, int column, bool selectAll)
{
    if (row < 0 || row >= rowCount() || column < 0 || column > 1)
        return;
    // The previous cell is committed and its cellLostFocus runs while the edit fields still name
    // that cell.
    endEdit();
    const QModelIndex idx = model()->index(row, column);
    setCurrentIndex(idx);
    setFocus(Qt::OtherFocusReason);
    edit(idx);
    m_editRow = row;
    m_editColumn = column;
    if (QLineEdit *ed = cellEditor()) {
        if (selectAll)
            ed->selectAll();
        else
            ed->deselect();
    }
    if (cellGotFocus)
        cellGotFocus(row, column);
}

QLineEdit *MatchList::cellEditor() const
{
    if (m_editRow < 0)
        return nullptr;
    return qobject_cast<QLineEdit *>(indexWidget(model()->index(m_editRow, m_editColumn)));
}

void MatchList::endEdit()
{
    // The text is committed before closing, because closing gives up the editor that holds it.
    if (QLineEdit *ed = cellEditor()) {
        commitData(ed);
        closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
}

int MatchList::headingHeight() const
{
    return horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
}

void MatchList::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The cell is remembered and the fields are reset before the hook runs, so the hook sees no
    // open cell and may open another one without its position being overwritten here.
    const int row = m_editRow;
    const int column = m_editColumn;
    m_editRow = m_editColumn = -1;
    // NoHint keeps Qt from opening a neighbouring cell after Tab; moving on is left to the owner.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    (void)hint;
    if (row >= 0 && cellLostFocus)
        cellLostFocus(row, column);
}

bool MatchList::editorKey(QKeyEvent *e)
{
    if (!cellKey || m_editRow < 0)
        return false;
    const QString key = keyText(e);
    // Keys without text, such as the arrows, are not offered to the hook.
    if (key.isEmpty())
        return false;
    return cellKey(m_editRow, m_editColumn, key);
}

void MatchList::mousePressEvent(QMouseEvent *e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && cellClick && cellClick(idx.row(), idx.column())) {
        e->accept();
        return;
    }
    QTableWidget::mousePressEvent(e);
}

void MatchList::mouseMoveEvent(QMouseEvent *e)
{
    // The event counts from the viewport, which starts below the headings; y = 5 under a heading
    // 24 high is reported as 29.
    if (mouseMoved)
        mouseMoved(int(e->position().x()), int(e->position().y()) + headingHeight());
    QTableWidget::mouseMoveEvent(e);
}

void MatchList::keyPressEvent(QKeyEvent *e)
{
    const QModelIndex idx = currentIndex();
    if (idx.isValid() && cellKey) {
        const QString key = keyText(e);
        if (!key.isEmpty() && cellKey(idx.row(), idx.column(), key)) {
            e->accept();
            return;
        }
    }
    QTableWidget::keyPressEvent(e);
}

void MatchList::resizeEvent(QResizeEvent *e)
{
    QTableWidget::resizeEvent(e);
    fitColumns();
}

void MatchList::fitColumns()
{
    const int w = viewport()->width();
    // A width of 205 gives 24 and 181: the second column takes the rounding remainder, so no gap
    // is left.
    setColumnWidth(0, int(w * 0.12));
    setColumnWidth(1, w - int(w * 0.12));
}

void MatchList::redrawSelectedRow()
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    for (const QModelIndex &index : rows)
        viewport()->update(visualRect(index).united(visualRect(model()->index(index.row(), 1))));
}
