/*
 * Gives out the installed clock, or a system clock made on the first call to instance(); that call
 * also starts its steady count, so readings begin near zero there, not at program start.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace {
class SystemClock final : public Clock
{
public:
    SystemClock() { m_steady.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyMs() const override { return m_steady.elapsed(); }

private:
    QElapsedTimer m_steady; // monotonic
};

const Clock *g_installedClock = nullptr;
} // namespace

Clock::~Clock() = default;

const Clock &Clock::instance()
{
    static const SystemClock system;
    return g_installedClock ? *g_installedClock : system;
}

const Clock *Clock::install(const Clock *clock)
{
    const Clock *old = g_installedClock;
    g_installedClock = clock;
    return old;
}
