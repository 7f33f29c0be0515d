#pragma once

#include <QString>

#include <atomic>

class QRandomGenerator;

// Copying and deleting whole folder trees for the backup. Symbolic links are
// never followed: a link is copied or removed as the link itself.
namespace FileUtilities {

// What a copy needs besides its source and destination.
struct CopyContext
{
    // Draws the temporary names; the global generator when none is given.
    QRandomGenerator *random = nullptr;
    // When set, the copy breaks off before its next item.
    const std::atomic<bool> *stop = nullptr;
    // A SQLite database inside the tree, copied through its online backup (its
    // journal files are left out); empty when there is none.
    QString databaseFile;
};

// Copies source (a file, a link or a folder with everything in it) into the folder
// destination under its own name. The new copy is built under a new name
// "tmp_" + five digits and takes the place of an earlier copy only when every item
// was written; on any failure it is removed and the earlier copy stays. Returns
// "Backup of <name> was successful" or the failure's text.
QString copyFileOrFolder(const QString &source, const QString &destination, const CopyContext &context = {});

// Deletes the folder with everything in it: 0 when it is gone (or never was),
// otherwise the error code (errno) of the first item that could not be deleted.
// Without goOnAfterErrors it stops at that item; with it, it deletes what it can
// and keeps the folder itself.
qint64 DeleteEntireFolder(const QString &folder, bool goOnAfterErrors);

// Removes the items "tmp_" + five digits of folder that an interrupted copy left
// behind: 0, or the first error code met.
qint64 removeStaleTemporaries(const QString &folder);

// The result text of a copy that was stopped through CopyContext::stop.
QString stoppedText();

// Makes path private to the user: a folder 0700 with everything in it (folders 0700,
// files 0600), a file 0600. Links are left alone. False when any mode could not be set.
bool keepPrivate(const QString &path);

// Copies the regular file source (a link to one is followed) to the new path target,
// which must not exist yet. The bytes go to a temporary name beside target and take
// the name only when complete, never over an item of that name: 0, or the error code
// (errno; EEXIST when target exists).
int copyFileAs(const QString &source, const QString &target);

// Copies the rest of the open file in to out: 0 or errno. The kernel copies within
// itself where it can, otherwise through a buffer; it calls nothing but the system,
// so a forked child can use it.
int copyBytes(int in, int out);

} // namespace FileUtilities
