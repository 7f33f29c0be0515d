/*
 * Finds the text a widget paints and separates one piece of it from what lies beneath. A widget is
 * rendered onto a device whose paint engine replays the calls on ordinary image painters, so a
 * single pass yields both pictures and a list of pieces in paint order. A piece's place in that
 * list is its number: a test takes the list first, then asks for the pictures of piece k in a
 * second rendering. The numbers agree only while the widget paints the same text in the same order
 * both times.
 */
#include "support/PaintedText.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <climits>

namespace {

// A paint engine that hands every drawing call on to a painter on an image,
// and catches each piece of text on its way. Told to stop at a piece, it draws
// all but text into the image up to that piece, the piece alone into the glyph
// image, and nothing after it.
class TapEngine : public QPaintEngine
{
public:
    // AllFeatures keeps QPainter from emulating anything itself, so calls arrive with
    // untransformed coordinates and the image painters apply the state. A negative stopAt becomes
    // INT_MAX, a count the list does not reach, so drawing goes on to the end.
    TapEngine(QImage *out, QImage *glyph, int stopAt)
        : QPaintEngine(AllFeatures), m_outImage(out), m_glyphImage(glyph), m_stopAt(stopAt < 0 ? INT_MAX : stopAt)
    {
    }

    QList<PaintedPiece> pieces;

    bool begin(QPaintDevice *) override
    {
        // Both painters live from begin to end of one rendering. Without a glyph image m_glyph
        // stays inactive, which is what the isActive() checks elsewhere test.
        m_out.begin(m_outImage);
        if (m_glyphImage)
            m_glyph.begin(m_glyphImage);
        return true;
    }
    bool end() override
    {
        m_out.end();
        if (m_glyph.isActive())
            m_glyph.end();
        return true;
    }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &s) override
    {
        // State is passed on even after the stop, because m_out's transform, clip and pen are also
        // what later pieces are measured with.
        apply(m_out, s);
        if (m_glyph.isActive())
            apply(m_glyph, s);
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // Taken before the append, so it is this piece's own number. With stopAt 2, the third
        // piece has index 2 and goes to the glyph image; the list then holds 3, and drawing()
        // turns false for what follows.
        const int index = int(pieces.size());
        const QTransform &t = m_out.transform();
        PaintedPiece piece;
        piece.text = item.text();
        // The glyphs' outlines: the metrics' tight box runs a point or two past the ink.
        QPainterPath outline;
        outline.addText(p, item.font(), piece.text);
        // Ink and clip are both mapped to device coordinates, so they can be compared with each
        // other and with image pixels. Under a rotation they are the upright boxes around the
        // turned shapes.
        piece.ink = t.mapRect(outline.boundingRect());
        piece.clip = m_out.hasClipping() ? t.mapRect(m_out.clipBoundingRect()) : QRectF(m_outImage->rect());
        piece.colour = m_out.pen().color();
        pieces.append(piece);
        if (index == m_stopAt && m_glyph.isActive())
            m_glyph.drawTextItem(p, item);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        if (drawing())
            m_out.drawPixmap(r, pm, sr);
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags flags) override
    {
        if (drawing())
            m_out.drawImage(r, image, sr, flags);
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &pm, const QPointF &s) override
    {
        if (drawing())
            m_out.drawTiledPixmap(r, pm, s);
    }
    void drawPath(const QPainterPath &path) override
    {
        if (drawing())
            m_out.drawPath(path);
    }
    void drawRects(const QRectF *rects, int count) override
    {
        if (drawing())
            m_out.drawRects(rects, count);
    }
    void drawLines(const QLineF *lines, int count) override
    {
        if (drawing())
            m_out.drawLines(lines, count);
    }
    void drawEllipse(const QRectF &r) override
    {
        if (drawing())
            m_out.drawEllipse(r);
    }
    void drawPoints(const QPointF *points, int count) override
    {
        if (drawing())
            m_out.drawPoints(points, count);
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (!drawing())
            return;
        switch (mode) {
        case PolylineMode:
            m_out.drawPolyline(points, count);
            break;
        case ConvexMode:
            m_out.drawConvexPolygon(points, count);
            break;
        default:
            m_out.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        }
    }

private:
    // What lies beneath piece stopAt is all but text drawn before it.
    bool drawing() const { return pieces.size() <= m_stopAt; }

    static void apply(QPainter &g, const QPaintEngineState &s)
    {
        // Only what changed since the last call is copied. The transform goes first, because a
        // painter reads a clip in the coordinates in force when the clip is set.
        const DirtyFlags f = s.state();
        if (f & DirtyTransform)
            g.setTransform(s.transform());
        if (f & DirtyPen)
            g.setPen(s.pen());
        if (f & DirtyBrush)
            g.setBrush(s.brush());
        if (f & DirtyBrushOrigin)
            g.setBrushOrigin(s.brushOrigin());
        if (f & DirtyFont)
            g.setFont(s.font());
        if (f & DirtyBackground)
            g.setBackground(s.backgroundBrush());
        if (f & DirtyBackgroundMode)
            g.setBackgroundMode(s.backgroundMode());
        if (f & DirtyClipRegion)
            g.setClipRegion(s.clipRegion(), s.clipOperation());
        if (f & DirtyClipPath)
            g.setClipPath(s.clipPath(), s.clipOperation());
        if (f & DirtyClipEnabled)
            g.setClipping(s.isClipEnabled());
        if (f & DirtyHints) {
            // setRenderHints changes only the hints it is given, so those absent from the state
            // must be switched off explicitly or they would linger from an earlier state.
            g.setRenderHints(~s.renderHints(), false);
            g.setRenderHints(s.renderHints(), true);
        }
        if (f & DirtyCompositionMode)
            g.setCompositionMode(s.compositionMode());
        if (f & DirtyOpacity)
            g.setOpacity(s.opacity());
    }

    QImage *m_outImage;
    QImage *m_glyphImage;
    int m_stopAt;
    QPainter m_out;
    QPainter m_glyph;
};

// A device of the widget's size and resolution whose painter is the tap.
class TapDevice : public QPaintDevice
{
public:
    TapDevice(const QWidget *w, TapEngine *engine) : m_size(w->size()), m_dpi(w->logicalDpiX()), m_engine(engine) {}
    QPaintEngine *paintEngine() const override { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Millimetres are pixels times 25.4 over dpi, in whole numbers: 960 pixels at 96 dpi
            // give 960 * 254 / 960 = 254.
            return m_size.width() * 254 / (10 * m_dpi);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * m_dpi);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDevicePixelRatio:
            // One device unit is one pixel of an image made at the widget's size.
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_size;
    int m_dpi;
    // Not owned: it must outlive the device.
    TapEngine *m_engine;
};

QList<PaintedPiece> tap(QWidget *w, QImage &out, QImage *glyph, int stopAt)
{
    TapEngine engine(&out, glyph, stopAt);
    TapDevice device(w, &engine);
    // Empty flags leave out DrawChildren, so the pieces are the widget's own text and not that of
    // its child widgets.
    w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return engine.pieces;
}

} // namespace

namespace PaintedText {

QList<PaintedPiece> pieces(QWidget *w)
{
    // The engine needs an image to paint on and measure against; its picture is thrown away.
    QImage scratch(w->size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    return tap(w, scratch, nullptr, -1);
}

// The glyph image is made anew, but under is painted over as it comes, so the caller gives it its
// size and background. A k that is negative or past the last piece leaves glyph transparent and
// under with everything but text.
void paintUpTo(QWidget *w, int k, QImage &under, QImage &glyph)
{
    glyph = QImage(w->size(), QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    tap(w, under, &glyph, k);
}

} // namespace PaintedText
