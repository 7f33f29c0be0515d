/*
 * Appends each field to m_out, which is either the writer's own buffer or the caller's array. With
 * a device, flushIfFull and finish pass the buffer on. A failure sticks: later fields are still
 * appended, but finish hands the device nothing more and returns false.
 */
#include "platform/BinaryWriter.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {
constexpr qsizetype kFlushAt = qsizetype(1) << 18;
constexpr qsizetype kBase64Line = 76;
} // namespace

void BinaryWriter::writeU16(quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    m_out.append(b, 2);
}

void BinaryWriter::writeU32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    m_out.append(b, 4);
}

void BinaryWriter::writeU64(quint64 v)
{
    char b[8];
    qToBigEndian(v, b);
    m_out.append(b, 8);
}

void BinaryWriter::writeF64(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToBigEndian(bits, b);
    m_out.append(b, 8);
}

// The casts keep only the low bits, so callers check the size first: 300 written as U8 would
// become 44.
void BinaryWriter::writeCount(ByteCount count, qint64 n)
{
    switch (count) {
    case ByteCount::U8:
        writeU8(quint8(n));
        break;
    case ByteCount::U16:
    case ByteCount::S16:
        writeU16(quint16(n));
        break;
    case ByteCount::S32:
        writeU32(quint32(n));
        break;
    }
}

void BinaryWriter::writeBytes(ByteCount count, const QByteArray &bytes)
{
    if (bytes.size() > largestCount(count)) {
        // Cut, the bytes would read back as something else; an empty field keeps the layout.
        m_failed = true;
        writeCount(count, 0);
        return;
    }
    writeCount(count, bytes.size());
    m_out.append(bytes);
}

void BinaryWriter::writeText(ByteCount count, const QString &text)
{
    writeBytes(count, cutUtf8(text.toUtf8(), qsizetype(largestCount(count))));
}

// The byte at n is the first one dropped; while it is a continuation byte, the cut lies inside a
// character. For "aé" (61 C3 A9) and maxBytes 2, A9 moves the cut back to 1, leaving "a".
QByteArray BinaryWriter::cutUtf8(QByteArray utf8, qsizetype maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    // Step back over continuation bytes so that no character is split.
    qsizetype n = maxBytes;
    while (n > 0 && (quint8(utf8.at(n)) & 0xC0) == 0x80)
        --n;
    utf8.truncate(n);
    return utf8;
}

QByteArray BinaryWriter::base64Lines(const QByteArray &bytes)
{
    const QByteArray flat = bytes.toBase64();
    QByteArray out;
    out.reserve(flat.size() + flat.size() / kBase64Line);
    for (qsizetype i = 0; i < flat.size(); i += kBase64Line) {
        if (i > 0)
            out.append('\n');
        out.append(flat.mid(i, kBase64Line));
    }
    return out;
}

void BinaryWriter::flushIfFull()
{
    if (m_device && m_buffer.size() >= kFlushAt)
        finish();
}

bool BinaryWriter::finish()
{
    if (!m_device)
        return !m_failed;
    // A short write counts as a failure too, since the rest is not tried again.
    if (!m_failed && !m_buffer.isEmpty() && m_device->write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.resize(0); // keeps its capacity for the next records
    return !m_failed;
}
