#pragma once

#include "panels/MediaClip.h"

#include <QWidget>

class QLabel;
class MediaPlayer;
class QSlider;
class QToolButton;

// The program's movie player: the movie's picture over a small control bar of
// play and pause, position, time and volume. It takes the movie's own size when
// it takes a movie ("automatic resizing"); doPlay then limits it to 380 x 300.
class myMovPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit myMovPlayer(QWidget *parent = nullptr);
    ~myMovPlayer() override;

    // The height of the control bar under the picture.
    static constexpr int kBarHeight = 28;
    // The narrowest the player makes itself for a movie, so that its control bar fits.
    static constexpr int kMinWidth = 240;
    // The most doPlay lets the player measure.
    static constexpr QSize kMaxSize{380, 300};

    // Shows the player, takes the movie, limits the player to 380 x 300 and plays.
    void doPlay(const MediaClip &movie);
    // Loads the movie without playing; the player takes the movie's size.
    void setMovie(const MediaClip &movie);
    void Play();
    void Stop();
    bool isPlaying() const;
    MediaClip movie() const { return m_movie; }
    // A size cut to at most 380 wide and 300 high, each on its own.
    static QSize limitSize(QSize size);

    MediaPlayer *mediaPlayer() const { return m_player; }
    // The movie's picture; null when nothing can be played.
    QWidget *videoWidget() const { return m_video; }
    QToolButton *playBtn() const { return m_playBtn; }
    QSlider *positionSlider() const { return m_position; }
    QSlider *volumeSlider() const { return m_volume; }
    // The time shown, or what went wrong when the movie cannot be played.
    QLabel *statusLbl() const { return m_status; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void showTime();
    void showPlaying();

    MediaClip m_movie;
    MediaPlayer *m_player;
    QWidget *m_video;
    QWidget *m_bar;
    QToolButton *m_playBtn;
    QSlider *m_position;
    QLabel *m_status;
    QSlider *m_volume;
    bool m_failed = false;
};
