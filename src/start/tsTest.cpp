/*
 * Shows the quizzes folder as a tree one level deep and reports a picked row as its text plus a
 * folder tag. Opening the pane reads the top folder; a sub-folder is read only when its row is
 * expanded. The tag in a row's user data tells a top-level quiz, a quiz in a sub-folder and a
 * folder row apart, which the text alone cannot do.
 */
#include "start/tsTest.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/printingLB.h"
#include "model/QuizFolderTag.h"

#include <QDir>
#include <QTreeWidgetItem>

namespace {
QTreeWidgetItem *makeRow(const QString &text, const QString &tag)
{
    auto *row = new QTreeWidgetItem(QStringList{text});
    // The error row passes a null string and so stays without data, which the signals later report
    // as an empty tag.
    if (!tag.isNull())
        row->setData(0, Qt::UserRole, tag);
    return row;
}

// The entries of folder by name, ignoring letter case; hidden ones too.
QFileInfoList entriesOf(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name | QDir::IgnoreCase);
}

bool isQuiz(const QFileInfo &entry)
{
    return !entry.isDir() && FileTypes1::isOfType(entry.fileName(), QStringLiteral("quizFile12"));
}

QString quizzesFolder()
{
    const QString folder = Globals::gPrefs ? Globals::gPrefs->getDefaultLocations(0) : QString();
    // An unset or vanished folder gives an empty string, the one sign of failure both callers
    // test.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}
} // namespace

tsTest::tsTest(QWidget *parent)
    : SelectionPane("tsTest", "testLB", QStringLiteral("Select Your Test To Take"), false, parent)
{
    printingLB *lb = testLB();
    lb->setRootIsDecorated(true);
    lb->setItemsExpandable(true);
    connect(lb, &QTreeWidget::itemExpanded, this, &tsTest::testLB_ExpandRow);
    connect(lb, &QTreeWidget::itemCollapsed, this, &tsTest::testLB_CollapseRow);
}

void tsTest::testLB_Open()
{
    printingLB *lb = testLB();
    lb->clear();
    const QString folder = quizzesFolder();
    if (folder.isEmpty()) {
        lb->addTopLevelItem(makeRow(QStringLiteral("Error in getting test list"), QString()));
        return;
    }
    QList<QTreeWidgetItem *> rows;
    for (const QFileInfo &entry : entriesOf(folder)) {
        if (entry.isDir()) {
            QTreeWidgetItem *row = makeRow(entry.fileName(), QuizFolderTag::folderRow());
            // The row has no children yet; without this policy it would show no expander and could
            // not be opened to load them.
            row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            rows.append(row);
        } else if (isQuiz(entry)) {
            rows.append(makeRow(Globals::gStripFileExt(entry.fileName()), QuizFolderTag::topLevel()));
        }
    }
    lb->addTopLevelItems(rows);
}

void tsTest::testLB_ExpandRow(QTreeWidgetItem *row)
{
    qDeleteAll(row->takeChildren());
    const QString folder = quizzesFolder();
    if (folder.isEmpty() || row->parent())
        return;
    // The path is rebuilt from the row's text, so folder rows must show the directory name
    // unchanged, while quiz rows drop their extension.
    const QString sub = folder + QLatin1Char('/') + row->text(0);
    if (!QFileInfo(sub).isDir())
        return;
    const QString tag = QuizFolderTag::subFolder(row->text(0));
    QList<QTreeWidgetItem *> children;
    for (const QFileInfo &entry : entriesOf(sub))
        if (isQuiz(entry))
            children.append(makeRow(Globals::gStripFileExt(entry.fileName()), tag));
    row->addChildren(children);
}

void tsTest::testLB_CollapseRow(QTreeWidgetItem *row)
{
    // Opened again, the sub-folder is listed afresh.
    qDeleteAll(row->takeChildren());
}

void tsTest::rowChosen(QTreeWidgetItem *row, bool doubleClick)
{
    Q_EMIT LBSelection3(row->text(0), row->data(0, Qt::UserRole).toString(), doubleClick);
}

void tsTest::rowEntered(QTreeWidgetItem *row)
{
    Q_EMIT enterPressed(row->text(0), row->data(0, Qt::UserRole).toString());
}
