/*
 * Grabs a widget into a PNG file, then judges the file rather than the grab: it is decoded again
 * and its size and pixels are checked. The first step that fails ends the call with its reason.
 */
#include "support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QWidget>

QString saveScreenshot(QWidget *widget, const QString &name)
{
    if (!widget)
        return QStringLiteral("no widget to take a screenshot of");
    const QString dir = QStringLiteral(VENDREL_BINARY_DIR "/screenshots");
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot make ") + dir;
    // A file an earlier run left must not pass for this run's picture.
    if (QFile::exists(path) && !QFile::remove(path))
        return QStringLiteral("cannot replace ") + path;
    const QPixmap shot = widget->grab();
    if (!shot.save(path, "PNG"))
        return QStringLiteral("cannot write ") + path;

    const QImage saved(path);
    if (saved.isNull())
        return QStringLiteral("cannot read back ") + path;
    // The grab is in device pixels: a 300x200 widget at a ratio of 2 must give a 600x400 file.
    const QSize expected = widget->size() * shot.devicePixelRatio();
    if (saved.size() != expected)
        return QStringLiteral("%1 is %2x%3, not %4x%5")
            .arg(path)
            .arg(saved.width())
            .arg(saved.height())
            .arg(expected.width())
            .arg(expected.height());
    // One pixel unlike the top-left one is enough and ends the scan; a picture of a single colour
    // is read to its end.
    const QRgb first = saved.pixel(0, 0);
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            if (saved.pixel(x, y) != first)
                return {};
    return path + QStringLiteral(" is blank");
}
