// The quiz editor's quiz files: choosing, opening (with the locking password),
// appending, the recent quizzes, the save that waits for the parameters window,
// and the timers that defer that work.
#include "editor/create2.h"

#include "editor/ParamsScrn2.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/QuizLockPassword.h"
#include "app/StudentPassword.h"
#include "app/vdrPrefs.h"
#include "controls/getInputScrn.h"
#include "controls/menus/CreateMenu.h"
#include "editor/ParamsScrn2.h"
#include "editor/UpDownArrows.h"
#include "editor/selectTestScrn.h"
#include "maintenance/backUpDlog.h"
#include "model/vdrQuiz.h"
#include "panels/MatchCtr.h"
#include "panels/MultCtr.h"
#include "panels/SurveyCtr.h"
#include "platform/Prompter.h"
#include "platform/widgets/Canvas.h"
#include "styles/StyleCtr.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Globals;

std::function<void(create2 *)> create2::defaultParamsWindow()
{
    // The parameters window saves through the save timer, which the waiting command then runs itself.
    return [](create2 *editor) { ParamsScrn2::showMe(editor, [editor] { editor->callSaveTimer()->start(); }); };
}

std::function<void(create2 *)> &create2::paramsWindow()
{
    static std::function<void(create2 *)> show = defaultParamsWindow();
    return show;
}

void create2::setUpFileCommands()
{
    connect(m_initTimer, &QTimer::timeout, this, &create2::initTimer_Action);
    connect(m_getFileClickedTimer, &QTimer::timeout, this, &create2::getFileClickedTimer_Action);
    connect(m_callSaveTimer, &QTimer::timeout, this, &create2::callSaveTimer_Action);
    connect(m_checkBUTimer, &QTimer::timeout, this, &create2::checkBUTimer_Action);
    CreateMenu::setOpenRecentHandler([](const QString &name) { create2::instance()->HndlOpenRecent(name); });
    SetUpRecentsMenu();
    addFileMenuHandlers();
    // The chooser (or a document from the desktop) comes once the window is up.
    m_getFileClickedTimer->start();
    m_initTimer->start();
    m_checkBUTimer->start();
}

// ---- Timers ------------------------------------------------------------------------------

void create2::initTimer_Action()
{
    if (isClosing())
        return;
    // The button sound is warmed up, and speech gets its pause between phrases.
    initSound(QStringLiteral("btnClick"));
    getSelectedQuiz(false);
}

void create2::getFileClickedTimer_Action()
{
    App &app = App::instance();
    if (isClosing() || app.myClickedFile.isEmpty())
        return;
    m_initTimer->stop();
    // The opening the chooser would have made: the button sound and the speech pause.
    initSound(QStringLiteral("btnClick"));
    // Forgotten whatever comes of it, so the editor does not try it again at every opening.
    const QString path = app.myClickedFile;
    app.myClickedFile.clear();
    if (openQuizFile(path) == Opened::Locked)
        close();
}

void create2::callSaveTimer_Action()
{
    saveAfterParams();
}

bool create2::saveAfterParams()
{
    // The save belongs to the quiz the parameters were set for, never to one opened since.
    const std::shared_ptr<vdrQuiz> wanted = m_paramsQuiz.lock();
    m_paramsQuiz.reset();
    if (!gCurQuiz || (wanted && wanted != gCurQuiz))
        return false;
    if (gCurQuiz->univStyleChged && MultTab()->isVisibleTo(this)) {
        MultTab()->updateCurrentDisplay();
        gCurQuiz->univStyleChged = false;
    }
    if (!hndlSave(false))
        return false;
    setUpCatMenu();
    return true;
}

void create2::checkBUTimer_Action()
{
    const double every = gPrefs ? gPrefs->prBUFreq : 0;
    if (every <= 0 || every > 3600) {
        // Daily and longer backups are the start window's to check.
        m_checkBUTimer->stop();
        return;
    }
    backUpDlog::backupIfDue();
}

// ---- Choosing and opening ----------------------------------------------------------------

void create2::getSelectedQuiz(bool fromOpen)
{
    myStyleCtr()->setColorVis(false);
    const QString file = selectTestScrn::getSelQuiz(this, fromOpen);
    if (!file.isEmpty() && !isClosing() && openQuizFile(file) == Opened::Locked) {
        close();
        return;
    }
    myStyleCtr()->setColorVis(true);
    showLockCnv()->update();
}

create2::Opened create2::openQuizFile(const QString &path)
{
    auto quiz = std::make_shared<vdrQuiz>(QFileInfo(path).fileName());
    if (!quiz->openQuiz_setRead(path, false))
        return Opened::Refused; // the model said why; the quiz on screen stays
    // A file of which no question could be read still opens on one blank question.
    if (quiz->getTotalQs() < 0) {
        quiz->newQues();
        quiz->curQNum = 0;
    }
    const std::shared_ptr<vdrQuiz> previous = gCurQuiz;
    gCurQuiz = quiz;
    questionDirty = false;
    if (!displayOpenedQuiz()) {
        // A locked quiz never stays current, whatever the close then does.
        gCurQuiz = previous;
        if (gCurQuiz)
            displayNextQuestion();
        return Opened::Locked;
    }
    m_ownQuiz = quiz;
    paramWarning()->setVisible(!gCurQuiz->paramsSet);
    setTitleFromQuiz();
    return Opened::Shown;
}

bool create2::displayOpenedQuiz()
{
    if (!gCurQuiz)
        return false;
    if (!checkLockingPW()) {
        gShowMsg(true, QStringLiteral("That quiz has been locked by the test creator."),
                 QStringLiteral("A password is required to open that test."));
        return false;
    }
    endFilteredView();
    initSettings(false);
    if (MatchTab()->isVisibleTo(this))
        MatchTab()->clearAll();
    setUpCatMenu();
    getCurrentQ();
    const bool locked = gCurQuiz->myParams.lockPtsToDiff;
    PtsFld()->setText(QString::number(locked ? gCurQuiz->getQuesDiff() : gCurQuiz->getQuesPts()));
    PtsFld()->setReadOnly(locked);
    PtsUpDown()->setEnabled(!locked);
    showLockCnv()->update();
    diffFld()->setText(QString::number(gCurQuiz->getQuesDiff()));
    setTabVisibility(gCurQuiz->getType());
    // A survey question's fields show its fixed "0" again after the panel changed.
    if (SurveyTab()->isVisibleTo(this)) {
        initPts(false);
        initDiff(false);
    }
    setArrowVisibility();
    return true;
}

bool create2::checkLockingPW()
{
    const QString lock = gCurQuiz ? gCurQuiz->getLockingPW() : QString();
    if (lock.isEmpty())
        return true;
    // A lock that is the administrator password opens without asking, when the clear password can be had:
    // the one given in this run, else the keyring's.
    try {
        const QString admin = gPrefs ? gPrefs->clearAdminPassword() : QString();
        if (!admin.isEmpty() && QuizLockPassword::matches(lock, admin))
            return true;
    } catch (const PasswordHashingError &) {
        // Not checked: the prompt below says why once the author has typed.
    }
    // Nothing of the locked quiz shows behind the prompt.
    hideQuestionPlace();
    return getInputScrn::instance()->showChecked(
        QStringLiteral("Please enter the password to unlock this test."),
        [lock](const QString &typed) { return QuizLockPassword::matches(lock, typed); }, QStringLiteral("Accept"),
        QStringLiteral("Cancel"));
}

void create2::askAppend()
{
    Prompter::Question q;
    q.message = QStringLiteral("This action will ADD the questions of the opened quiz to the current quiz");
    q.explanation = QStringLiteral("Be sure to reset the <Parameters> after completing this action ");
    q.action = QStringLiteral("Continue");
    q.cancel = QStringLiteral("Cancel");
    q.escape = Prompter::Cancel;
    if (!gCurQuiz || Prompter::instance().ask(q) != Prompter::Action)
        return;
    // The question on screen goes into the quiz first, so nothing typed is lost.
    if (!updateQuesBeforeParams())
        return;
    const qint64 here = gCurQuiz->curQNum;
    if (!gCurQuiz->openQuiz_Begin(true)) {
        gCurQuiz->curQNum = here;
        return;
    }
    gCurQuiz->curQNum = here;
    gCurQuiz->paramsSet = false;
    paramWarning()->setVisible(true);
    // The filtered view's list was made without the questions just added.
    endFilteredView();
    setArrowVisibility();
    QCtFld()->setText(QString::number(here + 1) + QStringLiteral(" of ") + QString::number(gCurQuiz->getTotalQs() + 1));
    quizDirty = true;
    setWindowModified(true);
}

void create2::FinishImportAndShow()
{
    if (!gCurQuiz || gCurQuiz->getTotalQs() < 0)
        return;
    gCurQuiz->curQNum = 0;
    initSettings(false);
    // The filtered view's list was made without the questions just added.
    rebuildFilterList();
    // The first question with its own points and difficulty, which a store takes back.
    displayNextQuestion();
    gCurQuiz->setSeqHiToMax();
    gCurQuiz->paramsSet = false;
    paramWarning()->setVisible(true);
    update();
    setDirtys();
}

// ---- Recent quizzes ----------------------------------------------------------------------

void create2::SetUpRecentsMenu()
{
    CreateMenu::setRecentFiles(gPrefs ? gPrefs->prRecentFiles : QStringList());
}

bool create2::mayReplaceQuiz()
{
    if (!quizDirty)
        return true;
    return askSave(false);
}

void create2::HndlOpenRecent(const QString &name)
{
    if (name.compare(CreateMenu::clearMenuCaption(), Qt::CaseInsensitive) == 0) {
        if (gPrefs) {
            gPrefs->prRecentFiles.clear();
            gPrefs->prefFileDirty = true;
        }
        SetUpRecentsMenu();
        return;
    }
    if (!mayReplaceQuiz())
        return;
    const QString folder = gPrefs ? gPrefs->getDefaultLocations(0) : QString();
    const QString fileName = name + QStringLiteral(".vdr2");
    QString file = folder.isEmpty() ? QString() : folder + u'/' + fileName;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        file = folder.isEmpty() ? QString() : gLookInSubFolders(folder, fileName);
    const Opened opened = file.isEmpty() ? Opened::Refused : openQuizFile(file);
    if (opened == Opened::Refused) {
        gShowMsg(true, QStringLiteral("Unable to find that quiz."), QStringLiteral("Please use Open to retrieve."));
        return;
    }
    if (opened == Opened::Locked)
        close();
}

// ---- Saving through the parameters window ------------------------------------------------

bool create2::runParamsForSave()
{
    if (!gCurQuiz)
        return false;
    if (!paramsWindow()) {
        // Without the parameters window there is no way to set them here.
        gShowMsg(false,
                 QStringLiteral("Please select the 'Quiz Parameters' button before proceeding with this action."),
                 QStringLiteral("Parameters should be set before saving."));
        return false;
    }
    const std::shared_ptr<vdrQuiz> quiz = gCurQuiz;
    m_paramsQuiz = quiz;
    paramsWindow()(this);
    // A save the parameters window left to the timer is made now, while the command waits.
    m_callSaveTimer->stop();
    const bool set = gCurQuiz == quiz && quiz->paramsSet;
    if (!set)
        m_paramsQuiz.reset();
    return set;
}
