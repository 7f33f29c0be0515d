/*
 * Works out the page's geometry and drives the painting through whichever device the job supplies.
 */
#include "platform/PrintJob.h"

#include <QPagedPaintDevice>
#include <QPainter>

PrintJob::~PrintJob() = default;

QPageLayout PrintJob::pageLayout()
{
    return device()->pageLayout();
}

QRectF PrintJob::pageRect()
{
    return QRectF(QPointF(0, 0), pageLayout().paintRect(QPageLayout::Point).size());
}

bool PrintJob::begin(QPainter &painter)
{
    if (!painter.begin(device()))
        return false;
    // At 300 dots per inch the scale is 300 / 72, about 4.17 dots to a point.
    const qreal scale = resolution() / 72.0;
    painter.scale(scale, scale);
    return true;
}

bool PrintJob::newPage()
{
    return device()->newPage();
}
