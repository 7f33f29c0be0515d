#include "panels/MediaFiles.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>

namespace MediaFiles {

QString mediaFolder()
{
    return Globals::gPrefs ? Globals::gPrefs->getDefaultLocations(1) : QString();
}

QString pathInFolder(const QString &folder, const QString &name)
{
    // A quiz file comes from anywhere: its names may only name files of the media folder itself.
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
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
    bool failed = false;
    auto settle = [&](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::InvalidMedia)
            failed = true;
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia || s == QMediaPlayer::BufferedMedia)
            wait.quit();
    };
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &wait, settle);
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &wait, [&](QMediaPlayer::Error e, const QString &) {
        if (e != QMediaPlayer::NoError) {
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
    if (failed || player.error() != QMediaPlayer::NoError)
        return {};

    MediaClip clip;
    clip.path = path;
    clip.hasVideo = player.hasVideo();
    clip.durationMs = player.duration();
    clip.videoSize = player.metaData().value(QMediaMetaData::Resolution).toSize();
    if (clip.videoSize.isEmpty()) {
        const auto tracks = player.videoTracks();
        if (!tracks.isEmpty())
            clip.videoSize = tracks.first().value(QMediaMetaData::Resolution).toSize();
    }
    return clip;
}

} // namespace MediaFiles
