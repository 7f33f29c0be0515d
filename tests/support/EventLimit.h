#pragma once

#include <QTest>
#include <QtGlobal>

// How long a test waits for an event it needs (a window's activation, a phrase's end, a
// row stored), whatever the event: sized for the slowest run CI makes, the sanitizer
// build at nice 10 on two loaded cores. A late event on a busy machine still passes; one
// that never comes still fails, once this limit has passed. On a slower machine
// VENDREL_EVENT_LIMIT (seconds) raises it.
//
// A bound the program promises (speech stopped within 0.2 s of a way out, a question's
// time-out) is not a wait: the tests measure it against its own reference.
//
// Once a test function of the process has failed, each later wait takes a smaller share
// of the limit: the limit over one more than the failed functions so far. A fault that
// every test function meets (a window that never opens) then fails the whole program
// well within CTest's TIMEOUT, where the full limit at each of a hundred functions would
// run past it; a run without a failure waits the full limit. A wait that runs out is not
// counted by itself: some waits' callers go on without the event (a window's place that
// the window manager may never tell).
namespace EventLimit {

inline int fullLimitMs()
{
    static const int limit = [] {
        constexpr int kDefaultSeconds = 20;
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("VENDREL_EVENT_LIMIT", &ok);
        return (ok && seconds > kDefaultSeconds ? seconds : kDefaultSeconds) * 1000;
    }();
    return limit;
}

inline int &failures()
{
    static int count = 0;
    return count;
}

// For a test base's cleanup: counts the test function that ends failed.
inline void noteFunctionEnd()
{
    if (QTest::currentTestFailed() && ++failures() == 1)
        qWarning("a test function has failed: each later wait for an event takes a smaller share of the %d ms "
                 "limit",
                 fullLimitMs());
}

} // namespace EventLimit

inline int eventLimitMs()
{
    return EventLimit::fullLimitMs() / (1 + EventLimit::failures());
}

// Qt's QTRY_* with the suite's one limit. A failing one waits three times the limit: once
// the limit has passed, Qt waits twice as long again to say how long the condition would
// have taken (60 s in all, within CTest's TIMEOUT).
#define VTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, eventLimitMs())
#define VTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, eventLimitMs())
#define VTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, eventLimitMs())

// QTest::qWaitFor with the suite's one limit.
template <typename Predicate> [[nodiscard]] bool waitForEvent(Predicate predicate)
{
    return QTest::qWaitFor(predicate, eventLimitMs());
}
