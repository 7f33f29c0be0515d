#pragma once

#include <QWidget>

class ControlTable;
class QLabel;
class QTreeWidgetItem;
class printingLB;

// What the three list panes of the test selection share: a 400 x 580
// transparent pane with its heading Label1 and one list of one column, and the
// rule by which the list's events become the pane's choices: a selection that
// moves to a row, a click or a double click on the selected row, Return or Enter on it.
class SelectionPane : public QWidget
{
    Q_OBJECT
public:
    QLabel *Label1() const;
    // The pane's list (classLB, nameLB or testLB).
    printingLB *list() const;
    // The selected row, or nullptr.
    QTreeWidgetItem *selectedRow() const;

protected:
    // listName: the list's object name; centred: the heading is centred rather than left-aligned.
    SelectionPane(const char *paneName, const char *listName, const QString &heading, bool centred, QWidget *parent);

    // The selection moved to row (doubleClick false), or the selected row was double-clicked.
    virtual void rowChosen(QTreeWidgetItem *row, bool doubleClick) = 0;
    // Return or Enter was pressed on the selected row.
    virtual void rowEntered(QTreeWidgetItem *row) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void list_Change();
    void list_Click(QTreeWidgetItem *row);
    void list_DoubleClick();

    ControlTable *m_controls;
    QString m_listName;
    // The row selected when the mouse went down on the list, which a click then chooses again.
    QTreeWidgetItem *m_selectedAtPress = nullptr;
};
