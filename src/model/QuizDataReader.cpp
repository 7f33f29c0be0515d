#include "model/QuizDataReader.h"

#include <QIODevice>
#include <QtEndian>

namespace {
constexpr qint64 kChunk = qint64(1) << 18;
}

// Makes at least n unread bytes stand in the buffer, reading ahead in large
// chunks into memory that is reused; n is already known to fit the bytes left.
bool QuizDataReader::fill(qint64 n)
{
    m_buffer.remove(0, m_bufferPos);
    m_bufferPos = 0;
    const qsizetype have = m_buffer.size();
    const qsizetype want = qsizetype(qMin(qMax(n, kChunk), m_size - m_pos));
    m_buffer.resize(want);
    qsizetype filled = have;
    while (filled < want) {
        const qint64 got = m_device->read(m_buffer.data() + filled, want - filled);
        if (got <= 0)
            break;
        filled += qsizetype(got);
    }
    m_buffer.resize(filled);
    return filled >= n;
}

const char *QuizDataReader::take(qint64 n)
{
    if (m_failed || n < 0 || n > m_size - m_pos) {
        m_failed = true;
        return nullptr;
    }
    const char *p = nullptr;
    if (!m_device) {
        p = m_data.data() + m_pos;
    } else {
        if (m_buffer.size() - m_bufferPos < n && !fill(n)) {
            m_failed = true; // the device gave fewer bytes than it said it held
            return nullptr;
        }
        p = m_buffer.constData() + m_bufferPos;
        m_bufferPos += qsizetype(n);
    }
    m_pos += n;
    return p;
}

quint8 QuizDataReader::readU8()
{
    const char *p = take(1);
    return p ? quint8(*p) : 0;
}

quint16 QuizDataReader::readU16()
{
    const char *p = take(2);
    return p ? qFromBigEndian<quint16>(p) : 0;
}

qint32 QuizDataReader::readS32()
{
    const char *p = take(4);
    return p ? qFromBigEndian<qint32>(p) : 0;
}

QString QuizDataReader::readText(qint64 n)
{
    if (m_failed)
        return QString();
    // The count is checked before anything is made from it.
    if (n < 0 || n > bytesLeft()) {
        m_failed = true;
        return QString();
    }
    const char *p = take(n);
    return p ? QString::fromUtf8(p, qsizetype(n)) : QString();
}

QString QuizDataReader::readShortText()
{
    const quint8 n = readU8();
    return readText(n);
}

QString QuizDataReader::readMediumText()
{
    const quint16 n = readU16();
    return readText(n);
}

QString QuizDataReader::readLongText()
{
    const qint32 n = readS32();
    return readText(n);
}
