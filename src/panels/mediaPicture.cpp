/*
 * Checks that a picture can be read and learns its size when it is opened, then decodes it anew
 * for each request at the size asked for. Three sources share one interface: an image in memory,
 * the first page of a PDF, and any other file Qt's image reader accepts. The open and fromImage
 * functions fill a Data object that is constant from then on, so copies can share it; image and
 * imageStretched pick the source from its fields.
 */
#include "panels/mediaPicture.h"
#include "panels/PanelPictures.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>

// A non-null memory marks a picture held in memory, whose path stays empty; otherwise path is read
// again at every decode, by way of Qt Pdf when pdf is set.
struct mediaPicture::Data
{
    QString path;
    QImage memory;
    QSize size;
    bool pdf = false;
};

namespace {

bool isPdfFile(const QString &path)
{
    QFile f(path);
    // Goes by the first five bytes, so a PDF is recognised whatever its file extension. A file
    // that cannot be opened counts as no PDF.
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

// Never enlarges: 800 x 600 in a 400 x 400 box gives 400 x 300, while 200 x 100 stays as it is. A
// 5000 x 1 strip in a 100 x 100 box would scale to a height of 0, so each side is kept at 1 or
// more.
QSize fitInside(QSize size, QSize box)
{
    if (box.isEmpty() || (size.width() <= box.width() && size.height() <= box.height()))
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The first page's size in points, or an invalid size when the file is no PDF Qt Pdf can read.
QSizeF pdfPageSize(const QString &path)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None || doc.pageCount() < 1)
        return {};
    return doc.pagePointSize(0);
}

// The first page drawn at size over white paper; null when it cannot be drawn.
QImage pdfPage(const QString &path, QSize size)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None || doc.pageCount() < 1 || size.isEmpty())
        return {};
    const QImage page = doc.render(0, size);
    if (page.isNull())
        return {};
    // PDF pages have no background of their own.
    QImage out(page.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter g(&out);
    g.drawImage(0, 0, page);
    return out;
}

QImage readScaled(const QString &path, QSize size)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // An invalid size means the file's own size, with no scaling.
    if (size.isValid())
        reader.setScaledSize(size);
    return reader.read();
}

} // namespace

mediaPicture mediaPicture::open(const QString &path)
{
    auto data = std::make_shared<Data>();
    data->path = path;
    if (isPdfFile(path)) {
        const QSizeF page = pdfPageSize(path);
        if (!page.isValid())
            return {};
        data->size = page.toSize();
        data->pdf = true;
    } else {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        if (!reader.canRead())
            return {};
        data->size = reader.size();
        if (!data->size.isValid()) {
            // A format that tells its size only once decoded.
            const QImage whole = reader.read();
            if (whole.isNull())
                return {};
            data->size = whole.size();
        }
    }
    // Also catches a PDF page so small that rounding its points to whole numbers gives 0.
    if (data->size.isEmpty())
        return {};
    mediaPicture p;
    p.d = std::move(data);
    return p;
}

mediaPicture mediaPicture::fromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    auto data = std::make_shared<Data>();
    data->memory = image;
    data->size = image.size();
    mediaPicture p;
    p.d = std::move(data);
    return p;
}

const mediaPicture &mediaPicture::movie2()
{
    // Built on the first call and kept, because isSameAs compares the shared object and not the
    // pixels; a fresh fromImage each time would never match.
    static const mediaPicture shared = fromImage(PanelPictures::picture(QStringLiteral("movie2")));
    return shared;
}

QSize mediaPicture::size() const
{
    return d ? d->size : QSize();
}

QString mediaPicture::path() const
{
    return d ? d->path : QString();
}

QImage mediaPicture::image(QSize box) const
{
    if (!d)
        return {};
    const QSize target = fitInside(d->size, box);
    // The target already carries the right proportions from fitInside, so the scaling itself need
    // not keep them.
    if (!d->memory.isNull())
        return target == d->size ? d->memory
                                 : d->memory.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (d->pdf)
        return pdfPage(d->path, target);
    return readScaled(d->path, target == d->size ? QSize() : target);
}

QImage mediaPicture::imageStretched(QSize size) const
{
    if (!d || size.isEmpty())
        return {};
    if (!d->memory.isNull())
        return d->memory.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (d->pdf)
        return pdfPage(d->path, size);
    return readScaled(d->path, size);
}
