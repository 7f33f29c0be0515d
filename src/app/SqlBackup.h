#pragma once

#include <QString>

#include <atomic>

// A consistent copy of a SQLite database, safe while other connections (the
// program's own included) read and write it.
namespace SqlBackup {

// Copies the database at source into a new file at destination (readable by the
// user only), as bytes under a read lock: writers wait for the copy, which goes at
// the speed of the kernel's own file copy. Returns 0, or the SQLite result code
// of the failure (SQLITE_INTERRUPT when *stop was set); a failed copy removes the
// destination file.
int copyDatabase(const QString &source, const QString &destination, const std::atomic<bool> *stop = nullptr);

} // namespace SqlBackup
