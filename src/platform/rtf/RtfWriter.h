#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>

class QIODevice;

// The look of one run of text as the writer puts it down.
struct RtfRunStyle
{
    QString family;
    int halfPoints = 24;
    QRgb color = qRgb(0, 0, 0);
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Writes RTF text: 7-bit, every character outside ASCII as \uN with a "?"
// fallback, font and colour tables numbered in order of first use, one
// paragraph per line. The same calls always give the same bytes.
class RtfWriter
{
public:
    // defaultFamily is font 0, the \deff font.
    explicit RtfWriter(const QString &defaultFamily);

    // Starts a paragraph; align is 0 left, 1 centre, 2 right, 3 justified.
    void beginParagraph(int align);
    // Appends text in the given style.
    void text(QStringView text, const RtfRunStyle &style);
    // Appends a PNG or JPEG picture: the bytes as they are, the pixel size and the shown size in pixels.
    void picture(const QByteArray &data, bool png, QSize pixels, QSizeF shown);
    // Ends the current paragraph.
    void endParagraph();
    // Writes the paper size and its margins (twips) in the document's header.
    void pageGeometry(int paperWidth, int paperHeight, int left, int right, int top, int bottom);
    // The finished RTF text.
    QString finish() const;
    // The same text as its 7-bit bytes, made without widening the pictures' hex to a QString.
    QByteArray finishBytes() const;
    // Writes those bytes to out piece by piece, never joining them (a document with pictures
    // runs to tens of megabytes); false when a write fails.
    bool writeTo(QIODevice &out) const;

    // Appends text escaped for RTF (braces, backslashes, \uN for non-ASCII) to out.
    static void appendEscaped(QString &out, QStringView text);

private:
    int fontIndex(const QString &family);
    int colorIndex(QRgb color);

    QStringList m_fonts;
    QList<QRgb> m_colors;
    QString header() const;
    // Hands the finished bytes to put in order, stopping when it returns false.
    bool eachPiece(const std::function<bool(QByteArrayView)> &put) const;

    // The body: text segments with a picture after each (its bytes, written as hex), then m_body.
    QStringList m_texts;
    QList<QByteArray> m_pictures;
    QString m_body;
    QString m_page; // the paper and margin words, or empty
    RtfRunStyle m_current;
    bool m_haveCurrent = false;
    bool m_wordOpen = false; // the body ends in a control word that text must not run into
};
