#include "panels/MediaFiles.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QScopeGuard>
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

MediaClip openClip(const QString &path, int timeoutMs)
{
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
        return {};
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
