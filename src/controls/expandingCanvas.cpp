/*
 * Widens a canvas by a fixed step on each timer tick until it reaches full width, while going back
 * to the narrow width is a single resize.
 */
#include "controls/expandingCanvas.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "platform/SoundCues.h"

expandingCanvas::expandingCanvas(QWidget *parent) : Canvas(parent)
{
    exTimer.setInterval(40);
    connect(&exTimer, &QTimer::timeout, this, &expandingCanvas::exTimerAction);
}

void expandingCanvas::expandMe()
{
    if (exTimer.isActive())
        return;
    const bool muted = (Globals::gPrefs && Globals::gPrefs->prMuteSound) || SoundCues::isMuted();
    if (!muted)
        SoundCues::play(QStringLiteral("DoorSlam"));
    exTimer.start();
}

void expandingCanvas::contractMe()
{
    resize(int(contractedWidth), height());
}

void expandingCanvas::exTimerAction()
{
    const qint64 w = width() + exIncrement;
    resize(int(w), height());
    // From 20, the eighth step gives 668, so the width ends slightly past 666.
    if (w >= expandedWidth)
        exTimer.stop();
}
