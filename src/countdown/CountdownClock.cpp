/*
 * Keeps a due time for the pause and one for the ticks, with -1 meaning off, and a single-shot
 * timer that wakes for the earlier. Each start, stop or change of hold ends in arm(), which sets
 * that timer again.
 */
#include "countdown/CountdownClock.h"
#include "platform/Clock.h"

CountdownClock::CountdownClock(QObject *parent) : QObject(parent)
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &CountdownClock::advance);
}

void CountdownClock::startPause()
{
    m_pauseDue = Clock::instance().steadyMs() + kPauseMs;
    arm();
}

void CountdownClock::startTicks()
{
    m_tickDue = Clock::instance().steadyMs() + kTickMs;
    arm();
}

void CountdownClock::stopPause()
{
    m_pauseDue = -1;
    arm();
}

void CountdownClock::stopTicks()
{
    m_tickDue = -1;
    arm();
}

void CountdownClock::hold(bool held)
{
    // A repeated hold must not move m_heldSince, or the time already stood still would be lost.
    if (held == this->held())
        return;
    if (held) {
        m_heldSince = Clock::instance().steadyMs();
    } else {
        // What was due moves on by the time the clock stood still.
        const qint64 stood = Clock::instance().steadyMs() - m_heldSince;
        m_heldSince = -1;
        if (m_pauseDue >= 0)
            m_pauseDue += stood;
        if (m_tickDue >= 0)
            m_tickDue += stood;
    }
    arm();
}

void CountdownClock::advance()
{
    if (held())
        return;
    // An event's handler may stop or restart the clock; each step reads the state anew.
    for (;;) {
        const qint64 t = Clock::instance().steadyMs();
        if (m_pauseDue >= 0 && m_pauseDue <= t) {
            // Cleared before the signal, so a pause restarted by the handler survives.
            m_pauseDue = -1;
            Q_EMIT pauseTimer_Action();
        } else if (m_tickDue >= 0 && m_tickDue <= t) {
            // Counted from the due time, not from now, so lateness does not add up: a tick due at
            // 500 and raised at 530 is followed by one at 1000.
            m_tickDue += kTickMs;
            Q_EMIT countdownTimer_Action();
        } else {
            break;
        }
        if (held())
            return;
    }
    arm();
}

void CountdownClock::arm()
{
    qint64 next = -1;
    for (qint64 due : {m_pauseDue, m_tickDue})
        if (due >= 0 && (next < 0 || due < next))
            next = due;
    if (next < 0 || held()) {
        m_wake.stop();
        return;
    }
    m_wake.start(int(qBound<qint64>(0, next - Clock::instance().steadyMs(), kPauseMs)));
}
