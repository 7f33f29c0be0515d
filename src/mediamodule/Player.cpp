// The media module's movie and sound player, and what opening a file finds.
#include "mediamodule/MediaParts.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFile>
#include <QMediaPlayer>
#include <QScopeGuard>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace {

// Every player that plays a media file gets it this way rather than through
// QMediaPlayer::setSource.
void setPlayerFile(QMediaPlayer &player, const QString &path)
{
    // Given a file URL, the framework's streaming thread starts reading, and connecting the
    // decoded stream to the player's output, while setSource is still seeking on this
    // thread; the two take the same two locks in opposite order and can hang the program
    // for good. A device is read only from this thread's event loop, so no data flows, and
    // no output is connected, before setSource has returned.
    static const QString kFileName = QStringLiteral("vendrelPlayerFile");
    QFile *previous = player.findChild<QFile *>(kFileName, Qt::FindDirectChildrenOnly);
    if (path.isEmpty()) {
        player.setSource(QUrl());
    } else {
        auto *file = new QFile(path, &player);
        file->setObjectName(kFileName);
        if (file->open(QIODevice::ReadOnly)) {
            player.setSourceDevice(file, QUrl::fromLocalFile(path));
        } else {
            // Nothing to read, so no stream to connect: the framework reports the failure
            // for the file itself, as it always has.
            delete file;
            player.setSource(QUrl::fromLocalFile(path));
        }
    }
    // Only now does the player no longer read the previous file.
    delete previous;
}

class PlayerImpl : public MediaKit::Player
{
public:
    explicit PlayerImpl(MediaKit::PlayerEvents *events)
    {
        m_player.setAudioOutput(&m_audio);
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_player,
                         [events](qint64 ms) { events->onDuration(ms); });
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_player,
                         [events](qint64 ms) { events->onPosition(ms); });
        QObject::connect(
            &m_player, &QMediaPlayer::playbackStateChanged, &m_player,
            [events](QMediaPlayer::PlaybackState s) { events->onPlaybackState(MediaKit::PlaybackState(s)); });
        QObject::connect(
            &m_player, &QMediaPlayer::errorOccurred, &m_player,
            [events](QMediaPlayer::Error e, const QString &text) { events->onError(MediaKit::PlayerError(e), text); });
    }

    ~PlayerImpl() override
    {
        // Destroyed with a file still loaded, the framework's player can be called back about
        // its decoder's streams while half torn down and crash; emptied first, it has none.
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_player.stop();
        setPlayerFile(m_player, QString());
    }

    void setFile(const QString &path) override { setPlayerFile(m_player, path); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setPosition(qint64 ms) override { m_player.setPosition(ms); }
    qint64 position() const override { return m_player.position(); }
    qint64 duration() const override { return m_player.duration(); }
    MediaKit::PlaybackState playbackState() const override { return MediaKit::PlaybackState(m_player.playbackState()); }
    MediaKit::PlayerError error() const override { return MediaKit::PlayerError(m_player.error()); }
    void setLoops(int loops) override { m_player.setLoops(loops); }
    void setVolume(float volume) override { m_audio.setVolume(volume); }
    QWidget *createVideoOutput(QWidget *parent) override
    {
        auto *video = new QVideoWidget(parent);
        m_player.setVideoOutput(video);
        return video;
    }

private:
    // The output is destroyed after the player that plays into it.
    QAudioOutput m_audio;
    QMediaPlayer m_player;
};

} // namespace

namespace MediaParts {

MediaKit::ClipFacts openClip(const QString &path, int timeoutMs)
{
    QMediaPlayer player;
    // Destroyed with a file still loaded, the framework's player can be called back about
    // its decoder's streams while half torn down and crash; emptied first, it has none.
    const auto unload = qScopeGuard([&player] { setPlayerFile(player, QString()); });
    QEventLoop wait;
    // This player has no sound output, so the framework leaves a sound's decoded stream
    // unconnected and calls that a stream error as soon as data flows; whether the error
    // or the loaded state arrives first depends on the machine's speed. A sound track
    // found by then means the file itself opened. (An output is no cure: the framework
    // can deadlock connecting it while setSource seeks.)
    const auto soundOpened = [&] { return player.hasAudio() && !player.hasVideo(); };
    bool failed = false;
    auto settle = [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::InvalidMedia && !soundOpened())
            failed = true;
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia || s == QMediaPlayer::BufferedMedia)
            wait.quit();
    };
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &wait, settle);
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &wait, [&](QMediaPlayer::Error e, const QString &) {
        if (e != QMediaPlayer::NoError) {
            if (!soundOpened())
                failed = true;
            wait.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &wait, [&] {
        failed = true;
        wait.quit();
    });
    setPlayerFile(player, path);
    const auto status = player.mediaStatus();
    if (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::InvalidMedia && !failed)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    else
        settle(status);
    if (failed || (player.error() != QMediaPlayer::NoError && !soundOpened()))
        return {};

    MediaKit::ClipFacts clip;
    clip.opened = true;
    clip.hasVideo = player.hasVideo();
    clip.durationMs = player.duration();
    if (clip.hasVideo) {
        // The framework tells a movie's picture size only with a frame: show the first one, paused.
        QVideoSink sink;
        QEventLoop frame;
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &frame, [&](const QVideoFrame &f) {
            if (f.size().isValid()) {
                clip.videoSize = f.size();
                frame.quit();
            }
        });
        QTimer::singleShot(qMin(timeoutMs, 3000), &frame, &QEventLoop::quit);
        player.setVideoSink(&sink);
        player.pause();
        frame.exec(QEventLoop::ExcludeUserInputEvents);
        player.stop();
        player.setVideoSink(nullptr);
    }
    return clip;
}

std::unique_ptr<MediaKit::Player> newPlayer(MediaKit::PlayerEvents *events)
{
    return std::make_unique<PlayerImpl>(events);
}

} // namespace MediaParts
