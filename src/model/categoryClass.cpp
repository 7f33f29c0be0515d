/*
 * Lists the category sets of a folder, loads one into curList and writes sets back, and scans quiz
 * files for those that use a set. The constructor only finds the folder and lists it, so
 * initNewCat or switchSet must run before curList holds anything. Reading and saving both take
 * their file from curSetName, so the set must be current first. saveList writes the items it is
 * given and leaves curList as it is.
 */
#include "model/categoryClass.h"

#include "app/FileUtilities.h"
#include "app/Globals.h"
#include "model/ModelFolders.h"
#include "model/qParams.h"
#include "model/vdrQuiz.h"
#include "platform/BinaryReader.h"
#include "platform/FileModes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString kSetsFolder = QStringLiteral("VDR_Category Sets");
const QString kSaveFailed = QStringLiteral("There was an error saving the list of categories");
} // namespace

categoryClass::categoryClass(const QString &setName) : curSetName(setName)
{
    myCatFolder = ModelFolders::defaultLocation(2);
    acquireCatSets(myCatFolder);
}

bool categoryClass::isSafeSetName(const QString &name)
{
    // A set file and a quiz file are names in a folder of the program's own alike.
    return vdrQuiz::isSafeQuizName(name);
}

QStringList categoryClass::quizzesUsingSet(const QString &setName, const QString &exceptPath)
{
    QStringList users;
    const QString folder = ModelFolders::defaultLocation(0);
    if (setName.isEmpty() || folder.isEmpty())
        return users;
    const QString except = QFileInfo(exceptPath).absoluteFilePath();
    QDirIterator it(folder, {QStringLiteral("*.vdr2")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Both paths are made absolute first, so a relative exceptPath still matches.
        if (!exceptPath.isEmpty() && QFileInfo(path).absoluteFilePath() == except)
            continue;
        QFile f(path);
        // A quiz that cannot be opened is passed over, so the result may lack a user of the set.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The parameters lie at the head of the file; a file of a newer version is not guessed at.
        const QByteArray head = f.read(qint64(1) << 20);
        BinaryReader in(head);
        const quint16 version = in.readU16();
        if (in.failed() || (version > qParams::currentFileVersion() && version < 300))
            continue;
        // A second reader starts again at the first byte, because the first one has already moved
        // past the version.
        BinaryReader params(head);
        qParams p;
        p.readTheParams(&params);
        if (p.categorySet.compare(setName, Qt::CaseInsensitive) == 0)
            users.append(Globals::gStripFileExt(QFileInfo(path).fileName()));
    }
    users.sort(Qt::CaseInsensitive);
    return users;
}

void categoryClass::acquireCatSets(const QString &folder)
{
    theSets.clear();
    if (folder.isEmpty() || !QDir(folder).exists()) {
        Globals::gShowMsg(true, QStringLiteral("Unable to acquire the VDR_Categories folder."),
                          QStringLiteral("No categories can be displayed."));
        return;
    }
    // The constructor passes myCatFolder itself as folder, by reference, so this path is built
    // before myCatFolder is assigned; after that, folder reads as the new value.
    const QString sets = QDir(folder).filePath(kSetsFolder);
    QDir dir(sets);
    if (dir.exists()) {
        myCatFolder = sets;
        const QStringList names =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString &n : names)
            if (!n.startsWith(u'.'))
                theSets.append(n);
    } else if (Globals::gCreateNewFolder(sets)) {
        FileUtilities::keepPrivate(sets); // inside the private data folder
        myCatFolder = sets;
    }
}

QString categoryClass::setFilePath() const
{
    return QDir(myCatFolder).filePath(Globals::gAddExt(curSetName, QStringLiteral(".txt")));
}

bool categoryClass::readList()
{
    if (myCatFolder.isEmpty())
        return false;
    // Clearing before the name check and the open means a set that fails to load leaves an empty
    // list, not the names of the set before it.
    curList.clear();
    // A name from a quiz file never reaches outside the sets folder.
    if (!isSafeSetName(curSetName))
        return false;
    QFile f(setFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(f.readAll());
    // The pairs go first: if single "\r" were replaced before them, each "\r\n" would become two
    // line ends and add an empty name.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return true;
    // Only one final line end is dropped, the one saveList puts after the last item: "A\nB\n"
    // gives A and B, while "A\n\n" gives A and an empty name.
    if (text.endsWith(u'\n'))
        text.chop(1);
    curList = text.split(u'\n');
    return true;
}

bool categoryClass::initNewCat(const QString &setName, const QString &counts)
{
    // Set before readList, which builds the path from it; the new name stays current even when the
    // read fails.
    curSetName = setName;
    if (setName.isEmpty()) {
        curList.clear();
        numGiveByCat.clear();
        return true;
    }
    if (!readList())
        return false;
    // Empty counts leave the present ones in place, which is why switchSet clears them itself when
    // the set changes.
    if (!counts.isEmpty())
        numGiveByCat = counts.split(u',');
    return true;
}

bool categoryClass::switchSet(const QString &setName)
{
    if (setName.compare(curSetName, Qt::CaseInsensitive) != 0)
        numGiveByCat.clear();
    return initNewCat(setName, QString());
}

QString categoryClass::getSingleCatItem(qint64 index) const
{
    if (index < 0 || index >= curList.size())
        return QStringLiteral("No Category");
    return curList.at(index);
}

bool categoryClass::saveList(const QStringList &items)
{
    if (myCatFolder.isEmpty() || !isSafeSetName(curSetName)) {
        Globals::gShowMsg(true, kSaveFailed, QString());
        return false;
    }
    // The old set stays whole until the new one is complete.
    QSaveFile f(setFilePath());
    bool ok = FileModes::openSaveFile(f, FileModes::kPrivate);
    for (const QString &item : items) {
        if (!ok)
            break;
        const QByteArray line = item.toUtf8() + '\n';
        ok = f.write(line) == line.size();
    }
    if (!ok || !f.commit()) {
        f.cancelWriting();
        Globals::gShowMsg(true, kSaveFailed, QString());
        return false;
    }
    // A set saved again is still one entry (listed with or without its ".txt").
    for (const QString &set : std::as_const(theSets))
        if (Globals::gStripFileExt(set).compare(curSetName, Qt::CaseInsensitive) == 0)
            return true;
    theSets.append(curSetName);
    theSets.sort(Qt::CaseInsensitive);
    return true;
}
