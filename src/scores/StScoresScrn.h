#pragma once

#include "controls/VendrelWindow.h"

#include <QImage>

class AdminBar;
class Canvas;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class newCnvBtn;
class printingLB;

// The scores-by-student window: a class chosen from a menu, its students, and
// for the student chosen every stored take with the number of takes and their
// average, the student's identifier and photo, one take's missed questions;
// selected takes are deleted after a question, and the list is printed or exported.
class StScoresScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open window, or a new one, built and shown, when none is open.
    static StScoresScrn *instance();

    // The photo of the student shown; null when none is (the placeholder is painted).
    QImage curPhoto;

    printingLB *stScoresList() const;
    newCnvBtn *closeBtn() const;
    QLabel *Label2() const;
    QLabel *Label3() const;
    QLineEdit *totScFld() const;
    QLineEdit *avgFld() const;
    newCnvBtn *printBtn() const;
    QLabel *Label4() const;
    QLineEdit *IDFld() const;
    Canvas *photoCnv() const;
    QComboBox *selClassMenu() const;
    QLabel *Label5() const;
    QLineEdit *seeTakeID() const;
    QLabel *Label6() const;
    QPlainTextEdit *missFld() const;
    QLabel *StaticText9() const;
    QFrame *Separator1() const;
    QPushButton *deleteScBtn() const;
    QLabel *Label7() const;
    QLabel *StudentHeader() const;
    printingLB *studentList() const;

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;

private Q_SLOTS:
    void stScoresList_Change();
    void closeBtn_Open();
    void closeBtn_MouseUp();
    void printBtn_Open();
    void printBtn_MouseUp();
    void photoCnv_Paint(QPainter &g);
    void selClassMenu_Change();
    void deleteScBtn_Action();
    void studentList_Change();
    void Event_EnableMenuItems();

private:
    StScoresScrn();
    void selClassMenu_Open();
    void StudentHeader_Open();
    void AddMenuHandlers();
    void Event_Open();

    // The selected student row's text; empty when none is selected.
    QString selectedStudent() const;
    // Fills the student list with the class's students; false when they could not be read.
    bool listStudents(const QString &className);
    void loadStudentNames();
    void showSelectedScores();
    void getData(qint64 studentNumber);
    // The total and average of the rows listed now ("---" for both when there is no take).
    void showTotals();
    QString getAvg() const;
    void getStudentInfo(qint64 studentNumber);
    void hndlDelete();

    AdminBar *m_bar;
};
