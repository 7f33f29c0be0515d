#include "panels/MediaFiles.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

namespace MediaFiles {

QString mediaFolder()
{
    return Globals::gPrefs ? Globals::gPrefs->getDefaultLocations(1) : QString();
}

QString pathInFolder(const QString &folder, const QString &name)
{
    // A quiz file comes from anywhere: its names may only name files of the media folder itself.
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return QString();
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(base + u'/' + name);
    if (QFileInfo(path).absolutePath() != base)
        return QString();
    return path;
}

MediaClip openClip(const QString &path, int timeoutMs)
{
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
        return {};
    QMediaPlayer player;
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
    player.setSource(QUrl::fromLocalFile(path));
    const auto status = player.mediaStatus();
    if (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::InvalidMedia && !failed)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    else
        settle(status);
    if (failed || (player.error() != QMediaPlayer::NoError && !soundOpened()))
        return {};

    MediaClip clip;
    clip.path = path;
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

} // namespace MediaFiles
