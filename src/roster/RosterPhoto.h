#pragma once

#include <QImage>
#include <QString>

class QMimeData;

// Student photos as the roster keeps them: decoded with a size limit and scaled
// down to about twice the size the form shows (116 x 140), so a stored photo
// stays small whatever was dropped, pasted or opened.
namespace RosterPhoto {

// The largest photo kept, in pixels.
inline constexpr int maxWidth = 232;
inline constexpr int maxHeight = 280;

// The picture in the file, fitted; a null image when it is not a picture or too large to decode.
QImage fromFile(const QString &path);
// The picture, fitted; a null image stays null.
QImage fitted(const QImage &picture);
// The picture that dropped or pasted data carries (an image, or a picture file);
// a null image when it carries none.
QImage fromMime(const QMimeData *data);

} // namespace RosterPhoto
