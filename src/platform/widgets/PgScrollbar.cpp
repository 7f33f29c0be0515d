/*
 * Gives the bar its starting state; with tracking off, valueChanged comes on release.
 */
#include "platform/widgets/PgScrollbar.h"

PgScrollbar::PgScrollbar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    setRange(0, 100);
    setValue(0);
    setSingleStep(1);
    setPageStep(20);
    setTracking(false);
}
