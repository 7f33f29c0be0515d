/*
 * Walks through a byte array field by field, with m_pos as the only state that changes. The
 * readers get their bytes from take(), which checks the length before it moves, and the string
 * readers pass those bytes on to decodeText(). A caller must ask for the fields in the order they
 * were written, since nothing in the bytes tells one kind from another.
 */
#include "model/OldDataReader.h"

#include <QStringDecoder>

namespace {

// Mac Roman, bytes 0x80 to 0xFF: the previous version's platform wrote its text in it.
const char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

} // namespace

// Moves the position only on success. Zero bytes are a valid request and give an empty array, so
// an empty string differs from a field that does not fit.
std::optional<QByteArray> OldDataReader::take(qsizetype n)
{
    if (n < 0 || n > bytesLeft())
        return std::nullopt;
    QByteArray out = m_bytes.mid(m_pos, n);
    m_pos += n;
    return out;
}

std::optional<qint16> OldDataReader::int16()
{
    const std::optional<QByteArray> b = take(2);
    if (!b)
        return std::nullopt;
    // quint8 keeps a byte of 0x80 or more from being sign-extended into the other half. The bytes
    // FF FE become 0xFFFE, which is -2 as a qint16.
    return qint16((quint8(b->at(0)) << 8) | quint8(b->at(1)));
}

std::optional<quint32> OldDataReader::uint32()
{
    const std::optional<QByteArray> b = take(4);
    if (!b)
        return std::nullopt;
    // Widened to quint32 before the shift, because a quint8 would be promoted to a signed int,
    // where a high first byte does not fit after 24 places.
    return (quint32(quint8(b->at(0))) << 24) | (quint32(quint8(b->at(1))) << 16) | (quint32(quint8(b->at(2))) << 8) |
           quint32(quint8(b->at(3)));
}

std::optional<QByteArray> OldDataReader::shortBytes()
{
    if (bytesLeft() < 1)
        return std::nullopt;
    const qsizetype start = m_pos;
    const qsizetype n = quint8(m_bytes.at(m_pos++));
    std::optional<QByteArray> out = take(n);
    // The length byte was already passed, so it is given back too: a length of 5 with 3 bytes left
    // leaves the position on the length byte.
    if (!out)
        m_pos = start;
    return out;
}

std::optional<QByteArray> OldDataReader::countedBytes()
{
    if (bytesLeft() < 2)
        return std::nullopt;
    const qsizetype start = m_pos;
    // High byte first: 01 02 is a length of 258.
    const qsizetype n = (quint8(m_bytes.at(m_pos)) << 8) | quint8(m_bytes.at(m_pos + 1));
    m_pos += 2;
    std::optional<QByteArray> out = take(n);
    if (!out)
        m_pos = start;
    return out;
}

std::optional<QString> OldDataReader::shortString()
{
    const std::optional<QByteArray> b = shortBytes();
    return b ? std::optional<QString>(decodeText(*b)) : std::nullopt;
}

std::optional<QString> OldDataReader::countedString()
{
    const std::optional<QByteArray> b = countedBytes();
    return b ? std::optional<QString>(decodeText(*b)) : std::nullopt;
}

std::optional<QString> OldDataReader::shortBase64String()
{
    const std::optional<QByteArray> b = shortBytes();
    if (!b)
        return std::nullopt;
    // Without the abort option Qt would skip characters outside the alphabet and return something
    // for plain text too. With it "SGk=" gives "Hi", while "Ann B" fails at the blank and is kept
    // as it is.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(*b, QByteArray::AbortOnBase64DecodingErrors);
    return decodeText(decoded ? decoded.decoded : *b);
}

QString OldDataReader::decodeText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error, so such bytes go to the Mac
    // Roman branch as well.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QString roman;
    roman.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = quint8(c);
        // ASCII is the same in both encodings; the table starts at 0x80, so byte 0x8E takes entry
        // 14.
        roman.append(b < 0x80 ? QChar(b) : QChar(kMacRoman[b - 0x80]));
    }
    return roman;
}
