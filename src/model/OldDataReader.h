#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads the fields of the previous version's data files: big-endian integers,
// short strings (one length byte) and counted strings (a 16-bit length). Every
// length is checked against the bytes left; a field that does not fit reads as
// nothing and leaves the position where it was.
class OldDataReader
{
public:
    explicit OldDataReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype bytesLeft() const { return m_bytes.size() - m_pos; }

    std::optional<qint16> int16();
    std::optional<quint32> uint32();
    // The bytes of a short string.
    std::optional<QByteArray> shortBytes();
    // The bytes of a counted string.
    std::optional<QByteArray> countedBytes();
    std::optional<QString> shortString();
    std::optional<QString> countedString();
    // A short string holding the Base64 form of the text; text that is not Base64 is taken as it is.
    std::optional<QString> shortBase64String();

    // The text of old bytes: UTF-8 when they are valid UTF-8, otherwise Mac Roman.
    static QString decodeText(const QByteArray &bytes);

private:
    std::optional<QByteArray> take(qsizetype n);

    QByteArray m_bytes;
    qsizetype m_pos = 0;
};
