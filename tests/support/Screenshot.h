#pragma once

#include <QString>

class QWidget;

// Saves a picture of widget as <build folder>/screenshots/<name>.png, reads the
// file back and returns what is wrong with it: empty when this call wrote it,
// at the widget's size, and it shows more than one colour.
QString saveScreenshot(QWidget *widget, const QString &name);

// Fails the running test when the screenshot of widget could not be saved as it should.
#define VERIFY_SCREENSHOT(widget, name)                                                                                \
    do {                                                                                                               \
        const QString screenshotProblem = saveScreenshot(widget, name);                                                \
        QVERIFY2(screenshotProblem.isEmpty(), qPrintable(screenshotProblem));                                          \
    } while (false)
