/*
 * Builds, splits and judges the text record that holds a question's link, keeping no state of its
 * own. compose writes a record, address and choice cut it at its commas, and two tests decide from
 * the choice where the link shows. openableUrl gives an empty URL for whatever it refuses.
 */
#include "panels/WebAddress.h"

namespace WebAddress {

namespace {
const QString kHttp = QStringLiteral("http://");
const QString kHttps = QStringLiteral("https://");
} // namespace

QString address(const QString &record)
{
    return record.section(u',', 0, 0);
}

QString choice(const QString &record)
{
    return record.contains(u',') ? record.section(u',', 1, 1) : QString();
}

double leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t.at(end) == u'-' || t.at(end) == u'+'))
        ++end;
    // Only the first point counts, so "1.2.3" gives 1.2; a lone sign fails the conversion and
    // gives 0.
    bool point = false;
    while (end < t.size() && (t.at(end).isDigit() || (t.at(end) == u'.' && !point))) {
        point = point || t.at(end) == u'.';
        ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0.0;
}

int choiceIndex(const QString &record)
{
    const double v = leadingNumber(choice(record));
    // Truncation follows the range check, so "4.9" gives 4, while "0.5" and "5" fall back to 1.
    const int n = v >= 1.0 && v < 5.0 ? int(v) : 1;
    return n;
}

QString compose(const QString &typed, int choiceNumber)
{
    if (typed.isEmpty())
        return QString();
    QString addr;
    if (typed.startsWith(kHttps, Qt::CaseInsensitive))
        addr = typed;
    else if (typed.startsWith(kHttp, Qt::CaseInsensitive))
        addr = kHttp + typed.mid(kHttp.size());
    else
        addr = kHttp + typed;
    return addr + u',' + QString::number(qBound(1, choiceNumber, 4));
}

QUrl openableUrl(const QString &addr)
{
    const QUrl url(addr, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

bool showsInPanel(const QString &record, qint64 panelMode)
{
    if (record.isEmpty())
        return false;
    // The choice is compared as text, so "1.0" does not match here although choiceIndex reads it
    // as 1.
    const QString c = choice(record);
    if (c == QLatin1String("1") || c == QLatin1String("4"))
        return true;
    return c == QLatin1String("2") && panelMode > 10;
}

bool showsWithExplanation(const QString &record)
{
    return !record.isEmpty() && leadingNumber(choice(record)) > 2.0;
}

} // namespace WebAddress
