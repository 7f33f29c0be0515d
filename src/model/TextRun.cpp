/*
 * Unpacks the joined texts, or compacts them in place.
 */
#include "model/TextRun.h"

#include <cstring>

QStringList TextRun::texts() const
{
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(textAt(i));
    return out;
}

void TextRun::keepOnly(const QList<bool> &keep)
{
    qsizetype to = 0;
    size_t kept = 0;
    for (qsizetype i = 0; i < size(); ++i) {
        if (!keep.value(i))
            continue;
        const QByteArrayView text = at(i);
        if (!text.isEmpty())
            std::memmove(m_bytes.data() + to, text.data(), size_t(text.size()));
        to += text.size();
        // Overwriting in place is sound: entry i, where the next text starts, changes only if
        // nothing was dropped yet, and then keeps its value.
        m_ends[kept++] = to;
    }
    m_bytes.resize(size_t(to));
    m_ends.resize(kept);
}
