#pragma once

#include <QByteArray>
#include <QString>

// Reads the settings file's fields from its bytes: big-endian numbers, one-byte
// Booleans and texts with a byte-count prefix. Every count is checked against the
// bytes left before anything is taken; the first read that does not fit, a
// negative count or bad Base64 marks the reader failed, and every later read
// then gives zero or empty.
class SettingsReader
{
public:
    explicit SettingsReader(QByteArray bytes);

    // False once a read ran past the end or met bad data.
    bool ok() const { return m_ok; }
    qsizetype bytesLeft() const { return m_bytes.size() - m_pos; }
    // True when the reader is sound and no bytes remain.
    bool atEnd() const { return !m_ok || bytesLeft() == 0; }

    quint8 readU8();
    // Any byte other than 0 reads as true.
    bool readBool();
    quint16 readU16();
    qint16 readI16();
    qint32 readI32();
    double readF64();

    // One unsigned count byte, then that many bytes.
    QByteArray readShortBytes();
    // A signed 16-bit count, then that many bytes.
    QByteArray readBytes16();
    // A signed 32-bit count, then that many bytes.
    QByteArray readBytes32();
    // Skips a 32-bit counted block without looking at it.
    void skipBytes32();

    QString readShortText() { return QString::fromUtf8(readShortBytes()); }
    QString readText16() { return QString::fromUtf8(readBytes16()); }
    QString readText32() { return QString::fromUtf8(readBytes32()); }
    // The decoded bytes of Base64 text that may hold line breaks (LF or CR LF).
    QByteArray decodeBase64(const QByteArray &text);

private:
    bool take(qsizetype n, const char **at);
    QByteArray takeBytes(qint64 n);

    QByteArray m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};
