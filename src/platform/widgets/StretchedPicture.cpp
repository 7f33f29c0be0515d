#include "platform/widgets/StretchedPicture.h"

#include <QPainter>

#include <algorithm>

namespace {

// Whether every row of picture is one colour, as in a top-to-bottom gradient.
bool rowsArePlain(const QImage &picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        if (!std::all_of(row, row + pixels.width(), [row](QRgb p) { return p == row[0]; }))
            return false;
    }
    return true;
}

QRgb colourAt(const QImage &column, int y)
{
    return reinterpret_cast<const QRgb *>(column.constScanLine(y))[0];
}

} // namespace

namespace StretchedPicture {

// Qt's painter shares a smooth stretch of more than 64 rows or so among the threads of a
// pool of its own, and for a picture this small, waking those threads costs more than the
// drawing (a column stretched to a window's height: 0.2 to 1.8 ms at once, 0.07 ms in
// bands). Each band is the same stretch clipped, so every pixel is the one drawn in one go.
QImage scaled(const QImage &picture, QSize size, bool bands)
{
    constexpr int kBand = 64;
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter g(&result);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int top = 0; top < size.height(); top += bands ? kBand : size.height()) {
        if (bands)
            g.setClipRect(0, top, size.width(), kBand);
        g.drawImage(QRect(QPoint(), size), picture, picture.rect());
    }
    return result;
}

void draw(QPainter &g, const QRect &area, const QImage &picture)
{
    // The last picture's column, for the last height asked.
    static struct
    {
        qint64 picture = 0;
        bool plain = false;
        QImage column;
        bool opaque = false;
    } last;
    if (last.picture != picture.cacheKey())
        last = {picture.cacheKey(), rowsArePlain(picture), QImage()};
    g.save();
    // A painter that scales draws the picture itself: its rows are not the column's.
    if (last.plain && area.width() > 1 && g.transform().type() <= QTransform::TxTranslate) {
        // One row of the column to each row of the device, so none is sampled twice.
        const qreal ratio = g.device()->devicePixelRatioF();
        const int rows = qRound(area.height() * ratio);
        if (last.column.height() != rows) {
            last.column = scaled(picture.copy(0, 0, 1, picture.height()), QSize(1, rows), true);
            last.opaque = true;
            for (int y = 0; y < rows && last.opaque; ++y)
                last.opaque = qAlpha(colourAt(last.column, y)) == 255;
        }
        if (last.opaque && ratio == 1) {
            // Each run of rows of one colour filled as one rectangle: the painter's solid fill
            // writes whole rows at once, where spreading the column samples it pixel by pixel
            // (the window's first paint spent twice as long on it). The same pixels: an
            // opaque colour replaces the device's, as the picture's does.
            for (int top = 0, end; top < rows; top = end) {
                const QRgb colour = colourAt(last.column, top);
                for (end = top + 1; end < rows && colourAt(last.column, end) == colour;)
                    ++end;
                g.fillRect(QRect(area.left(), area.top() + top, area.width(), end - top), QColor::fromRgb(colour));
            }
        } else {
            g.setRenderHint(QPainter::SmoothPixmapTransform, false);
            g.drawImage(area, last.column, last.column.rect());
        }
    } else {
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(area, picture, picture.rect());
    }
    g.restore();
}

} // namespace StretchedPicture
