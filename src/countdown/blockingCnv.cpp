/*
 * Draws the door's face and stretches a shut door to the width its row needs, at the end of the
 * slide and again whenever that width grows.
 */
#include "countdown/blockingCnv.h"
#include "countdown/CountdownPictures.h"

#include <QPainter>

blockingCnv::blockingCnv(QWidget *parent) : expandingCanvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(this, &Canvas::Paint, this, [this](QPainter &g) {
        const QImage &face = CountdownPictures::picture(QStringLiteral("AnsBlockGraphic"));
        g.drawImage(rect(), face, face.rect());
    });
    // Once the slide has ended, the door reaches the row's right edge however wide the row is.
    connect(&exTimer, &QTimer::timeout, this, [this] {
        if (!exTimer.isActive())
            fitCover();
    });
}

void blockingCnv::setCoverWidth(int width)
{
    m_coverWidth = width;
    // During a slide the width belongs to the animation; the timer handler fits the door once it
    // has ended.
    if (m_shut && !exTimer.isActive())
        fitCover();
}

void blockingCnv::shut()
{
    m_shut = true;
    expandMe();
}

void blockingCnv::open()
{
    m_shut = false;
    // Stopped first, so a slide under way takes no further step after the door is contracted.
    exTimer.stop();
    contractMe();
}

void blockingCnv::fitCover()
{
    if (m_shut && width() < m_coverWidth)
        resize(m_coverWidth, height());
}
