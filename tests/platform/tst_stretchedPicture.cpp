// A picture stretched over an area gives the pixels Qt's smooth stretch gives, on a plain
// and a high-resolution device, moved or scaled, whichever way it is drawn.

#include "platform/widgets/StretchedPicture.h"
#include "support/TestBase.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

namespace {

// A top-to-bottom gradient of rows, each one colour, alpha as given.
QImage gradient(int alpha)
{
    QImage picture(6, 37, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(200 - 4 * y, 90 + 3 * y, (y * 53) % 256, alpha));
    return picture;
}

QImage checkers()
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(20, 30, 40) : qRgb(230, 220, 210));
    return picture;
}

// The device after drawing picture over area through draw, on a grey ground.
template <typename Draw>
QImage drawn(QSize size, qreal ratio, const QTransform &transform, const QRect &area, const Draw &draw)
{
    QImage device(size * ratio, QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(ratio);
    device.fill(qRgb(128, 128, 128));
    QPainter g(&device);
    g.setTransform(transform);
    draw(g, area);
    return device;
}

} // namespace

class TestStretchedPicture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameAsQtsStretch_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QTransform>("transform");
        const QTransform moved = QTransform::fromTranslate(7, 3);
        QTest::newRow("gradient") << gradient(255) << 1.0 << moved;
        QTest::newRow("gradient, pixel ratio 2") << gradient(255) << 2.0 << moved;
        QTest::newRow("gradient, scaled painter") << gradient(255) << 1.0 << QTransform::fromScale(1.5, 1.25);
        QTest::newRow("see-through gradient") << gradient(140) << 1.0 << moved;
        QTest::newRow("see-through gradient, pixel ratio 2") << gradient(140) << 2.0 << moved;
        QTest::newRow("rows of many colours") << checkers() << 1.0 << moved;
    }

    // Drawn twice, at two heights: the second is not the first one's column spread again.
    void sameAsQtsStretch()
    {
        QFETCH(QImage, picture);
        QFETCH(qreal, ratio);
        QFETCH(QTransform, transform);
        for (const QRect &area : {QRect(10, 20, 300, 500), QRect(0, 4, 280, 333)}) {
            const QImage shown = drawn(QSize(320, 540), ratio, transform, area,
                                       [&](QPainter &g, const QRect &r) { StretchedPicture::draw(g, r, picture); });
            const QImage expected = drawn(QSize(320, 540), ratio, transform, area, [&](QPainter &g, const QRect &r) {
                g.setRenderHint(QPainter::SmoothPixmapTransform);
                g.drawImage(r, picture, picture.rect());
            });
            QCOMPARE(shown, expected);
        }
    }
};

VENDREL_TEST_MAIN(TestStretchedPicture, QGuiApplication)
#include "tst_stretchedPicture.moc"
