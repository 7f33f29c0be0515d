#pragma once

#include "panels/MediaClip.h"
#include "panels/mediaPicture.h"

#include <QString>

// Finding and opening a question's media files in the media folder.
namespace MediaFiles {

// The media folder (the preferences' default location 1); empty when there is none.
QString mediaFolder();
// The path of the media file called name directly inside folder, or empty when name is
// not one plain file name there (empty, ".", "..", a separator, or a path leading out).
QString pathInFolder(const QString &folder, const QString &name);
// Opens the movie or sound at path through the media framework, waiting at most
// timeoutMs for it; a null clip when the framework cannot open it.
MediaClip openClip(const QString &path, int timeoutMs = 10000);

} // namespace MediaFiles
