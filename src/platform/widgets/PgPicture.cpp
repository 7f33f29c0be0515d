#include "platform/widgets/PgPicture.h"

namespace {

// Dots an inch of an image that names none as its own (QImage's 96).
double dotsPerInch(int dotsPerMeter)
{
    return dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
}

} // namespace

PgPicture::PgPicture(PagedText *, const QImage &picture, bool ownSize, bool fitToWidth)
    : m_image(picture), m_ownSize(ownSize), m_fitToWidth(fitToWidth)
{
}

double PgPicture::naturalWidth() const
{
    return m_image.width() / (m_ownSize ? dotsPerInch(m_image.dotsPerMeterX()) : 96.0);
}

double PgPicture::naturalHeight() const
{
    return m_image.height() / (m_ownSize ? dotsPerInch(m_image.dotsPerMeterY()) : 96.0);
}

double PgPicture::shownWidth(double textWidth) const
{
    const double w = naturalWidth();
    return m_fitToWidth && textWidth > 0 && w > textWidth ? textWidth : w;
}

double PgPicture::shownHeight(double textWidth) const
{
    const double w = naturalWidth();
    return w > 0 ? naturalHeight() * shownWidth(textWidth) / w : 0;
}
