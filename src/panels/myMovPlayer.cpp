/*
 * Puts a media player, its video picture and a small control bar into one widget and keeps the
 * three in step. Button and sliders act on the player, and the player's signals in turn update
 * slider, time and icon, so the display follows the player and not the clicks. setMovie loads a
 * clip and resizes the widget to it; doPlay adds showing, limiting the size and starting. A
 * playback error sets m_failed, which keeps the error text in place until the next setMovie.
 */
#include "panels/myMovPlayer.h"
#include "platform/media/MediaPlayer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVideoWidget>

namespace {
// Whole seconds, rounded down, with no hours: 65000 ms gives "1:05" and 3661000 ms gives "61:01".
QString clock(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

myMovPlayer::myMovPlayer(QWidget *parent) : QWidget(parent)
{
    // A QWidget subclass needs this attribute for the border and background of its style sheet to
    // be drawn.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("myMovPlayer { border: 1px solid #7a7a7a; background: black; }"));
    m_player = new MediaPlayer(this);
    m_video = new QVideoWidget(this);
    m_video->setObjectName(QStringLiteral("movieVideo"));
    m_player->setVideoOutput(m_video);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("movieBar"));
    m_bar->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    m_playBtn = new QToolButton(m_bar);
    m_playBtn->setObjectName(QStringLiteral("playBtn"));
    m_playBtn->setAutoRaise(true);
    m_playBtn->setFocusPolicy(Qt::NoFocus);
    m_position = new QSlider(Qt::Horizontal, m_bar);
    m_position->setMinimumWidth(40);
    m_position->setObjectName(QStringLiteral("positionSlider"));
    m_position->setFocusPolicy(Qt::NoFocus);
    m_status = new QLabel(clock(0), m_bar);
    m_status->setObjectName(QStringLiteral("statusLbl"));
    m_volume = new QSlider(Qt::Horizontal, m_bar);
    m_volume->setObjectName(QStringLiteral("volumeSlider"));
    m_volume->setRange(0, 100);
    m_volume->setValue(80);
    m_volume->setFixedWidth(48);
    m_volume->setFocusPolicy(Qt::NoFocus);
    // The slider's valueChanged is connected only further down, so its starting value of 80 has to
    // be given to the player by hand.
    m_player->setVolume(0.8f);
    row->addWidget(m_playBtn);
    row->addWidget(m_position, 1);
    row->addWidget(m_status);
    row->addWidget(m_volume);

    connect(m_playBtn, &QToolButton::clicked, this, [this] { isPlaying() ? m_player->pause() : Play(); });
    // sliderMoved comes only from the user's dragging, so the setValue calls made as the movie
    // plays do not seek the player back.
    connect(m_position, &QSlider::sliderMoved, m_player, &MediaPlayer::setPosition);
    connect(m_volume, &QSlider::valueChanged, this, [this](int v) { m_player->setVolume(v / 100.0f); });
    connect(m_player, &MediaPlayer::durationChanged, this, [this](qint64 d) {
        // Sliders count in int while the player's times are 64-bit milliseconds, hence the cap
        // here and on the position.
        m_position->setRange(0, int(qMin<qint64>(d, INT_MAX)));
        showTime();
    });
    connect(m_player, &MediaPlayer::positionChanged, this, [this](qint64 p) {
        // While the user holds the handle, playback must not pull it away.
        if (!m_position->isSliderDown())
            m_position->setValue(int(qMin<qint64>(p, INT_MAX)));
        showTime();
    });
    connect(m_player, &MediaPlayer::playbackStateChanged, this, &myMovPlayer::showPlaying);
    connect(m_player, &MediaPlayer::errorOccurred, this, [this](MediaPlayer::Error e, const QString &) {
        if (e == MediaPlayer::NoError)
            return;
        // Shown in place of the time; the player stays usable for another movie.
        m_failed = true;
        m_status->setText(tr("Cannot play this movie"));
        m_player->stop();
        showPlaying();
    });
    showPlaying();
    resize(380, 340);
}

myMovPlayer::~myMovPlayer()
{
    // The player lets go of the movie as it goes.
    m_player->stop();
}

QSize myMovPlayer::limitSize(QSize size)
{
    // Each side is cut by itself, so proportions may change: 640 x 200 becomes 380 x 200.
    return QSize(qMin(size.width(), kMaxSize.width()), qMin(size.height(), kMaxSize.height()));
}

void myMovPlayer::setMovie(const MediaClip &movie)
{
    m_movie = movie;
    // Cleared before the file is loaded, so an error raised during loading still sticks.
    m_failed = false;
    m_status->setText(clock(0));
    m_player->setFile(movie.path);
    if (!movie.videoSize.isEmpty())
        resize(qMax(kMinWidth, movie.videoSize.width()), movie.videoSize.height() + kBarHeight);
}

void myMovPlayer::doPlay(const MediaClip &movie)
{
    setVisible(true);
    setMovie(movie);
    // Has to follow setMovie, which sizes the widget to the movie without an upper limit.
    resize(limitSize(size()));
    Play();
}

void myMovPlayer::Play()
{
    if (!m_movie.isNull())
        m_player->play();
}

void myMovPlayer::Stop()
{
    m_player->stop();
}

bool myMovPlayer::isPlaying() const
{
    return m_player->playbackState() == MediaPlayer::PlayingState;
}

void myMovPlayer::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Leaves a one-pixel border all round. At a height of 300 the picture takes rows 1 to 271, the
    // bar rows 272 to 298, and row 299 is border.
    m_video->setGeometry(1, 1, qMax(0, width() - 2), qMax(0, height() - kBarHeight - 1));
    m_bar->setGeometry(1, height() - kBarHeight, qMax(0, width() - 2), kBarHeight - 1);
}

void myMovPlayer::showTime()
{
    if (!m_failed)
        m_status->setText(clock(m_player->position()) + u'/' + clock(m_player->duration()));
}

void myMovPlayer::showPlaying()
{
    // Icon and tooltip name what the next click will do, not the present state.
    m_playBtn->setIcon(style()->standardIcon(isPlaying() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_playBtn->setToolTip(isPlaying() ? tr("Pause") : tr("Play"));
}
