/*
 * Turns a file name from a quiz into a checked path in the media folder and opens it as a clip; an
 * empty path or a null clip reports failure.
 */
#include "panels/MediaFiles.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "platform/media/MediaPlayer.h"

#include <QDir>
#include <QFileInfo>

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
    // After cleaning, the parent must still be the folder itself, so a name that resolves
    // elsewhere gives an empty path.
    if (QFileInfo(path).absolutePath() != base)
        return QString();
    return path;
}

MediaClip openClip(const QString &path, int timeoutMs)
{
    // Folders and unreadable files end here, before the media framework is asked.
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
        return {};
    const MediaPlayer::Clip facts = MediaPlayer::openClip(path, timeoutMs);
    if (!facts.opened)
        return {};
    MediaClip clip;
    clip.path = path;
    clip.hasVideo = facts.hasVideo;
    clip.durationMs = facts.durationMs;
    clip.videoSize = facts.videoSize;
    return clip;
}

} // namespace MediaFiles
