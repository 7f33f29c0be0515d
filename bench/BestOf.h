#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace Bench {

// The shortest of runs timings of run, in milliseconds; prepare runs untimed before each.
inline double bestMs(const std::function<void()> &prepare, const std::function<void()> &run, int runs = 3)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace Bench
