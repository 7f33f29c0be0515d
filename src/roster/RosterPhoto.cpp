/*
 * Turns a picture file or dropped data into an image within maxWidth by maxHeight, or a null image
 * on failure. Dropped image data is tried first, then local files in order until one loads.
 */
#include "roster/RosterPhoto.h"

#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace RosterPhoto {

namespace {
// Pictures larger than this are refused before they are decoded.
constexpr int kMaxSide = 12000;
// 12000 by 12000 pixels pass the side check, but at 4 bytes each need about 549 MB, so a full
// decode fails here.
constexpr int kAllocationLimitMB = 256;
} // namespace

QImage fitted(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    if (picture.width() <= maxWidth && picture.height() <= maxHeight)
        return picture;
    return picture.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage fromFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAllocationLimit(kAllocationLimitMB);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!reader.canRead() || (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide)))
        return QImage();
    // Large pictures are decoded straight at the kept size where the format can.
    if (size.isValid() && (size.width() > maxWidth || size.height() > maxHeight) &&
        reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(size.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio));
    // The size read above precedes auto-rotation: a quarter turn swaps the sides and can exceed
    // the box again, so the result is fitted once more.
    return fitted(reader.read());
}

QImage fromMime(const QMimeData *data)
{
    if (!data)
        return QImage();
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // A null or oversized image falls through to the URLs.
        if (!image.isNull() && image.width() <= kMaxSide && image.height() <= kMaxSide)
            return fitted(image);
    }
    if (data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile()) {
                const QImage image = fromFile(url.toLocalFile());
                if (!image.isNull())
                    return image;
            }
    return QImage();
}

} // namespace RosterPhoto
