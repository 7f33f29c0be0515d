#pragma once

#include "panels/MediaClip.h"
#include "panels/mediaPicture.h"

#include <QList>
#include <QObject>
#include <QStringList>

// The media of the question on screen: its media names list held as items with
// their review-only flags, shown one at a time. It opens the current item's file
// from the media folder and hands the picture, movie or sound to its host through
// its events; it never calls its host. Items that cannot be shown stay in the list,
// so that no author's media is lost on a machine that lacks a codec.
class mediaManager : public QObject
{
    Q_OBJECT
public:
    // Reasons given with displayCancel.
    enum CancelKind : quint8 { NotMedia = 0, PictureFailed = 1, MovieFailed = 2, SoundFailed = 3, NotFound = 4 };

    explicit mediaManager(QObject *parent = nullptr);

    // Replaces the content with the items of list for panelMode (review-only items are
    // dropped below mode 11) and shows the first item.
    virtual void acquireNewMedia(const QString &list, qint64 panelMode);
    // Steps to the next item (stopping at the last); with recordFlag, flag first becomes
    // the current item's review-only flag.
    virtual void incrementCount(bool recordFlag, bool flag);
    // Steps to the previous item (stopping at the first), as incrementCount.
    virtual void decrementCount(bool recordFlag, bool flag);
    // Adds a plain name with its flag at the end and moves the position on; opens nothing.
    virtual void appendItem(const QString &name, bool flag);
    // Removes the current item, stores the rest in the current question and shows the next.
    virtual void removeItem();
    // The current item's name without its trailing carets; empty when there is none.
    virtual QString getMediaName() const;
    // True when two or more items are held.
    virtual bool isMoreThanOne() const;
    // Writes the items in their stored form (flagged ones ending in "^^") into the current question.
    virtual void saveMediaNamesToVar();
    // Replaces the current item and its flag; nothing is stored or raised.
    virtual void setCurrentName(const QString &name, bool flag);

    // The position of the current item, from 1; 0 when there is none.
    qint64 position() const { return myMediaCt; }
    const QStringList &items() const { return myMediaArray; }
    const QList<bool> &flags() const { return isRevOnly; }

    // An item's name as looked up in the media folder: every trailing "^" removed.
    static QString nameProper(const QString &item);
    // True when the item ends in the review-only mark "^^".
    static bool isReviewOnly(const QString &item);

Q_SIGNALS:
    void displayPic(const mediaPicture &picture, bool reviewOnly, const QString &name);
    void displayMovie(const MediaClip &movie, bool reviewOnly, const QString &name);
    void displaySnd(const MediaClip &sound, bool reviewOnly, const QString &name);
    void reportTotals(qint64 total, qint64 current);
    void doReinit();
    void displayCancel(quint8 kind);

private:
    void step(int by, bool recordFlag, bool flag);
    void getCurrentMedia();
    void hndlExplOnly(bool flag);
    void cannotOpen(const QString &what, const QString &explanation, quint8 kind);
    void storeInQuiz(const QString &list);

    qint64 myMediaCt = 0;
    QStringList myMediaArray;
    QList<bool> isRevOnly;
};
