/*
 * Lists the students of one class and reports a picked row by student number instead of by name.
 * Each row shows the first and last name but keeps the number in its user data, so two students of
 * the same name stay distinct; the placeholder row has no such data and is reported as an empty
 * string.
 */
#include "start/tsName.h"
#include "app/DBCtrl.h"
#include "controls/printingLB.h"

#include <QTreeWidgetItem>

namespace {
QString studentText(const QTreeWidgetItem *row)
{
    const QVariant tag = row->data(0, Qt::UserRole);
    return tag.isValid() ? QString::number(tag.toLongLong()) : QString();
}
} // namespace

tsName::tsName(QWidget *parent) : SelectionPane("tsName", "nameLB", QStringLiteral("Select Your Name"), false, parent)
{
}

void tsName::setNameList(const QString &className)
{
    printingLB *lb = nameLB();
    lb->clear();
    std::optional<RecordSet> set = DBCtrl::getStudNamesByClass(className);
    // A failed query and a class without students end in the same placeholder row.
    if (!set || set->rowCount() == 0) {
        lb->AddRow({QStringLiteral("No names for the selected Class")});
    } else {
        QList<QTreeWidgetItem *> rows;
        rows.reserve(set->rowCount());
        for (; !set->atEnd(); set->moveNext()) {
            auto *row = new QTreeWidgetItem(QStringList{set->text(QStringLiteral("Fname")) + QLatin1Char(' ') +
                                                        set->text(QStringLiteral("LName"))});
            row->setData(0, Qt::UserRole, set->integer(QStringLiteral("StID")));
            rows.append(row);
        }
        lb->addTopLevelItems(rows);
    }
    lb->setCurrentItem(lb->topLevelItem(0));
}

void tsName::rowChosen(QTreeWidgetItem *row, bool doubleClick)
{
    Q_EMIT LBSelection2(studentText(row), doubleClick);
}

void tsName::rowEntered(QTreeWidgetItem *row)
{
    Q_EMIT enterPressed(studentText(row));
}
