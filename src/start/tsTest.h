#pragma once

#include "start/SelectionPane.h"

// The last pane of the test selection: the quizzes of the quizzes folder under
// "Select Your Test To Take", each sub-folder a row that opens to list the
// quizzes inside it (one level deep). Each row carries its folder tag
// (QuizFolderTag): the top level, a sub-folder, or a folder row.
class tsTest : public SelectionPane
{
    Q_OBJECT
public:
    explicit tsTest(QWidget *parent = nullptr);
    printingLB *testLB() const { return list(); }
    // Lists the quizzes and sub-folders of the quizzes folder (or the error row); nothing selected.
    void testLB_Open();

Q_SIGNALS:
    // name: the row's text; tag: its folder tag, empty for the error row.
    void LBSelection3(const QString &name, const QString &tag, bool doubleClick);
    void enterPressed(const QString &name, const QString &tag);

protected:
    void rowChosen(QTreeWidgetItem *row, bool doubleClick) override;
    void rowEntered(QTreeWidgetItem *row) override;

private:
    void testLB_ExpandRow(QTreeWidgetItem *row);
    void testLB_CollapseRow(QTreeWidgetItem *row);
};
