#pragma once

// What every benchmark shares, on Qt Core alone, so that the benchmarks of the
// lowest layers can use it too: a temporary home, the screen, the timing of the
// work and of its floor, the line that sets a figure beside its floor, and
// outside tools run as floors.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace Bench {

// Every figure reaches the terminal (or a log) as its line is done, so a run that is
// stopped, or hangs, still shows what it had measured.
inline const bool lineBufferedOutput = std::setvbuf(stdout, nullptr, _IOLBF, 0) == 0;

// The value after "key" on the first line of the file at path that begins with it, trimmed
// of the colon and blanks; empty where the system does not say.
inline QByteArray procField(const char *path, const QByteArray &key)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().mid(1).trimmed();
    return {};
}

// The machine a run's figures come from, as the first line of every benchmark: the
// processor, the cores this process may run on (a run pinned with taskset names
// its own), and the 1-minute load, as a shared machine's figures mean little without them.
inline bool printMachine()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    const QByteArray oneMinute = load.open(QIODevice::ReadOnly) ? load.readAll().split(' ').value(0) : "?";
    std::printf("machine: %s, cores %s, load %s (1 minute)\n", procField("/proc/cpuinfo", "model name").constData(),
                procField("/proc/self/status", "Cpus_allowed_list").constData(), oneMinute.constData());
    return true;
}
inline const bool machinePrinted = printMachine();

// The peak resident memory of this process in megabytes since the last resetPeakMemory()
// (or its start), from /proc; 0 where the system does not say.
inline double peakMemoryMB()
{
    return procField("/proc/self/status", "VmHWM").split(' ').value(0).toDouble() / 1024.0;
}

// Starts the peak of peakMemoryMB() again from the present resident memory.
inline void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A home of the benchmark's own, removed at its end, so that no settings or data
// of the user's are read or left behind: HOME, with the settings and data folders below it.
class Home
{
public:
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // The variables that put a program in this home (for this process, or for one it starts).
    QList<std::pair<QString, QString>> variables() const
    {
        return {{QStringLiteral("HOME"), path()},
                {QStringLiteral("XDG_CONFIG_HOME"), path() + QStringLiteral("/config")},
                {QStringLiteral("XDG_DATA_HOME"), path() + QStringLiteral("/data")}};
    }

    // Puts this process in the home; before the application object is made.
    void enter() const
    {
        for (const auto &[name, value] : variables())
            qputenv(name.toLatin1().constData(), value.toUtf8());
        QStandardPaths::setTestModeEnabled(true);
    }

private:
    QTemporaryDir m_dir;
};

// The offscreen platform unless another is named: the figures do not wait for a
// display, and one who wants a real screen's figures sets QT_QPA_PLATFORM.
inline void offscreenUnlessNamed()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The time run takes once, in milliseconds.
inline double msOf(const std::function<void()> &run)
{
    QElapsedTimer t;
    t.start();
    run();
    return t.nsecsElapsed() / 1e6;
}

// The shortest of runs timings of run, in milliseconds; prepare runs untimed before each.
// On a shared machine the slower runs measure the neighbours as much as the work.
inline double bestMs(const std::function<void()> &prepare, const std::function<void()> &run, int runs = 3)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        prepare();
        best = std::min(best, msOf(run));
    }
    return best;
}

// The same with nothing to prepare between the runs.
inline double bestMs(int runs, const std::function<void()> &run)
{
    return bestMs([] {}, run, runs);
}

// The middle one of times (a QList or a std::vector), 0 when there are none.
template <class Times> double median(Times times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
}

// Whether ours is at most goal times floor: a goal that holds on any processor, as the floor
// is measured in the same run, on the same cores, and slows or speeds with the work.
inline bool ratioMet(double ours, double floor, double goal)
{
    return floor > 0 && ours <= goal * floor;
}

inline const char *verdict(bool met)
{
    return met ? "goal met" : "GOAL MISSED";
}

// One line of a figure beside its floor, and its goal as a ratio to that floor; what named
// in a column of width characters.
inline void reportRatio(const char *what, double ours, double floor, double goal, int width = 44)
{
    std::printf("%-*s %9.2f ms   floor %9.2f ms   %6.2f x   goal <= %g x   %s\n", width, what, ours, floor,
                floor > 0 ? ours / floor : 0.0, goal, verdict(ratioMet(ours, floor, goal)));
}

// One line of a figure beside its floor (none when floor is below 0) and a goal in
// milliseconds, which a user's perception sets whatever the processor: why says which.
inline void reportPerceived(const char *what, double ours, double floor, double goalMs, const char *why, int width = 44)
{
    if (floor >= 0)
        std::printf("%-*s %9.2f ms   floor %9.2f ms   goal < %g ms (%s)   %s\n", width, what, ours, floor, goalMs, why,
                    verdict(ours < goalMs));
    else
        std::printf("%-*s %9.2f ms   goal < %g ms (%s)   %s\n", width, what, ours, goalMs, why, verdict(ours < goalMs));
}

// The floor of a pass that makes plain text of markup: every character read once, those
// outside the markup's braces and escapes kept count of. Any such pass costs at least this.
inline qsizetype scanOutsideMarkup(const QString &text)
{
    qsizetype kept = 0;
    for (QChar ch : text)
        kept += ch != u'{' && ch != u'}' && ch != u'\\';
    return kept;
}

// Runs program to its end: whether it ended normally with exit code 0.
inline bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace Bench
