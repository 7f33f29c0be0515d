#pragma once

#include "controls/PromptWindow.h"

class ControlTable;
class QLabel;
class newCnvBtn;

// Asked at the end of a take when the quiz allows a review before grading:
// grade now, review every answer, or go through the questions still
// unanswered. While any question is unanswered it warns and offers no grading.
class preGradeRevScrn : public PromptWindow
{
    Q_OBJECT
public:
    enum Choice : qint64 {
        NoChoice = 0,
        GradeNow = 65535,
        ReviewAll = -1,
        ReviewUnanswered = 4,
    };

    // The one open prompt, made when none is open.
    static preGradeRevScrn *instance();

    // Fills the prompt from gCurTester and gCurQuiz, shows it modally and
    // returns the choice once it has closed.
    qint64 getRevChoice();

    qint64 RevChoice = NoChoice;

    QLabel *studentNameFld() const;
    QLabel *StaticText1() const;
    QLabel *testFld() const;
    newCnvBtn *gradeBtn() const;
    newCnvBtn *allRevBtn() const;
    QLabel *warnNoAnsLbl() const;
    newCnvBtn *unansRevBtn() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    // Tab chooses a review here; it moves no focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    preGradeRevScrn();
    bool Event_KeyDown(const QString &key);
    void choose(qint64 choice);
    void doSpeak();

    ControlTable *m_controls;
    bool m_chosen = false;
};
