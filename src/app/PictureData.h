#pragma once

#include <QByteArray>
#include <QImage>

// Student pictures as the database keeps them: PNG bytes.
namespace PictureData {

// The picture as PNG bytes; empty bytes for a null picture.
QByteArray toPng(const QImage &picture);
// The picture of PNG (or other readable) bytes; a null image for empty or unreadable bytes.
QImage fromPng(const QByteArray &bytes);

} // namespace PictureData
