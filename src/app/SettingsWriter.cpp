/*
 * Appends each field to m_bytes in the order of the calls, which a reader must follow, since no
 * field names or types are written. Texts are cut before their count is written, so that count and
 * bytes agree.
 */
#include "app/SettingsWriter.h"

#include <QtEndian>

#include <cstring>

void SettingsWriter::writeU16(quint16 value)
{
    char buf[2];
    qToBigEndian(value, buf);
    m_bytes.append(buf, 2);
}

void SettingsWriter::writeI32(qint32 value)
{
    char buf[4];
    qToBigEndian(value, buf);
    m_bytes.append(buf, 4);
}

void SettingsWriter::writeF64(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buf[8];
    qToBigEndian(bits, buf);
    m_bytes.append(buf, 8);
}

QByteArray SettingsWriter::cutUtf8(const QByteArray &utf8, qsizetype maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    qsizetype n = maxBytes;
    // The byte at n is the first one dropped; while it continues a character, the cut moves back.
    // Cutting a two-byte character to 1 byte gives n = 0.
    while (n > 0 && (quint8(utf8.at(n)) & 0xC0) == 0x80) // never start the cut inside a character
        --n;
    return utf8.left(n);
}

void SettingsWriter::writeShortText(const QString &text)
{
    const QByteArray utf8 = cutUtf8(text.toUtf8(), 255);
    writeU8(quint8(utf8.size()));
    m_bytes.append(utf8);
}

void SettingsWriter::writeShortBase64(const QString &text)
{
    QByteArray plain = text.toUtf8();
    QByteArray encoded = base64Lines(plain);
    // The line breaks count too: 189 bytes give 252 characters and 3 breaks, exactly 255, while
    // 190 bytes give 259.
    while (encoded.size() > 255) {
        // Takes off the whole last character, as cutUtf8() steps back over its remaining bytes.
        plain = cutUtf8(plain, plain.size() - 1);
        encoded = base64Lines(plain);
    }
    writeU8(quint8(encoded.size()));
    m_bytes.append(encoded);
}

void SettingsWriter::writeText16(const QString &text)
{
    const QByteArray utf8 = cutUtf8(text.toUtf8(), 32767);
    writeI16(qint16(utf8.size()));
    m_bytes.append(utf8);
}

void SettingsWriter::writeBytes32(const QByteArray &bytes)
{
    writeI32(qint32(bytes.size()));
    m_bytes.append(bytes);
}

QByteArray SettingsWriter::base64Lines(const QByteArray &bytes)
{
    const QByteArray flat = bytes.toBase64();
    QByteArray out;
    out.reserve(flat.size() + flat.size() / 76);
    for (qsizetype i = 0; i < flat.size(); i += 76) {
        if (i > 0)
            out.append('\n');
        out.append(flat.mid(i, 76));
    }
    return out;
}
