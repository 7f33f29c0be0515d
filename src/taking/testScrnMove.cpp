// The clocks of a take, moving between questions, the review passes, the
// hand-off to grading and the results, pausing and the menu commands.
#include "app/App.h"
#include "app/DBCtrl.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/getCountScrn.h"
#include "controls/menus/testMenu.h"
#include "controls/newCnvBtn.h"
#include "countdown/CountdownPictures.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"
#include "maintenance/emailInfoScrn.h"
#include "model/tester.h"
#include "model/vdrQuiz.h"
#include "panels/MatchCtr.h"
#include "panels/MultCtr.h"
#include "panels/SurveyCtr.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"
#include "platform/SoundCues.h"
#include "platform/widgets/Canvas.h"
#include "taking/preGradeRevScrn.h"
#include "taking/resultsScrn.h"
#include "taking/testScrn.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

using namespace Globals;

namespace {
void showCountdown(QLineEdit *minutes, QLineEdit *seconds, QProgressBar *bar, qint64 count, qint64 limit)
{
    minutes->setText(QString::number(count / 60));
    seconds->setText(QString::number(count % 60));
    bar->setValue(limit > 0 ? int(100 * count / limit) : 0);
}

const QImage &arrowPicture(const char *name)
{
    static QHash<QByteArray, QImage> kept;
    auto it = kept.find(name);
    if (it == kept.end())
        it = kept.insert(name, Resources::picture(QString::fromLatin1(name)));
    return *it;
}
} // namespace

// ---- The clocks ----------------------------------------------------------------------------

qint64 testScrn::secondsLeft(qint64 deadlineMs)
{
    // Whole seconds still to go, a started second counting as left.
    const qint64 ms = deadlineMs - Clock::instance().steadyMs();
    return ms > 0 ? (ms + 999) / 1000 : ms / 1000;
}

void testScrn::startQuesClock()
{
    m_quesDeadline = Clock::instance().steadyMs() + myQuesTime * 1000;
    // A count warns when it goes from above the mark to the mark or below (a busy moment can
    // skip a second); one that starts there has nothing to go down from and never warns.
    m_quesWarned = myQuesTime <= kWarnAt;
}

void testScrn::startQuizClock()
{
    m_quizDeadline = Clock::instance().steadyMs() + myQuizTime * 1000;
    m_quizWarned = myQuizTime <= kWarnAt;
}

void testScrn::warnOfTime(bool &warned)
{
    if (warned)
        return;
    warned = true;
    if (!(gPrefs && gPrefs->prMuteSound))
        Prompter::instance().beep();
    timeWarnFld()->setText(QStringLiteral("Time Warning"));
    timeWarnFld()->show();
}

void testScrn::playTimeOut()
{
    if (gPrefs && gPrefs->prMuteSound)
        return;
    // The time-out chime is the countdown game's "Ding".
    CountdownPictures::registerSounds();
    SoundCues::play(QStringLiteral("Ding"));
}

void testScrn::showQuesCount()
{
    showCountdown(quesMinFld(), quesSecFld(), quesTimeCtDown(), qMax<qint64>(myQuesTime, 0), gCurQuiz->getQuesTime());
}

void testScrn::holdTimeOutsWhile(const std::function<void()> &shown)
{
    const bool held = m_timeOutsHeld;
    m_timeOutsHeld = true;
    shown();
    m_timeOutsHeld = held;
}

bool testScrn::runHeldTimeOut(bool quizOnly)
{
    if (!testInProgress || m_timeOutsHeld || isClosing())
        return false;
    if (m_perQuizTimer->isActive() && secondsLeft(m_quizDeadline) <= 0) {
        perQuizTimer_Action();
        return true;
    }
    if (quizOnly || !m_perQuesTimer->isActive() || secondsLeft(m_quesDeadline) > 0)
        return false;
    perQuesTimer_Action();
    return true;
}

void testScrn::perQuesTimer_Action()
{
    if (!testInProgress)
        return;
    myQuesTime = secondsLeft(m_quesDeadline);
    setQuesTime();
}

void testScrn::perQuizTimer_Action()
{
    if (!testInProgress)
        return;
    myQuizTime = secondsLeft(m_quizDeadline);
    setQuizTime();
}

void testScrn::storeOnScreen(bool advance)
{
    switch (whichContainer()) {
    case 1:
        testMultCtr()->sendUserAnswers(true); // an empty answer becomes "*Time"
        break;
    case 2:
        testMatchCtr()->sendAnswers(advance, true);
        break;
    case 4:
        // An empty survey question is left unanswered, so no total counts it as a choice.
        if (testSurvCtr()->hasAnswer())
            testSurvCtr()->sendAnswers(false);
        break;
    default:
        break;
    }
}

void testScrn::setQuesTime()
{
    showQuesCount();
    if (myQuesTime > 0) {
        if (myQuesTime <= kWarnAt)
            warnOfTime(m_quesWarned);
        return;
    }
    // Nothing moves behind a window open over the question: the time-out waits for it to close.
    if (!testInProgress || m_timeOutsHeld)
        return;
    playTimeOut();
    const qint64 position = gCurQuiz->takeCurNum;
    storeOnScreen(true);
    // A store that moved the take on has already shown the next question; nothing
    // may clear or lay it out again. Otherwise the take moves on past this entry.
    if (gCurQuiz->takeCurNum == position && testInProgress) {
        if (whichContainer() == 2)
            gCurQuiz->incMatchCount(true);
        else
            gCurQuiz->incTakeNum();
        testLoop();
    }
}

void testScrn::setQuizTime()
{
    const qint64 limit = gCurQuiz->getQuizTime();
    if (myQuizTime > 0) {
        if (myQuizTime <= kWarnAt)
            warnOfTime(m_quizWarned);
        showCountdown(quizMinFld(), quizSecFld(), quizTimeCtDown(), myQuizTime, limit);
        return;
    }
    if (!testInProgress || m_timeOutsHeld)
        return;
    m_perQuesTimer->stop();
    m_perQuizTimer->stop();
    playTimeOut();
    vdrQuiz &quiz = *gCurQuiz;
    // The answer on screen is kept; the event of its store must not lay out a next question.
    m_endingTake = true;
    storeOnScreen(false);
    m_endingTake = false;
    // "*Time" goes only where no answer is stored: answers given at later
    // positions (after moving back) stay.
    const QList<qint64> &order = quiz.getTakeArray();
    const qint64 keep = quiz.curQNum;
    for (qint64 p = 0; p <= quiz.takeCount && p < order.size(); ++p) {
        quiz.takeCurNum = p;
        quiz.setTakeQues();
        if (quiz.getAnsMadeRank().isEmpty())
            quiz.setStudentAns(QStringLiteral("*Time"));
    }
    quiz.curQNum = keep;
    quiz.takeCurNum = quiz.takeCount + 1;
    testLoop();
}

// ---- The arrows ----------------------------------------------------------------------------

void testScrn::prevQBtn_Paint(QPainter &g)
{
    const QImage &pic = arrowPicture(isArrowPressed[0] ? "L_arrowPressed" : "L_arrow");
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(prevQBtn()->rect(), pic, pic.rect());
}

void testScrn::nextQBtn_Paint(QPainter &g)
{
    const QImage &pic = arrowPicture(isArrowPressed[1] ? "R_arrowPressed" : "R_arrow");
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(nextQBtn()->rect(), pic, pic.rect());
}

void testScrn::arrowPressed(int which, bool down)
{
    isArrowPressed[size_t(which)] = down;
    (which == 0 ? prevQBtn() : nextQBtn())->update();
}

qint64 testScrn::promptedTakePosition()
{
    vdrQuiz &quiz = *gCurQuiz;
    qint64 distance = 0;
    holdTimeOutsWhile([&] { distance = getCountScrn::instance()->showMessage(quiz.curQNum, quiz.getTotalQs()); });
    // A time-out that fell due meanwhile moves the take on; the move asked for is then not made.
    if (runHeldTimeOut() || isClosing())
        return -1;
    const qint64 wanted = quiz.curQNum + distance;
    // The typed number names a question; the take goes to where the take order gives it.
    const qsizetype at = quiz.getTakeArray().indexOf(wanted);
    return at >= 0 && at <= quiz.takeCount ? qint64(at) : -1;
}

void testScrn::prevQBtn_MouseUp()
{
    arrowPressed(0, false);
    vdrQuiz &quiz = *gCurQuiz;
    const bool option = QGuiApplication::keyboardModifiers() & Qt::AltModifier;
    qint64 target = quiz.takeCurNum - 1;
    if (option) {
        target = promptedTakePosition();
        if (target < 0)
            return;
    }
    if (target < 0 || target > quiz.takeCount)
        return;
    quiz.takeCurNum = target;
    quiz.setTakeQues();
    if (quiz.getType() == 2)
        quiz.decMatchCount(true);
    if (revStatus == 0)
        revStatus = 2;
    if (revStatus == 2)
        testLoop();
}

void testScrn::nextQBtn_MouseUp()
{
    arrowPressed(1, false);
    vdrQuiz &quiz = *gCurQuiz;
    const quint8 left = quiz.getType();
    if (left == 2) {
        quiz.incMatchCount(true);
    } else if (QGuiApplication::keyboardModifiers() & Qt::AltModifier) {
        const qint64 target = promptedTakePosition();
        if (target < 0)
            return;
        quiz.takeCurNum = target;
        quiz.setTakeQues();
        if (quiz.getType() == 2)
            quiz.decMatchCount(true);
    } else {
        quiz.incTakeNum();
    }
    if (revStatus != 0 && revStatus != 2)
        return;
    if (left == 0 || left == 1)
        testMultCtr()->clearAll(true);
    testLoop();
}

void testScrn::setArrowVisibles(bool hideAll)
{
    // The arrows lay nothing out in the unanswered pass, so they are not offered there.
    const bool arrows = !hideAll && revStatus != 4 && gCurQuiz;
    nextQBtn()->setVisible(arrows && !gCurQuiz->isLastTakeQ());
    prevQBtn()->setVisible(arrows && gCurQuiz->takeCurNum > 0);
    navLabel()->setVisible(arrows);
    // Pausing belongs to a running take.
    beginTestBtn()->setVisible(!hideAll && testInProgress);
}

// ---- Review passes -------------------------------------------------------------------------

void testScrn::reviewStart(qint64 n)
{
    if (n < 0 || n >= myReviewArray.size()) {
        goBackToResults();
        return;
    }
    m_reviewForward = true;
    gCurQuiz->reviewCount = n;
    gCurQuiz->takeCurNum = gCurQuiz->getTakeNumFromIndex(myReviewArray.at(n));
    setTimerViews();
    testLoop();
}

void testScrn::reviewLoop(bool forward)
{
    if (revStatus != 4 && revStatus != 12 && revStatus != 13) {
        testLoop();
        return;
    }
    m_reviewForward = forward;
    vdrQuiz &quiz = *gCurQuiz;
    auto isMatch = [&](qint64 entry) {
        const qint64 keep = quiz.curQNum;
        quiz.curQNum = myReviewArray.at(entry);
        const bool match = quiz.getType() == 2;
        quiz.curQNum = keep;
        return match;
    };
    if (forward) {
        if (quiz.reviewCount == 0 && !myReviewArray.isEmpty() && isMatch(0))
            quiz.incMatchForRev(myReviewArray);
        ++quiz.reviewCount;
    } else {
        --quiz.reviewCount;
    }
    if (quiz.reviewCount < 0 || quiz.reviewCount >= myReviewArray.size()) {
        goBackToResults();
        return;
    }
    if (isMatch(quiz.reviewCount)) {
        if (forward)
            quiz.incMatchForRev(myReviewArray);
        else
            quiz.decMatchForRev(myReviewArray);
    }
    quiz.takeCurNum = quiz.getTakeNumFromIndex(myReviewArray.at(quiz.reviewCount));
    setTimerViews();
    testLoop();
}

void testScrn::panel_revArrowClicked(bool forward)
{
    reviewLoop(forward);
}

void testScrn::panel_endReview()
{
    goBackToResults();
}

// ---- Grading and the results ----------------------------------------------------------------

void testScrn::hndlResultsTimer_Action()
{
    // A take ended while a window is open over it: the hand-off waits for it to close.
    if (m_timeOutsHeld) {
        m_hndlResultsTimer->start();
        return;
    }
    HndlShowResults();
}

void testScrn::HndlShowResults()
{
    // However often the end of the take is reached, it is graded once.
    if (m_handedToGrading)
        return;
    const qint64 choice =
        gCurQuiz->getBooleanParams(2) ? preGradeRevScrn::instance()->getRevChoice() : preGradeRevScrn::GradeNow;
    if (isClosing())
        return;
    switch (choice) {
    case preGradeRevScrn::GradeNow:
        m_handedToGrading = true;
        revStatus = 0;
        gCurQuiz->gradeTheTest();
        if (!gCurQuiz->getEmailDest().isEmpty() && gPrefs && !gPrefs->verifyEmailInfo())
            emailInfoScrn::showMe();
        isFirstResults = true;
        m_postResultsTimer->start();
        break;
    case preGradeRevScrn::ReviewAll:
        gCurQuiz->takeCurNum = 0;
        revStatus = 2;
        setArrowVisibles(false);
        reviewLoop(true);
        break;
    case preGradeRevScrn::ReviewUnanswered:
        revStatus = 4;
        setArrowVisibles(false);
        myReviewArray = gCurQuiz->checkForUnansQs();
        reviewStart(0);
        break;
    default:
        break;
    }
}

void testScrn::postResultsTimer_Action()
{
    postResultsAction();
}

void testScrn::postResultsAction()
{
    const int choice = resultsScrn::instance()->setUpResults(isFirstResults);
    if (choice == resultsScrn::NothingChosen || isClosing())
        return;
    setArrowVisibles(true);
    switch (choice) {
    case resultsScrn::CloseResults:
        closeWindow();
        return;
    case resultsScrn::ReviewAll:
        myReviewArray = gCurQuiz->getTakeArray();
        revStatus = 13;
        reviewStart(0);
        return;
    default:
        myReviewArray = gCurTester->getMissesNums();
        revStatus = 12;
        reviewStart(choice == resultsScrn::ReviewMisses ? 0 : choice);
        return;
    }
}

void testScrn::goBackToResults()
{
    switch (whichContainer()) {
    case 1:
        testMultCtr()->checkOpenPicScrn();
        break;
    case 2:
        testMatchCtr()->checkOpenPicScrn();
        break;
    default:
        break;
    }
    isFirstResults = revStatus == 4;
    if (revStatus == 4)
        m_hndlResultsTimer->start();
    else
        m_postResultsTimer->start();
}

// ---- Pausing and the menu --------------------------------------------------------------------

void testScrn::HndlTestPause()
{
    Prompter::Question q;
    q.message = QStringLiteral("You may save your test and continue later, or stop the test and re-start. What do "
                               "you wish to do?");
    q.explanation = QStringLiteral("If you don't save, your previous work will be lost. ");
    q.action = QStringLiteral("Save My Test");
    q.cancel = QStringLiteral("Continue");
    q.alternate = QStringLiteral("Stop/No Save");
    q.escape = Prompter::Cancel;
    // The clocks go on counting while the dialog is open (a pause gives no extra time),
    // but nothing moves behind it: a time-out that falls due meanwhile waits for the answer.
    Prompter::Answer answer = Prompter::Cancel;
    holdTimeOutsWhile([&] { answer = Prompter::instance().ask(q); });
    if (!testInProgress || isClosing())
        return;
    // A take the quiz time has ended goes to grading, whatever was chosen, never to a save.
    if (runHeldTimeOut(true))
        return;
    if (answer == Prompter::Action) {
        // Saved at the question the student paused at, with the answers given before it.
        if (isResumedTake)
            DBCtrl::deleteSavedTake(QString::number(gCurTester->ID), gCurTester->quizName);
        gCurQuiz->saveCurrentState();
        testMultCtr()->checkOpenPicScrn();
        closeWindow();
    } else if (answer == Prompter::Alternate) {
        testMultCtr()->checkOpenPicScrn();
        closeWindow();
    } else {
        runHeldTimeOut();
    }
}

void testScrn::addMenuHandlers()
{
    m_menuBar->setHandler(u"FileClose", [this] {
        closeWindow();
        return true;
    });
    m_menuBar->setHandler(u"ActionSpeechOn", [this] {
        _ActionSpeechOn_Action();
        return true;
    });
    m_menuBar->setHandler(u"HelpHelp", [] {
        helpScrn2::showTopic(HelpTopic::SpeakingTheQuiz);
        return true;
    });
    m_menuBar->setHandler(u"FileQuit", [this] {
        if (gCurQuiz && gCurQuiz->getBooleanParams(1)) {
            m_closingItself = true;
            quitFromHere();
        } else {
            holdTimeOutsWhile([] {
                gShowMsg(true, QStringLiteral("You must finish the test before quitting"),
                         QStringLiteral("See the test admin for details"));
            });
            runHeldTimeOut();
        }
        return true;
    });
    connect(m_menuBar, &NamedMenuBar::Event_EnableMenuItems, this, [this] {
        if (QAction *close = m_menuBar->item(u"FileClose"); close && gCurQuiz)
            close->setEnabled(gCurQuiz->getBooleanParams(1));
    });
}
