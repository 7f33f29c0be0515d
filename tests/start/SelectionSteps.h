#pragma once

#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "controls/printingLB.h"
#include "start/StartButton.h"
#include "start/StartScrn.h"
#include "start/testSelectionScrn.h"
#include "start/tsClass.h"
#include "start/tsName.h"
#include "start/tsTest.h"

#include <QTimer>
#include <QTreeWidget>

// The test selection as a student walks it, for the window tests and the
// guide's pictures alike.
namespace SelectionSteps {

// Double-clicks a row of a list, as a student chooses it.
inline void doubleClickRow(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    QVERIFY(item);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    WindowTest::clickAt(list->viewport(), at);
    WindowTest::doubleClickAt(list->viewport(), at);
}

// True once the selection has slid to the view (0 classes, 1 names, 2 tests) and stopped.
inline bool settled(testSelectionScrn *w, int view)
{
    return waitForEvent([&] { return !w->animateTimer()->isActive() && w->curView == view; });
}

// From the start window's "Take A Test" through the first class and its first
// name: the selection on its list of tests, or nullptr when a step never came.
inline testSelectionScrn *toTheTests()
{
    StartScrn *start = StartScrn::instance();
    if (!QTest::qWaitForWindowExposed(start, eventLimitMs()))
        return nullptr;
    WindowTest::click(start->startBtn(0));
    if (!waitForEvent([] { return WindowTest::topWindow("testSelectionScrn"); }))
        return nullptr;
    auto *select = qobject_cast<testSelectionScrn *>(WindowTest::topWindow("testSelectionScrn"));
    doubleClickRow(select->selCtr1()->classLB(), 0);
    if (!settled(select, 1))
        return nullptr;
    doubleClickRow(select->selCtr2()->nameLB(), 0);
    if (!settled(select, 2))
        return nullptr;
    return select;
}

} // namespace SelectionSteps
