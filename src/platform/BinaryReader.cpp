#include "platform/BinaryReader.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {
// Reads from a device go ahead in chunks of this size, into memory that is reused.
constexpr qint64 kChunk = qint64(1) << 18;
} // namespace

BinaryReader::BinaryReader(QByteArray bytes) : m_size(bytes.size()), m_bytes(std::move(bytes)) {}

BinaryReader::BinaryReader(QIODevice *device, qint64 size) : m_size(qMax<qint64>(size, 0)), m_device(device) {}

// Makes at least n unread bytes stand in the buffer; n is already known to fit the bytes left.
bool BinaryReader::fill(qint64 n)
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

const char *BinaryReader::take(qint64 n)
{
    if (m_failed || n < 0 || n > m_size - m_pos) {
        m_failed = true;
        return nullptr;
    }
    const char *p = nullptr;
    if (!m_device) {
        p = m_bytes.constData() + m_pos;
    } else {
        if (m_buffer.size() - m_bufferPos < n && !fill(n)) {
            m_failed = true; // the device gave fewer bytes than it was said to hold
            return nullptr;
        }
        p = m_buffer.constData() + m_bufferPos;
        m_bufferPos += qsizetype(n);
    }
    m_pos += n;
    return p;
}

quint8 BinaryReader::readU8()
{
    const char *p = take(1);
    return p ? quint8(*p) : 0;
}

quint16 BinaryReader::readU16()
{
    const char *p = take(2);
    return p ? qFromBigEndian<quint16>(p) : 0;
}

quint32 BinaryReader::readU32()
{
    const char *p = take(4);
    return p ? qFromBigEndian<quint32>(p) : 0;
}

quint64 BinaryReader::readU64()
{
    const char *p = take(8);
    return p ? qFromBigEndian<quint64>(p) : 0;
}

double BinaryReader::readF64()
{
    const char *p = take(8);
    if (!p)
        return 0;
    const quint64 bits = qFromBigEndian<quint64>(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

qint64 BinaryReader::readCount(ByteCount count)
{
    switch (count) {
    case ByteCount::U8:
        return readU8();
    case ByteCount::U16:
        return readU16();
    case ByteCount::S16:
        return readS16();
    case ByteCount::S32:
        break;
    }
    return readS32();
}

QByteArray BinaryReader::readBytes(ByteCount count)
{
    const qint64 n = readCount(count);
    // take() refuses a negative count or one past the bytes left before anything is made from it.
    const char *p = take(n);
    return p ? QByteArray(p, qsizetype(n)) : QByteArray();
}

QString BinaryReader::readText(ByteCount count)
{
    const qint64 n = readCount(count);
    // Decoded straight from the bytes read, with no copy of them made first.
    const char *p = take(n);
    return p ? QString::fromUtf8(p, qsizetype(n)) : QString();
}

void BinaryReader::skipBytes(ByteCount count)
{
    take(readCount(count));
}

QByteArray BinaryReader::decodeBase64Lines(const QByteArray &text)
{
    if (m_failed)
        return QByteArray();
    QByteArray joined = text;
    joined.replace('\r', QByteArray()).replace('\n', QByteArray());
    auto decoded =
        QByteArray::fromBase64Encoding(joined, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        m_failed = true;
        return QByteArray();
    }
    return *decoded;
}
