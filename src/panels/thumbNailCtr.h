#pragma once

#include "panels/MediaClip.h"
#include "panels/mediaPicture.h"

#include <QImage>
#include <QWidget>

class Canvas;
class QPainter;

// A 64 x 64 pane showing a question's single picture (stretched to the pane) or,
// for a movie, the shared movie picture. A click asks the host to show it large.
class thumbNailCtr : public QWidget
{
    Q_OBJECT
public:
    explicit thumbNailCtr(QWidget *parent = nullptr);

    Canvas *thumbCnv() const { return m_thumbCnv; }

    // Shows the picture; the pane then stands for no movie.
    void mySetPicture(const mediaPicture &picture);
    // Stands for the movie, showing the shared movie picture.
    void mySetMovie(const MediaClip &movie);

    mediaPicture myPic;
    MediaClip myMov;
    // What the pane paints: myPic decoded once at the canvas's size.
    QImage shownImage() const { return m_shown; }

Q_SIGNALS:
    void hndlClick(const mediaPicture &picture, const MediaClip &movie);

private Q_SLOTS:
    void thumbCnv_Paint(QPainter &g);
    void thumbCnv_MouseUp(int x, int y);

private:
    Canvas *m_thumbCnv;
    QImage m_shown;
};
