#pragma once

#include <QFileDevice>

class QSaveFile;

// Files made with their permissions from the moment they exist. A file first made
// with the process's default mode (0644 under the usual umask) and narrowed after
// could be opened by anyone in between, and an open file stays readable whatever its
// mode becomes; the data folder's files are the user's alone from the start. The
// process's umask is never changed for it: other threads make files meanwhile.
namespace FileModes {

// The owner's reading and writing only (0600).
inline constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes an empty file at path with permissions (less what the umask takes away), where
// no file is: true when this call made it. A file saved later keeps the mode, and a
// temporary file made beside it takes the owner's bits only.
bool makeEmptyFile(const QString &path, QFileDevice::Permissions permissions);

// Opens file for writing, its temporary file given permissions before anything is
// written (an unnamed temporary file, where the file system has them, can be reached by
// no one meanwhile) and the file committed with them, even where an older file of that
// name had others; false, with the file's error, when it could not be opened.
bool openSaveFile(QSaveFile &file, QFileDevice::Permissions permissions);

} // namespace FileModes
