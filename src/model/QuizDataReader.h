#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// Reads the program's binary records from bytes in memory or from a device: big-endian numbers,
// one-byte booleans and UTF-8 texts behind a byte count. Every read is checked
// against the bytes left; a read that does not fit marks the reader failed,
// returns zero or an empty text, and nothing is allocated from its count.
class QuizDataReader
{
public:
    // Reads data, which must outlive the reader.
    explicit QuizDataReader(QByteArrayView data) : m_size(data.size()), m_data(data) {}
    // Reads the size bytes that follow device's position, through a buffer of its own.
    QuizDataReader(QIODevice *device, qint64 size) : m_size(size), m_device(device) {}

    quint8 readU8();
    qint8 readS8() { return qint8(readU8()); }
    quint16 readU16();
    qint16 readS16() { return qint16(readU16()); }
    qint32 readS32();
    // A one-byte boolean: 0 is false, any other value true.
    bool readBool() { return readU8() != 0; }
    // A text behind an unsigned 8-bit byte count.
    QString readShortText();
    // A text behind an unsigned 16-bit byte count.
    QString readMediumText();
    // A text behind a signed 32-bit byte count; a negative count fails.
    QString readLongText();

    // True when every byte has been read (or the reader has failed).
    bool atEnd() const { return m_failed || m_pos >= m_size; }
    qint64 bytesLeft() const { return m_failed ? 0 : m_size - m_pos; }
    qint64 pos() const { return m_pos; }
    // True once a read did not fit the bytes left: the data is damaged.
    bool failed() const { return m_failed; }

private:
    const char *take(qint64 n);
    bool fill(qint64 n);
    QString readText(qint64 n);

    qint64 m_size = 0;
    qint64 m_pos = 0;
    bool m_failed = false;
    QByteArrayView m_data;
    QIODevice *m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_bufferPos = 0;
};
