#pragma once

#include "controls/VendrelWindow.h"

class QCheckBox;
class QEventLoop;
class QLabel;
class QTreeWidgetItem;
class newCnvBtn;
class printingLB;

// Which of the database's classes may take the current quiz: a ticked class
// may, an unticked one may not. "Save" (or Return) writes the unticked names
// into the quiz as its disallowed classes and closes; it is the only way out.
// With no class to show, the quiz's disallowed classes are left as they are.
class classesToAllowScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // A new dialog over parent, filled from the database and gCurQuiz; not shown yet.
    explicit classesToAllowScrn(QWidget *parent = nullptr);
    // Shows a new dialog as a sheet over parent and returns once it has closed.
    static void showMe(QWidget *parent);

    QLabel *StaticText1() const;
    newCnvBtn *closeBtn() const;
    printingLB *catList() const;
    QCheckBox *selectAllCk() const;

    // Stores the unticked classes as the quiz's disallowed classes and closes.
    void SetValues();

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool canClose() override;
    void closed() override;

private:
    void fill();
    void store();
    void catList_CellAction(QTreeWidgetItem *item, int column);
    void selectAllCk_Action(bool ticked);

    bool m_haveClasses = false;
    bool m_stored = false;
    QEventLoop *m_loop = nullptr;
};
