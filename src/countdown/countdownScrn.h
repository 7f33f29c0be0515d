#pragma once

#include "controls/VendrelWindow.h"

#include <QList>
#include <QPointer>

#include <memory>

class AnsFld;
class CDC_player;
class Canvas;
class CountdownClock;
class ExpandingLabel;
class MenuBar1;
class PanelMedia;
class Prev_NextCtr;
class QLabel;
class QLineEdit;
class QTextEdit;
class QTimer;
class blockedAnsMgr;
class blockingCnv;
class mediaManager;
class newCnvBtn;
class thumbNailCtr;
class vdrQuiz;

// The countdown challenge: a practice game over the single-answer choice
// questions of the current quiz. For each question the player starts the
// clock; the answers show, the points on offer start at 1000 and, after a
// pause of three seconds, fall by 25 every half second while doors shut wrong
// answers at 700, 450 and 200 points. A right pick earns the points on offer
// when it was made; "All Or Nothing" ends the question at once. The result
// window shows the total against 1000 points a question. Nothing is stored.
class countdownScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Whether the take order of gCurQuiz is still to be built or was built by
    // the caller (the offer checked that very order).
    enum class Take { Build, AsBuilt };

    // Opens the game of gCurQuiz for gCurTester. Returns the window, or nullptr
    // when the take holds no question to play (the player is told so).
    static countdownScrn *play(Take take = Take::Build);

    explicit countdownScrn(Take take = Take::Build);
    ~countdownScrn() override;

    // A question the game can play: a single-answer choice question whose
    // correct answer is on a row that shows.
    static bool isPlayable(vdrQuiz &quiz, qint64 question);
    // The questions of the take order that the game plays.
    static qint64 playableInTake(vdrQuiz &quiz);

    // ---- The game's state ------------------------------------------------------
    qint64 curPtTotal = 0;
    QList<qint64> ansOrder; // display position -> answer index
    qint64 corAns = -1;     // the display position of the right answer
    bool countdownInProg = false;
    bool gameOver = false;
    blockedAnsMgr &myBlockedAnsMgr() const { return *m_blocked; }
    CDC_player &myCDCPlayer() const { return *m_player; }
    CountdownClock *clock() const { return m_clock; }
    // The number of questions of the game.
    qint64 questionCount() const;

    // ---- Controls ------------------------------------------------------------
    Canvas *ControlBkgCnv() const;
    QTextEdit *QuizFld() const;
    AnsFld *ansFld(int index) const;
    QLabel *quesNumFld() const;
    newCnvBtn *CDCActionBtn() const;
    QLabel *Label1() const;
    QLabel *quizNameFld() const;
    QLabel *Label3() const;
    QLabel *studNameFld() const;
    ExpandingLabel *QCatFld() const;
    QLabel *StaticText8() const;
    Prev_NextCtr *CDC_PrevNextCtr() const;
    QLabel *notFoundTxt() const;
    thumbNailCtr *myThumbCtr() const;
    mediaManager *CDC_mediaMgr() const { return m_media; }
    Canvas *PtsAvailCnv() const;
    QLabel *PtsLabel() const;
    QLabel *PtsLabel1() const;
    QLabel *PtsLabel2() const;
    blockingCnv *door(int index) const;
    Canvas *PtsEarnedCnv() const;
    Canvas *PtsTotalCnv() const;
    Canvas *showCorrectCnv() const;
    QTimer *closeTimer() const { return m_closeTimer; }
    QTimer *helpTimer() const { return m_helpTimer; }
    QLineEdit *stlFocus() const;
    Canvas *helpCnv() const;
    QLabel *clickNoticeLbl() const;

    // ---- The game ------------------------------------------------------------
    // Carries out the command of the action button's caption.
    void HndlActionBtn(const QString &caption);
    // Picks the answer of a row; counts only while the clock runs.
    void hndlFieldSelection(qint64 position);
    // Opens the instructions with "Begin".
    void showMyHelp();
    // The band colour of the points on offer.
    static QColor bandColour(qint64 points);

protected:
    void paintContent(QPainter &g) override;
    void relayout(QSize now) override;
    void closed() override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void AnsFld_MouseUp(int index);
    void CDCActionBtn_Open();
    void CDCActionBtn_MouseUp();
    void helpCnv_MouseUp();
    void pauseTimer_Action();
    void countdownTimer_Action();
    void closeTimer_Action();

private:
    void buildControls();
    void connectControls();
    void AddMenuHandlers();
    void scrnSetup(Take take);
    void nextQuestion();
    void beginCountdown();
    void setAnsOrder();
    bool checkAns() const;
    void hndlQuesEnd();
    void hndlTestEnd();
    void resetClosedGates();
    void closeOpenPicScrn();
    void setActionCaption(const QString &caption);
    // Moves the correct-answer mark to the top given (at the built size).
    void placeMark(int top);
    bool stlFocus_KeyDown(const QString &key);
    void drawPoints(Canvas *canvas, QPainter &g, qint64 value) const;

    MenuBar1 *m_menuBar = nullptr;
    mediaManager *m_media = nullptr;
    PanelMedia *m_panelMedia = nullptr;
    CountdownClock *m_clock = nullptr;
    QTimer *m_closeTimer = nullptr;
    QTimer *m_helpTimer = nullptr;
    std::unique_ptr<blockedAnsMgr> m_blocked;
    std::unique_ptr<CDC_player> m_player;
    bool m_nothingToPlay = false;
};
