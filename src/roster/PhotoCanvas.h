#pragma once

#include "platform/widgets/Canvas.h"

class QMimeData;

// The names window's photo area: a canvas that takes dropped pictures and
// picture files and hands what was dropped to its host.
class PhotoCanvas : public Canvas
{
    Q_OBJECT
public:
    explicit PhotoCanvas(QWidget *parent = nullptr);

Q_SIGNALS:
    // Raised for every drop; the host decides whether it carries a picture.
    void DropObject(const QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
};
