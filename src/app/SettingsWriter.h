#pragma once

#include <QByteArray>
#include <QString>

// Builds the settings file's bytes field by field: big-endian numbers,
// one-byte Booleans and UTF-8 texts with a byte-count prefix, written raw.
class SettingsWriter
{
public:
    void writeU8(quint8 value) { m_bytes.append(char(value)); }
    void writeBool(bool value) { writeU8(value ? 1 : 0); }
    void writeU16(quint16 value);
    void writeI16(qint16 value) { writeU16(quint16(value)); }
    void writeI32(qint32 value);
    void writeF64(double value);

    // One count byte and the text's UTF-8, cut at a character boundary to 255 bytes.
    void writeShortText(const QString &text);
    // A short text holding the Base64 of text; a long text is cut so that its Base64 fits.
    void writeShortBase64(const QString &text);
    // A signed 16-bit count and the UTF-8, cut at a character boundary to 32767 bytes.
    void writeText16(const QString &text);
    // A signed 32-bit count and the bytes.
    void writeBytes32(const QByteArray &bytes);
    void writeText32(const QString &text) { writeBytes32(text.toUtf8()); }

    // Base64 in lines of 76 characters, joined by "\n".
    static QByteArray base64Lines(const QByteArray &bytes);
    // utf8 cut to at most maxBytes without splitting a character.
    static QByteArray cutUtf8(const QByteArray &utf8, qsizetype maxBytes);

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
