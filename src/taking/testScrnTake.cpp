// The take itself: the begin screen, the question loop with the panels'
// events, the time-limit views and speech.
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ExpandingLabel.h"
#include "controls/menus/testMenu.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsCheckBox.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MatchCtr.h"
#include "panels/MatchInstrCtr.h"
#include "panels/MultCtr.h"
#include "panels/SurveyCtr.h"
#include "platform/Keys.h"
#include "platform/Speaker.h"
#include "platform/widgets/Canvas.h"
#include "taking/testScrn.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>

using namespace Globals;

namespace {
const QString kTakeBegin = QStringLiteral("Begin The Quiz");
const QString kTakeResume = QStringLiteral("Resume The Quiz");
const QString kTakePause = QStringLiteral("Pause Test");
} // namespace

void testScrn::setBeginCaption(const QString &caption)
{
    newCnvBtn *b = beginTestBtn();
    b->setCaption(caption, true, 0, false);
    b->update();
}

// ---- The begin screen ----------------------------------------------------------------------

void testScrn::initTest()
{
    if (offerCountdown())
        return;
    beginTestBtn()->show();
    loadingTxt()->hide();
    const QString notice = gCurQuiz->getNotice();
    if (!notice.isEmpty())
        noticeFld()->setText(notice);
    setTimerViews();
    // Return and Enter on the begin screen reach the window's own key handler. The content
    // holds the focus without taking it from a click: a click on a control that takes no
    // focus (an answer button) leaves it where the question's panel put it.
    content()->setFocus();
    if (gSpeechOn)
        doSpeakBeginTest();
}

void testScrn::beginTestBtn_MouseUp()
{
    beginTestBtn()->hndlMouseUp();
    beginOrPause();
}

void testScrn::beginOrPause()
{
    const QString caption = beginTestBtn()->myCaption;
    if (caption == kTakeBegin || caption == kTakeResume) {
        // Once begun, a take never starts a second time from the same window.
        if (m_takeBegun)
            return;
        if (caption == kTakeResume || gCurQuiz->getBooleanParams(1))
            setBeginCaption(kTakePause);
        else
            beginTestBtn()->hide();
        startTest();
        return;
    }
    // "Pause Test": a running take can be paused; once it has ended there is nothing to save.
    if (testInProgress)
        HndlTestPause();
}

void testScrn::keyPressEvent(QKeyEvent *e)
{
    if (Event_KeyDown(Keys::keyText(e)))
        return;
    VendrelWindow::keyPressEvent(e);
}

bool testScrn::Event_KeyDown(const QString &key)
{
    if (testInProgress || !gIsEnterKey(key))
        return false;
    // Return and Enter act as the begin button, until the window is ready to begin.
    if (!gCurQuiz || !loadingTxt()->isHidden())
        return false;
    beginOrPause();
    return true;
}

void testScrn::startTest()
{
    m_takeBegun = true;
    vdrQuiz &quiz = *gCurQuiz;
    if (isResumedTake) {
        if (!quiz.initForResume()) {
            closeWindow();
            return;
        }
    } else if (isMissesTake) {
        quiz.initForMissesOnly();
    } else {
        quiz.initForTake();
    }
    if (isResumedTake) {
        // Answers given after moving back come back as given.
        for (qint64 p = quiz.takeCurNum; p <= quiz.takeCount; ++p) {
            quiz.curQNum = quiz.getTakeArray().at(p);
            if (!quiz.getAnsMadeRank().isEmpty())
                revStatus = 2;
        }
    }
    if (myQuesTime > 0)
        m_perQuesTimer->start();
    if (myQuizTime > 0) {
        startQuizClock();
        m_perQuizTimer->start();
    }
    testInProgress = true;
    // Every later question finds the choice panel's fields in the default text style, given
    // them as the answer before it was stored; the take's first one, a resumed take's
    // among them, finds them so too.
    testMultCtr()->clearAll(true);
    testLoop();
}

void testScrn::setTimerViews()
{
    const vdrQuiz &quiz = *gCurQuiz;
    const bool quesShown = quiz.getQuesTime() > 0 && revStatus == 0;
    if (quesShown) {
        myQuesTime = quiz.getQuesTime();
        // The begin screen shows the whole limit: a limit of just the warning mark warns here.
        m_quesWarned = myQuesTime != kWarnAt;
        setQuesTime();
    }
    quesTimeNotice()->setText(quesShown ? QStringLiteral("Time Limit Per Question")
                                        : QStringLiteral("No Question Time Limit"));
    for (QWidget *w :
         std::initializer_list<QWidget *>{StaticText4(), StaticText5(), quesMinFld(), quesSecFld(), quesTimeCtDown()})
        w->setVisible(quesShown);

    const bool quizShown = quiz.getQuizTime() > 0 && revStatus == 0;
    if (quizShown) {
        myQuizTime = quiz.getQuizTime();
        m_quizWarned = myQuizTime != kWarnAt;
        setQuizTime();
    }
    quizTimeNotice()->setText(quizShown ? QStringLiteral("Time Limit Per Quiz") : QStringLiteral("No Quiz Time Limit"));
    for (QWidget *w :
         std::initializer_list<QWidget *>{StaticText6(), StaticText7(), quizMinFld(), quizSecFld(), quizTimeCtDown()})
        w->setVisible(quizShown);
}

// ---- The question loop ---------------------------------------------------------------------

int testScrn::whichContainer() const
{
    switch (gCurQuiz ? gCurQuiz->getType() : quint8(255)) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
        return 1;
    case 2:
        return 2;
    case 7:
    case 8:
    case 9:
        return 4;
    default:
        return 0;
    }
}

bool testScrn::setNonRevTypes() const
{
    const quint8 kind = gCurQuiz ? gCurQuiz->getType() : quint8(255);
    return kind >= 5 && kind <= 9;
}

void testScrn::testLoop()
{
    // What was read out for the question left behind stops here: the next question
    // interrupts with its own text, and what is said after the last one (the
    // pre-grading prompt, the results) would otherwise wait for it to end.
    Speaker::instance().stop();
    testMultCtr()->checkOpenPicScrn();
    testMatchCtr()->checkOpenPicScrn();
    timeWarnFld()->hide();
    vdrQuiz &quiz = *gCurQuiz;
    if (quiz.endOfTest()) {
        testInProgress = false;
        if (isResumedTake)
            DBCtrl::deleteSavedTake(QString::number(gCurTester->ID), gCurTester->quizName);
        else if (isMissesTake)
            quiz.setMissesOnlyList(QString());
        m_perQuesTimer->stop();
        m_perQuizTimer->stop();
        setArrowVisibles(true);
        // The hand-off runs after the event that ended the take has been handled.
        m_hndlResultsTimer->start();
        return;
    }
    quiz.setTakeQues();
    myQuesTime = quiz.getQuesTime();
    if (myQuesTime > 0) {
        startQuesClock();
        m_perQuesTimer->start();
        // The new question shows its whole time from its first paint, not the count left before.
        showQuesCount();
    }
    const bool hideCats = gPrefs && gPrefs->prHideCats && revStatus < 10;
    QCatFld()->setText(hideCats ? QStringLiteral("Categories Hidden") : quiz.getQuesCatStr());
    diffIndicator()->setValue(int(std::clamp<qint64>(quiz.getDifficulty() * 16, 0, 160)));
    // The reviews after grading pass over essays and surveys, in the direction the pass goes.
    if (revStatus > 10 && setNonRevTypes()) {
        reviewLoop(m_reviewForward);
        return;
    }

    const int panel = whichContainer();
    if (panel != 0) {
        testMultCtr()->setVisible(panel == 1);
        testMatchCtr()->setVisible(panel == 2);
        testMatchInstr()->setVisible(panel == 2);
        testSurvCtr()->setVisible(panel == 4);
    }
    if (panel == 1) {
        testMultCtr()->setTestQues(revStatus);
    } else if (panel == 2) {
        const QString instructions = testMatchCtr()->setTestQues(revStatus);
        testMatchInstr()->SetInstrFld(instructions, true);
        testMatchInstr()->InstrFld()->setReadOnly(true);
    } else if (panel == 4) {
        testSurvCtr()->setTestQues(revStatus);
    }
    if (revStatus <= 10)
        setArrowVisibles(!quiz.getBooleanParams(1));
}

// ---- The panels' events --------------------------------------------------------------------

void testScrn::testMultCtr_hndlEnterClicked()
{
    if (m_endingTake)
        return;
    gCurQuiz->incTakeNum();
    if (revStatus == 4)
        reviewLoop(true);
    else
        testLoop();
}

void testScrn::testMatchCtr_hndlEnterClicked()
{
    if (m_endingTake)
        return;
    // After grading, Return in the matching panel moves the review on; it never
    // carries the graded take past its end.
    if (revStatus > 10) {
        reviewLoop(true);
        return;
    }
    gCurQuiz->incTakeNum();
    testLoop();
}

void testScrn::testSurvCtr_hndlEnterClicked()
{
    if (m_endingTake)
        return;
    gCurQuiz->incTakeNum();
    testLoop();
}

void testScrn::panel_answerChosen()
{
    setArrowVisibles(true);
}

void testScrn::panel_suspendQuesTimer()
{
    m_perQuesTimer->stop();
}

void testScrn::panel_resizeMyParent()
{
    // On one screen the window moves to the right edge, beside the picture window.
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::screens().size() >= 2)
        return;
    if (gPrefs && (gPrefs->prKeepWndCtr || gPrefs->prShowFullScreen))
        return;
    move(screen->geometry().width() - width(), y());
}

void testScrn::testMatchCtr_seeAnsClicked(const QString &text)
{
    testMatchInstr()->SetInstrFld(text, true);
}

void testScrn::testMatchCtr_showLongQues(const QString &text)
{
    testMatchInstr()->SetInstrFld(text, false);
}

void testScrn::testMatchCtr_hideLongQues()
{
    testMatchInstr()->SetInstrFld(QString(), false);
}

// ---- Speech --------------------------------------------------------------------------------

void testScrn::doSpeakBeginTest()
{
    const vdrQuiz &quiz = *gCurQuiz;
    QString text = QStringLiteral("Welcome, ") + studNameFld()->text() + gPause;
    text += QStringLiteral("You are taking: ") + quizNameFld()->text() + gPause;
    if (quiz.getQuesTime() > 0)
        text += QStringLiteral("There is a time limit of ") + quesMinFld()->text() + QStringLiteral(" minutes, and ") +
                quesSecFld()->text() + QStringLiteral(" seconds per question");
    else
        text += QStringLiteral("There is no time limit per question");
    text += gPause;
    if (quiz.getQuizTime() > 0)
        text += QStringLiteral("There is a time limit of ") + quizMinFld()->text() + QStringLiteral(" minutes, and ") +
                quizSecFld()->text() + QStringLiteral(" seconds for the quiz");
    else
        text += QStringLiteral("There is no time limit for the quiz");
    text += gPause;
    text += QStringLiteral("Press the Enter key to begin.");
    Speaker::instance().say(text);
}

void testScrn::speechBtn_Open()
{
    nwsCheckBox *box = speechBtn();
    box->myText = QStringLiteral("Speech On");
    box->value = gSpeechOn;
    box->groupTotal = 0;
    box->update();
}

void testScrn::speechBtn_MouseUp()
{
    gSpeechOn = !gSpeechOn;
    speechBtn()->value = gSpeechOn;
    speechBtn()->update();
    m_menuBar->setChecked(u"ActionSpeechOn", gSpeechOn);
    if (!gSpeechOn) {
        Speaker::instance().say(QStringLiteral("Speech is off."));
        return;
    }
    if (!gCurQuiz)
        return;
    if (gCurQuiz->curQNum == -1) {
        doSpeakBeginTest();
        return;
    }
    switch (whichContainer()) {
    case 1:
        testMultCtr()->doSpeakStart(false);
        break;
    case 2:
        Speaker::instance().say(QStringLiteral("Press Tab to begin speech."));
        break;
    case 4:
        testSurvCtr()->doSpeakQuestion();
        break;
    default:
        break;
    }
}

void testScrn::_ActionSpeechOn_Action()
{
    gSpeechOn = !gSpeechOn;
    m_menuBar->setChecked(u"ActionSpeechOn", gSpeechOn);
    speechBtn()->value = gSpeechOn;
    speechBtn()->update();
    if (!gSpeechOn)
        return;
    if (gCurQuiz && gCurQuiz->takeCurNum == 0)
        doSpeakBeginTest();
    else
        Speaker::instance().say(QStringLiteral("Speech is on."));
}
