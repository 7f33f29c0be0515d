#pragma once

#include <QByteArrayView>
#include <QString>

// Reads the program's binary records from bytes in memory: big-endian numbers,
// one-byte booleans and UTF-8 texts behind a byte count. Every read is checked
// against the bytes left; a read that does not fit marks the reader failed,
// returns zero or an empty text, and nothing is allocated from its count.
class QuizDataReader
{
public:
    // Reads data, which must outlive the reader.
    explicit QuizDataReader(QByteArrayView data) : m_data(data) {}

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
    bool atEnd() const { return m_failed || m_pos >= m_data.size(); }
    qsizetype bytesLeft() const { return m_failed ? 0 : m_data.size() - m_pos; }
    qsizetype pos() const { return m_pos; }
    // True once a read did not fit the bytes left: the data is damaged.
    bool failed() const { return m_failed; }

private:
    const char *take(qsizetype n);
    QString readText(qint64 n);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_failed = false;
};
