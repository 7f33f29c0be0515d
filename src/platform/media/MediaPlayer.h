#pragma once

#include <QMediaPlayer>
#include <QSize>

// Qt's movie and sound player with a sound output of its own. It is given its files
// through setFile, never setSource (MediaPlayer.cpp says why), and lets go of its file
// before it goes.
class MediaPlayer : public QMediaPlayer
{
public:
    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    // The media file at path to play; empty lets go of the one it has.
    void setFile(const QString &path);
    // 0 to 1.
    void setVolume(float volume);

    // What opening a movie or sound file found.
    struct Clip
    {
        bool opened = false;
        bool hasVideo = false;
        QSize videoSize;
        qint64 durationMs = 0;
    };
    // Opens the file through the media framework, waiting at most timeoutMs, without a sound output.
    static Clip openClip(const QString &path, int timeoutMs);
};
