#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <filesystem>

// Folder trees for the backup's tests: files written with their folders, and
// listings that compare what a copy holds with what its source held.
namespace FolderListing {

// Writes bytes to path, making its folders; fails the test when it cannot.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// The target of the symbolic link at path, as stored in the link.
inline QString linkTarget(const QString &path)
{
    std::error_code ec;
    return QString::fromStdString(std::filesystem::read_symlink(QFile::encodeName(path).toStdString(), ec).string());
}

// Every item under folder, links not followed: "path -> target", "path/" or "path md5".
inline QStringList listing(const QString &folder)
{
    QStringList items;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString rel = QDir(folder).relativeFilePath(path);
        if (info.isSymLink()) {
            items << rel + " -> " + linkTarget(path);
        } else if (info.isDir()) {
            items << rel + "/";
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            items << rel + " " + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
        }
    }
    items.sort();
    return items;
}

// The names of folder's own items, sorted.
inline QStringList entryNames(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

} // namespace FolderListing
