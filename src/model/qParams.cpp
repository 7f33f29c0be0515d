#include "model/qParams.h"

#include "app/App.h"
#include "app/Globals.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"

namespace {
const QLatin1Char kTab('\t');

QStringList splitList(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(kTab);
}

quint16 limited(qint64 n, quint16 current)
{
    return (n < current || current < 2) ? quint16(n & 0xFFFF) : current;
}
} // namespace

quint16 qParams::currentFileVersion()
{
    return quint16(App::instance().curAppVersion - 20000);
}

void qParams::init()
{
    enabled = true;
    varyAns = false;
    allowSeeScore = allowSeeRev = allowExit = allowPreGradeRev = true;
    quizTime = quesTime = randomTot = seqLo = 0;
    seqHi = 1;
    giveMethod = 0;
    categorySet.clear();
    myCatsToGive.clear();
    notice.clear();
    emailDest.clear();
}

void qParams::CheckHiTotals(quint16 lastIndex)
{
    if (seqHi == 0)
        seqHi = lastIndex;
    if (randomTot > lastIndex)
        randomTot = lastIndex;
}

void qParams::limitSeqHi(qint64 n)
{
    seqHi = limited(n, seqHi);
}

void qParams::limitRndHi(qint64 n)
{
    randomTot = limited(n, randomTot);
}

// The block: version, a reserved number, five options and a reserved flag, review
// before grading, two time limits, the record count, the random total and the
// sequential range; four short texts; classes, counts and the carried list as
// medium texts; the give type; then by version the scrambled password (151 on),
// the custom order (163 to 299), the difficulty fields (173 to 299) and the
// range-top flag (191 to 299). Versions from 300 end with a dropped flag and,
// from 310, the custom order.
quint16 qParams::readTheParams(BinaryReader *in)
{
    if (!in)
        return 0;
    fileVersion = in->readU16();
    if (in->failed())
        return 0;
    if (currentFileVersion() < fileVersion && fileVersion < 300)
        Globals::gShowMsg(true, QStringLiteral("This file was created by a newer version of Vendrel."),
                          QStringLiteral("Some data may not be correct."));
    in->readU16(); // reserved
    enabled = in->readBool();
    varyAns = in->readBool();
    allowSeeScore = in->readBool();
    allowSeeRev = in->readBool();
    allowExit = in->readBool();
    in->readBool(); // reserved
    allowPreGradeRev = in->readBool();
    quesTime = in->readU16();
    quizTime = in->readU16();
    totalRecs = in->readU16();
    randomTot = in->readU16();
    seqLo = in->readU16();
    seqHi = in->readU16();
    notice = in->readShortText();
    emailDest = in->readShortText();
    categorySet = in->readShortText();
    myCatsToGive = in->readShortText();
    disAllowedClasses = splitList(in->readMediumText());
    myCatsToGive = in->readMediumText(); // the whole counts replace the short copy
    studNumandPausedQ = splitList(in->readMediumText());
    giveMethod = in->readU8();
    if (fileVersion >= 151)
        testLockingPW = Globals::unscrambleStr(in->readShortText());
    if (fileVersion < 300) {
        if (fileVersion >= 163)
            customOrder = in->readMediumText();
        if (fileVersion >= 173) {
            lockPtsToDiff = in->readBool();
            diffRangeLo = in->readS16();
            diffRangeHi = in->readS16();
        }
        if (fileVersion >= 191)
            lockRangeTop = in->readBool();
    } else {
        in->readBool(); // not used by this version
        if (fileVersion >= 310)
            customOrder = in->readMediumText();
    }
    return totalRecs;
}

quint16 qParams::readTotRecsOnly(BinaryReader *in)
{
    if (!in)
        return 0;
    qParams scratch;
    const quint16 count = scratch.readTheParams(in);
    fileVersion = scratch.fileVersion;
    return count;
}

bool qParams::saveTheParams(BinaryWriter *out, quint16 lastIndex) const
{
    if (!out)
        return false;
    out->writeU16(currentFileVersion());
    out->writeU16(0); // reserved
    out->writeBool(enabled);
    out->writeBool(varyAns);
    out->writeBool(allowSeeScore);
    out->writeBool(allowSeeRev);
    out->writeBool(allowExit);
    out->writeBool(false); // reserved
    out->writeBool(allowPreGradeRev);
    out->writeU16(quesTime);
    out->writeU16(quizTime);
    out->writeU16(lastIndex);
    out->writeU16(randomTot);
    out->writeU16(seqLo);
    out->writeU16(seqHi);
    out->writeShortText(notice);
    out->writeShortText(emailDest);
    out->writeShortText(categorySet);
    out->writeShortText(myCatsToGive);
    out->writeMediumText(disAllowedClasses.join(kTab));
    out->writeMediumText(myCatsToGive);
    out->writeMediumText(studNumandPausedQ.join(kTab));
    out->writeU8(giveMethod);
    out->writeShortText(Globals::scrambleStr(testLockingPW));
    out->writeMediumText(customOrder);
    out->writeBool(lockPtsToDiff);
    out->writeS16(qint16(diffRangeLo & 0xFFFF));
    out->writeS16(qint16(diffRangeHi & 0xFFFF));
    out->writeBool(lockRangeTop);
    return true;
}
