// The quiz editor's menu commands for quiz files, saving and question copies,
// and the enabling pass that decides which of the bar's items can be chosen.
#include "editor/create2.h"

#include "app/Globals.h"
#include "controls/menus/CreateMenu.h"
#include "exchange/CreateXMLScrn.h"
#include "exchange/importStartScrn.h"
#include "model/vdrQuiz.h"
#include "panels/ExplCtr.h"
#include "panels/MatchCtr.h"
#include "panels/MultCtr.h"

#include <QAction>
#include <QGuiApplication>

using namespace Globals;

namespace {
// Uses the kind numbers that index the table behind kindName: match groups (2) and the survey
// kinds (7 to 9) cannot be copied, nor can any number above 10.
bool menusCopyableKind(quint8 kind)
{
    return kind <= 1 || (kind >= 3 && kind <= 6) || kind == 10;
}
} // namespace

// Registers a command for each of these menu names on the bar. setUpFileCommands calls it before
// starting the timers that open a quiz, so the handlers are in place by the time a quiz file is
// loaded.
void create2::addFileMenuHandlers()
{
    CreateMenu *bar = m_menuBar;
    // Wraps a plain command into the form setHandler takes. The wrapper returns true even when the
    // command gave up early, as FileSave does without a quiz.
    auto on = [bar](const char16_t *name, std::function<void()> run) {
        bar->setHandler(name, [run = std::move(run)] {
            run();
            return true;
        });
    };
    on(u"FileImport", [] { importStartScrn::openImport(); });
    on(u"FileExport", [this] {
        // With Control held the teacher writes the sample catalogue entry; otherwise Export prints.
        if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
            CreateXMLScrn::showEntry();
        else
            hndlPrinting();
    });
    on(u"ControlShowSpecial", [this] { openSpecPalette(); });
    on(u"EditFind", [this] { openFindWindow(); });
    on(u"FileOpen", [this] {
        if (mayReplaceQuiz())
            getSelectedQuiz(true);
    });
    on(u"FileNewQuiz", [this] {
        if (!mayReplaceQuiz())
            return;
        // The dirty flags are cleared after both calls, so anything flagged while the blank quiz
        // is set up does not count as unsaved work.
        hndlClearing();
        initNewQuiz();
        quizDirty = false;
        setWindowModified(false);
    });
    on(u"FileSave", [this] {
        if (!gCurQuiz)
            return;
        // A quiz without parameters first takes in the question on screen, then runs the
        // parameters window. runParamsForSave stops the save timer and returns true only if the
        // same quiz is still current with its parameters set, so saveAfterParams makes the one
        // save here in the timer's place.
        if (gCurQuiz->paramsSet)
            hndlSave(false);
        else if (updateQuesBeforeParams() && runParamsForSave())
            saveAfterParams();
    });
    on(u"FileSaveAs", [this] {
        if (!gCurQuiz)
            return;
        if (gCurQuiz->paramsSet || (updateQuesBeforeParams() && runParamsForSave()))
            hndlSave(true);
    });
    on(u"FileAppendQuiz", [this] {
        // A finished append clears paramsSet again, so a second append in a row is turned away
        // until the parameters have been set once more.
        if (gCurQuiz && gCurQuiz->paramsSet)
            askAppend();
        else
            gShowMsg(false,
                     QStringLiteral("Please select the 'Quiz Parameters' button before proceeding with this action."),
                     QStringLiteral("Parameters should be set before saving."));
    });
    on(u"FilePageSetup", [] { obtainPrinterSettings(); });
    on(u"EditInsert", [this] {
        if (gCurQuiz && gCurQuiz->getType() == 2)
            gShowMsg(false,
                     QStringLiteral("To 'insert' Match Questions, just add to the Questions and/or Answers lists."),
                     QStringLiteral("You cannot insert an entire Match Group."));
        else
            newQues(true, false);
    });
    on(u"EditCopyQuestion", [this] { copyCurQToClip(); });
    on(u"EditPasteQuestion", [this] { pasteNewQFromClip(); });
    on(u"ControlTrueFalse", [this] { MultTab()->doTF(); });
    for (int i = 0; i < 7; ++i) {
        // Menu names count from 1 and answer buttons from 0: SetAsCorrectAns1 calls setAnsBtn(0)
        // and SetAsCorrectAns7 calls setAnsBtn(6). The index is captured by value, so each handler
        // keeps its own.
        const QString name = QStringLiteral("SetAsCorrectAns") + QString::number(i + 1);
        bar->setHandler(name, [this, i] {
            MultTab()->setAnsBtn(i);
            return true;
        });
    }
    connect(bar, &NamedMenuBar::Event_EnableMenuItems, this, &create2::Event_EnableMenuItems);
    // Comes after the handlers and the connection, because the enabling pass turns off an item
    // whose handler is not yet registered.
    bar->updateMenuItems();
}

// Sets the enabled state from the current quiz, its question kind and the panel showing. Without a
// quiz it returns early and the items keep the state they had.
void create2::Event_EnableMenuItems()
{
    if (!gCurQuiz || !m_menuBar)
        return;
    // This is the highest question index, not a count: a quiz of one question gives 0. A rule of n
    // > 0 therefore needs at least two questions, and curQNum < n holds everywhere but on the last
    // one.
    const qint64 n = gCurQuiz->getTotalQs();
    const quint8 k = gCurQuiz->getType();
    CreateMenu *bar = m_menuBar;
    // An item is enabled by its rule only once a command is there to take it.
    auto set = [bar](const char16_t *name, bool rule) {
        // A name the bar has no item for is passed over.
        if (QAction *a = bar->item(name))
            a->setEnabled(rule && bar->hasHandler(name));
    };
    // Parameters still missing do not block saving as long as there is a window to set them in,
    // since the save commands open it themselves.
    const bool saveable = gCurQuiz->paramsSet || bool(paramsWindow());
    set(u"FileExport", n > 0);
    set(u"FilePrint", n > 0);
    set(u"FileAppendQuiz", n > 0);
    set(u"FileSave", quizDirty && saveable);
    set(u"FileSaveAs", saveable);
    set(u"EditDuplicate", !MatchTab()->isVisibleTo(this));
    set(u"EditInsert", gCurQuiz->curQNum < n);
    set(u"EditDelete", n > 0);
    set(u"EditSelectAllFields", k <= 1 || k == 3 || k == 4);
    set(u"ControlNext", getLastQState());
    set(u"ControlPrevious", gCurQuiz->curQNum > 0);
    if (findWin)
        set(u"EditFindNext", findWin->isVisible());
    set(u"ControlShowSpecial",
        MultTab()->isVisibleTo(this) || ExplTab()->isVisibleTo(this) || MatchTab()->isVisibleTo(this));
    set(u"EditLookUpWord", true);
    set(u"EditCheckSpelling", false);
    set(u"EditCopyQuestion", menusCopyableKind(k));
    // Quit is offered here as in every other window.
    set(u"FileQuit", true);
}
