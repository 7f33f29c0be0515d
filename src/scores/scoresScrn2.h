#pragma once

#include "controls/VendrelWindow.h"

#include <QStringList>

class AdminBar;
class Canvas;
class ClassDetCtr;
class QLabel;
class QRadioButton;
class TestDetCtr;
class newCnvBtn;
class printingLB;

// The scores-by-test window: the tests that have stored scores on the left,
// chosen from all of them or only those whose quiz file is in the quizzes
// folder; the test analysis and the class details panels on the right, one at
// a time under a strip of two tabs; the grading scale one click away.
class scoresScrn2 : public VendrelWindow
{
    Q_OBJECT
public:
    // The open window, or a new one, built and shown, when none is open.
    static scoresScrn2 *instance();

    // The file name (with ".vdr2") of the test chosen in the list; empty when none is.
    QString curTestSel;
    // The class last chosen in the class details panel.
    QString curClassSel;
    // Whether the test analysis prints: set only by its reports.
    bool printMenuState = false;
    // The chosen tab: 0 the test analysis, 1 the class details.
    int whichTabSel = 0;

    printingLB *TestList() const;
    QRadioButton *showTestsBtn(int index) const;
    QLabel *Label1() const;
    QLabel *Label2() const;
    TestDetCtr *myTestDet() const;
    newCnvBtn *closeBtn() const;
    ClassDetCtr *myClassDet() const;
    Canvas *selectionTab(int index) const;
    newCnvBtn *changeScaleBtn() const;

    // Refills TestList from the stored scores, by the radio button that is on.
    // With no stored scores, or no quizzes folder, the list keeps its rows.
    void populateTestList();
    // The quiz files of the quizzes folder and its immediate sub-folders; nullopt when it is missing.
    std::optional<QStringList> getQuizzesInFolder() const;

protected:
    void paintContent(QPainter &g) override;

private Q_SLOTS:
    void TestList_Change();
    void showTestsBtn_Action();
    void closeBtn_Open();
    void closeBtn_MouseUp();
    void changeScaleBtn_Open();
    void changeScaleBtn_MouseUp();
    void selectionTab_Paint(int index, QPainter &g);
    void selectionTab_MouseUp(int index);
    void Event_EnableMenuItems();

private:
    scoresScrn2();
    void AddMenuHandlers();

    AdminBar *m_bar;
};
