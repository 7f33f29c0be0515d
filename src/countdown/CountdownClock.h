#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The clock of a countdown question: a single pause (3000 ms) after which
// ticks come every 500 ms until stopped. It reads the time from a source that
// tests may set, so a test moves time on and calls advance() to have the due
// events raised at once, in order. While held (a modal window covers the
// game) no time passes for the clock.
class CountdownClock : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kPauseMs = 3000;
    static constexpr qint64 kTickMs = 500;

    // The milliseconds the clocks read; nullptr: a steady clock of the system.
    using TimeSource = std::function<qint64()>;
    static void setTimeSource(TimeSource source);
    static qint64 now();

    explicit CountdownClock(QObject *parent = nullptr);

    // Starts the pause; it ends once, with pauseTimer_Action.
    void startPause();
    // Starts the ticks, one countdownTimer_Action every tick.
    void startTicks();
    void stopPause();
    void stopTicks();
    bool pauseActive() const { return m_pauseDue >= 0; }
    bool ticksActive() const { return m_tickDue >= 0; }
    // True while the pause or the ticks run.
    bool running() const { return pauseActive() || ticksActive(); }

    // Holds the clock (true) or lets it go on (false) from where it stood.
    void hold(bool held);
    bool held() const { return m_heldSince >= 0; }

    // Raises every event that is due by now, in order, and waits for the next.
    void advance();

Q_SIGNALS:
    void pauseTimer_Action();
    void countdownTimer_Action();

private:
    void arm();

    qint64 m_pauseDue = -1;
    qint64 m_tickDue = -1;
    qint64 m_heldSince = -1;
    QTimer m_wake;
};
