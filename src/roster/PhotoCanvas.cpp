/*
 * Takes drags that offer an image or URLs and signals the dropped data undecoded.
 */
#include "roster/PhotoCanvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

PhotoCanvas::PhotoCanvas(QWidget *parent) : Canvas(parent)
{
    setAcceptDrops(true);
}

void PhotoCanvas::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasImage() || e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void PhotoCanvas::dragMoveEvent(QDragMoveEvent *e)
{
    e->acceptProposedAction();
}

void PhotoCanvas::dropEvent(QDropEvent *e)
{
    e->acceptProposedAction();
    // The event's data is valid only during this call, so receivers must read it at once.
    Q_EMIT DropObject(e->mimeData());
}
