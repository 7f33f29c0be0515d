/*
 * Walks once through a byte array, with m_pos as the place of the next field. Every read goes
 * through take(), which checks the length and moves on, so the fields must be read in the order
 * they were written. Failure stays in m_ok, so a caller can read many fields and ask ok() once at
 * the end.
 */
#include "app/SettingsReader.h"

#include <QtEndian>

#include <cstring>

SettingsReader::SettingsReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

bool SettingsReader::take(qsizetype n, const char **at)
{
    // Comparing n with the bytes left, not adding it to m_pos, keeps a huge count from
    // overflowing.
    if (!m_ok || n < 0 || n > bytesLeft()) {
        m_ok = false;
        return false;
    }
    *at = m_bytes.constData() + m_pos;
    m_pos += n;
    return true;
}

QByteArray SettingsReader::takeBytes(qint64 n)
{
    const char *at = nullptr;
    // Checked while still 64 bits wide, before the cast to qsizetype could shorten the count.
    if (n < 0 || n > bytesLeft() || !take(qsizetype(n), &at)) {
        m_ok = false;
        return QByteArray();
    }
    return QByteArray(at, qsizetype(n));
}

quint8 SettingsReader::readU8()
{
    const char *at = nullptr;
    return take(1, &at) ? quint8(*at) : 0;
}

bool SettingsReader::readBool()
{
    return readU8() != 0;
}

quint16 SettingsReader::readU16()
{
    const char *at = nullptr;
    return take(2, &at) ? qFromBigEndian<quint16>(at) : 0;
}

qint16 SettingsReader::readI16()
{
    // The same 16 bits read as signed: 0xFFFF becomes -1.
    return qint16(readU16());
}

qint32 SettingsReader::readI32()
{
    const char *at = nullptr;
    return take(4, &at) ? qFromBigEndian<qint32>(at) : 0;
}

double SettingsReader::readF64()
{
    const char *at = nullptr;
    if (!take(8, &at))
        return 0;
    // The byte order is turned on the integer, and only then are the bits copied into a double.
    const quint64 bits = qFromBigEndian<quint64>(at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray SettingsReader::readShortBytes()
{
    const quint8 n = readU8();
    return m_ok ? takeBytes(n) : QByteArray();
}

QByteArray SettingsReader::readBytes16()
{
    const qint16 n = readI16();
    // A negative count is refused by takeBytes(), which marks the reader failed.
    return m_ok ? takeBytes(n) : QByteArray();
}

QByteArray SettingsReader::readBytes32()
{
    const qint32 n = readI32();
    return m_ok ? takeBytes(n) : QByteArray();
}

void SettingsReader::skipBytes32()
{
    const qint32 n = readI32();
    const char *at = nullptr;
    if (m_ok)
        take(n, &at);
}

QByteArray SettingsReader::decodeBase64(const QByteArray &text)
{
    QByteArray joined = text;
    // Line breaks go first, because the strict decoding below would reject them as bad characters.
    joined.replace('\r', QByteArray()).replace('\n', QByteArray());
    auto result =
        QByteArray::fromBase64Encoding(joined, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        m_ok = false;
        return QByteArray();
    }
    return *result;
}
