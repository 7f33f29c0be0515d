#pragma once

#include "controls/VendrelWindow.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class Canvas;
class ExpandingLabel;
class MatchCtr;
class MatchInstrCtr;
class MultCtr;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class SurveyCtr;
class newCnvBtn;
class nwsCheckBox;
class testMenu;

// The window in which one student takes one quiz: it reads the quiz named by
// gCurTester, refuses a quiz the student may not take, offers to resume a
// paused take or to take only earlier misses, shows the begin screen, and then
// shows each question of the take in the panel of its kind until the take
// ends, when it hands the take to grading. Speech can be switched on here.
class testScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Opens the take of gCurTester's quiz in the folder that folderTag
    // (QuizFolderTag) names. Returns the window, or nullptr when the quiz was
    // refused while the window was being built (it then stays closed).
    static testScrn *openTake(const QString &folderTag);

    explicit testScrn(const QString &folderTag);

    // ---- State of the take --------------------------------------------------
    quint8 revStatus = 0; // the panel mode questions are shown in
    qint64 myQuesTime = 0;
    qint64 myQuizTime = 0;
    QList<qint64> myReviewArray;
    bool testInProgress = false;
    quint8 errType = 0; // what reading the quiz file gave
    QString myQuizSubF; // the quiz's folder tag
    bool isFirstResults = false;
    bool isResumedTake = false;
    bool isMissesTake = false;
    std::array<bool, 2> isArrowPressed{};
    bool supressStartSrn = false;

    // ---- Controls -------------------------------------------------------------
    MultCtr *testMultCtr() const;
    Canvas *backingCnv() const;
    newCnvBtn *beginTestBtn() const;
    QFrame *Separator1() const;
    QLabel *StaticText1() const;
    ExpandingLabel *studNameFld() const;
    QLabel *StaticText2() const;
    ExpandingLabel *quizNameFld() const;
    QLabel *quesTimeNotice() const;
    QLineEdit *quesMinFld() const;
    QLabel *StaticText4() const;
    QLineEdit *quesSecFld() const;
    QLabel *StaticText5() const;
    QProgressBar *quesTimeCtDown() const;
    QLabel *StaticText6() const;
    QLineEdit *quizSecFld() const;
    QLabel *StaticText7() const;
    QLineEdit *quizMinFld() const;
    QLabel *quizTimeNotice() const;
    QProgressBar *quizTimeCtDown() const;
    QLabel *noticeFld() const;
    QLabel *loadingTxt() const;
    nwsCheckBox *speechBtn() const;
    ExpandingLabel *QCatFld() const;
    QLabel *StaticText8() const;
    Canvas *prevQBtn() const;
    Canvas *nextQBtn() const;
    QLabel *navLabel() const;
    QLabel *Label1() const;
    QProgressBar *diffIndicator() const;
    QLabel *Label2() const;
    QLabel *Label3() const;
    MatchCtr *testMatchCtr() const;
    SurveyCtr *testSurvCtr() const;
    MatchInstrCtr *testMatchInstr() const;
    QLabel *timeWarnFld() const;
    QTimer *openTimer() const { return m_openTimer; }
    QTimer *perQuizTimer() const { return m_perQuizTimer; }
    QTimer *perQuesTimer() const { return m_perQuesTimer; }
    QTimer *postResultsTimer() const { return m_postResultsTimer; }
    QTimer *hndlResultsTimer() const { return m_hndlResultsTimer; }

    // ---- The take -------------------------------------------------------------
    // The panel for the current question's kind: 1 choice, 2 matching, 4 survey, 0 none.
    int whichContainer() const;
    // True for the kinds the reviews after grading pass over (essays and surveys).
    bool setNonRevTypes() const;
    // Shows the question at the take position in its panel, or ends the take
    // and starts the hand-off to grading once the position is past its end.
    void testLoop();
    // Shows (false) or hides (true) the navigation controls and the pause button.
    void setArrowVisibles(bool hideAll);
    // Shows the time limits of the quiz on the side panel and sets the counts.
    void setTimerViews();
    // True when the current quiz may be played as the countdown game: its give type asks
    // for five questions or more, the whole quiz holds at least five single-answer choice
    // questions, and the take order it builds (left built for the game) holds at least
    // one question the game can play.
    bool qualifyForCDGame();
    // Show the question and quiz counts and act on their warnings and time-outs.
    void setQuesTime();
    void setQuizTime();
    // Starts a review pass at entry n of myReviewArray.
    void reviewStart(qint64 n);
    // One step of a review pass (or, outside one, the question loop).
    void reviewLoop(bool forward);
    // The end of the take: the pre-grading prompt where the quiz allows it, then
    // grading (once per take) or a review pass before grading.
    void HndlShowResults();
    // Shows the results window and acts on its answer.
    void postResultsAction();
    // The end of a review pass: back to the pre-grading prompt or the results.
    void goBackToResults();
    // The pause dialog: save the take for later, stop it, or go on.
    void HndlTestPause();

    // Speaks the begin screen: the student, the quiz, the time limits, how to begin.
    void doSpeakBeginTest();

protected:
    void paintContent(QPainter &g) override;
    bool canClose() override;
    void closed() override;
    void keyPressEvent(QKeyEvent *e) override;

public:
    // A window closed while it was being built never comes back when shown.
    void setVisible(bool visible) override;

private Q_SLOTS:
    void backingCnv_Paint(QPainter &g);
    void beginTestBtn_MouseUp();
    void speechBtn_Open();
    void speechBtn_MouseUp();
    void openTimer_Action();
    void hndlResultsTimer_Action();
    void postResultsTimer_Action();
    void perQuesTimer_Action();
    void perQuizTimer_Action();
    void prevQBtn_Paint(QPainter &g);
    void nextQBtn_Paint(QPainter &g);
    void prevQBtn_MouseUp();
    void nextQBtn_MouseUp();
    void panel_revArrowClicked(bool forward);
    void panel_endReview();
    void testMultCtr_hndlEnterClicked();
    void testMatchCtr_hndlEnterClicked();
    void testSurvCtr_hndlEnterClicked();
    void panel_answerChosen();
    void panel_suspendQuesTimer();
    void panel_resizeMyParent();
    void testMatchCtr_seeAnsClicked(const QString &text);
    void testMatchCtr_showLongQues(const QString &text);
    void testMatchCtr_hideLongQues();

private:
    void buildControls();
    void connectControls();
    void Event_Open();
    void scrnSetup();
    void openTest();
    void checkIfTestAvailable();
    bool askResume();
    bool askDoMissesTake();
    void initTest();
    // In practice mode, offers a quiz that qualifies as the countdown game; true
    // when the player took the game (the window has then closed).
    bool offerCountdown();
    void startTest();
    bool Event_KeyDown(const QString &key);
    // Acts as a click on the begin button, by its caption.
    void beginOrPause();
    void _ActionSpeechOn_Action();
    // Closes the window on its own account (a refusal, the end of the take).
    void closeWindow();
    // A caption of the begin button, with the button's action look.
    void setBeginCaption(const QString &caption);
    void addMenuHandlers();
    // The count, in seconds, at which each countdown warns the student, once.
    static constexpr qint64 kWarnAt = 10;
    static qint64 secondsLeft(qint64 deadlineMs);
    void startQuesClock();
    void startQuizClock();
    void warnOfTime(bool &warned);
    void playTimeOut();
    // Shows the question count against the question limit.
    void showQuesCount();
    // Runs shown, which opens a window over the question: the clocks go on counting, but a
    // time-out that falls due meanwhile waits until the window has closed.
    void holdTimeOutsWhile(const std::function<void()> &shown);
    // Runs the time-out that fell due while a window was open over the question: the quiz's,
    // else (unless quizOnly) the question's; true when one ran.
    bool runHeldTimeOut(bool quizOnly = false);
    // Stores the answer on screen at a time-out through the panel of its kind.
    void storeOnScreen(bool advance);
    void arrowPressed(int which, bool down);
    // The take position of the question number typed in the prompt, or -1.
    qint64 promptedTakePosition();

    testMenu *m_menuBar = nullptr;
    QTimer *m_openTimer = nullptr;
    QTimer *m_perQuizTimer = nullptr;
    QTimer *m_perQuesTimer = nullptr;
    QTimer *m_postResultsTimer = nullptr;
    QTimer *m_hndlResultsTimer = nullptr;
    bool m_closeBox = false;      // the quiz lets the student leave the take
    bool m_closingItself = false; // a close of the window's own
    bool m_takeBegun = false;     // the begin button and Return start nothing again
    bool m_handedToGrading = false;
    bool m_soundToStart = false; // the opening pause starts the run's sound output
    qint64 m_quesDeadline = 0;   // on the steady clock (Clock::steadyMs)
    qint64 m_quizDeadline = 0;
    bool m_quesWarned = false;
    bool m_quizWarned = false;
    bool m_endingTake = false;   // the quiz time is up: stores lay out nothing more
    bool m_reviewForward = true; // the direction a review pass is going
    // A window the take opened over the question (the pause dialog, the number prompt)
    // is open: the clocks go on counting, but their time-outs wait until it closes.
    bool m_timeOutsHeld = false;
};
