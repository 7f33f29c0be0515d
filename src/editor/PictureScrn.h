#pragma once

#include "controls/VendrelWindow.h"
#include "panels/MediaClip.h"
#include "panels/mediaPicture.h"

#include <QPointer>
#include <QUrl>

class MovieCtr;
class PicCtr;
class Prev_NextCtr;
class QCheckBox;
class QEventLoop;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class MediaPlayer;
class QPushButton;
class QTextEdit;
class mediaManager;
class newCnvBtn;
class viewMenuBar;

// "Add Media Screen": the pictures, movies and sounds of the quiz's current
// question, one at a time, each with its "Show After Grading ONLY" mark. New media
// arrive by drop, paste or Browse, are brought into the media folder under a name
// no other file there has, and wait for Attach. Closing stores the list into the
// question and has the editor show its media again. An item that cannot be shown
// here stays in the list until the teacher removes it.
class PictureScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open media window, or a new one over owner (built, not shown).
    static PictureScrn *instance(QWidget *owner = nullptr);
    // What the editor's media box calls: shows the media window as a sheet over owner
    // for the current question of gCurQuiz and returns once it has closed. The
    // question's media names list is then stored and the editor's media display renewed.
    static void editMedia(QWidget *owner);

    // ---- State of one opening -----------------------------------------------
    mediaPicture displayPic;
    MediaClip displaySnd;
    MediaClip displayMov;
    QString myPicName;
    QString myMovName;
    QString mySndName;
    bool needToSavePasted = false;

    // ---- Controls -------------------------------------------------------------
    MovieCtr *myMovieCtr() const;
    newCnvBtn *attachBtn() const;
    newCnvBtn *cancelBtn() const;
    QFrame *Separator1() const;
    newCnvBtn *closeBtn() const;
    QLabel *notFoundWarn() const;
    QCheckBox *showExplOnly() const;
    newCnvBtn *hearSndBtn() const;
    QLineEdit *TitleFld() const;
    QPushButton *browseBtn() const;
    QGroupBox *GroupBox1() const;
    QTextEdit *infoFld() const;
    QPushButton *chgBtn() const;
    PicCtr *myPicCtr() const;
    Prev_NextCtr *picPrevNext() const;
    mediaManager *myMediaMgr() const { return m_mediaMgr; }

    // Loads the current question's media and captions the cancel button.
    void myShowMedia();
    // Attach shown or hidden, "File Not Found!" hidden, the cancel button captioned.
    void setBtnStates(bool showAttach, const QString &caption);
    // Shows the media area of kind (1 picture, 2 movie, 3 sound; 255 none).
    void setVisibles(quint8 kind);
    void showPic();
    void showMovie();
    void showSnd();
    // Forgets the media in hand: waiting names, movie, sound and picture.
    void reInitVars();
    void StopSnd();
    // True while the sound in hand plays.
    bool soundPlaying() const;

    // The ways new media arrive.
    void HndlBrowse();
    void HndlDrop(const QList<QUrl> &urls);
    // The Paste command with a picture: asks for its name and makes it the waiting item.
    void HndlPaste(const QImage &picture);
    bool _EditPaste_Action();
    void hndlNameChange();

    // The texts the window shows.
    static QString instructions();
    static QString waitingText();

protected:
    void paintContent(QPainter &g) override;
    void closed() override;

private Q_SLOTS:
    void attachBtn_MouseUp();
    void cancelBtn_MouseUp();
    void closeBtn_MouseUp();
    void hearSndBtn_MouseUp();
    void myMediaMgr_reportTotals(qint64 total, qint64 current);
    void myMediaMgr_displayPic(const mediaPicture &picture, bool reviewOnly, const QString &name);
    void myMediaMgr_displayMovie(const MediaClip &movie, bool reviewOnly, const QString &name);
    void myMediaMgr_displaySnd(const MediaClip &sound, bool reviewOnly, const QString &name);
    void myMediaMgr_doReinit();
    void myMediaMgr_displayCancel(quint8 kind);
    void picPrevNext_nextClicked();
    void picPrevNext_prevClicked();

private:
    explicit PictureScrn(QWidget *owner);
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    // Opens a picture, movie or sound file from wherever it lies, brings it into the
    // media folder and makes the folder's file the waiting item; false when nothing opened.
    bool openNew(const QString &path);
    // A list item came on screen with its mark and name.
    void listItemShown(bool reviewOnly, const QString &name);
    // Stops and forgets the movie and sound in hand and the waiting names.
    void dropClipsAndNames();
    // Shows the new waiting media of kind (after a successful open or paste).
    void showWaiting(quint8 kind);
    // Writes the pasted picture into the media folder under a free name; false on failure.
    bool SavePicture();
    bool mediaWaits() const;

    mediaManager *m_mediaMgr;
    viewMenuBar *m_menuBar = nullptr;
    MediaPlayer *m_sndPlayer = nullptr;
    QEventLoop *m_wait = nullptr;
    // A list item (its name and mark) is what the screen shows now.
    bool m_itemOnScreen = false;
};
