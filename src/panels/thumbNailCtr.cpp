/*
 * Keeps a picture and a movie clip together with one image already scaled for the canvas. The
 * setters renew all three and ask for a repaint; painting draws only the scaled image, and a mouse
 * release sends the kept picture and clip to the host.
 */
#include "panels/thumbNailCtr.h"
#include "platform/widgets/Canvas.h"

#include <QPainter>

thumbNailCtr::thumbNailCtr(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(64, 64);
    m_thumbCnv = new Canvas(this);
    m_thumbCnv->setObjectName(QStringLiteral("thumbCnv"));
    m_thumbCnv->setGeometry(0, 0, 64, 64);
    m_thumbCnv->setFocusPolicy(Qt::NoFocus);
    m_thumbCnv->setCursor(Qt::PointingHandCursor);
    connect(m_thumbCnv, &Canvas::Paint, this, &thumbNailCtr::thumbCnv_Paint);
    connect(m_thumbCnv, &Canvas::MouseUp, this, &thumbNailCtr::thumbCnv_MouseUp);
}

void thumbNailCtr::mySetPicture(const mediaPicture &picture)
{
    myPic = picture;
    // A click sends both values, so a clip left from an earlier movie would go out with the new
    // picture.
    myMov = MediaClip();
    // Decoded once, straight at the size shown, however large the file's picture is.
    m_shown = picture.imageStretched(m_thumbCnv->size());
    m_thumbCnv->update();
}

void thumbNailCtr::mySetMovie(const MediaClip &movie)
{
    myMov = movie;
    myPic = mediaPicture::movie2();
    m_shown = myPic.imageStretched(m_thumbCnv->size());
    m_thumbCnv->update();
}

void thumbNailCtr::thumbCnv_Paint(QPainter &g)
{
    if (m_shown.isNull())
        return;
    g.drawImage(QRect(QPoint(0, 0), m_thumbCnv->size()), m_shown, m_shown.rect());
}

void thumbNailCtr::thumbCnv_MouseUp(int, int)
{
    Q_EMIT hndlClick(myPic, myMov);
}
