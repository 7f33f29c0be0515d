// Times process start to the start window's first paint and, as the floor, a bare
// Qt window of its size, several runs each; prints the medians and their ratio.
#include "../BenchCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    const Bench::Home home; // a first launch every time, in a home of its own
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

    std::vector<double> bare, vendrel;
    timeOnce(QStringLiteral(BARE_PATH), env); // warm the file cache for both
    timeOnce(QStringLiteral(VENDREL_PATH), env);
    for (int i = 0; i < runs; ++i) {
        bare.push_back(timeOnce(QStringLiteral(BARE_PATH), env));
        vendrel.push_back(timeOnce(QStringLiteral(VENDREL_PATH), env));
    }
    const double b = Bench::median(bare), v = Bench::median(vendrel);
    std::printf("process start to first paint, median of %d runs (platform %s)\n", runs,
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")).section(u':', 0, 0)));
    std::printf("  bare Qt window: %8.1f ms\n", b);
    std::printf("  start window:   %8.1f ms\n", v);
    std::printf("  ratio:          %8.2f (goal: at most 1.50)\n", b > 0 ? v / b : 0.0);
    if (env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        std::printf("  (no D-Bus session: the program starts one for the keyring, which a desktop has running;\n"
                    "   run under dbus-run-session -- scripts/with-keyring for a desktop's figures)\n");
    return 0;
}
