#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

// A picture stretched smoothly over an area, as QPainter::drawImage stretches it, and the
// same pixels sooner for a picture whose every row is one colour (a top-to-bottom gradient).
namespace StretchedPicture {

// picture stretched to size, band by band of rows where bands is set.
QImage scaled(const QImage &picture, QSize size, bool bands = false);
// Draws picture stretched over area. A picture whose every row is one colour is stretched
// as one column, kept for the height, and spread across: the same pixels without sampling
// the whole area, and no picture of the area's size to keep or first touch.
void draw(QPainter &g, const QRect &area, const QImage &picture);

} // namespace StretchedPicture
