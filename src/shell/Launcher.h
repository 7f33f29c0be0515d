#pragma once

#include <functional>

class QApplication;

// The program from process start to its last window: declares the file types,
// makes the application object, installs the program's message box as the
// dialog seam, hands documents on the command line to App, runs start-up and
// opens the start window.
// beforeRun is called once the application exists, before its event loop starts.
int runVendrel(int &argc, char **argv, const std::function<void(QApplication &)> &beforeRun = {});
