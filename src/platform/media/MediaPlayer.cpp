#include "platform/media/MediaPlayer.h"

MediaPlayer::MediaPlayer(QObject *parent) : QObject(parent)
{
    if (MediaKit::Kit *kit = MediaKit::kit())
        m_player = kit->newPlayer(this);
}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::setFile(const QString &path)
{
    if (m_player) {
        m_player->setFile(path);
        return;
    }
    m_missing = path.isEmpty() ? NoError : ResourceError;
    if (m_missing != NoError)
        emit errorOccurred(m_missing, QStringLiteral("The media module is missing."));
}
void MediaPlayer::play()
{
    if (m_player)
        m_player->play();
}
void MediaPlayer::pause()
{
    if (m_player)
        m_player->pause();
}
void MediaPlayer::stop()
{
    if (m_player)
        m_player->stop();
}
void MediaPlayer::setPosition(qint64 ms)
{
    if (m_player)
        m_player->setPosition(ms);
}
qint64 MediaPlayer::position() const
{
    return m_player ? m_player->position() : 0;
}
qint64 MediaPlayer::duration() const
{
    return m_player ? m_player->duration() : 0;
}
MediaPlayer::PlaybackState MediaPlayer::playbackState() const
{
    return m_player ? PlaybackState(m_player->playbackState()) : StoppedState;
}
MediaPlayer::Error MediaPlayer::error() const
{
    return m_player ? Error(m_player->error()) : m_missing;
}
void MediaPlayer::setLoops(int loops)
{
    if (m_player)
        m_player->setLoops(loops);
}
void MediaPlayer::setVolume(float volume)
{
    if (m_player)
        m_player->setVolume(volume);
}
QWidget *MediaPlayer::createVideoOutput(QWidget *parent)
{
    return m_player ? m_player->createVideoOutput(parent) : nullptr;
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
