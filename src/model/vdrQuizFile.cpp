// Saving and reading the quiz file: the parameters block, then one question
// record per question, back to back until the data ends.
#include "model/vdrQuiz.h"

#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/QuizLockPassword.h"
#include "app/StudentPassword.h"
#include "model/ModelFolders.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "platform/Errors.h"
#include "platform/Prompter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace {
const QString kExt = QStringLiteral(".vdr2");
// Far beyond any quiz a teacher writes; a larger file is taken as damaged.
constexpr qint64 kLargestFile = qint64(1) << 30;
// The most questions a quiz can number (the give-order parameters are 16-bit).
// A further record marks the file as damaged: a long run of zeros reads as
// empty records, and would otherwise be read to its end.
constexpr qsizetype kMostQuestions = 65535;
} // namespace

QString vdrQuiz::quizFileName(const QString &name)
{
    QString n = name;
    n.replace(u'/', u'_');
    n.replace(u'\\', u'_');
    // A name that is only the extension would be a hidden file: it is as good as no name.
    if (Globals::gRemoveSuffix(n, kExt).isEmpty())
        n.clear();
    return Globals::gAddExt(n, kExt);
}

bool vdrQuiz::isSafeQuizName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool vdrQuiz::writeTo(QIODevice &out) const
{
    BinaryWriter writer(&out);
    myParams.saveTheParams(&writer, quint16(getTotalQs() & 0xFFFF));
    for (const qData &q : myData) {
        q.saveAQuestion(&writer);
        writer.flushIfFull();
    }
    return writer.finish();
}

QByteArray vdrQuiz::fileData() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeTo(buffer);
    return bytes;
}

// The whole file goes to a new file beside path (made new under a name no other save
// uses, never through a link), is flushed to the disk and renamed over path in one step:
// at every moment path holds either the old quiz or the new one, complete. The new
// file's name ends in random letters rather than ".vdr2", so a file left by a save that
// was killed is never listed or opened as a quiz. QSaveFile syncs the file before the
// rename but does not say when the sync failed, so the sync is made here first.
bool vdrQuiz::writeFile(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // An uncommitted QSaveFile removes its new file: a failed save leaves nothing behind.
    if (!writeTo(file) || !file.flush() || ::fsync(file.handle()) != 0)
        throw VendrelError(QStringLiteral("writing ") + path + QStringLiteral(" failed"));
    if (!file.commit())
        throw VendrelError(QStringLiteral("replacing ") + path + QStringLiteral(" failed"));
    return true;
}

bool vdrQuiz::beginSave(bool saveAs)
{
    try {
        if (hasEmptyQ())
            return false;
        const QString bare = Globals::gStripFileExt(quizFileName(quizName));
        QString target;
        if (bare.compare(QLatin1String("Untitled"), Qt::CaseInsensitive) == 0 || saveAs) {
            const QString suggested = saveAs ? bare + QStringLiteral("_copy") + kExt : quizName;
            const QString chosen = Prompter::instance().saveFile(
                QStringLiteral("Save A Quiz"), QStringLiteral("Choose a name for your quiz."), curFileLocation,
                suggested, FileTypes1::dialogFilter(QStringLiteral("quizFile12")));
            if (chosen.isEmpty())
                return false;
            const QFileInfo info(chosen);
            quizName = quizFileName(info.fileName());
            // The file written carries the name the quiz now has.
            target = info.dir().filePath(quizName);
        } else {
            if (curFileLocation.isEmpty()) {
                Globals::respondToErrors(2, quizName);
                return false;
            }
            quizName = quizFileName(quizName);
            target = QDir(curFileLocation).filePath(quizName);
        }
        flightCheck();
        return saveFile(target);
    } catch (...) {
        Globals::respondToErrors(2, quizName);
        return false;
    }
}

// Write failures are thrown to beginSave, which names the quiz file.
bool vdrQuiz::saveFile(const QString &target)
{
    // An earlier file's locking password is kept as a hash from the first save on; where
    // none can be made, nothing is written.
    QString lock;
    try {
        lock = QuizLockPassword::upgraded(myParams.testLockingPW);
    } catch (const PasswordHashingError &e) {
        StudentPassword::tellRefused(
            e, QStringLiteral("The quiz was not saved, because its password cannot be stored on this computer."));
        return false;
    }
    QFileInfo targetInfo(target);
    if (targetInfo.isSymLink())
        targetInfo = QFileInfo(targetInfo.symLinkTarget());
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        Globals::gShowMsg(true, QStringLiteral("There was an error in getting the location of the quiz file."),
                          QString());
        return false;
    }
    if (!myCurCats.getSetName().isEmpty()) {
        myParams.categorySet = myCurCats.getSetName();
        myParams.myCatsToGive = myCurCats.getNumGiveByCatAsString();
    }
    myParams.testLockingPW = lock;
    if (!writeFile(targetInfo.absoluteFilePath())) {
        Globals::gShowMsg(true, QStringLiteral("There was an error when saving the quiz file."),
                          QStringLiteral("The file was not saved."));
        return false;
    }
    // Earlier saves wrote through one fixed name; a file they left there is of no use.
    QFile::remove(QDir(folder).filePath(tempFileName()));
    curFileLocation = folder;
    return true;
}

quint8 vdrQuiz::readFile(const QString &path, bool totalsOnly)
{
    if (path.isEmpty())
        return NoFileGiven;
    QFile f(path);
    if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly))
        return CannotOpen;
    const QString name = QFileInfo(path).fileName();
    if (f.size() > kLargestFile)
        return Damaged;
    BinaryReader in(&f, f.size());
    return readFrom(in, name, totalsOnly);
}

quint8 vdrQuiz::readFromData(QByteArrayView data, const QString &fileName, bool totalsOnly)
{
    BinaryReader in(QByteArray::fromRawData(data.data(), data.size()));
    return readFrom(in, fileName, totalsOnly);
}

quint8 vdrQuiz::readFrom(BinaryReader &in, const QString &fileName, bool totalsOnly)
{
    if (totalsOnly) {
        myParams.readTotRecsOnly(&in);
    } else {
        quizName = fileName;
        myParams.readTheParams(&in);
    }
    bool damaged = in.failed();
    const quint16 version = myParams.getFileVers();
    while (!damaged && !in.atEnd()) {
        if (myData.size() >= kMostQuestions) {
            damaged = true;
            break;
        }
        qData q(0);
        // A damaged record is dropped; the questions before it stay.
        if (!q.readAQuestion(&in, version))
            damaged = true;
        else
            myData.append(std::move(q));
    }
    paramsSet = !totalsOnly && !damaged;
    const bool catsLoaded = myCurCats.initNewCat(myParams.categorySet, myParams.myCatsToGive);
    if (damaged)
        return Damaged;
    return catsLoaded ? ReadOk : CategorySetMissing;
}

bool vdrQuiz::openQuiz_Begin(bool append)
{
    const QString path = Prompter::instance().openFile(QStringLiteral("Select a Quiz File"),
                                                       QStringLiteral("Select a Vendrel quiz file to open."),
                                                       ModelFolders::defaultLocation(0), QString());
    if (path.isEmpty())
        return false;
    if (!FileTypes1::isOfType(path, QStringLiteral("QuizFile12"))) {
        Globals::gShowMsg(true, QStringLiteral("The selected file is not a Vendrel file."),
                          QStringLiteral("You can convert previous version files if needed. See Help."));
        return false;
    }
    return openQuiz_setRead(path, append);
}

bool vdrQuiz::openQuiz_setRead(const QString &path, bool append)
{
    if (FileTypes1::isOfType(path, QStringLiteral("quizFile"))) {
        Globals::gShowMsg(true,
                          QStringLiteral("This is a pre-version 2016 file. It must be converted before opening with "
                                         "this version."),
                          QStringLiteral("See the Norwend Software web site for details"));
        return false;
    }
    const qsizetype before = myData.size();
    const quint8 code = readFile(path, append);
    const QFileInfo info(path);
    if (code != CategorySetMissing)
        Globals::respondToErrors(code, info.fileName());
    if (code == NoFileGiven || code == CannotOpen || code == Damaged) {
        // A quiz read in part is neither shown as whole nor saved over its file.
        if (append)
            myData.resize(before);
        else
            curFileLocation.clear();
        return false;
    }
    if (!append)
        curFileLocation = info.absolutePath();
    curQNum = 0;
    return true;
}

QString vdrQuiz::getCurQuizPath()
{
    quizName = quizFileName(quizName);
    if (curFileLocation.isEmpty())
        return QString();
    return QDir(curFileLocation).filePath(quizName);
}
