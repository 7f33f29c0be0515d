#include "FirstPaint.h"

// The floor: a Qt program that opens one empty window of the start window's size.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaint probe;
    app.installEventFilter(&probe);
    QWidget w;
    w.resize(1000, 725);
    w.show();
    return app.exec();
}
