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
inline int eventLimitMs()
{
    static const int limit = [] {
        constexpr int kDefaultSeconds = 20;
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("VENDREL_EVENT_LIMIT", &ok);
        return (ok && seconds > kDefaultSeconds ? seconds : kDefaultSeconds) * 1000;
    }();
    return limit;
}

// Qt's QTRY_* with the suite's one limit. A failing one waits twice the limit (Qt waits
// once more to say how long the condition would have taken), which CTest's TIMEOUT allows.
#define VTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, eventLimitMs())
#define VTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, eventLimitMs())
#define VTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, eventLimitMs())

// QTest::qWaitFor with the suite's one limit.
template<typename Predicate>
[[nodiscard]] bool waitForEvent(Predicate predicate)
{
    return QTest::qWaitFor(predicate, eventLimitMs());
}
