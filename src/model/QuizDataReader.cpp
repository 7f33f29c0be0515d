#include "model/QuizDataReader.h"

#include <QtEndian>

const char *QuizDataReader::take(qsizetype n)
{
    if (m_failed || n < 0 || n > m_data.size() - m_pos) {
        m_failed = true;
        return nullptr;
    }
    const char *p = m_data.data() + m_pos;
    m_pos += n;
    return p;
}

quint8 QuizDataReader::readU8()
{
    const char *p = take(1);
    return p ? quint8(*p) : 0;
}

quint16 QuizDataReader::readU16()
{
    const char *p = take(2);
    return p ? qFromBigEndian<quint16>(p) : 0;
}

qint32 QuizDataReader::readS32()
{
    const char *p = take(4);
    return p ? qFromBigEndian<qint32>(p) : 0;
}

QString QuizDataReader::readText(qint64 n)
{
    if (m_failed)
        return QString();
    // The count is checked before anything is made from it.
    if (n < 0 || n > bytesLeft()) {
        m_failed = true;
        return QString();
    }
    const char *p = take(qsizetype(n));
    return p ? QString::fromUtf8(p, qsizetype(n)) : QString();
}

QString QuizDataReader::readShortText()
{
    const quint8 n = readU8();
    return readText(n);
}

QString QuizDataReader::readMediumText()
{
    const quint16 n = readU16();
    return readText(n);
}

QString QuizDataReader::readLongText()
{
    const qint32 n = readS32();
    return readText(n);
}
