#include "editor/ListCellEditor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

ListCellEditor::ListCellEditor(QObject *parent, bool digitsOnly) : QStyledItemDelegate(parent), m_digitsOnly(digitsOnly)
{
}

QWidget *ListCellEditor::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *field = qobject_cast<QLineEdit *>(w); field && m_digitsOnly) {
        // Whole numbers only: no sign, no point, no separator that could reach a stored list.
        static const QRegularExpression digits(QStringLiteral("\\d{0,5}"));
        field->setValidator(new QRegularExpressionValidator(digits, field));
    }
    m_open = w;
    return w;
}

void ListCellEditor::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_open)
        m_open = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void ListCellEditor::commitOpenEdit()
{
    if (!m_open)
        return;
    // Taking the text may end the edit by itself (a message that takes the focus): the editor may be gone.
    QPointer<QWidget> editor = m_open;
    m_open = nullptr;
    emit commitData(editor);
    if (editor)
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool ListCellEditor::eventFilter(QObject *editor, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        emit keyTyped(key);
        if (key == Qt::Key_Return && editor == m_open) {
            commitOpenEdit();
            emit returnTyped();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}
