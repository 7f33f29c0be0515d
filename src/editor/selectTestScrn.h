#pragma once

#include "controls/VendrelWindow.h"

class Canvas;
class QEventLoop;
class QLabel;
class QRadioButton;
class QTreeWidgetItem;
class newCnvBtn;
class printingLB;

// The quiz chooser, the quiz editor's open dialog: a new quiz, the most recent
// quiz, or any quiz of the quizzes folder (one sub-folder level deep); it can
// also move a quiz aside into "deleted quizzes" beside the quizzes folder. It
// never reads a quiz; it answers with a file or nothing.
class selectTestScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Shows the chooser as a sheet on parent and returns, once it has closed, the
    // path of the chosen quiz file, or an empty text (a new quiz, a quiz that could
    // not be found, or Escape). fromOpen: called from Open, so "Create A New Quiz"
    // is off and "Select A Previous Quiz To Open" is chosen.
    static QString getSelQuiz(QWidget *parent, bool fromOpen);

    // The chosen quiz file (empty until an action fills it).
    QString theSelQuiz;

    QRadioButton *selectActionBtn(int index) const;
    QLabel *RecentQuizFld() const;
    printingLB *quizList() const;
    Canvas *deleteBtn() const;
    newCnvBtn *actionBtn() const;

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closed() override;

private Q_SLOTS:
    void actionBtn_MouseUp();
    void quizList_Change();
    void quizList_DoubleClick();
    void quizList_ExpandRow(QTreeWidgetItem *row);
    void quizList_CollapseRow(QTreeWidgetItem *row);
    void deleteBtn_Paint(QPainter &g);
    void deleteBtn_MouseUp();

private:
    explicit selectTestScrn(QWidget *parent);
    void setUpDisplay();
    void loadQuizzes();
    void hndlActionBtn();
    void acquireTheQuiz();
    // Answers the chooser with file, or with nothing after the not-found alert when no such
    // file is there; closes it.
    void chooseFile(const QString &file);
    bool askDeleteQuiz(const QString &name);
    void moveQuizToDeleted();
    // The quiz file a row stands for; empty for a folder row or the error row.
    static QString rowFile(const QTreeWidgetItem *row);

    QEventLoop *m_loop = nullptr;
};
