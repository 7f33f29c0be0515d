#pragma once

#include "platform/Clock.h"

// The clock a test installs in the program's place: it stands still until the
// test moves it, so a time-out falls due exactly when the test says. Installed,
// it starts at the real date and time (today stays today unless a test sets
// another) and at a steady count of kStartMs. Globals::gToday takes a new date
// only when the program renews it (Globals::renewToday), as it does at start-up.
class TestClock final : public Clock
{
public:
    static constexpr qint64 kStartMs = 1'000'000;

    // Installs the test clock, back at its start, and returns it.
    static TestClock &install()
    {
        TestClock &clock = the();
        clock.m_date = QDateTime::currentDateTime();
        clock.m_steadyMs = kStartMs;
        Clock::install(&clock);
        return clock;
    }
    // The system's clock again.
    static void uninstall() { Clock::install(nullptr); }

    // Time passes: both readings move on by ms.
    void advance(qint64 ms)
    {
        m_date = m_date.addMSecs(ms);
        m_steadyMs += ms;
    }
    // The computer's clock set to date: the steady count stays where it is.
    void setDate(const QDateTime &date) { m_date = date; }

    QDateTime now() const override { return m_date; }
    qint64 steadyMs() const override { return m_steadyMs; }

private:
    TestClock() = default;
    static TestClock &the()
    {
        static TestClock clock;
        return clock;
    }

    QDateTime m_date;
    qint64 m_steadyMs = kStartMs;
};
