/*
 * Keeps the place of a find and replace and carries a whole-quiz search from question to question.
 * searchMgr steps past the current question and lets hndlGlobalSearch walk until a question holds
 * the text or the quiz ends, when the user may start over from question 0. The walk uses the
 * quiz's own curQNum as its cursor, so searchMgr puts that back when nothing is found.
 */
#include "model/findClass.h"

#include "app/Globals.h"
#include "model/vdrQuiz.h"
#include "platform/Prompter.h"

findClass::findClass()
{
    Constructor();
}

void findClass::Constructor()
{
    reinitVars();
}

void findClass::reinitVars()
{
    curField = 0;
    curPosition = 0;
    QuesFldsDone = false;
    // A whole-quiz search keeps its texts, since the walk needs the same ones for the questions
    // still to come.
    if (!isGlobalFind) {
        searchStr.clear();
        replaceStr.clear();
    }
}

void findClass::increFld()
{
    ++curField;
    curPosition = 0;
}

void findClass::setSearchParams(const QString &search, const QString &replace, bool isGlobal)
{
    searchStr = search;
    replaceStr = replace;
    isGlobalFind = isGlobal;
}

bool findClass::askContFromTop()
{
    Prompter::Question q;
    q.message = QStringLiteral("End of quiz. Do you want to continue searching from the beginning?");
    q.explanation = QStringLiteral("Click 'No' to stop searching");
    q.action = QStringLiteral("Yes");
    q.cancel = QStringLiteral("No");
    return Prompter::instance().ask(q) == Prompter::Action;
}

// A loop, not a recursion: a quiz of any length walks in constant stack depth.
bool findClass::hndlGlobalSearch()
{
    vdrQuiz &quiz = *Globals::gCurQuiz;
    if (quiz.curQNum < 0)
        quiz.curQNum = 0;
    for (;;) {
        // Tested before findString, so that an index past the end stops the walk instead of being
        // searched.
        if (quiz.curQNum > quiz.getTotalQs())
            return true;
        if (quiz.findString(searchStr)) {
            lastQPos = showMatch ? showMatch(searchStr, replaceStr) : quiz.curQNum;
            return false;
        }
        if (quiz.isLastQ())
            return true;
        quiz.changeCt(1);
    }
}

void findClass::searchMgr()
{
    if (!isGlobalFind) {
        Globals::gShowMsg(false, QStringLiteral("End of question reached."), QString());
        return;
    }
    if (!Globals::gCurQuiz)
        return;
    vdrQuiz &quiz = *Globals::gCurQuiz;
    // The question the editor shows: current again whenever the walk shows nothing,
    // since the editor writes its fields back into the current question.
    const qint64 shown = quiz.curQNum;
    // Steps off the current question first; otherwise the walk could stop on the same question
    // again.
    quiz.changeCt(1);
    if (!hndlGlobalSearch())
        return;
    if (askContFromTop()) {
        // The second walk runs from question 0 to the end of the quiz, so it covers the starting
        // question too.
        quiz.curQNum = 0;
        if (hndlGlobalSearch()) {
            quiz.curQNum = shown;
            Globals::gShowMsg(false, QStringLiteral("Search is complete."), QString());
        }
        return;
    }
    Globals::gShowMsg(false, QStringLiteral("Search is complete."), QString());
    quiz.curQNum = shown;
}
