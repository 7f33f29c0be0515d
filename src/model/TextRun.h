#pragma once

#include "platform/LargeArrays.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Many short texts end to end in their UTF-8 bytes, each found by where it ends: a
// column read for every row of a table but wanted as texts only now and then costs
// one growing block instead of an allocation a row. (Standard containers: their
// appends inline into a reading loop.)
class TextRun
{
public:
    // Room for count texts of bytes in all (in large pages, for a table read whole).
    void reserve(size_t count, size_t bytes)
    {
        LargeArrays::reserve(m_ends, count);
        LargeArrays::reserve(m_bytes, bytes);
    }
    void append(QByteArrayView text)
    {
        m_bytes.append(text.data(), size_t(text.size()));
        m_ends.push_back(qsizetype(m_bytes.size()));
    }
    qsizetype size() const { return qsizetype(m_ends.size()); }
    // The bytes of text i (from 0).
    QByteArrayView at(qsizetype i) const
    {
        const qsizetype start = i > 0 ? m_ends[size_t(i - 1)] : 0;
        return QByteArrayView(m_bytes.data() + start, m_ends[size_t(i)] - start);
    }
    QString textAt(qsizetype i) const { return QString::fromUtf8(at(i)); }
    QStringList texts() const;
    // Keeps the texts whose keep entry is true, in their order.
    void keepOnly(const QList<bool> &keep);
    void clear()
    {
        m_bytes.clear();
        m_ends.clear();
    }

private:
    std::string m_bytes;
    std::vector<qsizetype> m_ends;
};
