#include "platform/media/MediaPlayer.h"

MediaPlayer::MediaPlayer(QObject *parent) : QObject(parent), m_player(MediaKit::kit().newPlayer(this)) {}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::setFile(const QString &path)
{
    m_player->setFile(path);
}
void MediaPlayer::play()
{
    m_player->play();
}
void MediaPlayer::pause()
{
    m_player->pause();
}
void MediaPlayer::stop()
{
    m_player->stop();
}
void MediaPlayer::setPosition(qint64 ms)
{
    m_player->setPosition(ms);
}
qint64 MediaPlayer::position() const
{
    return m_player->position();
}
qint64 MediaPlayer::duration() const
{
    return m_player->duration();
}
MediaPlayer::PlaybackState MediaPlayer::playbackState() const
{
    return PlaybackState(m_player->playbackState());
}
MediaPlayer::Error MediaPlayer::error() const
{
    return Error(m_player->error());
}
void MediaPlayer::setLoops(int loops)
{
    m_player->setLoops(loops);
}
void MediaPlayer::setVolume(float volume)
{
    m_player->setVolume(volume);
}
QWidget *MediaPlayer::createVideoOutput(QWidget *parent)
{
    return m_player->createVideoOutput(parent);
}

void MediaPlayer::onDuration(qint64 ms)
{
    emit durationChanged(ms);
}
void MediaPlayer::onPosition(qint64 ms)
{
    emit positionChanged(ms);
}
void MediaPlayer::onPlaybackState(MediaKit::PlaybackState state)
{
    emit playbackStateChanged(PlaybackState(state));
}
void MediaPlayer::onError(MediaKit::PlayerError error, const QString &text)
{
    emit errorOccurred(Error(error), text);
}
