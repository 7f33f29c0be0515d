#pragma once

#include "panels/PanelPictures.h"

#include <QPainter>
#include <QWidget>

// The editor's dialogs have no colour of their own: the picture PlatnBkgNew,
// the whole of it, stretched over the dialog's area.
inline void paintDialogBackground(QPainter &g, const QWidget *area)
{
    const QImage bkg = PanelPictures::picture(QStringLiteral("PlatnBkgNew"));
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(0, 0, area->width(), area->height()), bkg, bkg.rect());
}
