/*
 * Works out the size in inches at which a picture is shown, from its pixels and resolution, and a
 * name made from its content. Natural sizes pass through fitted(), which shrinks but does not
 * enlarge.
 */
#include "platform/widgets/PgPicture.h"

#include <QCryptographicHash>

namespace {

// Dots an inch of an image that names none as its own (QImage's 96).
double dotsPerInch(int dotsPerMeter)
{
    // An inch is 0.0254 m: 11811 dots a metre give about 300 an inch.
    return dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
}

} // namespace

PgPicture::PgPicture(PagedText *, const QImage &picture, bool ownSize, bool fitToText)
    : m_image(picture), m_ownSize(ownSize), m_fitToText(fitToText)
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

QSizeF PgPicture::fitted(const QSizeF &natural, double textWidth, double textHeight)
{
    const double w = natural.width();
    const double h = natural.height();
    if (w <= 0 || h <= 0)
        return QSizeF(0, 0);
    double scale = 1;
    if (textWidth > 0 && w * scale > textWidth)
        scale = textWidth / w;
    // The height is tested as already narrowed, so the scale can only fall further: 10 by 8 into 5
    // by 2 gives 0.5, then 0.25, and so 2.5 by 2.
    if (textHeight > 0 && h * scale > textHeight)
        scale = textHeight / h;
    return QSizeF(w * scale, h * scale);
}

QSizeF PgPicture::shownSize(double textWidth, double textHeight) const
{
    const QSizeF natural(naturalWidth(), naturalHeight());
    // Bounds of 0 leave the natural size as it is.
    return m_fitToText ? fitted(natural, textWidth, textHeight) : fitted(natural, 0, 0);
}

QSizeF PgPicture::fitSize() const
{
    return m_fitToText ? QSizeF(naturalWidth(), naturalHeight()) : QSizeF();
}

const QString &PgPicture::resourceName() const
{
    // The name is kept from the first call on, so source bytes must be set before it to count in
    // the name.
    if (m_name.isEmpty()) {
        // The file's bytes are smaller than the pixels they decode to, and name the picture as well.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (!m_source.isEmpty())
            hash.addData(m_source);
        else
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(m_image.constBits()), m_image.sizeInBytes()));
        m_name = QStringLiteral("pgpicture:%1x%2-%3.png")
                     .arg(m_image.width())
                     .arg(m_image.height())
                     .arg(QString::fromLatin1(hash.result().toHex()));
    }
    return m_name;
}
