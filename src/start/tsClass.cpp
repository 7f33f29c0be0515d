/*
 * Fills the class pane from the database and turns a picked or entered row into signals that carry
 * the row's text as the class name.
 */
#include "start/tsClass.h"
#include "app/DBCtrl.h"
#include "controls/printingLB.h"

#include <QTreeWidgetItem>

tsClass::tsClass(QWidget *parent)
    : SelectionPane("tsClass", "classLB", QStringLiteral("Select Your Class"), true, parent)
{
}

void tsClass::classLB_Open()
{
    printingLB *lb = classLB();
    lb->clear();
    const std::optional<QStringList> classes = DBCtrl::getAllClasses();
    if (!classes) {
        lb->AddRow({QStringLiteral("There was an error in listing the Classes.")});
    } else {
        for (const QString &name : *classes)
            lb->AddRow({name});
    }
    // With no classes stored the list is empty, topLevelItem(0) is null and no row becomes
    // current.
    lb->setCurrentItem(lb->topLevelItem(0));
}

void tsClass::rowChosen(QTreeWidgetItem *row, bool doubleClick)
{
    Q_EMIT LBSelection(row->text(0), doubleClick);
}

void tsClass::rowEntered(QTreeWidgetItem *row)
{
    Q_EMIT enterPressed(row->text(0));
}
