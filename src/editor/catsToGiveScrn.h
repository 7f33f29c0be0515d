#pragma once

#include "controls/VendrelWindow.h"

class ListCellEditor;
class QEventLoop;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;
class newCnvBtn;
class printingLB;

// How many questions a take of give type 2 draws from each category of the
// current quiz's category set: one row per category with its number of
// questions and the number to give, a whole number from 0 to that number.
// "Accept" refuses a count below the category's match questions, and otherwise
// writes the counts into the quiz's category set and closes; it is the only
// way out (the window manager's close takes it too).
class catsToGiveScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // A new dialog over parent, filled from gCurQuiz; not shown yet.
    explicit catsToGiveScrn(QWidget *parent = nullptr);
    // Shows a new dialog as a sheet over parent and returns once it has closed.
    static void showMe(QWidget *parent);

    QLabel *Label1() const;
    printingLB *catListBox() const;
    QLabel *Label2() const;
    newCnvBtn *setToMaxBtn() const;
    newCnvBtn *acceptBtn() const;
    QLineEdit *totQsFld() const;
    QLineEdit *totGiveFld() const;
    QLabel *Label3() const;

    // Fills the rows from the quiz and its category set, then the totals.
    void fillListBox();
    // Both column totals again.
    void CalcTotals();
    // True, after saying so, when a count is below its category's match questions.
    bool hasMatchTotalError();

protected:
    void paintContent(QPainter &g) override;
    bool canClose() override;
    void closed() override;

private:
    void catListBox_CellClick(QTreeWidgetItem *item, int column);
    void catListBox_CellAction(QTreeWidgetItem *item, int column);
    void setToMaxBtn_MouseUp();
    void acceptBtn_MouseUp();
    // Checks and stores the counts; false when the match check refused.
    bool accept();
    // The number of questions of row's category: the most it can give.
    qint64 rowSize(int row) const;

    ListCellEditor *m_cellEditor = nullptr;
    bool m_fixingCell = false;
    bool m_accepted = false;
    QEventLoop *m_loop = nullptr;
};
