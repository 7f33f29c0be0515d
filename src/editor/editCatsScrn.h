#pragma once

#include "controls/VendrelWindow.h"
#include "model/categoryClass.h"

class ListCellEditor;
class PlusMinusContainer;
class QComboBox;
class QEventLoop;
class QLabel;
class QPushButton;
class QTreeWidgetItem;
class ghostEF;
class printingLB;

// Where the author makes and edits category sets (one text file per set, one
// category a line) and chooses the set the current quiz uses. Showing a set
// only shows it: the quiz's own set is what it was at opening until "Attach &&
// Close" attaches the set shown ("Save && Close", "Cancel" and the close box
// leave it as it was). A set name is one file name, unique ignoring case; a
// set holds at most 256 categories, as many as a question's category index can name.
class editCatsScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The most categories a set can hold.
    static constexpr int kMostCategories = 256;

    // A new editor over parent; canAttach enables "Attach && Close". Needs gCurQuiz.
    editCatsScrn(bool canAttach, QWidget *parent = nullptr);
    // Shows a new editor as a sheet over parent and returns once it has closed.
    static void showMe(bool canAttach, QWidget *parent);

    // The set shown (empty: none), and whether its list was changed since it was shown or saved.
    QString curSetName;
    bool listDirty = false;

    QLabel *StaticText1() const;
    QLabel *StaticText2() const;
    QComboBox *catSetsMenu() const;
    QLabel *Label1() const;
    ghostEF *newSetFld() const;
    QPushButton *newSetBtn() const;
    QLabel *Label2() const;
    printingLB *catsList() const;
    PlusMinusContainer *editCatsPlusMinus() const;
    QLabel *usedByLbl() const;
    QPushButton *saveBtn() const;
    QPushButton *attachBtn() const;

protected:
    void paintContent(QPainter &g) override;
    void closed() override;

private:
    void acquireCatData();
    void displaySet();
    // Writes the shown list as its set's file; false when it was refused and stays unsaved.
    bool saveCurList();
    // Before another set is shown: asks what becomes of an edited list. False for "Cancel".
    bool confirmLeaveList();
    void catSetsMenu_Change(int row);
    void newSetBtn_Action();
    void saveBtn_Action();
    void attachBtn_Action();
    void editCatsPlusMinus_PlusPressed();
    void editCatsPlusMinus_MinusPressed();
    void catsList_CellKeyDown();
    void catsList_Return();
    // Adds an empty row at the end and opens it for typing, when the set may take one.
    void addRow();
    void setNewSetCaption();
    void showUsers();
    // What the quiz's category set becomes when the window leaves it: as it was at opening.
    categoryClass restoredSet();

    categoryClass m_work;     // the sets as the window shows them
    categoryClass m_snapshot; // the quiz's category set when the window opened
    QStringList m_savedSets;  // the sets written while the window is open
    ListCellEditor *m_cellEditor = nullptr;
    int m_shownRow = -1;
    bool m_fillingMenu = false;
    bool m_attached = false;
    QEventLoop *m_loop = nullptr;
};
