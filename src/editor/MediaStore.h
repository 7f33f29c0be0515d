#pragma once

#include <QString>

#include <functional>

class QImage;

// The media folder's side of attaching media: which names may name a media file,
// finding a free name, and bringing a file or a picture into the folder without
// ever replacing a file another question may use.
namespace MediaStore {

// True when name can be one media file of the folder and one entry of a question's
// media names list: not empty, no separator, no "..", no leading ".", no control
// character (a tab included), no "^^" and no trailing "^" (the review-only mark).
bool isSafeName(const QString &name);

// name when folder holds nothing of that name; otherwise "stem 2.ext", "stem 3.ext"...,
// the first that folder lacks.
QString freeName(const QString &folder, const QString &name);

// True when the two files hold the same bytes.
bool sameContent(const QString &a, const QString &b);

// What bringing a file into the media folder came to.
struct Import
{
    QString name;        // the file's name in the media folder; empty on failure
    bool copied = false; // a copy was made (false: the folder held the file already)
    int error = 0;       // errno of a failed copy
};

// Brings the file at source into folder: used in place when it lies there, the
// folder's file when one of that name holds the same bytes, otherwise copied
// under its own name or, when that name is taken, under a free one. Runs on any thread.
Import importFile(const QString &source, const QString &folder);

// Copies the media file name of folder to a new file newName there (taken as it is;
// the caller made it free): 0 or errno. Runs on any thread.
int copyWithin(const QString &folder, const QString &name, const QString &newName);

// Runs work on a worker thread; when the file it handles is large, the busy window
// shows meanwhile. The interface keeps painting; input waits until work is done.
void runOffThread(qint64 bytes, const std::function<void()> &work);

// Writes picture as a JPEG file at quality 100 to path, through a temporary file
// that takes the name only when complete: true when written.
bool writeJpeg(const QImage &picture, const QString &path);

} // namespace MediaStore
