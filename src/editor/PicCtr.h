#pragma once

#include "panels/mediaPicture.h"

#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class PicCanvas;

// The media window's drop area: a 400 x 400 pane whose 380 x 380 canvas shows the
// window's picture shrunk to fit from its top-left corner, or an empty frame, and
// takes dropped picture, sound, movie and PDF files. While a file is dragged over it
// the picture is set aside under a blue frame; it comes back when the drag leaves or
// when the drop opens nothing. The scaled picture is made once per picture and size.
class PicCtr : public QWidget
{
    Q_OBJECT
public:
    explicit PicCtr(QWidget *parent = nullptr);

    // The declared file types a drop may be of.
    static QString acceptedTypes();
    // The size a picture of size pic is drawn at: up to 380 in each direction, a picture
    // larger both ways shrunk by tenths until it fits.
    static QSize SetPicSize(QSize pic);

    // Where the picture to show lives (the host window's displayPic).
    void setPictureSource(mediaPicture *source) { m_source = source; }

    int altWdt = 0;
    int altHgt = 0;
    // The picture set aside while a drag is over the canvas; empty otherwise.
    mediaPicture tmpPic;

    QWidget *showPic() const;
    // True while a drag is over the canvas (the blue frame shows).
    bool highlighted() const { return m_highlight; }
    // The picture scaled for drawing, made now when it is not cached; null when it
    // cannot be decoded. A host uses it to learn whether a new picture decodes.
    QImage scaledFor(const mediaPicture &picture);
    // How many times a picture was decoded and scaled (the cache's misses).
    int scaleCount() const { return m_scaleCount; }

    // The drag's own steps, for the canvas and for tests without a window system.
    bool dragEntered(const QList<QUrl> &urls);
    void dragLeft();
    void dropped(const QList<QUrl> &urls);

Q_SIGNALS:
    // A file was dropped on the canvas (the drag's file addresses).
    void objDropped(const QList<QUrl> &urls);

private:
    friend class PicCanvas;
    void paintCanvas(QPainter &g);
    mediaPicture current() const { return m_source ? *m_source : mediaPicture(); }

    PicCanvas *m_canvas;
    mediaPicture *m_source = nullptr;
    bool m_highlight = false;
    // The cache: the picture it was made for, and the result.
    mediaPicture m_cachedFor;
    QImage m_cached;
    int m_scaleCount = 0;
};
