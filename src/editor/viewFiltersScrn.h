#pragma once

#include "controls/VendrelWindow.h"
#include "model/viewFilter.h"

#include <QList>
#include <QPointer>

#include <memory>

class QButtonGroup;
class QEventLoop;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class newCnvBtn;
class printingLB;
class vdrQuiz;

// "Apply View Filters": the modal window in which the author limits the questions
// the quiz editor shows to some kinds, some categories of the quiz's set and a
// range of difficulties. It edits the editor's filter in place. From it the
// questions that pass the criteria on screen can also be written as a new quiz
// file of their own, a sub-test, in the quizzes folder; the quiz being edited is
// only read.
class viewFiltersScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open window, or a new one over owner (the editor), its lists filled from gCurQuiz.
    static viewFiltersScrn *instance(QWidget *owner = nullptr);
    ~viewFiltersScrn() override;

    // The lowest and highest difficulty a question can carry.
    static constexpr qint64 kLowestDiff = 1;
    static constexpr qint64 kHighestDiff = 10;

    // ---- Controls -------------------------------------------------------------
    QLabel *Label1() const;
    QGroupBox *GroupBox1() const;
    QGroupBox *GroupBox2() const;
    QGroupBox *GroupBox3() const;
    // index 0 "Show All", 1 "Show Only"
    QRadioButton *TypeFilterBtn(int index) const;
    QRadioButton *CatFilterBtn(int index) const;
    QRadioButton *DiffFilterBtn(int index) const;
    printingLB *typesLB() const;
    printingLB *catsLB() const;
    QLabel *diffLbl1() const;
    QLineEdit *diffLoTxt() const;
    QLabel *diffLbl2() const;
    QLineEdit *diffHiTxt() const;
    QFrame *Separator1() const;
    QFrame *Separator2() const;
    newCnvBtn *createNewTestBtn() const;
    QLabel *createExplanationLbl() const;
    newCnvBtn *myCancelBtn() const;
    newCnvBtn *applyBtn() const;

    // Loads filter into the controls, shows the window modally and returns once it
    // has closed: filter itself, holding the choices after Apply, emptied after Cancel.
    viewFilter &set_GetFilters(viewFilter &filter);
    // Rewrites the filter from the controls; false when a kinds or categories list
    // set to "Show Only" has no ticked row. The difficulty range is held within 1 to 10.
    bool setUserValues();
    // "Create..." and its label show while any group is set to "Show Only".
    void setCreateBtnView();
    // Writes the questions passing the criteria on screen as a new quiz file in the
    // quizzes folder, after asking for its name.
    void createNewSubQuiz();

    // The filter the controls were last written into.
    const viewFilter &currentView() const { return *locView; }
    // The sub-test last built (kept after a failed save), or nullptr.
    vdrQuiz *subQuiz() const { return mySubQuiz.get(); }

    // The questions of quiz that pass the three lists; a match group only when all
    // its items pass, so a sub-test never holds part of a group.
    static QList<qint64> wholeGroupsPassing(const vdrQuiz &quiz, const viewFilter &filter);

protected:
    void paintContent(QPainter &g) override;
    bool canClose() override;
    void closed() override;
    void keyPressEvent(QKeyEvent *e) override;

private Q_SLOTS:
    void TypeFilterBtn_Action();
    void CatFilterBtn_Action();
    void DiffFilterBtn_Action();
    void applyBtn_MouseUp();
    void myCancelBtn_MouseUp();
    void createNewTestBtn_MouseUp();

private:
    explicit viewFiltersScrn(QWidget *owner);
    void typesLB_Open();
    void catsLB_Open();
    // Cancel: the filter emptied, the window closed.
    void cancelFilters();
    // True when the group's "Show Only" is selected.
    static bool showsOnly(const QButtonGroup *group);
    // Writes the file of mySubQuiz after asking before a file of its name is replaced.
    bool saveSubQuiz();

    // The filter being edited: the caller's once set_GetFilters is given one.
    viewFilter m_ownView;
    viewFilter *locView = &m_ownView;
    std::unique_ptr<vdrQuiz> mySubQuiz;
    QButtonGroup *m_types = nullptr;
    QButtonGroup *m_cats = nullptr;
    QButtonGroup *m_diffs = nullptr;
    QEventLoop *m_wait = nullptr;
    bool m_leaving = false; // Apply or Cancel decided how the window closes
};
