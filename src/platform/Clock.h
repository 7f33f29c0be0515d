#pragma once

#include <QDateTime>

// The time the program reads, in two readings: the date and time of day, for the
// dates it writes (today, Globals::gToday), and a steady count of milliseconds,
// which setting the computer's clock never moves, for every time-out (a take's
// limits, the countdown game's pause and ticks). The program reads the system's
// clock; a test installs one of its own that stands still until the test moves it.
class Clock
{
public:
    virtual ~Clock();

    // The date and time of day now.
    virtual QDateTime now() const = 0;
    // Milliseconds on a steady count; only the difference of two readings means anything.
    virtual qint64 steadyMs() const = 0;

    // The installed clock; the system's until another is installed.
    static const Clock &instance();
    // Installs clock (not owned; nullptr: the system's again) and returns the one it
    // replaces. On the interface thread, while nothing else reads the clock.
    static const Clock *install(const Clock *clock);
};
