#include "FirstPaint.h"
#include "shell/Launcher.h"

// The real program, stopped once its start window has first been painted.
int main(int argc, char **argv)
{
    FirstPaint probe(QStringLiteral("StartScrn"));
    return runVendrel(argc, argv, [&probe](QApplication &app) { app.installEventFilter(&probe); });
}
