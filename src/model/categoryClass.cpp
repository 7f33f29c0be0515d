#include "model/categoryClass.h"

#include "app/Globals.h"
#include "model/ModelFolders.h"

#include <QDir>
#include <QFile>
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
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == QChar(0))
            return false;
    return true;
}

void categoryClass::acquireCatSets(const QString &folder)
{
    theSets.clear();
    if (folder.isEmpty() || !QDir(folder).exists()) {
        Globals::gShowMsg(true, QStringLiteral("Unable to acquire the VDR_Categories folder."),
                          QStringLiteral("No categories can be displayed."));
        return;
    }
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
    curList.clear();
    // A name from a quiz file never reaches outside the sets folder.
    if (!isSafeSetName(curSetName))
        return false;
    QFile f(setFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return true;
    if (text.endsWith(u'\n'))
        text.chop(1);
    curList = text.split(u'\n');
    return true;
}

bool categoryClass::initNewCat(const QString &setName, const QString &counts)
{
    curSetName = setName;
    if (setName.isEmpty()) {
        curList.clear();
        numGiveByCat.clear();
        return true;
    }
    if (!readList())
        return false;
    if (!counts.isEmpty())
        numGiveByCat = counts.split(u',');
    return true;
}

QString categoryClass::getSingleCatItem(qint64 index) const
{
    if (index < 0 || index >= curList.size())
        return QStringLiteral("No Category");
    return curList.at(index);
}

void categoryClass::saveList(const QStringList &items)
{
    if (myCatFolder.isEmpty() || !isSafeSetName(curSetName)) {
        Globals::gShowMsg(true, kSaveFailed, QString());
        return;
    }
    // The old set stays whole until the new one is complete.
    QSaveFile f(setFilePath());
    bool ok = f.open(QIODevice::WriteOnly);
    for (const QString &item : items) {
        if (!ok)
            break;
        const QByteArray line = item.toUtf8() + '\n';
        ok = f.write(line) == line.size();
    }
    if (!ok || !f.commit()) {
        f.cancelWriting();
        Globals::gShowMsg(true, kSaveFailed, QString());
        return;
    }
    theSets.append(curSetName);
    theSets.sort(Qt::CaseInsensitive);
}
