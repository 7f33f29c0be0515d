/*
 * Finds the test names to list and turns them into display rows, without keeping any state between
 * calls. Quiz file names are gathered from a folder and one level below it; that list is then set
 * beside the names found in the scores, which are filtered, sorted and shortened for display.
 */
#include "scores/TestListing.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace TestListing {

namespace {
void addQuizFiles(const QString &folder, QStringList &names, QStringList *subFolders)
{
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            // A null subFolders ends the descent: the second pass hands none, so folders inside a
            // sub-folder are passed over.
            if (subFolders)
                subFolders->append(info.filePath());
        } else if (FileTypes1::isOfType(info.fileName(), QStringLiteral("quizFile12"))) {
            names.append(info.fileName());
        }
    }
}
} // namespace

std::optional<QStringList> quizzesInFolder(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    QStringList names, subFolders;
    addQuizFiles(folder, names, &subFolders);
    for (const QString &sub : std::as_const(subFolders))
        addQuizFiles(sub, names, nullptr);
    return names;
}

QStringList rows(const QStringList &scoreNames, const QStringList &quizFiles, bool onlyCurrent)
{
    QSet<QString> onDisk;
    if (onlyCurrent)
        onDisk = QSet<QString>(quizFiles.begin(), quizFiles.end());
    QSet<QString> seen;
    QStringList listed;
    for (const QString &name : scoreNames) {
        if (seen.contains(name))
            continue;
        seen.insert(name);
        if (!onlyCurrent || onDisk.contains(name))
            listed.append(name);
    }
    // Names that differ only in case stand together, the lower-case letter first,
    // as in a dictionary ("Algebra" before "ALGEBRA").
    std::sort(listed.begin(), listed.end(), [](const QString &a, const QString &b) {
        // For "ALGEBRA" and "Algebra" c is 0, and the swapped exact comparison puts the one with
        // the higher code, the lower-case "l", first.
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(b, a, Qt::CaseSensitive) < 0;
    });
    // Stripped last, because matching and sorting above work on full file names.
    for (QString &name : listed)
        name = Globals::gStripFileExt(name);
    return listed;
}

} // namespace TestListing
