// The countdown game itself: the take, each question's cycle, the clock's
// ticks and doors, the picks, the action button, and the end of the game.
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ExpandingLabel.h"
#include "controls/newCnvBtn.h"
#include "model/vdrQuiz.h"
#include "panels/PanelMedia.h"
#include "panels/StyledField.h"
#include "platform/SoundCues.h"
#include "countdown/AnsFld.h"
#include "countdown/CDC_player.h"
#include "countdown/CountdownClock.h"
#include "countdown/blockedAnsMgr.h"
#include "countdown/blockingCnv.h"
#include "countdown/countdownScrn.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

using namespace Globals;

namespace {
constexpr int kAnswerRows = 7;
constexpr qint64 kStartPoints = 1000;
constexpr qint64 kPointsPerTick = 25;
constexpr int kMarkParked = 726;

const QString kStartTimer = QStringLiteral("Start Timer");
const QString kAllOrNothing = QStringLiteral("All Or Nothing");
const QString kNextQuestion = QStringLiteral("Next Question");
const QString kEndTest = QStringLiteral("End Test");

// The right- and wrong-answer cues keep quiet when the player muted the program's sounds.
void playGameCue(const QString &name)
{
    if (!gPrefs || !gPrefs->prMuteSound)
        SoundCues::play(name);
}

// The quiz's name as the window shows it: its first 20 characters and "..." when longer.
QString gameQuizName(const QString &name)
{
    return name.size() > 20 ? name.left(20) + QStringLiteral("...") : name;
}
} // namespace

bool countdownScrn::isPlayable(vdrQuiz &quiz, qint64 question)
{
    if (question < 0 || question > quiz.getTotalQs() || quiz.getType(question) != 0)
        return false;
    const QStringList key = quiz.getMyData(question).CorAns().split(QLatin1Char(','));
    for (int field = 1; field <= kAnswerRows; ++field) {
        if (field - 1 < key.size() && key.at(field - 1) == u"1" &&
            !quiz.getQuizFldTextByIndex(question, field, true).isEmpty())
            return true;
    }
    return false;
}

qint64 countdownScrn::playableInTake(vdrQuiz &quiz)
{
    qint64 count = 0;
    for (qint64 q : quiz.getTakeArray())
        if (isPlayable(quiz, q))
            ++count;
    return count;
}

qint64 countdownScrn::questionCount() const
{
    return gCurQuiz ? gCurQuiz->takeCount + 1 : 0;
}

// ---- Setting up ------------------------------------------------------------------------------

void countdownScrn::scrnSetup(Take take)
{
    studNameFld()->setText(gCurTester ? gCurTester->name : QString());
    quizNameFld()->setText(gameQuizName(gCurTester ? gStripFileExt(gCurTester->quizName) : QString()));
    initSound(QStringLiteral("DoorSlam"));
    m_blocked = std::make_unique<blockedAnsMgr>();
    if (!gCurQuiz) {
        m_nothingToPlay = true;
        return;
    }
    vdrQuiz &quiz = *gCurQuiz;
    if (take == Take::Build)
        quiz.initForTake();
    quiz.removeNonMC1Ques();
    // The game keeps only what it can play, so the question count and the
    // possible points are those of the questions the player sees.
    QList<qint64> order;
    for (qint64 q : quiz.getTakeArray())
        if (isPlayable(quiz, q))
            order.append(q);
    quiz.setTakeOrder(order);
    quiz.takeCurNum = 0;
    if (order.isEmpty()) {
        m_nothingToPlay = true;
        return;
    }
    quiz.setTakeQues();
    nextQuestion();
}

void countdownScrn::placeMark(int top)
{
    // Through the table, so the mark stays beside its row when the window is resized.
    place(QStringLiteral("showCorrectCnv"), QRect(35, top, 32, 32));
}

void countdownScrn::setActionCaption(const QString &caption)
{
    CDCActionBtn()->setCaption(caption, true, 0, false);
    CDCActionBtn()->update();
}

void countdownScrn::resetClosedGates()
{
    for (int i = 0; i < kAnswerRows; ++i)
        door(i)->open();
    m_blocked->reinit();
}

void countdownScrn::closeOpenPicScrn()
{
    if (m_panelMedia)
        m_panelMedia->checkOpenPicScrn();
}

void countdownScrn::nextQuestion()
{
    vdrQuiz &quiz = *gCurQuiz;
    resetClosedGates();
    closeOpenPicScrn();
    setActionCaption(kStartTimer);
    m_panelMedia->setMode(0);
    m_panelMedia->hndlShowingMedia(quiz.getMediaNames());
    QCatFld()->setText(gPrefs && gPrefs->prHideCats ? QStringLiteral("Categories Hidden") : quiz.getQuesCatStr());
    quesNumFld()->setText(QStringLiteral("Question #") + QString::number(quiz.takeCurNum + 1) + QStringLiteral(" of ") +
                          QString::number(quiz.takeCount + 1));
    StyledField::loadStored(QuizFld(), quiz.getQuizFldText(0, false));
    for (int i = 0; i < kAnswerRows; ++i) {
        ansFld(i)->clear();
        ansFld(i)->setPicked(false);
    }
    placeMark(kMarkParked);
    m_player->reinitCDC();
    PtsEarnedCnv()->update();
    stlFocus()->setFocus();
}

void countdownScrn::setAnsOrder()
{
    ansOrder.clear();
    for (int field = 1; field <= kAnswerRows; ++field)
        if (!gCurQuiz->getQuizFldText(field, true).isEmpty())
            ansOrder.append(field - 1);
    if (gCurQuiz->getBooleanParams(7))
        gShuffle(ansOrder);
}

void countdownScrn::beginCountdown()
{
    vdrQuiz &quiz = *gCurQuiz;
    setAnsOrder();
    const qsizetype n = ansOrder.size();
    for (int p = 0; p < kAnswerRows; ++p) {
        const bool shown = p < n;
        ansFld(p)->setVisible(shown);
        door(p)->setVisible(shown);
        if (shown)
            StyledField::loadStored(ansFld(p), quiz.getQuizFldText(ansOrder.at(p) + 1, false));
    }
    m_blocked->setTotAns(n);
    const QStringList key = quiz.getCorAnsArray();
    corAns = -1;
    for (qsizetype p = 0; p < n; ++p) {
        const qint64 answer = ansOrder.at(p);
        if (answer < key.size() && key.at(answer) == u"1") {
            corAns = p;
            break;
        }
    }
    setActionCaption(kAllOrNothing);
    curPtTotal = kStartPoints;
    PtsAvailCnv()->update();
    countdownInProg = true;
    PtsEarnedCnv()->update();
    PtsTotalCnv()->update();
    m_clock->startPause();
}

// ---- The clock -------------------------------------------------------------------------------

void countdownScrn::pauseTimer_Action()
{
    m_clock->startTicks();
}

void countdownScrn::countdownTimer_Action()
{
    curPtTotal -= kPointsPerTick;
    PtsAvailCnv()->update();
    qint64 doorNumber = 0;
    if (curPtTotal == 700)
        doorNumber = 1;
    else if (curPtTotal == 450)
        doorNumber = 2;
    else if (curPtTotal == 200)
        doorNumber = 3;
    if (doorNumber > 0) {
        const qint64 row = m_blocked->getDoorToClose(doorNumber, corAns);
        if (row >= 0 && row < kAnswerRows)
            door(int(row))->shut();
    }
    if (curPtTotal <= 0) {
        m_clock->stopTicks();
        hndlQuesEnd();
    }
}

// ---- Picks and the action button ---------------------------------------------------------------

void countdownScrn::hndlFieldSelection(qint64 position)
{
    // A pick counts only while the question's clock runs: before it starts the rows
    // are empty, and once the question has ended its points are settled.
    if (!countdownInProg || !m_clock->running())
        return;
    if (position < 0 || position >= ansOrder.size() || m_blocked->isBlocked(position))
        return;
    ansFld(int(position))->setPicked(true);
    const qint64 before = m_player->ansMade;
    // A row whose door has shut keeps its colour behind the door.
    if (before >= 0 && before != position && !m_blocked->isBlocked(before))
        ansFld(int(before))->setPicked(false);
    m_player->ptsThisQ = curPtTotal;
    PtsEarnedCnv()->update();
    m_player->ansMade = position;
    stlFocus()->setFocus();
}

void countdownScrn::HndlActionBtn(const QString &caption)
{
    if (caption == kStartTimer) {
        if (m_panelMedia)
            m_panelMedia->stopViewerPlaying();
        beginCountdown();
    } else if (caption == kAllOrNothing) {
        m_clock->stopPause();
        m_clock->stopTicks();
        hndlQuesEnd();
    } else if (caption == kNextQuestion) {
        notFoundTxt()->hide();
        m_clock->stopTicks();
        nextQuestion();
    } else if (caption == kEndTest && !m_closeTimer->isActive()) {
        m_player->showResults(this, questionCount());
        // The game is over once its result has been seen.
        m_closeTimer->start();
    }
}

// ---- The end of a question and of the game -----------------------------------------------------

bool countdownScrn::checkAns() const
{
    return m_player->ansMade >= 0 && m_player->ansMade == corAns;
}

void countdownScrn::hndlQuesEnd()
{
    if (checkAns()) {
        playGameCue(QStringLiteral("Ding"));
        m_player->addPts();
    } else {
        m_player->ptsThisQ = 0;
        PtsEarnedCnv()->update();
        playGameCue(QStringLiteral("Loser"));
    }
    PtsTotalCnv()->update();
    PtsEarnedCnv()->update();
    placeMark(corAns >= 0 ? int(146 + 70 * corAns) : kMarkParked);
    vdrQuiz &quiz = *gCurQuiz;
    quiz.incTakeNum();
    if (quiz.endOfTest()) {
        hndlTestEnd();
        return;
    }
    quiz.setTakeQues();
    setActionCaption(kNextQuestion);
}

void countdownScrn::hndlTestEnd()
{
    closeOpenPicScrn();
    countdownInProg = false;
    gameOver = true;
    PtsEarnedCnv()->update();
    PtsTotalCnv()->update();
    setActionCaption(kEndTest);
}
