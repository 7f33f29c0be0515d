#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Writes the program's binary records into a byte array or a device: big-endian
// numbers, one-byte booleans and UTF-8 texts behind a byte count. A text too
// long for its count is cut at the last whole character that fits, never wrapped.
class QuizDataWriter
{
public:
    // Appends to out, which must outlive the writer.
    explicit QuizDataWriter(QByteArray &out) : m_out(out) {}
    // Writes to device through a buffer of its own; call finish() at the end.
    explicit QuizDataWriter(QIODevice *device) : m_out(m_buffer), m_device(device) {}

    // Passes what the buffer holds to the device; false when the device refused any byte.
    bool finish();
    // Passes the buffer on once it is large (between records, to keep memory flat).
    void flushIfFull();

    void writeU8(quint8 v) { m_out.append(char(v)); }
    void writeS8(qint8 v) { writeU8(quint8(v)); }
    void writeU16(quint16 v);
    void writeS16(qint16 v) { writeU16(quint16(v)); }
    void writeS32(qint32 v);
    void writeBool(bool v) { writeU8(v ? 1 : 0); }
    // An unsigned 8-bit byte count and at most 255 bytes of text.
    void writeShortText(const QString &text) { writeText(text, 1); }
    // An unsigned 16-bit byte count and at most 65535 bytes of text.
    void writeMediumText(const QString &text) { writeText(text, 2); }
    // A signed 32-bit byte count and the text.
    void writeLongText(const QString &text) { writeText(text, 4); }

    // The UTF-8 bytes of text cut to at most maxBytes, at a character boundary.
    static QByteArray cutUtf8(const QString &text, qsizetype maxBytes);

private:
    void writeText(const QString &text, int countWidth);

    QByteArray m_buffer;
    QByteArray &m_out;
    QIODevice *m_device = nullptr;
    bool m_deviceFailed = false;
};
