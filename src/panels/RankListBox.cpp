/*
 * Lets a list's rows be dragged into order and typed into, with a private delegate that draws the
 * rows and watches the open cell editor. Mouse events pass through m_drag, which calls back into
 * the list to find and move rows. Editing starts only when a caller asks for it, and the cell's
 * text reaches its row when the editor is committed, either by Enter outside a test or by endEdit.
 */
#include "panels/RankListBox.h"
#include "app/Globals.h"
#include "platform/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

// Draws the rows with dotted lines between them and hands Return and Enter
// typed into an edited cell to the list.
class RankCellDelegate : public QStyledItemDelegate
{
public:
    explicit RankCellDelegate(RankListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 22);
    }

    void paint(QPainter *g, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(g, option, index);
        g->save();
        g->setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
        g->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        g->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        // textEdited fires for typing but not when the editor is filled from the row, so merely
        // opening a cell raises no cellEdited.
        if (auto *field = qobject_cast<QLineEdit *>(w))
            connect(field, &QLineEdit::textEdited, m_list, &RankListBox::cellEdited);
        // The guarded pointer turns null once the view deletes the editor; it is mutable because
        // createEditor is const.
        m_open = w;
        return w;
    }

    // The editor of the cell being edited, or nullptr.
    QWidget *openEditor() const { return m_open; }

protected:
    bool eventFilter(QObject *editor, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && !Globals::gIsTesting &&
            Globals::gIsEnterKey(Keys::keyText(static_cast<QKeyEvent *>(event)))) {
            auto *w = qobject_cast<QWidget *>(editor);
            // Commit, close, then signal: a receiver of enterInCell finds the text already in its
            // row and is free to open another cell.
            Q_EMIT commitData(w);
            Q_EMIT closeEditor(w, QAbstractItemDelegate::NoHint);
            Q_EMIT m_list->enterInCell();
            return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    RankListBox *m_list;
    mutable QPointer<QWidget> m_open;
};

} // namespace

RankListBox::RankListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new RankCellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
}

void RankListBox::endEdit()
{
    if (!isEditing())
        return;
    // The cast relies on the constructor having installed a RankCellDelegate.
    QWidget *editor = static_cast<RankCellDelegate *>(itemDelegate())->openEditor();
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void RankListBox::mousePressEvent(QMouseEvent *e)
{
    QListWidget::mousePressEvent(e);
    // Row -1 stands for no row: another mouse button, or a press below the last item.
    m_drag.press(e->button() == Qt::LeftButton ? indexAt(e->position().toPoint()).row() : -1, e->position().toPoint());
}

void RankListBox::mouseMoveEvent(QMouseEvent *e)
{
    const auto rowAt = [this](QPoint p) { return indexAt(p).row(); };
    const auto moveRow = [this](int from, int to) {
        // takeItem hands the item over and insertItem gives it back, so it is moved, not copied.
        // The target counts in the shortened list: moving row 0 of A, B, C to 2 gives B, C, A.
        QListWidgetItem *item = takeItem(from);
        insertItem(to, item);
        setCurrentItem(item);
    };
    if (!m_drag.move(this, e, rowAt, moveRow, count()))
        QListWidget::mouseMoveEvent(e);
}

void RankListBox::mouseReleaseEvent(QMouseEvent *e)
{
    m_drag.release(this);
    QListWidget::mouseReleaseEvent(e);
}
