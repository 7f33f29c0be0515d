#pragma once

#include "platform/media/MediaKit.h"

#include <QObject>

// A movie or sound player with its sound output, in the media module (see
// MediaKit.h): the names and numbers of Qt Multimedia's player, and only what
// the program uses of it.
class MediaPlayer : public QObject, private MediaKit::PlayerEvents
{
    Q_OBJECT
public:
    enum PlaybackState { StoppedState, PlayingState, PausedState };
    Q_ENUM(PlaybackState)
    enum Error { NoError, ResourceError, FormatError, NetworkError, AccessDeniedError };
    Q_ENUM(Error)

    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    // The media file at path to play; empty lets go of the one it has.
    void setFile(const QString &path);
    void play();
    void pause();
    void stop();
    void setPosition(qint64 ms);
    qint64 position() const;
    qint64 duration() const;
    PlaybackState playbackState() const;
    Error error() const;
    void setLoops(int loops);
    // 0 to 1.
    void setVolume(float volume);
    // A child of parent that shows the movie's picture (null when nothing can be played).
    QWidget *createVideoOutput(QWidget *parent);

signals:
    void durationChanged(qint64 ms);
    void positionChanged(qint64 ms);
    void playbackStateChanged(MediaPlayer::PlaybackState state);
    void errorOccurred(MediaPlayer::Error error, const QString &text);

private:
    void onDuration(qint64 ms) override;
    void onPosition(qint64 ms) override;
    void onPlaybackState(MediaKit::PlaybackState state) override;
    void onError(MediaKit::PlayerError error, const QString &text) override;

    std::unique_ptr<MediaKit::Player> m_player; // none without the media module
    Error m_missing = NoError;                  // without it, a file given cannot be opened
};
