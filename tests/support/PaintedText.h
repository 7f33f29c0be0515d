#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QImage;
class QWidget;

// What a control the program paints itself shows as text: each piece of text
// its paint handler draws, caught on its way to the screen, where it lies and
// in which colour, so a test can judge it as a reader would.
struct PaintedPiece
{
    QString text;
    QRectF ink;  // where its glyphs lie, in the widget's coordinates
    QRectF clip; // the part of the widget the painter let it reach
    QColor colour;
};

namespace PaintedText {

// Paints w alone (not its children) and returns the text it drew, piece by piece, in drawing order.
QList<PaintedPiece> pieces(QWidget *w);

// Paints w over under (an image of w's size holding what lies beneath it) up to
// piece k, and piece k alone into glyph (w's size, transparent): under then holds
// the background the piece is read against, all w drew before it but its text.
void paintUpTo(QWidget *w, int k, QImage &under, QImage &glyph);

} // namespace PaintedText
