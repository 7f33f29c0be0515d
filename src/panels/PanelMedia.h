#pragma once

#include "panels/MediaClip.h"

#include <QObject>
#include <QPointer>

class Canvas;
class ControlTable;
class ExplShowScrn;
class Prev_NextCtr;
class QLabel;
class MediaPlayer;
class QTimer;
class QWidget;
class mediaManager;
class mediaPicture;
class myURLLabel;
class revActionCtr;
class seeMediaScrn;
class thumbNailCtr;

// What a question panel shows around its question while a test runs or a graded
// take is reviewed: the question's pictures, movies and sounds (a thumbnail, the
// media viewer window, the media bar, the sound button), its web link and the
// review bar with the explanation viewer. The choice and matching panels each
// hold one over their own controls, so both behave alike.
class PanelMedia : public QObject
{
    Q_OBJECT
public:
    // The panel's controls this part drives; clickNotice may be missing, and so may
    // the sound button with its notice and timer, the link and the review bar together.
    struct Controls
    {
        mediaManager *media = nullptr;
        Prev_NextCtr *navigator = nullptr;
        thumbNailCtr *thumb = nullptr;
        QLabel *clickNotice = nullptr;
        QLabel *notFound = nullptr;
        Canvas *soundBtn = nullptr;
        QLabel *soundNotice = nullptr;
        QTimer *soundTimer = nullptr;
        myURLLabel *link = nullptr;
        revActionCtr *reviewBar = nullptr;
    };

    // onlyWhileTesting: the thumbnail and the sound button answer clicks only while a
    // test runs, not in the reviews after grading.
    PanelMedia(QWidget *panel, const Controls &controls, bool onlyWhileTesting);
    ~PanelMedia() override;

    // Raises the panel's own resizeMyParent, endReview and revArrowClicked for these events.
    template <typename Panel> void forwardEvents(Panel *panel)
    {
        connect(this, &PanelMedia::resizeMyParent, panel, &Panel::resizeMyParent);
        connect(this, &PanelMedia::endReview, panel, &Panel::endReview);
        connect(this, &PanelMedia::revArrowClicked, panel, &Panel::revArrowClicked);
    }

    // The panel mode of the question on screen: which media items are shown, when the
    // link shows, and what a new explanation viewer is told.
    void setMode(qint64 mode) { m_mode = mode; }

    // Hands the question's media names list to the media list; an empty list hides
    // the whole media area and drops the sound.
    void hndlShowingMedia(const QString &names);
    // Shows the sound button and its notice exactly when a sound is held; a sound
    // needs no viewer window, so an open one is closed.
    void hndlSound();
    // Makes sure an open media viewer window is held; raises resizeMyParent when one is made.
    void hndlOpeningPicScrn();
    // Closes the media viewer window and forgets it.
    void hndlClosingPicScrn();
    // Stops a playing sound and closes an open media viewer; never fails.
    void checkOpenPicScrn();
    // Gives the link label the current question's address when its display choice
    // shows in this mode, and no text otherwise.
    void setURL();
    // Shows the review bar centred across the panel, at the height the table gives it.
    void showReviewBar(ControlTable &table);
    // Stops what an open media viewer plays; the window stays open.
    void stopViewerPlaying();
    // Closes the explanation viewer when one is open.
    void closeExplanation();

    bool soundHeld() const { return !m_sound.isNull(); }
    bool soundPlaying() const;
    // The media viewer window and the explanation viewer the panel opened, or none.
    seeMediaScrn *viewer() const;
    ExplShowScrn *explanation() const;

Q_SIGNALS:
    void resizeMyParent();
    void endReview();
    void revArrowClicked(bool next);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectSound();
    void connectReviewBar();
    bool answersClicks() const;
    void showPicOrMovie(const mediaPicture *picture, const MediaClip *movie);
    void displaySnd(const MediaClip &sound);
    void displayCancel(quint8 kind);
    void thumbClicked(const mediaPicture &picture, const MediaClip &movie);
    void playSndBtn_MouseUp();
    void sndTimer_Action();
    void showExplClicked(const QString &action);
    void reviewArrow(bool next);

    QWidget *m_panel;
    Controls m_c;
    bool m_onlyWhileTesting;
    qint64 m_mode = 0;
    MediaClip m_sound;
    MediaPlayer *m_player = nullptr;
    QPointer<seeMediaScrn> m_picScrn;
    QPointer<ExplShowScrn> m_explShow;
};
