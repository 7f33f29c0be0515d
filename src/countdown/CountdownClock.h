#pragma once

#include <QObject>
#include <QTimer>

// The clock of a countdown question: a single pause (3000 ms) after which
// ticks come every 500 ms until stopped. It counts on the program's steady
// clock (platform/Clock.h), so a test that installs its own moves time on and
// calls advance() to have the due events raised at once, in order. While held
// (a modal window covers the game) no time passes for the clock.
class CountdownClock : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kPauseMs = 3000;
    static constexpr qint64 kTickMs = 500;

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
