// Times process start to the start window's first paint and, as the floor, a bare
// Qt window of its size, several runs each; prints the medians and their ratio,
// in the D-Bus session it is given and with none.
#include "../BenchCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

static double timeOnce(const QString &program, const QProcessEnvironment &env)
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

// Both programs, alternately, runs times each in env; the medians.
static std::pair<double, double> measure(const QProcessEnvironment &env, int runs)
{
    std::vector<double> bare, vendrel;
    for (int i = -1; i < runs; ++i) { // the first round warms the file cache for both
        const double b = timeOnce(QStringLiteral(BARE_PATH), env);
        // The probe ends the program the moment it has painted, as a crash would; its
        // single-copy lock ends with it, as a desktop's start finds the lock of a copy
        // that quit.
        const double v = timeOnce(QStringLiteral(VENDREL_PATH), env);
        if (i >= 0) {
            bare.push_back(b);
            vendrel.push_back(v);
        }
    }
    return {Bench::median(bare), Bench::median(vendrel)};
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    const Bench::Home home; // a first launch, then the starts after it, in a home of its own
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.value(QStringLiteral("DISPLAY")).isEmpty() && env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()) {
        // The offscreen platform's own screen of 800 x 600 is too small for the program, which
        // says so in a message box before its start window: a desktop's screen instead.
        const QString screen = home.filePath(QStringLiteral("screen.json"));
        QFile f(screen);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1600, "height": 1000,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screen);
    }
    for (const auto &[name, value] : home.variables())
        env.insert(name, value);

    std::printf("process start to first paint, median of %d runs (platform %s)\n", runs,
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")).section(u':', 0, 0)));
    std::vector<std::pair<const char *, QProcessEnvironment>> sessions;
    if (!env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        sessions.push_back({"in a D-Bus session", env});
    QProcessEnvironment alone = env;
    alone.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    sessions.push_back({"with no session bus", alone});
    for (const auto &[name, environment] : sessions) {
        const auto [b, v] = measure(environment, runs);
        std::printf("%s:\n", name);
        std::printf("  bare Qt window (floor): %8.1f ms\n", b);
        std::printf("  start window:           %8.1f ms\n", v);
        std::printf("  ratio:                  %8.2f (goal: at most 1.30)\n", b > 0 ? v / b : 0.0);
    }
    if (sessions.size() == 1)
        std::printf("(run under dbus-run-session -- scripts/with-keyring for a desktop's session as well)\n");
    return 0;
}
