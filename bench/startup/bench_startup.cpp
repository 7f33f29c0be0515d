// Times process start to the start window's first paint beside two floors, several
// runs each, alternately: a bare Qt window of its size, and the same window as a
// plain Qt program writes it (plain.cpp). Prints the medians and the ratios to both
// floors, on X (when there is a display) and offscreen, in the D-Bus session it is
// given and with none, with the goal on X in a session; and the machine it ran on.
// The plain build links Qt Widgets and SQLite only, the program every library it uses.
#include "../BenchCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include <sched.h>

namespace {

// The goal: at most this many times the plain build of the same window, on X in a D-Bus
// session, as a desktop starts it, on two cores.
constexpr double kPlainGoal = 1.20;

double timeOnce(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return -1;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        p.waitForReadyRead(50);
        if (p.readAllStandardOutput().contains("painted"))
            break;
        if (t.elapsed() > 20000)
            return -1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(5000);
    return ms;
}

enum Program { Bare, Plain, Vendrel };
const std::array<QString, 3> kPrograms{QStringLiteral(BARE_PATH), QStringLiteral(PLAIN_PATH),
                                       QStringLiteral(VENDREL_PATH)};

// The three programs, one after another in each round, runs rounds in env; their medians.
// Each round starts with the next program in turn, so that none always runs right after the
// same one: two builds of one program, taking turns, came out about a millisecond apart by
// their order alone.
std::array<double, 3> measure(const QProcessEnvironment &env, int runs)
{
    std::array<std::vector<double>, 3> times;
    for (int i = -1; i < runs; ++i) { // the first round warms the file cache and makes the files
        for (int turn = 0; turn < 3; ++turn) {
            const int p = (turn + std::max(i, 0)) % 3;
            // The probe ends the program the moment it has painted, as a crash would; its
            // single-copy lock ends with it, as a desktop's start finds the lock of a copy
            // that quit.
            const double ms = timeOnce(kPrograms[p], env);
            if (i >= 0)
                times[p].push_back(ms);
        }
    }
    return {Bench::median(times[Bare]), Bench::median(times[Plain]), Bench::median(times[Vendrel])};
}

const char *verdict(double ratio, double goal)
{
    return ratio > 0 && ratio <= goal ? "met" : "missed";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    const Bench::Home home; // a first launch, then the starts after it, in a home of its own
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : home.variables())
        base.insert(name, value);
    base.remove(QStringLiteral("QT_QPA_PLATFORM"));

    // The offscreen platform's own screen of 800 x 600 is too small for the program, which
    // says so in a message box before its start window: a desktop's screen instead.
    const QString screen = home.filePath(QStringLiteral("screen.json"));
    QFile f(screen);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1600, "height": 1000,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();

    struct Setting
    {
        QString name;
        bool onX;
        bool inSession;
        QProcessEnvironment env;
    };
    std::vector<Setting> settings;
    const QString bus = base.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    const bool hasBus = !bus.isEmpty() && !bus.startsWith(QLatin1String("disabled:"));
    for (const bool onX : {true, false}) {
        if (onX && base.value(QStringLiteral("DISPLAY")).isEmpty())
            continue;
        QProcessEnvironment env = base;
        if (!onX)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screen);
        const QString where = onX ? QStringLiteral("on X") : QStringLiteral("offscreen");
        if (hasBus)
            settings.push_back({where + QStringLiteral(", in a D-Bus session"), onX, true, env});
        // An unset address would have libdbus start a bus through the display: none at all.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        settings.push_back({where + QStringLiteral(", with no session bus"), onX, false, env});
    }

    cpu_set_t cores;
    const int coreCount = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
    QString model;
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly))
        for (const QByteArray &line : cpuinfo.readAll().split('\n'))
            if (line.startsWith("model name") && model.isEmpty())
                model = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    const auto load = [] {
        QFile f(QStringLiteral("/proc/loadavg"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().split(' ').value(0)) : QString();
    };
    std::printf("%s, %d cores to run on (the goal's figures: two, taskset -c 0,1), 1-minute load %s\n",
                qPrintable(model), coreCount, qPrintable(load()));
    std::printf("process start to first paint, median of %d runs\n", runs);
    for (const Setting &s : settings) {
        const auto [bare, plain, vendrel] = measure(s.env, runs);
        const double toPlain = plain > 0 ? vendrel / plain : 0, toBare = bare > 0 ? vendrel / bare : 0;
        std::printf("%s:\n", qPrintable(s.name));
        std::printf("  bare Qt window (floor):            %7.1f ms\n", bare);
        std::printf("  plain build of the window (floor): %7.1f ms\n", plain);
        std::printf("  start window:                      %7.1f ms\n", vendrel);
        if (s.onX && s.inSession)
            std::printf("    %.2f x the plain build (goal at most %.2f: %s)\n", toPlain, kPlainGoal,
                        verdict(toPlain, kPlainGoal));
        else
            std::printf("    %.2f x the plain build\n", toPlain);
        std::printf("    %.2f x the bare window\n", toBare);
    }
    std::printf("1-minute load at the end: %s\n", qPrintable(load()));
    if (!hasBus)
        std::printf("(run under dbus-run-session -- scripts/with-keyring for a desktop's session as well)\n");
    if (base.value(QStringLiteral("DISPLAY")).isEmpty())
        std::printf("(run under scripts/with-xvfb for the figures on X)\n");
    return 0;
}
