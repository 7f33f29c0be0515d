#pragma once

#include "start/SelectionPane.h"

// The middle pane of the test selection: the students of the chosen class
// under "Select Your Name", each row carrying the student number.
class tsName : public SelectionPane
{
    Q_OBJECT
public:
    explicit tsName(QWidget *parent = nullptr);
    printingLB *nameLB() const { return list(); }
    // Refills the list with the class's students (or the placeholder row) and selects its first row.
    void setNameList(const QString &className);

Q_SIGNALS:
    // student: the row's student number in decimal digits, empty for the placeholder row.
    void LBSelection2(const QString &student, bool doubleClick);
    void enterPressed(const QString &student);

protected:
    void rowChosen(QTreeWidgetItem *row, bool doubleClick) override;
    void rowEntered(QTreeWidgetItem *row) override;
};
