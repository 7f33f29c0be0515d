/*
 * Runs the media around a question, on controls handed in by a host panel. Media names go to
 * mediaManager, and its signals come back to say which item to show, how many there are or what
 * was not found. A single picture or movie becomes a thumbnail that opens the large viewer when
 * clicked, several go straight there, and a sound gets a play button. The host must set the mode
 * first, as media, link and explanation depend on it. Viewer and explanation are windows made on
 * demand and deleted on closing.
 */
#include "panels/PanelMedia.h"

#include "app/Globals.h"
#include "controls/Prev_NextCtr.h"
#include "controls/myURLLabel.h"
#include "controls/newCnvBtn.h"
#include "controls/progressScrn.h"
#include "model/vdrQuiz.h"
#include "panels/ExplShowScrn.h"
#include "panels/MediaFiles.h"
#include "panels/PanelPictures.h"
#include "panels/WebAddress.h"
#include "panels/mediaManager.h"
#include "panels/mediaPicture.h"
#include "panels/revActionCtr.h"
#include "panels/seeMediaScrn.h"
#include "panels/thumbNailCtr.h"
#include "platform/media/MediaPlayer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

PanelMedia::PanelMedia(QWidget *panel, const Controls &controls, bool onlyWhileTesting)
    : QObject(panel), m_panel(panel), m_c(controls), m_onlyWhileTesting(onlyWhileTesting)
{
    mediaManager *media = m_c.media;
    connect(media, &mediaManager::displayPic, this,
            [this](const mediaPicture &pic, bool, const QString &) { showPicOrMovie(&pic, nullptr); });
    connect(media, &mediaManager::displayMovie, this,
            [this](const MediaClip &movie, bool, const QString &) { showPicOrMovie(nullptr, &movie); });
    connect(media, &mediaManager::displaySnd, this,
            [this](const MediaClip &sound, bool, const QString &) { displaySnd(sound); });
    connect(media, &mediaManager::reportTotals, this, [this](qint64 total, qint64 current) {
        m_c.navigator->setMyDisplay(total, current);
        if (total == 0 && current == 0) {
            m_c.thumb->hide();
            if (m_c.clickNotice)
                m_c.clickNotice->hide();
        }
    });
    // Before another item shows, what the item before it plays stops.
    connect(media, &mediaManager::doReinit, this, [this] {
        stopViewerPlaying();
        if (soundPlaying())
            m_player->stop();
    });
    connect(media, &mediaManager::displayCancel, this, [this](quint8 kind) { displayCancel(kind); });
    connect(m_c.navigator, &Prev_NextCtr::nextClicked, this, [this] {
        // The old notice goes before the step, because the next item may raise it again through
        // displayCancel.
        m_c.notFound->hide();
        m_c.media->incrementCount(false, false);
    });
    connect(m_c.navigator, &Prev_NextCtr::prevClicked, this, [this] {
        m_c.notFound->hide();
        m_c.media->decrementCount(false, false);
    });
    connect(m_c.thumb, &thumbNailCtr::hndlClick, this, &PanelMedia::thumbClicked);

    // A host without a sound button (the countdown game) shows no sounds and has no review bar.
    if (m_c.soundBtn)
        connectSound();
    if (m_c.reviewBar)
        connectReviewBar();
}

void PanelMedia::connectSound()
{
    connect(m_c.soundBtn, &Canvas::Paint, this, [this](QPainter &g) {
        if (m_sound.isNull())
            return;
        // The picture is picked at paint time from the player's state, which is why
        // playSndBtn_MouseUp and sndTimer_Action ask for a redraw after that state has changed.
        const QImage pic = PanelPictures::picture(soundPlaying() ? QStringLiteral("stop2") : QStringLiteral("play2"));
        g.drawImage(QRect(0, 0, m_c.soundBtn->width(), m_c.soundBtn->height()), pic);
    });
    connect(m_c.soundBtn, &Canvas::MouseUp, this, [this] { playSndBtn_MouseUp(); });
    // Without focus of its own the button leaves the keyboard where it was when clicked.
    m_c.soundBtn->setFocusPolicy(Qt::NoFocus);
    m_c.soundBtn->installEventFilter(this);
    connect(m_c.soundTimer, &QTimer::timeout, this, [this] { sndTimer_Action(); });
}

void PanelMedia::connectReviewBar()
{
    revActionCtr *bar = m_c.reviewBar;
    connect(bar, &revActionCtr::showExplClicked, this, &PanelMedia::showExplClicked);
    connect(bar, &revActionCtr::endRevClicked, this, [this] {
        stopViewerPlaying();
        closeExplanation();
        Q_EMIT endReview();
    });
    connect(bar, &revActionCtr::nextRevClicked, this, [this] { reviewArrow(true); });
    connect(bar, &revActionCtr::prevRevClicked, this, [this] { reviewArrow(false); });
}

PanelMedia::~PanelMedia()
{
    // The two windows float on their own; they never outlive the panel that made them.
    if (m_picScrn)
        m_picScrn->close();
    closeExplanation();
}

seeMediaScrn *PanelMedia::viewer() const
{
    return m_picScrn;
}

ExplShowScrn *PanelMedia::explanation() const
{
    return m_explShow;
}

// Guards the thumbnail and sound clicks. A host built with onlyWhileTesting gets them only while
// gIsTesting is set; any other host gets them all the time.
bool PanelMedia::answersClicks() const
{
    return !m_onlyWhileTesting || Globals::gIsTesting;
}

bool PanelMedia::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_c.soundBtn) {
        // The hand shows only where a click would count, but leaving always restores the arrow,
        // even if testing ended in between.
        if (event->type() == QEvent::Enter && answersClicks())
            m_panel->setCursor(Qt::PointingHandCursor);
        else if (event->type() == QEvent::Leave)
            m_panel->setCursor(Qt::ArrowCursor);
    }
    return QObject::eventFilter(watched, event);
}

void PanelMedia::hndlShowingMedia(const QString &names)
{
    if (!names.isEmpty()) {
        m_c.media->acquireNewMedia(names, m_mode);
        return;
    }
    m_c.navigator->hide();
    m_c.thumb->hide();
    if (m_c.clickNotice)
        m_c.clickNotice->hide();
    // hndlSound reads m_sound, so it is emptied first; that hides the sound button and notice of
    // the question before.
    m_sound = MediaClip();
    hndlSound();
}

void PanelMedia::hndlSound()
{
    if (!m_c.soundBtn)
        return;
    if (!m_sound.isNull()) {
        m_c.soundBtn->show();
        m_c.soundBtn->update();
        m_c.soundNotice->show();
        // A sound shows nothing in the viewer, so a picture or movie left from the item before is
        // closed.
        hndlClosingPicScrn();
    } else {
        m_c.soundBtn->hide();
        m_c.soundNotice->hide();
    }
}

// One of the two pointers is set and the other null; the movie is used whenever picture is null.
// The sound is emptied first, so its button is gone before a picture or movie appears.
void PanelMedia::showPicOrMovie(const mediaPicture *picture, const MediaClip *movie)
{
    m_sound = MediaClip();
    hndlSound();
    if (m_c.media->isMoreThanOne()) {
        // Several items: each picture or movie goes straight to the large viewer,
        // which stays open while the student steps through them.
        hndlOpeningPicScrn();
        if (m_picScrn) {
            if (picture)
                m_picScrn->myShowPic(*picture);
            else
                m_picScrn->myShowMovie(*movie);
        }
        m_c.thumb->hide();
        if (m_c.clickNotice)
            m_c.clickNotice->hide();
        m_c.navigator->show();
        return;
    }
    m_c.thumb->show();
    if (m_c.clickNotice)
        m_c.clickNotice->show();
    m_c.navigator->hide();
    if (picture)
        m_c.thumb->mySetPicture(*picture);
    else
        m_c.thumb->mySetMovie(*movie);
}

void PanelMedia::displaySnd(const MediaClip &sound)
{
    // Without a sound button a sound changes nothing in the media area.
    if (!m_c.soundBtn)
        return;
    m_sound = sound;
    hndlSound();
    m_c.thumb->hide();
    if (m_c.clickNotice)
        m_c.clickNotice->hide();
    m_c.navigator->setVisible(m_c.media->isMoreThanOne());
}

void PanelMedia::displayCancel(quint8 kind)
{
    static const char *const texts[] = {nullptr, "Picture Not Found", "Movie Not Found", "Sound File Not Found",
                                        "Media Item Not Found"};
    // kind indexes the table, whose entry 0 is no text; the range test keeps 0 and anything above
    // 4 out.
    if (kind >= 1 && kind <= 4) {
        m_c.notFound->setText(QString::fromLatin1(texts[kind]));
        m_c.notFound->show();
    }
}

void PanelMedia::thumbClicked(const mediaPicture &picture, const MediaClip &movie)
{
    if (!answersClicks())
        return;
    hndlOpeningPicScrn();
    if (!m_picScrn)
        return;
    // A thumbnail that stands for a movie shows the movie picture: the click plays the movie.
    if (!picture.isNull() && movie.isNull())
        m_picScrn->myShowPic(picture);
    else if (!movie.isNull())
        m_picScrn->myShowMovie(movie);
}

// Reuses a viewer that is still open, so stepping through items keeps one window; resizeMyParent
// goes out only when a new one is made.
void PanelMedia::hndlOpeningPicScrn()
{
    if (m_picScrn && m_picScrn->amIOpen())
        return;
    progressScrn::whileBusy([this] {
        m_picScrn = new seeMediaScrn();
        m_picScrn->setAttribute(Qt::WA_DeleteOnClose);
    });
    Q_EMIT resizeMyParent();
}

void PanelMedia::hndlClosingPicScrn()
{
    if (m_picScrn)
        m_picScrn->close();
    m_picScrn = nullptr;
}

// Stops the sound and its timer and closes the viewer together; soundTimer is tested because a
// host without sound may have none.
void PanelMedia::checkOpenPicScrn()
{
    if (soundPlaying())
        m_player->stop();
    if (m_c.soundTimer)
        m_c.soundTimer->stop();
    if (m_picScrn && m_picScrn->amIOpen())
        m_picScrn->close();
}

void PanelMedia::showReviewBar(ControlTable &table)
{
    revActionCtr *bar = m_c.reviewBar;
    if (!bar)
        return;
    bar->show();
    bar->raise();
    // The bar keeps its left edge when the panel grows, so its built place holds the centre.
    QRect built = table.builtGeometry(bar->objectName());
    // Centres the bar: a panel 800 wide and a bar 300 wide give a left edge of 250.
    built.moveLeft(m_panel->width() / 2 - built.width() / 2);
    table.place(bar, built);
}

void PanelMedia::stopViewerPlaying()
{
    if (m_picScrn && m_picScrn->amIOpen())
        m_picScrn->stopMediaPlaying();
}

void PanelMedia::closeExplanation()
{
    if (m_explShow)
        m_explShow->close();
}

bool PanelMedia::soundPlaying() const
{
    return m_player && m_player->playbackState() == MediaPlayer::PlayingState;
}

// Works as a toggle. The player is made on the first play and kept. The timer then watches for the
// end, as sndTimer_Action has to notice when the sound stops by itself and bring the play picture
// back.
void PanelMedia::playSndBtn_MouseUp()
{
    if (!answersClicks() || m_sound.isNull())
        return;
    if (soundPlaying()) {
        m_player->stop();
        m_c.soundTimer->stop();
        m_c.soundNotice->setText(QStringLiteral("Hear Sound"));
    } else {
        if (!m_player) {
            m_player = new MediaPlayer(this);
        }
        m_player->setFile(m_sound.path);
        m_player->setLoops(1);
        m_player->play();
        m_c.soundTimer->start();
        m_c.soundNotice->setText(QStringLiteral("Stop Sound"));
    }
    m_c.soundBtn->repaint();
}

void PanelMedia::sndTimer_Action()
{
    if (!m_sound.isNull() && !soundPlaying()) {
        m_c.soundBtn->update();
        m_c.soundTimer->stop();
    }
}

// An empty text is set when there is no question or its link is not for this mode, so an address
// from before does not stay.
void PanelMedia::setURL()
{
    if (!m_c.link)
        return;
    const QString record = Globals::gCurQuiz ? Globals::gCurQuiz->getURLData() : QString();
    m_c.link->setMyText(WebAddress::showsInPanel(record, m_mode) ? WebAddress::address(record) : QString());
}

// Closes the window already open before making another, so at most one is up; an action other than
// "show" just closes it.
void PanelMedia::showExplClicked(const QString &action)
{
    if (action == u"show") {
        closeExplanation();
        m_explShow = new ExplShowScrn(m_mode);
        m_explShow->setAttribute(Qt::WA_DeleteOnClose);
        m_explShow->show();
    } else {
        closeExplanation();
    }
}

// If the explanation was open it is closed and the button's caption set back, so the next question
// starts with "Show Explanation"; the signal goes last, once the viewer has stopped playing.
void PanelMedia::reviewArrow(bool next)
{
    stopViewerPlaying();
    if (m_explShow) {
        closeExplanation();
        m_c.reviewBar->showExplBtn()->setCaption(QStringLiteral("Show Explanation"), false, 0, false);
    }
    Q_EMIT revArrowClicked(next);
}
