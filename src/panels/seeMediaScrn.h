#pragma once

#include "panels/MediaClip.h"
#include "panels/mediaPicture.h"

#include <QList>
#include <QRect>
#include <QWidget>

class ControlTable;
class QStackedWidget;
class myMovPlayer;
class newCnvBtn;
class scalingCnv;

// "Graphics Viewer": one media item of the question on screen, large, in a
// floating window of its own: a picture scaled to fit, or a movie in the player.
// Its holder makes it (it shows and places itself), hands it items, and deletes
// it once it no longer reports itself open.
class seeMediaScrn : public QWidget
{
    Q_OBJECT
public:
    seeMediaScrn();
    ~seeMediaScrn() override;

    QStackedWidget *mediaPanel() const;
    scalingCnv *showCnv() const;
    myMovPlayer *MoviePlayer1() const;
    newCnvBtn *closeBtn() const;

    // True from placement until the window closes.
    bool amIOpen() const { return iAmOpen; }
    // Shows the movie on the player's page and plays it.
    void myShowMovie(const MediaClip &movie);
    // Shows the picture on the first page, scaled to fit; a playing movie goes on.
    void myShowPic(const mediaPicture &picture);
    // Stops the player; the window stays open on the same page.
    void stopMediaPlaying();

    // Where the viewer goes: keepCentred (the preference "Keep 'Test Screen' center")
    // uses the main screen; otherwise the last of several screens, or the left part of
    // the only one (its top is then currentTop, unchanged).
    static QRect placement(bool keepCentred, const QList<QRect> &screens, int currentTop);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private Q_SLOTS:
    void closeBtn_Open();
    void closeBtn_MouseUp(int x, int y);

private:
    void setMySize();
    void centreCloseBtn();

    ControlTable *m_controls;
    ControlTable *m_picPage;
    ControlTable *m_moviePage;
    bool iAmOpen = false;
};
