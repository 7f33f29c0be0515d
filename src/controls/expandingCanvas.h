#pragma once

#include "platform/widgets/Canvas.h"

#include <QTimer>

// A canvas its host paints that, when told to, widens itself on a timer from
// its narrow width, with a door-slam sound, and can be set back at once.
class expandingCanvas : public Canvas
{
    Q_OBJECT
public:
    explicit expandingCanvas(QWidget *parent = nullptr);

    const qint64 contractedWidth = 20;
    const qint64 expandedWidth = 666;
    const qint64 exIncrement = 81;
    QTimer exTimer;

    // Starts widening (about 320 ms from the narrow width); returns at once.
    // A canvas already widening goes on as it is.
    void expandMe();
    // Sets the width back to the narrow width at once, silently.
    void contractMe();

private Q_SLOTS:
    void exTimerAction();
};
