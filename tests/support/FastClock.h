#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>

// The program's clock with its steady count running speedUp times as fast as the real one,
// from 0 when it is made; the date and time of day are the real ones.
class FastClock final : public Clock
{
public:
    explicit FastClock(qint64 speedUp) : m_speedUp(speedUp) { m_real.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyMs() const override { return m_real.nsecsElapsed() * m_speedUp / 1'000'000; }

private:
    qint64 m_speedUp;
    QElapsedTimer m_real;
};
