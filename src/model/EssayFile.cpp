/*
 * Turns an essay answer into bytes and back, and stores it as a file. The version field picks the
 * layout in toBytes() and the form of the name in fileName(), while fromBytes() works the version
 * out from the first four bytes. writeInto() joins toBytes() and fileName(), and read() leaves the
 * checking of the content to fromBytes(). The layouts differ only in their opening numbers; the
 * order of writes here must match the order of reads.
 */
#include "model/EssayFile.h"

#include "app/Globals.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {
constexpr quint32 kEssayMagic = 0x56535946; // "VSYF"
const QString kEssayFileExt = QStringLiteral(".vsy");
} // namespace

QByteArray EssayFile::toBytes() const
{
    QByteArray bytes;
    BinaryWriter out(bytes);
    if (version >= 2) {
        out.writeU32(kEssayMagic);
        out.writeU16(version);
        out.writeS64(takeID);
        out.writeS64(studentNumber);
        out.writeS32(qint32(points));
        out.writeS32(qint32(question));
    } else {
        // Only the low 16 bits are kept: 70000 is stored as 4464, and 40000 comes back from
        // fromBytes() as -25536.
        out.writeS16(qint16(studentNumber & 0xFFFF));
        out.writeS16(qint16(points & 0xFFFF));
        out.writeS16(qint16(question & 0xFFFF));
    }
    out.writeShortText(studentName);
    out.writeShortText(className);
    out.writeShortText(quizName);
    out.writeShortText(takeDate);
    out.writeLongText(QString::fromLatin1(BinaryWriter::base64Lines(essay.toUtf8())));
    return bytes;
}

std::optional<EssayFile> EssayFile::fromBytes(const QByteArray &bytes)
{
    EssayFile e;
    BinaryReader in(bytes);
    // A second reader looks at the first four bytes, so that in still stands at the start when the
    // file is version 1, which has no magic to skip.
    if (bytes.size() >= 4 && BinaryReader(bytes.first(4)).readU32() == kEssayMagic) {
        in.readU32();
        e.version = in.readU16();
        if (e.version != 2)
            return std::nullopt; // a later layout this program does not know
        e.takeID = in.readS64();
        e.studentNumber = in.readS64();
        e.points = in.readS32();
        e.question = in.readS32();
    } else {
        e.version = 1;
        e.studentNumber = in.readS16();
        e.points = in.readS16();
        e.question = in.readS16();
    }
    e.studentName = in.readShortText();
    e.className = in.readShortText();
    e.quizName = in.readShortText();
    e.takeDate = in.readShortText();
    e.essay = QString::fromUtf8(in.decodeBase64Lines(in.readBytes(ByteCount::S32)));
    // Bytes after the essay mean the counts before it were not the ones written.
    if (in.failed() || in.bytesLeft() != 0)
        return std::nullopt;
    return e;
}

std::optional<EssayFile> EssayFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromBytes(file.readAll());
}

QString EssayFile::fileName() const
{
    QString quiz = Globals::Remove(quizName, QStringLiteral("., "));
    // Path separators go too, so the file always lies in the essays folder.
    quiz.remove(u'/');
    quiz.remove(u'\\');
    // The question number is shown from 1: student 12, question 2, take 7 and quiz "Unit 1.abc"
    // give "st#12_Q#3_T#7_Unit1abc.vsy".
    QString name =
        QStringLiteral("st#") + QString::number(studentNumber) + QStringLiteral("_Q#") + QString::number(question + 1);
    if (version >= 2)
        name += QStringLiteral("_T#") + QString::number(takeID);
    return name + QLatin1Char('_') + quiz + kEssayFileExt;
}

QString EssayFile::writeInto(const QString &folder) const
{
    const QDir dir(folder);
    // Written under a name the essay list passes over, then renamed: a file that ends
    // in ".vsy" is always whole.
    QTemporaryFile part(dir.filePath(QStringLiteral(".essay-XXXXXX.part")));
    const QByteArray bytes = toBytes();
    // flush() belongs to the test because write() may only have filled the buffer. On a failure
    // the temporary file removes itself.
    if (!part.open() || part.write(bytes) != bytes.size() || !part.flush())
        return QString();
    part.close();
    const QString first = fileName();
    const QString stem = first.chopped(kEssayFileExt.size());
    for (int n = 1; n < 10000; ++n) {
        const QString candidate =
            dir.filePath(n == 1 ? first : stem + QLatin1Char('_') + QString::number(n) + kEssayFileExt);
        if (QFileInfo::exists(candidate))
            continue;
        // When this fails although the name was free a moment ago, another writer may have taken
        // it; the loop then goes on to the next number.
        if (part.rename(candidate)) {
            // The object now stands for the renamed file, which its destructor would delete if
            // this stayed on.
            part.setAutoRemove(false);
            return candidate;
        }
        if (!QFileInfo::exists(candidate))
            break; // the folder refuses the name itself
    }
    return QString();
}
