/*
 * Writes a page setup as a header and fields joined by semicolons, and reads such a text back.
 * Lengths are in points both ways. Reading fills a setup of its own and copies it to the caller's
 * only after the last check, so a refused text changes nothing.
 */
#include "platform/PageSetup.h"

#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>
#include <QUrl>

namespace {
const QString kHeader = QStringLiteral("vendrel-page-setup/1");
}

namespace PageSetup {

QString toText(const Setup &s)
{
    const QPageLayout &l = s.layout;
    const QMarginsF m = l.margins(QPageLayout::Point);
    const QSizeF size = l.pageSize().size(QPageSize::Point);
    QStringList f;
    f << kHeader;
    // Percent-encoding keeps a semicolon in the name from ending the field: "A;B" is written as
    // "A%3BB".
    f << QStringLiteral("printer=") + QString::fromLatin1(QUrl::toPercentEncoding(s.printerName));
    // The size is not turned by the orientation: A4 gives 595x842 in landscape too.
    f << QStringLiteral("size=%1x%2").arg(size.width()).arg(size.height());
    f << QStringLiteral("orientation=") +
             (l.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    f << QStringLiteral("margins=%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
    return f.join(u';');
}

bool fromText(const QString &text, Setup &out)
{
    const QStringList fields = text.split(u';');
    if (fields.isEmpty() || fields.first() != kHeader)
        return false;
    Setup s;
    QSizeF size;
    QMarginsF margins;
    auto orientation = QPageLayout::Portrait;
    // Fields are found by key, so their order is free; an unknown key is skipped, and the last of
    // a repeated key wins.
    for (const QString &field : fields.mid(1)) {
        const int eq = field.indexOf(u'=');
        if (eq < 0)
            return false;
        const QString key = field.left(eq), value = field.mid(eq + 1);
        if (key == QLatin1String("printer")) {
            s.printerName = QUrl::fromPercentEncoding(value.toLatin1());
        } else if (key == QLatin1String("size")) {
            const QStringList wh = value.split(u'x');
            bool ok1 = false, ok2 = false;
            if (wh.size() != 2)
                return false;
            size = QSizeF(wh[0].toDouble(&ok1), wh[1].toDouble(&ok2));
            if (!ok1 || !ok2 || size.width() <= 0 || size.height() <= 0 || size.width() > 1e5 || size.height() > 1e5)
                return false;
        } else if (key == QLatin1String("orientation")) {
            orientation = value == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait;
        } else if (key == QLatin1String("margins")) {
            // Left, top, right, bottom, the order toText writes.
            const QStringList v = value.split(u',');
            if (v.size() != 4)
                return false;
            double d[4];
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                d[i] = v[i].toDouble(&ok);
                if (!ok || d[i] < 0)
                    return false;
            }
            margins = QMarginsF(d[0], d[1], d[2], d[3]);
        }
    }
    // The size starts out invalid, so a text without that field is refused; the other fields may
    // be missing, leaving no printer name, portrait and zero margins.
    if (!size.isValid())
        return false;
    s.layout = QPageLayout(QPageSize(size, QPageSize::Point), orientation, margins, QPageLayout::Point);
    out = s;
    return true;
}

} // namespace PageSetup
