#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

class PagedText;

// A picture to be placed in a paged document.
class PgPicture
{
public:
    // With ownSize the picture keeps its own size (its pixels at its own
    // resolution); with fitToText one larger than the text area is shrunk,
    // keeping its proportions, to fit inside it.
    PgPicture(PagedText *control, const QImage &picture, bool ownSize = true, bool fitToText = false);

    const QImage &image() const { return m_image; }
    // The size shown, in inches, for a text area in inches (a height of 0 or less: no bound).
    QSizeF shownSize(double textWidth, double textHeight) const;
    // Shrunk to the text area: the picture's own size in inches, which pagination fits again to
    // the page and to its question's text. Empty unless the picture fits to the text.
    QSizeF fitSize() const;
    // A picture of natural size (inches) shrunk, keeping its proportions, to fit inside a text
    // area of textWidth by textHeight inches (0 or less: no bound that way).
    static QSizeF fitted(const QSizeF &natural, double textWidth, double textHeight);

    // The PNG or JPEG file the picture was read from, kept so that the RTF of the
    // document carries the file as it is; empty when there is none.
    void setSourceBytes(const QByteArray &bytes) { m_source = bytes; }
    const QByteArray &sourceBytes() const { return m_source; }
    // The document's name for the picture, from its content: the same picture
    // inserted again is held once. Worked out once per picture object.
    const QString &resourceName() const;

private:
    double naturalWidth() const;
    double naturalHeight() const;

    QImage m_image;
    QByteArray m_source;
    mutable QString m_name;
    bool m_ownSize;
    bool m_fitToText;
};
