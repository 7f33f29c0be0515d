// The movie and sound player, and what opening a file finds.
#include "platform/media/MediaPlayer.h"

#include <QAudioOutput>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QMediaPlayer>
#include <QScopeGuard>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// How long a paused movie may take to show its first frame before it is asked again.
constexpr int kFrameAgainMs = 500;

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

} // namespace

MediaPlayer::MediaPlayer(QObject *parent) : QMediaPlayer(parent)
{
    // A child: destroyed after the player that plays into it.
    setAudioOutput(new QAudioOutput(this));
}

MediaPlayer::~MediaPlayer()
{
    // Destroyed with a file still loaded, the framework's player can be called back about
    // its decoder's streams while half torn down and crash; emptied first, it has none.
    disconnect(this, nullptr, nullptr, nullptr);
    stop();
    setPlayerFile(*this, QString());
}

void MediaPlayer::setFile(const QString &path)
{
    setPlayerFile(*this, path);
}

void MediaPlayer::setVolume(float volume)
{
    audioOutput()->setVolume(volume);
}

MediaPlayer::Clip MediaPlayer::openClip(const QString &path, int timeoutMs)
{
    // One time limit for the whole opening: a loaded machine may take long over the first
    // frame, and a movie shown at a guessed size is a wrong result, not a quicker one.
    const QDeadlineTimer deadline(timeoutMs);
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

    Clip clip;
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
        QTimer::singleShot(qMax<qint64>(0, deadline.remainingTime()), &frame, &QEventLoop::quit);
        // On a busy machine the framework can show that frame before the sink is in place,
        // and then shows no other while paused: asked again by a seek to the start, it does.
        // (A seek asked at once costs every opening a second: the framework first waits for
        // the pause to settle.)
        QTimer::singleShot(kFrameAgainMs, &frame, [&player] { player.setPosition(1); });
        player.setVideoSink(&sink);
        player.pause();
        frame.exec(QEventLoop::ExcludeUserInputEvents);
        player.stop();
        player.setVideoSink(nullptr);
    }
    return clip;
}
