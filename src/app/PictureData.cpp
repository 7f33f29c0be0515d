/*
 * Converts pictures to PNG bytes and back through an in-memory buffer, with empty bytes standing
 * for a null picture in both directions.
 */
#include "app/PictureData.h"

#include <QBuffer>

namespace PictureData {

QByteArray toPng(const QImage &picture)
{
    if (picture.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QImage fromPng(const QByteArray &bytes)
{
    QImage picture;
    if (!bytes.isEmpty())
        picture.loadFromData(bytes);
    return picture;
}

} // namespace PictureData
