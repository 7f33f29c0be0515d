/*
 * Builds and reads the text tags that place a quiz, and turns them into file paths and back. The
 * leading "/" is what tells a sub-folder from the two fixed words.
 */
#include "model/QuizFolderTag.h"

#include <QDir>
#include <QFileInfo>

namespace QuizFolderTag {

QString topLevel()
{
    return QStringLiteral("topLevel");
}

QString folderRow()
{
    return QStringLiteral("folder");
}

QString subFolder(const QString &name)
{
    return QLatin1Char('/') + name;
}

bool isFolderRow(const QString &tag)
{
    return tag == folderRow();
}

QString subFolderName(const QString &tag)
{
    return tag.startsWith(QLatin1Char('/')) ? tag.mid(1) : QString();
}

QString quizPath(const QString &quizzesFolder, const QString &tag, const QString &fileName)
{
    const QString sub = subFolderName(tag);
    return sub.isEmpty() ? quizzesFolder + QLatin1Char('/') + fileName
                         : quizzesFolder + QLatin1Char('/') + sub + QLatin1Char('/') + fileName;
}

QString ofQuizFile(const QString &quizzesFolder, const QString &path)
{
    const QFileInfo file(path);
    const QString parent = QDir::cleanPath(file.absolutePath());
    const QString root = QDir::cleanPath(QFileInfo(quizzesFolder).absoluteFilePath());
    // Only a direct child of the quizzes folder gets its own tag: under /q, /q/a/x.vdr2 gives
    // "/a", but /q/a/b/x.vdr2 gives the top level.
    if (!quizzesFolder.isEmpty() && parent != root && QDir::cleanPath(QFileInfo(parent).absolutePath()) == root)
        return subFolder(QFileInfo(parent).fileName());
    return topLevel();
}

} // namespace QuizFolderTag
