#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

// The editor of a list cell that opens on a click: a one-line field that may
// take digits only, reports every key typed into it, ends on Return with the
// text taken, and can be ended from outside (a button pressed while a cell is
// open keeps what was typed).
class ListCellEditor : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ListCellEditor(QObject *parent, bool digitsOnly = false);

    // Takes the text of the cell being edited, if any, and closes its editor.
    void commitOpenEdit();

Q_SIGNALS:
    // A key went down in the open cell, before the cell takes it.
    void keyTyped(int key);
    // Return ended the edit of the open cell, its text taken.
    void returnTyped();

protected:
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The list lets an editor go (its cell left by a click, a key or a new current row,
    // its text already taken) before the editor itself is deleted: from then on it is no
    // longer the open one.
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    bool m_digitsOnly;
    mutable QPointer<QWidget> m_open;
};
