// The quiz editor's side of its tools: opening the find window and applying
// the view filters window's choices.

#include "editor/create2.h"

#include "app/Globals.h"
#include "editor/findScrn.h"
#include "editor/viewFiltersScrn.h"
#include "model/vdrQuiz.h"
#include "platform/Resources.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include <iterator>

using namespace Globals;

namespace {
// The position in this table is the kind number, so entries must keep their order: 2 has to stay
// "Matching", the number tested for match groups elsewhere in the editor.
const char *const kEditorKindNames[] = {
    "Mult. Choice-1 answer",
    "Mult. Choice-mult. ans.",
    "Matching",
    "Short Answer-1 answer",
    "Short Answer-mult. pts.",
    "Essay",
    "Essay w/rubric",
    "Survey-scale",
    "Survey-mult. choices",
    "Survey-comment",
    "Rank_Order",
};

void setFilterIcon(QPushButton *button, bool on)
{
    const QImage pic = Resources::picture(on ? QStringLiteral("FilterOn") : QStringLiteral("FilterOff"));
    button->setIcon(QIcon(QPixmap::fromImage(pic)));
}
} // namespace

// The bound follows the table's size: 10 gives "Rank_Order", while 11 and above give a null string
// instead of reading past the end.
QString create2::kindName(quint8 kind)
{
    return kind < std::size(kEditorKindNames) ? QString::fromLatin1(kEditorKindNames[kind]) : QString();
}

void create2::openFindWindow()
{
    if (!verifyCurQ())
        return;
    // A list with entries is what marks the filtered view as on; endFilteredView empties it.
    if (!filteredViewList.isEmpty()) {
        gShowMsg(false, QStringLiteral("Turn off filtered view to use FIND"),
                 QStringLiteral("Press the <Set View Filters> button to undo filters."));
        return;
    }
    // A new window starts a new search; the earlier one, whose state it replaces, goes.
    if (findWin)
        findWin->close();
    auto *w = new findScrn(this);
    findWin = w;
    w->show();
    w->raise();
    w->activateWindow();
}

// The list holds question indexes of one particular quiz, so it has to go when another quiz is
// opened or questions are appended. The chosen filter is reset with it, so the filters window does
// not start from the old quiz's choices.
void create2::endFilteredView()
{
    filteredViewList.clear();
    filteredViewCt = 0;
    curViewFilter = viewFilter();
    setFilterIcon(filtersBtn2(), false);
}

// Stores pending edits, lets the filters window change curViewFilter, then rebuilds the list from
// it and shows the first match, or question 0 when no filter is active.
void create2::applyViewFilters()
{
    if (!gCurQuiz || !verifyCurQ())
        return;
    vdrQuiz &quiz = *gCurQuiz;
    if (questionDirty) {
        // The position is put back afterwards in case storing the question moves it.
        const qint64 here = quiz.curQNum;
        setCurQuestion();
        questionDirty = false;
        quiz.curQNum = here;
    }
    viewFiltersScrn::instance(this)->set_GetFilters(curViewFilter);
    // The current quiz may have been closed or replaced while the filters window was up. The
    // reference taken earlier is only compared by address here, and the method stops unless it is
    // still the current quiz.
    if (!gCurQuiz || gCurQuiz.get() != &quiz)
        return;
    initSettings(false);
    if (curViewFilter.isFilterActive()) {
        filteredViewList =
            quiz.initFilterView(curViewFilter.typeViewList, curViewFilter.catViewList, curViewFilter.diffViewList);
        if (filteredViewList.isEmpty()) {
            gShowMsg(false, QStringLiteral("There were no questions which fit the criteria."),
                     QStringLiteral("Filtered View is not implemented"));
            setFilterIcon(filtersBtn2(), false);
            displayNextQuestion();
            return;
        }
        // The place within the list goes back to its start, to agree with the first match being
        // shown.
        filteredViewCt = 0;
        // A match group shows from its first item.
        const qint64 first = filteredViewList.first();
        quiz.curQNum = quiz.getType(first) == 2 ? quiz.matchGroupStart(first) : first;
        setFilterIcon(filtersBtn2(), true);
    } else {
        filteredViewList.clear();
        filteredViewCt = 0;
        setFilterIcon(filtersBtn2(), false);
        quiz.curQNum = 0;
    }
    displayNextQuestion();
}
