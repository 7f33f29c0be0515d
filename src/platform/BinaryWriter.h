#pragma once

#include "platform/ByteCount.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// Writes the fields of the program's binary files into bytes or a device:
// big-endian numbers, one-byte Booleans and strings behind a byte count, written
// raw. A text too long for its count is cut at the last whole character that
// fits; raw bytes too long for their count are not written and fail the writer,
// as does a device that refuses bytes.
class BinaryWriter
{
public:
    // Collects the bytes, to be taken with bytes().
    BinaryWriter() : m_out(m_buffer) {}
    // Appends to out, which must outlive the writer.
    explicit BinaryWriter(QByteArray &out) : m_out(out) {}
    // Writes to device through a buffer of its own; call finish() at the end.
    explicit BinaryWriter(QIODevice *device) : m_out(m_buffer), m_device(device) {}
    BinaryWriter(const BinaryWriter &) = delete;
    BinaryWriter &operator=(const BinaryWriter &) = delete;

    // The bytes written so far (not yet passed to a device).
    const QByteArray &bytes() const { return m_out; }
    // Passes what the buffer holds on to the device; false when any write has failed.
    bool finish();
    // Passes the buffer on once it is large (between records, to keep memory flat).
    void flushIfFull();
    // True once bytes did not fit their count or the device refused some.
    bool failed() const { return m_failed; }

    void writeU8(quint8 v) { m_out.append(char(v)); }
    void writeS8(qint8 v) { writeU8(quint8(v)); }
    void writeU16(quint16 v);
    void writeS16(qint16 v) { writeU16(quint16(v)); }
    void writeU32(quint32 v);
    void writeS32(qint32 v) { writeU32(quint32(v)); }
    void writeU64(quint64 v);
    void writeS64(qint64 v) { writeU64(quint64(v)); }
    // An IEEE 754 double in eight bytes.
    void writeF64(double v);
    void writeBool(bool v) { writeU8(v ? 1 : 0); }

    // A byte count of the given kind and the bytes; bytes that do not fit fail the writer.
    void writeBytes(ByteCount count, const QByteArray &bytes);
    // A byte count of the given kind and the UTF-8 of text, cut to fit at a character boundary.
    void writeText(ByteCount count, const QString &text);
    // An unsigned 8-bit byte count and at most 255 bytes of text.
    void writeShortText(const QString &text) { writeText(ByteCount::U8, text); }
    // An unsigned 16-bit byte count and at most 65535 bytes of text.
    void writeMediumText(const QString &text) { writeText(ByteCount::U16, text); }
    // A signed 32-bit byte count and the text.
    void writeLongText(const QString &text) { writeText(ByteCount::S32, text); }

    // utf8 cut to at most maxBytes without splitting a character.
    static QByteArray cutUtf8(QByteArray utf8, qsizetype maxBytes);
    // The Base64 of bytes in lines of 76 characters, joined by "\n".
    static QByteArray base64Lines(const QByteArray &bytes);

private:
    void writeCount(ByteCount count, qint64 n);

    QByteArray m_buffer;
    QByteArray &m_out;
    QIODevice *m_device = nullptr;
    bool m_failed = false;
};
