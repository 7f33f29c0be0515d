#pragma once

#include <QFileDevice>

#include <sys/types.h>

class QSaveFile;

// Files made with their permissions from the moment they exist. A file first made
// with the process's default mode (0644 under the usual umask) and narrowed after
// could be opened by anyone in between, and an open file stays readable whatever its
// mode becomes; the data folder's files are the user's alone from the start.
namespace FileModes {

// The owner's reading and writing only (0600).
inline constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// While it lives, files and folders this process makes get no bits beyond permissions
// (and none the umask takes away). The umask is the whole process's: another thread
// making a file meanwhile gets a narrower mode too, never a wider one.
class CreationMode
{
public:
    explicit CreationMode(QFileDevice::Permissions permissions);
    ~CreationMode();
    CreationMode(const CreationMode &) = delete;
    CreationMode &operator=(const CreationMode &) = delete;

private:
    mode_t m_kept;
};

// Opens file for writing, its temporary file made with permissions and the file
// committed with them, even where an older file of that name had others; false, with
// the file's error, when it could not be opened.
bool openSaveFile(QSaveFile &file, QFileDevice::Permissions permissions);

} // namespace FileModes
