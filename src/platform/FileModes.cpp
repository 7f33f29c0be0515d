#include "platform/FileModes.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace FileModes {

bool makeEmptyFile(const QString &path, QFileDevice::Permissions permissions)
{
    if (QFileInfo::exists(path))
        return false;
    // NewOnly: never through a name another process has made meanwhile.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions);
}

bool openSaveFile(QSaveFile &file, QFileDevice::Permissions permissions)
{
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile gives the new file the old one's permissions, when there was one.
    if (!file.setPermissions(permissions)) {
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace FileModes
