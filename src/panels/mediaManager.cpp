/*
 * Steps through a question's media list and opens the item at the current position. The list
 * arrives as one tab-separated string and is held as item texts beside an equally long list of
 * review-only flags, so whatever adds to or removes from one must do the same to the other.
 * Loading, stepping and removing go through getCurrentMedia while items remain; it finds the file,
 * tells picture, movie and sound apart and raises the matching signal, or displayCancel with a
 * reason. Changes reach the current question through storeInQuiz, which removeItem and
 * saveMediaNamesToVar call.
 */
#include "panels/mediaManager.h"
#include "app/App.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "model/vdrQuiz.h"
#include "panels/MediaFiles.h"

#include <QFileInfo>

mediaManager::mediaManager(QObject *parent) : QObject(parent) {}

QString mediaManager::nameProper(const QString &item)
{
    // Carets inside the name stay: "a^b.png^^^" gives "a^b.png", and a text of nothing but carets
    // gives an empty name.
    qsizetype n = item.size();
    while (n > 0 && item.at(n - 1) == u'^')
        --n;
    return item.left(n);
}

bool mediaManager::isReviewOnly(const QString &item)
{
    // A single trailing caret does not count as the mark, though nameProper strips that one too.
    return item.endsWith(QLatin1String("^^"));
}

void mediaManager::acquireNewMedia(const QString &list, qint64 panelMode)
{
    myMediaArray.clear();
    isRevOnly.clear();
    myMediaCt = 0;
    if (list.isEmpty()) {
        Q_EMIT reportTotals(0, 0);
        return;
    }
    myMediaArray = list.split(u'\t');
    for (const QString &item : std::as_const(myMediaArray))
        isRevOnly.append(isReviewOnly(item));
    myMediaCt = 1;
    if (panelMode < 11) {
        // Runs from the end so that a removal does not shift the indexes still to be checked;
        // items a, b^^ and c leave a and c.
        for (qsizetype i = myMediaArray.size() - 1; i >= 0; --i)
            if (isRevOnly.at(i)) {
                myMediaArray.removeAt(i);
                isRevOnly.removeAt(i);
            }
        if (myMediaArray.isEmpty()) {
            myMediaCt = 0;
            Q_EMIT reportTotals(0, 0);
            return;
        }
    }
    getCurrentMedia();
    Q_EMIT reportTotals(myMediaArray.size(), myMediaCt);
}

void mediaManager::incrementCount(bool recordFlag, bool flag)
{
    step(1, recordFlag, flag);
}

void mediaManager::decrementCount(bool recordFlag, bool flag)
{
    step(-1, recordFlag, flag);
}

void mediaManager::step(int by, bool recordFlag, bool flag)
{
    // Hosts step only while items are shown; an empty list has nothing to step to.
    if (myMediaArray.isEmpty())
        return;
    // The flag belongs to the item being left, so it is recorded before the position moves.
    if (recordFlag)
        hndlExplOnly(flag);
    // With three items, a step forward from 3 stays at 3 and opens that item again. qBound needs
    // an upper limit of at least 1, which the empty check above ensures.
    myMediaCt = qBound<qint64>(1, myMediaCt + by, myMediaArray.size());
    Q_EMIT doReinit();
    getCurrentMedia();
    Q_EMIT reportTotals(myMediaArray.size(), myMediaCt);
}

void mediaManager::appendItem(const QString &name, bool flag)
{
    myMediaArray.append(name);
    isRevOnly.append(flag);
    // The position rises by one from where it stood: from 0 to 1 for the first item, or from 2 of
    // 2 to 3 of 3.
    myMediaCt = qMin<qint64>(myMediaCt + 1, myMediaArray.size());
    Q_EMIT reportTotals(myMediaArray.size(), myMediaCt);
}

void mediaManager::removeItem()
{
    if (myMediaCt < 1 || myMediaCt > myMediaArray.size())
        return;
    myMediaArray.removeAt(myMediaCt - 1);
    isRevOnly.removeAt(myMediaCt - 1);
    if (myMediaArray.isEmpty()) {
        myMediaCt = 0;
        storeInQuiz(QString());
        Q_EMIT doReinit();
        return;
    }
    // Removing item 2 of 3 keeps position 2, now held by the former third item; removing 3 of 3
    // falls back to 2.
    if (myMediaCt > myMediaArray.size())
        myMediaCt = myMediaArray.size();
    Q_EMIT doReinit();
    storeInQuiz(myMediaArray.join(u'\t'));
    getCurrentMedia();
    Q_EMIT reportTotals(myMediaArray.size(), myMediaCt);
}

QString mediaManager::getMediaName() const
{
    if (myMediaCt < 1 || myMediaCt > myMediaArray.size())
        return QString();
    return nameProper(myMediaArray.at(myMediaCt - 1));
}

bool mediaManager::isMoreThanOne() const
{
    return myMediaArray.size() > 1;
}

void mediaManager::saveMediaNamesToVar()
{
    // The flag decides, not the text: a flagged "a.png" becomes "a.png^^", while an unflagged
    // "a.png^^" loses its carets. The held items are rewritten too, so they match what is stored.
    for (qsizetype i = 0; i < myMediaArray.size(); ++i) {
        QString &item = myMediaArray[i];
        if (isRevOnly.at(i)) {
            if (!isReviewOnly(item))
                item += QLatin1String("^^");
        } else {
            item = nameProper(item);
        }
    }
    storeInQuiz(myMediaArray.join(u'\t'));
}

void mediaManager::setCurrentName(const QString &name, bool flag)
{
    if (myMediaCt < 1 || myMediaCt > myMediaArray.size())
        return;
    // The text is taken as given, with no mark added or removed; saveMediaNamesToVar later brings
    // it into line with the flag.
    myMediaArray[myMediaCt - 1] = name;
    isRevOnly[myMediaCt - 1] = flag;
}

void mediaManager::hndlExplOnly(bool flag)
{
    if (myMediaCt >= 1 && myMediaCt <= isRevOnly.size())
        isRevOnly[myMediaCt - 1] = flag;
}

void mediaManager::storeInQuiz(const QString &list)
{
    if (Globals::gCurQuiz)
        Globals::gCurQuiz->setMediaNames(list);
}

// The text in what follows the program's version text directly, so it has to begin with its own
// space. The message comes before displayCancel.
void mediaManager::cannotOpen(const QString &what, const QString &explanation, quint8 kind)
{
    Globals::gShowMsg(true, App::instance().getLongVers() + what, explanation);
    Q_EMIT displayCancel(kind);
}

void mediaManager::getCurrentMedia()
{
    if (myMediaCt < 1 || myMediaCt > myMediaArray.size())
        return;
    const QString name = nameProper(myMediaArray.at(myMediaCt - 1));
    const bool flag = isRevOnly.at(myMediaCt - 1);
    // A name that is not one file of the media folder is refused like a missing file.
    const QString path = MediaFiles::pathInFolder(MediaFiles::mediaFolder(), name);
    // Raises displayCancel without a message, unlike the failures further down. A folder of that
    // name is refused as well.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Q_EMIT displayCancel(NotFound);
        return;
    }
    // An item that cannot be shown is reported and left in the list: stepping goes on
    // past it, and the question keeps it.
    const QString compatible = QStringLiteral("The format may not be compatible.");
    // Kind 1 is opened as a picture, 2 as a movie and 3 as a sound; every other value ends in the
    // default branch as NotMedia.
    const quint8 kind = Globals::gGetMediaType(FileTypes1::typeNameOf(path));
    switch (kind) {
    case 1: {
        const mediaPicture pic = mediaPicture::open(path);
        if (pic.isNull())
            cannotOpen(QStringLiteral(" was unable to open that picture"), compatible, PictureFailed);
        else
            Q_EMIT displayPic(pic, flag, name);
        break;
    }
    case 2:
    case 3: {
        const bool movie = kind == 2;
        const MediaClip clip = MediaFiles::openClip(path);
        if (clip.isNull())
            cannotOpen(movie ? QStringLiteral(" was unable to open that movie")
                             : QStringLiteral(" was unable to open that sound"),
                       compatible, movie ? MovieFailed : SoundFailed);
        else if (movie)
            Q_EMIT displayMovie(clip, flag, name);
        else
            Q_EMIT displaySnd(clip, flag, name);
        break;
    }
    default:
        cannotOpen(QStringLiteral(" was unable to recognize that media type."),
                   QStringLiteral("Try converting to another format."), NotMedia);
        break;
    }
}
