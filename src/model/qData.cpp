/*
 * Holds one question and moves it to and from the quiz file field by field in a fixed order, which
 * reading and saving must share. Access to a text field by number goes through one range check
 * that throws. Reading fills the object in place, so a failed read leaves it partly changed and
 * the caller must go by the returned value.
 */
#include "model/qData.h"

#include "model/StyledFind.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "platform/Errors.h"
#include "platform/rtf/Rtf.h"

#include <atomic>

namespace {
// Counting from 1 means the first question made does not get serial 0. The increment must be
// atomic for serials to stay unique across threads; relaxed order is enough, as no other data
// depends on it.
std::atomic<quint64> nextSerial{1};
} // namespace

qData::qData(quint8 kind) : mQType(kind), mSerial(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

namespace {
size_t fieldIndex(qint64 index)
{
    // Checked while the index is still signed: -1 cast to size_t would become a huge index.
    if (index < 0 || index >= qData::kFieldCount)
        throw OutOfBoundsException(QStringLiteral("text field %1 of a question").arg(index));
    return size_t(index);
}
} // namespace

void qData::setCurrentText(qint64 index, const QString &text)
{
    Q_AData[fieldIndex(index)] = text;
}

QString qData::getQorA(quint8 index) const
{
    return Q_AData[fieldIndex(index)];
}

QString qData::getQorATextOnly(qint64 index) const
{
    return Rtf::plainText(Q_AData[fieldIndex(index)]);
}

void qData::setMediaAsArray(const QString &text)
{
    // Splitting an empty text would give a list of one empty name, so that case is handled apart.
    MediaNames = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\t'));
}

void qData::DoReplaceTxt(const QString &search, const QString &replacement, quint8 lastField, QTextDocument *scratch)
{
    if (search.isEmpty())
        return;
    // Caps the last field at 7: a lastField of 20 covers fields 0 to 7, one of 3 covers fields 0
    // to 3.
    const int last = qMin<int>(lastField, kFieldCount - 1);
    for (int i = 0; i <= last; ++i) {
        QString &field = Q_AData[size_t(i)];
        // A group's marker is no shown text.
        if (i == 3 && mQType == 2 &&
            (field.compare(QLatin1String("First Match"), Qt::CaseInsensitive) == 0 ||
             field.compare(QLatin1String("Last Match"), Qt::CaseInsensitive) == 0))
            continue;
        field = StyledFind::replaceAll(field, search, replacement, scratch);
    }
}

void qData::ClearCurData()
{
    for (QString &f : Q_AData)
        f.clear();
    mCorAns.clear();
    Explanation.clear();
    MediaNames.clear();
    mQType = 0;
}

// The record's layout: kind; text fields 0 to 7, correct answers, media names and
// explanation as long texts; points; category; from version 151 the web address;
// from 173 to 299 the difficulty as a signed byte.
bool qData::readAQuestion(BinaryReader *in, qint64 fileVersion)
{
    if (!in)
        return false;
    mQType = in->readU8();
    // An unknown kind is refused before the rest of the record is read, so the stream then stands
    // just after the kind byte.
    if (mQType > kLastKind)
        return false;
    for (QString &f : Q_AData)
        f = in->readLongText();
    mCorAns = in->readLongText();
    setMediaAsArray(in->readLongText());
    Explanation = in->readLongText();
    mQPts = in->readU8();
    mQCat = in->readU8();
    // For a version without this field, mQURL keeps the value it had before the read; the same
    // goes for mQDiff below.
    if (fileVersion > 150)
        mQURL = in->readLongText();
    if (fileVersion >= 173 && fileVersion <= 299)
        mQDiff = in->readS8();
    return !in->failed();
}

bool qData::saveAQuestion(BinaryWriter *out) const
{
    if (!out)
        return false;
    out->writeU8(mQType);
    for (const QString &f : Q_AData)
        out->writeLongText(f);
    out->writeLongText(mCorAns);
    out->writeLongText(getMediaAsString());
    out->writeLongText(Explanation);
    out->writeU8(mQPts);
    out->writeU8(mQCat);
    out->writeLongText(mQURL);
    // Only the low eight bits are stored, so values from -128 to 127 come back unchanged, while
    // 200 would be read back as -56.
    out->writeS8(qint8(mQDiff & 0xFF));
    return true;
}
