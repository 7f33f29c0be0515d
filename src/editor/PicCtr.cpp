/*
 * Draws a picture shrunk into a 380 x 380 canvas and handles file drags over it. The canvas child
 * forwards its paint and drag events to PicCtr, which holds the highlight, the set-aside picture
 * and the scaled image. The picture itself lives with the host and is reached through m_source, so
 * a drag empties the host's own object for a while. A drop runs through dragEntered, dropped and
 * dragLeft before objDropped reaches the host.
 */
#include "editor/PicCtr.h"
#include "app/FileTypes1.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <cmath>

// The canvas inside the drop area: paints and takes the drags for it.
class PicCanvas : public QWidget
{
public:
    PicCanvas(PicCtr *area) : QWidget(area), m_area(area)
    {
        setObjectName(QStringLiteral("showPic"));
        setAcceptDrops(true);
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(10, 10, 380, 380);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        m_area->paintCanvas(g);
    }
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (e->mimeData()->hasUrls() && m_area->dragEntered(e->mimeData()->urls()))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    // Qt sends moves only after the enter was accepted, so the files need no second check here.
    void dragMoveEvent(QDragMoveEvent *e) override { e->acceptProposedAction(); }
    void dragLeaveEvent(QDragLeaveEvent *) override { m_area->dragLeft(); }
    void dropEvent(QDropEvent *e) override
    {
        e->acceptProposedAction();
        m_area->dropped(e->mimeData()->urls());
    }

private:
    PicCtr *m_area;
};

PicCtr::PicCtr(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(400, 400);
    m_canvas = new PicCanvas(this);
}

QString PicCtr::acceptedTypes()
{
    return QStringLiteral("all_picts;all_audio;all_video;application/pdf");
}

// One oversized side is scaled to exactly 380: 760 x 200 becomes 380 x 100. When both are
// oversized, the loop cuts both by a tenth at a time, so the result can end below 380: 500 x 400
// goes through 450 x 360 and 405 x 324 to 364 x 291.
QSize PicCtr::SetPicSize(QSize pic)
{
    const int W = pic.width(), H = pic.height();
    int w, h;
    if (W <= 380 && H <= 380) {
        w = W;
        h = H;
    } else if (W > 380 && H <= 380) {
        w = 380;
        h = int(std::trunc(H * (380.0 / W)));
    } else if (H > 380 && W <= 380) {
        h = 380;
        w = int(std::trunc(W * (380.0 / H)));
    } else {
        w = W;
        h = H;
    }
    while (w > 380 || h > 380) {
        w = int(std::trunc(w * 0.9));
        h = int(std::trunc(h * 0.9));
    }
    return QSize(w, h);
}

QWidget *PicCtr::showPic() const
{
    return m_canvas;
}

QImage PicCtr::scaledFor(const mediaPicture &picture)
{
    if (picture.isNull())
        return {};
    const QSize size = SetPicSize(picture.size());
    if (m_cachedFor.isSameAs(picture) && m_cached.size() == size)
        return m_cached;
    ++m_scaleCount;
    // Truncation can bring the short side to 0, as 5000 x 1 gives 380 x 0, so at least one pixel
    // is asked for each way.
    QImage img = picture.imageStretched(size.expandedTo(QSize(1, 1)));
    if (!img.isNull() && img.size() != size)
        img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_cachedFor = picture;
    m_cached = img;
    return img;
}

void PicCtr::paintCanvas(QPainter &g)
{
    const mediaPicture pic = current();
    const QImage img = pic.isNull() ? QImage() : scaledFor(pic);
    if (!img.isNull()) {
        const QSize size = SetPicSize(pic.size());
        altWdt = size.width();
        altHgt = size.height();
        g.drawImage(QPoint(0, 0), img);
    } else {
        g.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom edges just past the rectangle, hence the -1.
        g.drawRect(m_canvas->rect().adjusted(0, 0, -1, -1));
    }
    if (m_highlight) {
        g.setPen(QPen(QColor(0x16, 0x86, 0xFF), 2));
        g.setBrush(Qt::NoBrush);
        g.drawRect(m_canvas->rect().adjusted(1, 1, -1, -1));
    }
}

bool PicCtr::dragEntered(const QList<QUrl> &urls)
{
    bool accepted = false;
    for (const QUrl &u : urls)
        if (u.isLocalFile() && FileTypes1::accepts(acceptedTypes(), u.toLocalFile()))
            accepted = true;
    if (!accepted)
        return false;
    // A second enter without a leave finds the picture already set aside and keeps it.
    if (m_source && !m_highlight) {
        tmpPic = *m_source;
        *m_source = mediaPicture();
    }
    m_highlight = true;
    m_canvas->update();
    return true;
}

void PicCtr::dragLeft()
{
    if (!m_highlight)
        return;
    m_highlight = false;
    // If the host put a new picture in place during the drag, that one stays.
    if (m_source && m_source->isNull() && !tmpPic.isNull())
        *m_source = tmpPic;
    // Forgotten once given back, so a later drag over an emptied area brings nothing back.
    tmpPic = mediaPicture();
    m_canvas->update();
}

void PicCtr::dropped(const QList<QUrl> &urls)
{
    // The picture comes back first: what the drop opens then takes its place.
    dragLeft();
    Q_EMIT objDropped(urls);
}
