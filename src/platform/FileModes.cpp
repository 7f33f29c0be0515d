#include "platform/FileModes.h"

#include <QSaveFile>

#include <sys/stat.h>

namespace FileModes {

namespace {
// The mode bits of Qt's owner, group and other permissions (its "user" bits are the owner's too).
mode_t modeOf(QFileDevice::Permissions p)
{
    mode_t m = 0;
    const auto bit = [&](QFileDevice::Permission flag, mode_t b) {
        if (p.testFlag(flag))
            m |= b;
    };
    bit(QFileDevice::ReadOwner, S_IRUSR);
    bit(QFileDevice::WriteOwner, S_IWUSR);
    bit(QFileDevice::ExeOwner, S_IXUSR);
    bit(QFileDevice::ReadGroup, S_IRGRP);
    bit(QFileDevice::WriteGroup, S_IWGRP);
    bit(QFileDevice::ExeGroup, S_IXGRP);
    bit(QFileDevice::ReadOther, S_IROTH);
    bit(QFileDevice::WriteOther, S_IWOTH);
    bit(QFileDevice::ExeOther, S_IXOTH);
    return m;
}
} // namespace

CreationMode::CreationMode(QFileDevice::Permissions permissions)
{
    m_kept = ::umask(0);
    ::umask(m_kept | (~modeOf(permissions) & 0777));
}

CreationMode::~CreationMode()
{
    ::umask(m_kept);
}

bool openSaveFile(QSaveFile &file, QFileDevice::Permissions permissions)
{
    {
        const CreationMode mode(permissions);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    // QSaveFile gives the new file the old one's permissions, when there was one.
    if (!file.setPermissions(permissions)) {
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace FileModes
