#include "FirstPaint.h"

// The floor: a Qt program that opens one empty window.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);
    QWidget w;
    w.resize(620, 184);
    w.show();
    return app.exec();
}
