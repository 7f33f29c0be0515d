#pragma once

#include <QImage>

class PagedText;

// A picture to be placed in a paged document.
class PgPicture
{
public:
    // With ownSize the picture keeps its own size (its pixels at its own
    // resolution); with fitToWidth one wider than the text is shrunk to the text's width.
    PgPicture(PagedText *control, const QImage &picture, bool ownSize = true, bool fitToWidth = false);

    const QImage &image() const { return m_image; }
    // The size shown, in inches, for a text width in inches.
    double shownWidth(double textWidth) const;
    double shownHeight(double textWidth) const;

private:
    double naturalWidth() const;
    double naturalHeight() const;

    QImage m_image;
    bool m_ownSize;
    bool m_fitToWidth;
};
