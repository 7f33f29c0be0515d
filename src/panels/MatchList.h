#pragma once

#include <QTableWidget>

#include <functional>

class QLineEdit;

// A two-column list of the matching panel (label, text) whose cells are edited in
// place one at a time. Its owner decides what each click and key does: a hook that
// returns true has handled the event and the list does nothing more with it.
class MatchList : public QTableWidget
{
    Q_OBJECT
public:
    explicit MatchList(QWidget *parent = nullptr);

    std::function<bool(int row, int column)> cellClick;
    // key: the typed text, or "\t", "\r" (Return), "\x03" (Enter), "\b" (Backspace).
    std::function<bool(int row, int column, const QString &key)> cellKey;
    std::function<void(int row, int column)> cellGotFocus;
    std::function<void(int row, int column)> cellLostFocus;
    std::function<void(int x, int y)> mouseMoved;
    // Drops every hook, so nothing reaches the owner any more (its teardown calls it).
    void clearHooks();

    // Sets the two headings.
    void setHeadings(const QString &first, const QString &second);
    // Appends a row of two cells; its index.
    int addRow(const QString &first, const QString &second);
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    // Opens the cell for typing; selectAll selects its text.
    void editCell(int row, int column, bool selectAll);
    // The open cell editor, or none.
    QLineEdit *cellEditor() const;
    int editRow() const { return m_editRow; }
    int editColumn() const { return m_editColumn; }
    // Closes the cell editor, keeping its text in the cell.
    void endEdit();
    // The height of the heading row.
    int headingHeight() const;
    // Repaints the selected row, when there is one, so a changed label shows at once.
    void redrawSelectedRow();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class MatchCellDelegate;
    bool editorKey(QKeyEvent *e);
    void fitColumns();

    int m_editRow = -1;
    int m_editColumn = -1;
};
