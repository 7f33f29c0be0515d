#include "FirstPaint.h"
#include "shell/Launcher.h"

// The real program, stopped at its first painted window.
int main(int argc, char **argv)
{
    FirstPaint probe;
    return runVendrel(argc, argv, [&probe](QApplication &app) { app.installEventFilter(&probe); });
}
