#pragma once

#include "start/SelectionPane.h"

// The first pane of the test selection: every stored class, under "Select Your
// Class", the first one selected when the pane opens.
class tsClass : public SelectionPane
{
    Q_OBJECT
public:
    explicit tsClass(QWidget *parent = nullptr);
    printingLB *classLB() const { return list(); }
    // Fills the list with the stored classes (or the error row) and selects its first row.
    void classLB_Open();

Q_SIGNALS:
    void LBSelection(const QString &className, bool doubleClick);
    void enterPressed(const QString &className);

protected:
    void rowChosen(QTreeWidgetItem *row, bool doubleClick) override;
    void rowEntered(QTreeWidgetItem *row) override;
};
