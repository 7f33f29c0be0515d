/*
 * Numbers and texts are appended to one byte array, which for a device is the writer's own buffer.
 * That buffer is passed on once it reaches 256 KiB, and finish passes on the rest.
 */
#include "model/QuizDataWriter.h"

#include <QIODevice>
#include <QtEndian>

#include <limits>

void QuizDataWriter::writeU16(quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    m_out.append(b, 2);
}

void QuizDataWriter::writeS32(qint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    m_out.append(b, 4);
}

QByteArray QuizDataWriter::cutUtf8(const QString &text, qsizetype maxBytes)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxBytes)
        return utf8;
    // Step back over continuation bytes so that no character is split.
    qsizetype n = maxBytes;
    // Byte n is the first one dropped, so a continuation byte there means a split character: "aé"
    // (3 bytes) cut to 2 steps back to 1 and leaves "a".
    while (n > 0 && (quint8(utf8.at(n)) & 0xC0) == 0x80)
        --n;
    utf8.truncate(n);
    return utf8;
}

void QuizDataWriter::writeText(const QString &text, int countWidth)
{
    const qsizetype most = countWidth == 1 ? 255 : countWidth == 2 ? 65535 : std::numeric_limits<qint32>::max();
    const QByteArray b = cutUtf8(text, most);
    if (countWidth == 1)
        writeU8(quint8(b.size()));
    else if (countWidth == 2)
        writeU16(quint16(b.size()));
    else
        writeS32(qint32(b.size()));
    m_out.append(b);
}

void QuizDataWriter::flushIfFull()
{
    if (m_device && m_buffer.size() >= (qsizetype(1) << 18))
        finish();
}

bool QuizDataWriter::finish()
{
    if (!m_device)
        return true;
    // A failed write is remembered: later calls write nothing and return false.
    if (!m_deviceFailed && !m_buffer.isEmpty() && m_device->write(m_buffer) != m_buffer.size())
        m_deviceFailed = true;
    m_buffer.resize(0); // keeps its capacity for the next records
    return !m_deviceFailed;
}
