/*
 * Converts between answer positions and letter labels with plain arithmetic on a label's first
 * character and length, so no table or state is kept.
 */
#include "panels/MatchLabels.h"

namespace MatchLabels {

QString label(qint64 n)
{
    if (n < 0)
        return QString();
    return QString(int(n / 26) + 1, QChar(u'A' + int(n % 26)));
}

qint64 place(const QString &label)
{
    qsizetype start = 0;
    while (start < label.size() && label.at(start) == u'*')
        ++start;
    if (start >= label.size())
        return -1;
    // "CC" gives 67 - 65 + 26 * 1 = 28, and label(28) is "CC" again.
    return qint64(label.at(start).unicode()) - 65 + 26 * qint64(label.size() - start - 1);
}

qint64 rowIn(const QString &label, qint64 count)
{
    const qint64 p = place(label);
    return p >= 0 && p < count ? p : -1;
}

bool isUniform(const QString &label)
{
    if (label.isEmpty())
        return false;
    const QChar first = label.at(0);
    if (first < u'A' || first > u'Z')
        return false;
    for (const QChar c : label)
        if (c != first)
            return false;
    return true;
}

} // namespace MatchLabels
