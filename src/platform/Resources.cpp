#include "platform/Resources.h"

#include <QFile>
#include <QHash>

#include <png.h>

#include <cstring>

static void initResourcesOnce()
{
    Q_INIT_RESOURCE(vendrel_resources);
}

namespace {

// A PNG file's picture, read by libpng itself: any reading through Qt's image readers
// first scans every image plugin installed, a slice of the start-up, to ask each
// whether it reads PNG too. A null image when the bytes are not a PNG picture.
QImage decodePng(const QByteArray &bytes)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size())))
        return QImage();
    const bool alpha = png.format & PNG_FORMAT_FLAG_ALPHA;
    // Qt's 32-bit formats as their bytes lie in memory; an opaque picture gets alpha 255.
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(png.width), int(png.height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull() ||
        !png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr)) {
        png_image_free(&png);
        return QImage();
    }
    return image;
}

} // namespace

namespace Resources {

void init()
{
    // Once, whichever thread asks first.
    static const bool done = (initResourcesOnce(), true);
    Q_UNUSED(done);
}

QImage png(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? decodePng(file.readAll()) : QImage();
}

QImage picture(const QString &name)
{
    static QHash<QString, QImage> kept;
    auto it = kept.constFind(name);
    if (it == kept.constEnd()) {
        init();
        it = kept.insert(name, png(QStringLiteral(":/pictures/") + name + QStringLiteral(".png")));
    }
    return *it;
}

} // namespace Resources
