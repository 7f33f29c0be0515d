/*
 * Brings files and pictures into a media folder. importFile looks first for a reason not to copy
 * (the file lies there already, or one of that name holds the same bytes); otherwise it takes a
 * name from freeName and copies to it, asking for another when that name turns out to be taken.
 * The functions share no state, and copy failures come back as errno numbers. runOffThread lets
 * such work run while the interface keeps painting.
 */
#include "editor/MediaStore.h"
#include "app/FileUtilities.h"
#include "controls/progressScrn.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QThread>

#include <cerrno>

namespace {

// Copies of at least this size show the busy window while they run.
constexpr qint64 kBusyBytes = qint64(16) << 20;

QString psPathIn(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

// A symbolic link whose target is gone fails exists() though its name is still taken, so links are
// tested for themselves.
bool psExists(const QString &folder, const QString &name)
{
    return QFileInfo::exists(psPathIn(folder, name)) || QFileInfo(psPathIn(folder, name)).isSymLink();
}

} // namespace

namespace MediaStore {

bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1String("^^")) || name.endsWith(u'^') || name.contains(u'/') || name.contains(u'\\'))
        return false;
    // The limit is on encoded bytes, not characters: 130 letters of two bytes each in UTF-8 make
    // 260 and are refused.
    if (QFile::encodeName(name).size() > 255)
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

QString freeName(const QString &folder, const QString &name)
{
    if (!psExists(folder, name))
        return name;
    const QFileInfo info(name);
    // Only the last suffix is split off: "archive.tar.gz" becomes the stem "archive.tar" and
    // ".gz", so its first candidate is "archive.tar 2.gz".
    const QString suffix = info.completeSuffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size());
    for (int n = 2;; ++n) {
        const QString candidate = stem + u' ' + QString::number(n) + suffix;
        if (!psExists(folder, candidate))
            return candidate;
    }
}

bool sameContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    // The sizes are equal past this point, so the loop needs to watch the end of one file only.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 chunk = qint64(1) << 20;
    while (!fa.atEnd()) {
        if (fa.read(chunk) != fb.read(chunk))
            return false;
    }
    return true;
}

Import importFile(const QString &source, const QString &folder)
{
    Import result;
    const QFileInfo src(source);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        result.error = ENOENT;
        return result;
    }
    const QString name = src.fileName();
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QDir::cleanPath(src.absolutePath()) == base) {
        result.name = name;
        return result;
    }
    const QString there = psPathIn(folder, name);
    if (QFileInfo(there).isFile() && sameContent(source, there)) {
        result.name = name;
        return result;
    }
    // Another file of that name may belong to another question: the copy takes a free name.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The name can be taken between freeName's look and the copy. The copy then reports EEXIST
        // and the next round asks for another name, up to 20 times.
        const QString target = freeName(folder, name);
        const int error = FileUtilities::copyFileAs(source, psPathIn(folder, target));
        if (error == EEXIST)
            continue;
        result.error = error;
        if (error == 0) {
            result.name = target;
            result.copied = true;
        }
        return result;
    }
    result.error = EEXIST;
    return result;
}

int copyWithin(const QString &folder, const QString &name, const QString &newName)
{
    return FileUtilities::copyFileAs(psPathIn(folder, name), psPathIn(folder, newName));
}

void runOffThread(qint64 bytes, const std::function<void()> &work)
{
    QThread *worker = QThread::create(work);
    QEventLoop wait;
    QObject::connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    const bool busy = bytes >= kBusyBytes;
    if (busy)
        progressScrn::instance();
    worker->start();
    // The quit arrives through this thread's event queue, so one posted before exec starts is
    // still waiting there and ends the loop.
    if (!worker->isFinished())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    // finished is emitted while the thread is still winding up; a QThread must not be deleted
    // before it has ended.
    worker->wait();
    delete worker;
    if (busy)
        progressScrn::closeBusy();
}

bool writeJpeg(const QImage &picture, const QString &path)
{
    if (picture.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(100);
    // JPEG holds no transparency: a clipboard picture's clear parts become white.
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        // The painter lives in a block of its own so that it is done with the image before the
        // writer reads it.
        QPainter g(&opaque);
        g.drawImage(0, 0, picture);
    }
    if (!writer.write(opaque)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace MediaStore
