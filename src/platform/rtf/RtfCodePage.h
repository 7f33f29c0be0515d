#pragma once

#include <QByteArray>
#include <QString>

// The byte-to-character mapping of one Windows or Mac code page, as RTF names
// it (\ansicpgN, \mac, \fcharsetN). Windows-1252 and Mac Roman are built in;
// other code pages are decoded through Qt's converters when it knows them, and
// as Windows-1252 when it does not.
class RtfCodePage
{
public:
    // Windows-1252, the RTF default.
    RtfCodePage() = default;
    explicit RtfCodePage(int codePage);

    int number() const { return m_number; }
    // True when every byte is one character and decodeByte can be used.
    bool isSingleByte() const { return m_table != nullptr; }
    // The character for one byte of a single-byte code page.
    QChar decodeByte(unsigned char byte) const { return byte < 0x80 ? QChar(byte) : QChar(m_table[byte - 0x80]); }
    // Appends the characters of bytes (which may hold multi-byte sequences) to out.
    void decode(const QByteArray &bytes, QString &out) const;

    // The code page an \fcharsetN font charset stands for; 0 when it names none.
    static int fromCharset(int charset);

    static constexpr int Windows1252 = 1252;
    static constexpr int MacRoman = 10000;

private:
    int m_number = Windows1252;
    const char16_t *m_table = kWindows1252; // bytes 0x80..0xFF; null for converter pages

public:
    // Internal: the two built-in tables.
    static const char16_t kWindows1252[128];
    static const char16_t kMacRoman[128];
};
