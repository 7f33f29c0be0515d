#pragma once

#include "platform/ByteCount.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// Reads the fields of the program's binary files (the quiz file, the settings
// file, essays, the previous version's data) from bytes in memory or from a
// device: big-endian numbers, one-byte Booleans and strings behind a byte count.
// Every read is checked against the bytes left before anything is made from its
// count. The first read that does not fit, a negative count, or a check of the
// format above that calls setFailed(), marks the reader failed; from then on
// every read gives zero or empty and atEnd() is true.
class BinaryReader
{
public:
    // Reads bytes (shared, not copied).
    explicit BinaryReader(QByteArray bytes);
    // Reads the size bytes that follow device's position, through a buffer of its own.
    BinaryReader(QIODevice *device, qint64 size);

    quint8 readU8();
    qint8 readS8() { return qint8(readU8()); }
    quint16 readU16();
    qint16 readS16() { return qint16(readU16()); }
    quint32 readU32();
    qint32 readS32() { return qint32(readU32()); }
    quint64 readU64();
    qint64 readS64() { return qint64(readU64()); }
    // An IEEE 754 double in eight bytes.
    double readF64();
    // A one-byte Boolean: 0 is false, any other value true.
    bool readBool() { return readU8() != 0; }

    // The bytes behind a byte count of the given kind.
    QByteArray readBytes(ByteCount count);
    // The UTF-8 text behind a byte count of the given kind.
    QString readText(ByteCount count);
    // A text behind an unsigned 8-bit byte count.
    QString readShortText() { return readText(ByteCount::U8); }
    // A text behind an unsigned 16-bit byte count.
    QString readMediumText() { return readText(ByteCount::U16); }
    // A text behind a signed 32-bit byte count.
    QString readLongText() { return readText(ByteCount::S32); }
    // Passes over the bytes behind a byte count of the given kind.
    void skipBytes(ByteCount count);
    // The bytes of Base64 text that may hold line breaks (LF or CR LF); bad Base64 fails the reader.
    QByteArray decodeBase64Lines(const QByteArray &text);

    // Marks the data damaged, for checks the fields alone cannot make.
    void setFailed() { m_failed = true; }
    // True once a read did not fit or the data was found damaged.
    bool failed() const { return m_failed; }
    // True when every byte has been read, or the reader has failed.
    bool atEnd() const { return m_failed || m_pos >= m_size; }
    qint64 bytesLeft() const { return m_failed ? 0 : m_size - m_pos; }
    qint64 pos() const { return m_pos; }

private:
    const char *take(qint64 n);
    bool fill(qint64 n);
    qint64 readCount(ByteCount count);

    qint64 m_size = 0;
    qint64 m_pos = 0;
    bool m_failed = false;
    QByteArray m_bytes;
    QIODevice *m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_bufferPos = 0;
};
