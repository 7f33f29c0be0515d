#pragma once

#include <QWidget>

class ControlTable;
class PlusMinusContainer;
class printingLB;

// The roster pane: the stored classes on the left, the students of the chosen
// class on the right, each list with its add/delete pair below it. It adds and
// deletes classes and deletes students itself; its host stores new and changed
// students and keeps the pane's list in step through addName and editName. It
// tells its host of selections only through its signals.
class nameListCtr : public QWidget
{
    Q_OBJECT
public:
    explicit nameListCtr(QWidget *parent = nullptr);

    printingLB *classList() const;
    printingLB *nameList() const;
    PlusMinusContainer *ClassAddDelete() const;
    PlusMinusContainer *NameAddDelete() const;

    // Fills the lists from the database and selects the first class; the host
    // calls it once, after connecting its handlers.
    void Event_Open();

    // Appends a student row tagged with number and clears the student selection.
    void addName(const QString &first, const QString &last, const QString &uniqueID, qint64 number);
    // Asks, then deletes the selected students; only the rows the database deleted go.
    void deleteSelectedStudent();
    // Prints the student list titled with the current class ("All Classes" when none).
    void doPrinting();
    // Exports the student list as tab-separated text; an empty list does nothing.
    void exportNames();
    // The class whose students are listed; empty when none is selected.
    QString getCurClass() const { return curClass; }
    // Rewrites the cells of the row tagged with number; nothing when no row has it.
    void editName(const QString &first, const QString &last, const QString &uniqueID, qint64 number);
    // Asks for a roster file and adds its students to the current class.
    void importNames();
    // The Delete command: the selected students, else the selected class, after asking.
    void hndlEditDelete();
    // Asks for a first class when there is none.
    void AddDefClass();
    // Selects the row tagged with number (-1: clears the selection), raising studentSelected.
    void selectStudent(qint64 number);
    // The student number a row carries.
    qint64 studentNumber(int row) const;

Q_SIGNALS:
    // The student selection changed: the lowest selected row's number, or -1.
    void studentSelected(qint64 number);
    // A class selection was taken over (empty: none selected).
    void classSelected(const QString &className);
    // The student list's plus was pressed, after its selection was cleared.
    void addNamePressed();
    // Asked before a new class is taken over; true keeps the previous class.
    bool checkEditDirty();

private Q_SLOTS:
    void nameList_Change();
    void classList_Change();
    void ClassAddDelete_MinusPressed();
    void ClassAddDelete_PlusPressed();
    void NameAddDelete_PlusPressed();
    void NameAddDelete_MinusPressed();

private:
    void addClass(const QString &defaultName);
    bool fillClassList();
    void fillNameList();
    void askDeleteClass();
    QList<int> selectedStudentRows() const;

    QString curClass;
    ControlTable *m_controls;
    bool m_restoringClass = false;
    bool m_classGone = false;
};
