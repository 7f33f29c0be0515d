/*
 * Runs the sheet on which media is added to, renamed in, stepped through and removed from the
 * current question's list. New media comes by Browse, drop or paste and waits under one of three
 * names (myPicName, myMovName, mySndName) until Attach appends it to the list in mediaManager.
 * Stored items come back from mediaManager as signals and fill the same displayPic, displayMov and
 * displaySnd, but leave those names empty. m_itemOnScreen says that the check box speaks for a
 * stored item. The list is written back to the quiz when the sheet closes.
 */
#include "editor/PictureScrn.h"
#include "app/App.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/Prev_NextCtr.h"
#include "controls/getStrInput.h"
#include "controls/menus/viewMenuBar.h"
#include "controls/newCnvBtn.h"
#include "editor/MediaStore.h"
#include "editor/PicCtr.h"
#include "editor/create2.h"
#include "model/vdrQuiz.h"
#include "panels/MediaFiles.h"
#include "panels/MovieCtr.h"
#include "panels/PanelPictures.h"
#include "panels/mediaManager.h"
#include "panels/myMovPlayer.h"
#include "platform/Prompter.h"
#include "platform/media/MediaPlayer.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

using namespace Globals;

namespace {

// A QPointer turns null when the window is destroyed, so the slot cannot be left pointing at a
// dead window.
QPointer<PictureScrn> &psSlot()
{
    static QPointer<PictureScrn> slot;
    return slot;
}

std::function<QWidget *(QWidget *)> psReadOnlyField()
{
    return [](QWidget *parent) -> QWidget * {
        auto *f = new QLineEdit(parent);
        f->setReadOnly(true);
        return f;
    };
}

std::function<QWidget *(QWidget *)> psInfoArea()
{
    return [](QWidget *parent) -> QWidget * {
        auto *t = new QTextEdit(parent);
        t->setReadOnly(true);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return t;
    };
}

std::function<QWidget *(QWidget *)> psSeparator()
{
    return [](QWidget *parent) -> QWidget * {
        auto *line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
}

// The caution of a file that cannot be opened as what its name says it is.
void psCannotOpen(quint8 kind)
{
    // Kind 1 is a picture and 2 a movie; any other value is worded as a sound. openNew and
    // setVisibles use the same numbers.
    const char *what = kind == 1   ? " was unable to open that picture"
                       : kind == 2 ? " was unable to open that movie"
                                   : " was unable to open that sound";
    gShowMsg(true, App::instance().getLongVers() + QString::fromLatin1(what),
             QStringLiteral("The format may not be compatible."));
}

void psNotRecognised()
{
    gShowMsg(true, QStringLiteral("Vendrel was not able to recognize that media type."),
             QStringLiteral("Try converting to another format."));
}

void psUnsafeName()
{
    gShowMsg(
        true, QStringLiteral("That name cannot be used for a media file."),
        QStringLiteral("Please use a name without slashes, tabs, \"..\" or \"^^\" that does not begin with a dot."));
}

// The file name of a picture written as JPEG: the name, with ".jpg" unless it already ends so.
QString psJpegName(const QString &name)
{
    // This ending is tested here because gAddExt is asked for ".jpg" alone, and "a.jpeg" is
    // already a JPEG name.
    if (name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        return name;
    return gAddExt(name, QStringLiteral(".jpg"));
}

QString psCopyFailedText()
{
    return QStringLiteral("Vendrel was unable to move the file to the default location.") + EOL +
           QStringLiteral("You may be able to move it manually.");
}

} // namespace

// ---- Opening and closing ---------------------------------------------------------

PictureScrn *PictureScrn::instance(QWidget *owner)
{
    return oneAtATime(psSlot(), [owner] { return new PictureScrn(owner); });
}

// Shows the sheet and holds the caller in a nested event loop until it is done with. closed() ends
// the loop through m_wait; the destroyed connection ends it if the window is deleted without
// closed() having run.
void PictureScrn::editMedia(QWidget *owner)
{
    PictureScrn *w = instance(owner);
    QEventLoop loop;
    w->m_wait = &loop;
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    w->raise();
    w->activateWindow();
    loop.exec();
}

PictureScrn::PictureScrn(QWidget *owner)
    : VendrelWindow(
          "PictureScrn",
          [] {
              Frame f{Kind::Sheet, QStringLiteral("Add Media Screen"), QSize(620, 540)};
              f.resizable = false;
              f.titleBar = false;
              f.closeBox = false;
              f.minimiseBox = f.maximiseBox = false;
              return f;
          }(),
          owner)
{
    m_menuBar = installMenuBar<viewMenuBar>();
    const QString none;
    // The movie control starts at x = -400, left of the sheet, and setVisibles brings it to x = 8,
    // over the place of the picture area. The names in this table are the keys the accessors below
    // use.
    buildControls({
        {"myMovieCtr", make<MovieCtr>(), QRect(-400, 8, 400, 400), Lock::TopLeft, none, 0, false, false},
        {"attachBtn", make<newCnvBtn>(), QRect(430, 214, 170, 34), Lock::TopLeft, none, 0, false, false},
        {"cancelBtn", make<newCnvBtn>(), QRect(430, 300, 170, 34)},
        {"Separator1", psSeparator(), QRect(430, 144, 170, 4)},
        {"closeBtn", make<newCnvBtn>(), QRect(430, 350, 170, 34)},
        {"notFoundWarn", ControlMakers::label(Qt::AlignHCenter, QColor(0xFF, 0, 0)), QRect(420, 160, 190, 40),
         Lock::TopLeft, QStringLiteral("File Not Found!"), 10, false, false},
        {"showExplOnly", make<QCheckBox>(), QRect(430, 264, 185, 24), Lock::TopLeft,
         QStringLiteral("Show After Grading ONLY"), 9},
        {"hearSndBtn", make<newCnvBtn>(), QRect(430, 90, 170, 34), Lock::TopLeft, none, 0, false, false},
        {"TitleFld", psReadOnlyField(), QRect(18, 420, 230, 24)},
        {"browseBtn", make<QPushButton>(), QRect(256, 418, 110, 28), Lock::TopLeft, QStringLiteral("Browse...")},
        {"GroupBox1", make<QGroupBox>(), QRect(12, 452, 596, 82)},
        {"infoFld", psInfoArea(), QRect(22, 472, 576, 54)},
        {"chgBtn", make<QPushButton>(), QRect(374, 418, 120, 28), Lock::TopLeft, QStringLiteral("Change Name"), 0,
         false, false},
        {"myPicCtr", make<PicCtr>(), QRect(8, 8, 400, 400)},
        {"picPrevNext", make<Prev_NextCtr>(), QRect(441, 24, 148, 40)},
    });
    GroupBox1()->setTitle(QStringLiteral("Information"));
    // The box's rectangle encloses that of infoFld, so it goes to the back where it cannot cover
    // the text.
    GroupBox1()->lower();
    showExplOnly()->setToolTip(QStringLiteral(
        "If checked, the student will only see this media during review AFTER the test has been graded."));
    notFoundWarn()->setWordWrap(true);
    // The control keeps this pointer and empties displayPic while a file is dragged over it, so
    // displayPic can be null for the length of a drag.
    myPicCtr()->setPictureSource(&displayPic);

    attachBtn()->setCaption(QStringLiteral("Attach"), true, 0, false);
    cancelBtn()->setCaption(QStringLiteral("Cancel"), false, 0, false);
    closeBtn()->setCaption(QStringLiteral("Close Screen"), false, 0, false);
    hearSndBtn()->setCaption(QStringLiteral("Hear Sound"), false, 0, false);
    infoFld()->setPlainText(instructions());

    m_mediaMgr = new mediaManager(this);
    m_mediaMgr->setObjectName(QStringLiteral("myMediaMgr"));
    connect(attachBtn(), &newCnvBtn::MouseUp, this, &PictureScrn::attachBtn_MouseUp);
    connect(cancelBtn(), &newCnvBtn::MouseUp, this, &PictureScrn::cancelBtn_MouseUp);
    connect(closeBtn(), &newCnvBtn::MouseUp, this, &PictureScrn::closeBtn_MouseUp);
    connect(hearSndBtn(), &newCnvBtn::MouseUp, this, &PictureScrn::hearSndBtn_MouseUp);
    connect(browseBtn(), &QPushButton::clicked, this, &PictureScrn::HndlBrowse);
    connect(chgBtn(), &QPushButton::clicked, this, &PictureScrn::hndlNameChange);
    connect(myPicCtr(), &PicCtr::objDropped, this, &PictureScrn::HndlDrop);
    connect(picPrevNext(), &Prev_NextCtr::nextClicked, this, &PictureScrn::picPrevNext_nextClicked);
    connect(picPrevNext(), &Prev_NextCtr::prevClicked, this, &PictureScrn::picPrevNext_prevClicked);
    connect(m_mediaMgr, &mediaManager::reportTotals, this, &PictureScrn::myMediaMgr_reportTotals);
    connect(m_mediaMgr, &mediaManager::displayPic, this, &PictureScrn::myMediaMgr_displayPic);
    connect(m_mediaMgr, &mediaManager::displayMovie, this, &PictureScrn::myMediaMgr_displayMovie);
    connect(m_mediaMgr, &mediaManager::displaySnd, this, &PictureScrn::myMediaMgr_displaySnd);
    connect(m_mediaMgr, &mediaManager::doReinit, this, &PictureScrn::myMediaMgr_doReinit);
    connect(m_mediaMgr, &mediaManager::displayCancel, this, &PictureScrn::myMediaMgr_displayCancel);
    AddMenuHandlers();
    // This comes last because loading the list touches the controls and answers through the
    // signals connected above.
    myShowMedia();
}

void PictureScrn::myShowMedia()
{
    const QString names = gCurQuiz ? gCurQuiz->getMediaNames() : QString();
    m_mediaMgr->acquireNewMedia(names, 12);
    // Loading may have raised the warning, and setBtnStates hides it, so its state is carried
    // across that call. isHidden() is asked because isVisible() is false for a child of a window
    // not yet shown, which is the case during construction.
    const bool warned = !notFoundWarn()->isHidden();
    setBtnStates(false, names.isEmpty() ? QStringLiteral("Cancel") : QStringLiteral("Remove"));
    notFoundWarn()->setVisible(warned);
    // Change Name is not offered at opening; Attach, Cancel and Remove bring it.
    chgBtn()->hide();
    // With no item on screen the empty picture pane is shown, so there is a place to drop a file.
    if (!m_itemOnScreen)
        setVisibles(1);
}

// The order matters: the check box goes into the list before the list is saved, and the open
// editor is refreshed after the save. Media still waiting is not stored, and its mark is kept off
// the current item by the mediaWaits() test.
void PictureScrn::closed()
{
    StopSnd();
    myMovieCtr()->MoviePlayer1()->Stop();
    // The mark of the item on screen counts as the teacher left it.
    const qint64 at = m_mediaMgr->position();
    // Positions count from 1 and the lists from 0, so position 3 is items().at(2); a position of 0
    // means there is no current item.
    if (m_itemOnScreen && !mediaWaits() && at >= 1 && at <= m_mediaMgr->items().size())
        m_mediaMgr->setCurrentName(m_mediaMgr->items().at(at - 1), showExplOnly()->isChecked());
    // Without a current question there is no list to store into.
    if (gCurQuiz && gCurQuiz->curQNum >= 0 && gCurQuiz->curQNum <= gCurQuiz->getTotalQs())
        m_mediaMgr->saveMediaNamesToVar();
    if (create2 *editor = create2::openEditor())
        editor->myShowMedia();
    // m_wait is set by editMedia alone; a window opened through instance() has no loop to end.
    if (m_wait)
        m_wait->quit();
}

void PictureScrn::paintContent(QPainter &g)
{
    const QImage bkg = PanelPictures::picture(QStringLiteral("PlatnBkgNew"));
    if (!bkg.isNull())
        g.drawImage(QRect(QPoint(0, 0), content()->size()), bkg);
}

// ---- Controls ------------------------------------------------------------------

MovieCtr *PictureScrn::myMovieCtr() const
{
    // Each accessor in this group finds its control by the name given in the constructor's table,
    // so a name must be changed in both places.
    return control<MovieCtr>(QStringLiteral("myMovieCtr"));
}
newCnvBtn *PictureScrn::attachBtn() const
{
    return control<newCnvBtn>(QStringLiteral("attachBtn"));
}
newCnvBtn *PictureScrn::cancelBtn() const
{
    return control<newCnvBtn>(QStringLiteral("cancelBtn"));
}
QFrame *PictureScrn::Separator1() const
{
    return control<QFrame>(QStringLiteral("Separator1"));
}
newCnvBtn *PictureScrn::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}
QLabel *PictureScrn::notFoundWarn() const
{
    return control<QLabel>(QStringLiteral("notFoundWarn"));
}
QCheckBox *PictureScrn::showExplOnly() const
{
    return control<QCheckBox>(QStringLiteral("showExplOnly"));
}
newCnvBtn *PictureScrn::hearSndBtn() const
{
    return control<newCnvBtn>(QStringLiteral("hearSndBtn"));
}
QLineEdit *PictureScrn::TitleFld() const
{
    return control<QLineEdit>(QStringLiteral("TitleFld"));
}
QPushButton *PictureScrn::browseBtn() const
{
    return control<QPushButton>(QStringLiteral("browseBtn"));
}
QGroupBox *PictureScrn::GroupBox1() const
{
    return control<QGroupBox>(QStringLiteral("GroupBox1"));
}
QTextEdit *PictureScrn::infoFld() const
{
    return control<QTextEdit>(QStringLiteral("infoFld"));
}
QPushButton *PictureScrn::chgBtn() const
{
    return control<QPushButton>(QStringLiteral("chgBtn"));
}
PicCtr *PictureScrn::myPicCtr() const
{
    return control<PicCtr>(QStringLiteral("myPicCtr"));
}
Prev_NextCtr *PictureScrn::picPrevNext() const
{
    return control<Prev_NextCtr>(QStringLiteral("picPrevNext"));
}

QString PictureScrn::instructions()
{
    return QStringLiteral("1) Drop a media file above, 2) Paste a picture file from the clipboard, or 3) Browse your "
                          "hard drive to add new media.");
}

QString PictureScrn::waitingText()
{
    // The text names the captions showWaiting puts on the two buttons, so they must change
    // together.
    return QStringLiteral("Click ATTACH or REMOVE to proceed.");
}

// ---- Presentation ----------------------------------------------------------------

void PictureScrn::setBtnStates(bool showAttach, const QString &caption)
{
    attachBtn()->setVisible(showAttach);
    notFoundWarn()->hide();
    cancelBtn()->setCaption(caption, false, 0, false);
    cancelBtn()->update();
    // While new media waits, stepping would carry its mark onto a stored item.
    picPrevNext()->setEnabled(!showAttach);
}

// Shows one pane: 1 for picture, 2 for movie, 3 for the Hear Sound button. Any other value hides
// all three, which is what reInitVars wants with 255. The movie control is moved off the sheet as
// well as hidden.
void PictureScrn::setVisibles(quint8 kind)
{
    myPicCtr()->setVisible(kind == 1);
    myMovieCtr()->setVisible(kind == 2);
    place(QStringLiteral("myMovieCtr"), QRect(kind == 2 ? 8 : -400, 8, 400, 400));
    hearSndBtn()->setVisible(kind == 3);
}

void PictureScrn::showPic()
{
    setVisibles(1);
    myPicCtr()->showPic()->update();
}

void PictureScrn::showMovie()
{
    setVisibles(2);
    // A movie starts playing as soon as it is shown, whereas a sound waits for the Hear Sound
    // button.
    myMovieCtr()->MoviePlayer1()->doPlay(displayMov);
}

void PictureScrn::showSnd()
{
    setVisibles(3);
}

// Clears both waiting and stored media from the screen and leaves every pane hidden, so the caller
// or a later show call must bring one back. It does not touch needToSavePasted; both of its
// callers reset that themselves.
void PictureScrn::reInitVars()
{
    myPicName.clear();
    myMovName.clear();
    mySndName.clear();
    if (!displayMov.isNull()) {
        myMovieCtr()->MoviePlayer1()->Stop();
        displayMov = MediaClip();
    }
    StopSnd();
    displaySnd = MediaClip();
    displayPic = mediaPicture();
    m_itemOnScreen = false;
    setVisibles(255);
    myPicCtr()->showPic()->update();
}

void PictureScrn::StopSnd()
{
    if (soundPlaying())
        m_sndPlayer->stop();
}

bool PictureScrn::soundPlaying() const
{
    // The player is made at the first click on Hear Sound, so until then it is null and nothing
    // plays.
    return m_sndPlayer && m_sndPlayer->playbackState() == MediaPlayer::PlayingState;
}

// A name is set when new media is opened or pasted and cleared on Attach or Cancel. Items shown
// from the list do not set one, which is how the two are told apart.
bool PictureScrn::mediaWaits() const
{
    return !myPicName.isEmpty() || !myMovName.isEmpty() || !mySndName.isEmpty();
}

// ---- The media list's events -----------------------------------------------------

void PictureScrn::myMediaMgr_reportTotals(qint64 total, qint64 current)
{
    picPrevNext()->setMyDisplay(total, current);
}

void PictureScrn::myMediaMgr_displayPic(const mediaPicture &picture, bool reviewOnly, const QString &name)
{
    // A file whose header reads but whose picture does not decode is shown as unplayable.
    if (myPicCtr()->scaledFor(picture).isNull()) {
        psCannotOpen(1);
        myMediaMgr_displayCancel(mediaManager::PictureFailed);
        return;
    }
    // The test above left the scaled image in the control's cache, so the paint that follows need
    // not decode the picture again.
    displayPic = picture;
    listItemShown(reviewOnly, name);
    showPic();
}

void PictureScrn::myMediaMgr_displayMovie(const MediaClip &movie, bool reviewOnly, const QString &name)
{
    displayMov = movie;
    listItemShown(reviewOnly, name);
    showMovie();
}

void PictureScrn::myMediaMgr_displaySnd(const MediaClip &sound, bool reviewOnly, const QString &name)
{
    displaySnd = sound;
    listItemShown(reviewOnly, name);
    showSnd();
}

// The part shared by pictures, movies and sounds from the list. Setting m_itemOnScreen is what
// lets a later step, rename or close take the check box as this item's mark.
void PictureScrn::listItemShown(bool reviewOnly, const QString &name)
{
    notFoundWarn()->hide();
    showExplOnly()->setChecked(reviewOnly);
    TitleFld()->setText(name);
    m_itemOnScreen = true;
}

void PictureScrn::myMediaMgr_doReinit()
{
    reInitVars();
    // The pasted picture was just cleared, so there is nothing left for Attach to write.
    needToSavePasted = false;
}

void PictureScrn::myMediaMgr_displayCancel(quint8 kind)
{
    // The item stays in the list, shown by name and mark, so the teacher decides whether to remove it.
    attachBtn()->hide();
    // Any reason other than NotFound gets the second text, including the PictureFailed that
    // myMediaMgr_displayPic passes when a picture does not decode.
    notFoundWarn()->setText(kind == mediaManager::NotFound ? QStringLiteral("File Not Found!")
                                                           : QStringLiteral("Cannot Be Shown Here!"));
    notFoundWarn()->show();
    cancelBtn()->setCaption(QStringLiteral("Remove"), false, 0, false);
    cancelBtn()->update();
    picPrevNext()->setEnabled(true);
    const qint64 at = m_mediaMgr->position();
    if (at >= 1 && at <= m_mediaMgr->flags().size()) {
        showExplOnly()->setChecked(m_mediaMgr->flags().at(at - 1));
        TitleFld()->setText(m_mediaMgr->getMediaName());
        // Although no media shows, the item counts as on screen, so a change to its mark is kept
        // when the user steps on or closes.
        m_itemOnScreen = true;
    }
    displayPic = mediaPicture();
    setVisibles(1);
    myPicCtr()->showPic()->update();
}

void PictureScrn::picPrevNext_nextClicked()
{
    // The check box goes along with m_itemOnScreen, because without a stored item on screen its
    // value belongs to nothing in the list.
    m_mediaMgr->incrementCount(m_itemOnScreen, showExplOnly()->isChecked());
}

void PictureScrn::picPrevNext_prevClicked()
{
    m_mediaMgr->decrementCount(m_itemOnScreen, showExplOnly()->isChecked());
}

// ---- Buttons ---------------------------------------------------------------------

void PictureScrn::attachBtn_MouseUp()
{
    attachBtn()->hndlMouseUp();
    // Only a pasted picture still has to be written here; browsed and dropped files were copied
    // into the media folder by openNew.
    if (needToSavePasted) {
        if (TitleFld()->text().isEmpty()) {
            // The field gets a stand-by title and the click ends with a beep, so a second click is
            // needed to attach.
            TitleFld()->setText(QStringLiteral("Untitled Picture"));
            Prompter::instance().beep();
            return;
        }
        // A picture that could not be written is not attached: it would name a file the folder lacks.
        if (!SavePicture())
            return;
        needToSavePasted = false;
    }
    const bool flag = showExplOnly()->isChecked();
    // At most one name is set, since dropClipsAndNames clears all three before new media sets its
    // own. After a paste, myPicName holds the name SavePicture really wrote, which is the one the
    // list must get.
    if (!myPicName.isEmpty()) {
        m_mediaMgr->appendItem(myPicName, flag);
    } else if (!myMovName.isEmpty()) {
        myMovieCtr()->MoviePlayer1()->Stop();
        m_mediaMgr->appendItem(myMovName, flag);
    } else if (!mySndName.isEmpty()) {
        StopSnd();
        m_mediaMgr->appendItem(mySndName, flag);
    }
    // This has to be asked before the names are cleared, because mediaWaits() looks at nothing
    // else.
    const bool appended = mediaWaits();
    myPicName.clear();
    myMovName.clear();
    mySndName.clear();
    m_itemOnScreen = appended;
    closeBtn()->show();
    chgBtn()->show();
    setVisibles(1);
    setBtnStates(false, QStringLiteral("Remove"));
    infoFld()->setPlainText(instructions());
}

void PictureScrn::cancelBtn_MouseUp()
{
    cancelBtn()->hndlMouseUp();
    // The button reads "Remove" both for a stored item and for waiting media, so the caption alone
    // cannot decide. If media waits, the click discards it and must not reach the list.
    const bool remove = cancelBtn()->myCaption == QLatin1String("Remove") && !mediaWaits();
    if (remove) {
        StopSnd();
        // The old item's warning goes first, so a warning found showing after removeItem() belongs
        // to the item that took its place.
        notFoundWarn()->hide();
        m_mediaMgr->removeItem();
        if (m_mediaMgr->position() >= 1) {
            // The item that became current is on screen: the button goes on removing it.
            const bool warned = !notFoundWarn()->isHidden();
            // setBtnStates hides the warning, so the line after it puts back what was read before.
            setBtnStates(false, QStringLiteral("Remove"));
            notFoundWarn()->setVisible(warned);
            closeBtn()->show();
            chgBtn()->show();
            infoFld()->setPlainText(instructions());
            return;
        }
        // The list reports no totals once its last item went.
        picPrevNext()->setMyDisplay(0, 0);
        setBtnStates(false, QStringLiteral("Cancel"));
    } else {
        // Media waiting to be attached is dropped; the stored list stays as it is.
        reInitVars();
        // Left set, this would make the next Attach try to save a picture that is no longer there.
        needToSavePasted = false;
        setBtnStates(false, QStringLiteral("Cancel"));
    }
    closeBtn()->show();
    chgBtn()->show();
    setVisibles(1);
    TitleFld()->clear();
    infoFld()->setPlainText(instructions());
}

void PictureScrn::closeBtn_MouseUp()
{
    closeBtn()->hndlMouseUp();
    close();
}

void PictureScrn::hearSndBtn_MouseUp()
{
    hearSndBtn()->hndlMouseUp();
    if (displaySnd.isNull())
        return;
    if (!m_sndPlayer) {
        m_sndPlayer = new MediaPlayer(this);
    }
    // Stopping and setting the file again makes each click play the current sound from
    // displaySnd.path, even if another item was played before.
    m_sndPlayer->stop();
    m_sndPlayer->setFile(displaySnd.path);
    m_sndPlayer->play();
}

// ---- New media -------------------------------------------------------------------

void PictureScrn::HndlBrowse()
{
    const QString path = Prompter::instance().openFile(
        QStringLiteral("Select a Sound"), QStringLiteral("Select a picture, sound, or video file."),
        MediaFiles::mediaFolder(), FileTypes1::dialogFilter(QStringLiteral("all_picts;all_video;all_audio")),
        QStringLiteral("Select"));
    // No file chosen: what was on screen and waiting stays as it was.
    if (path.isEmpty())
        return;
    openNew(path);
}

// Opens the first file of the drop and passes over the others. An address that is not a local file
// yields an empty path and ends in the same message as a missing file or a folder.
void PictureScrn::HndlDrop(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    const QUrl &first = urls.first();
    const QString path = first.isLocalFile() ? first.toLocalFile() : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // This overwrites the title of media that may still be waiting, which is why SavePicture
        // goes by myPicName first.
        TitleFld()->setText(QStringLiteral("File Not Found"));
        return;
    }
    openNew(path);
}

// Checks the type, the name and whether the file opens, then copies it, and only after that
// touches the media on screen. Each return of false therefore leaves the shown or waiting media as
// it was. On success the file is in the media folder but not yet in the list.
bool PictureScrn::openNew(const QString &path)
{
    const quint8 kind = gGetMediaTypeOfFile(path);
    if (kind == 0) {
        psNotRecognised();
        return false;
    }
    // The file keeps its name in the media folder and in the question's list, where a tab,
    // "^^" or a leading dot would change what the list says.
    if (!MediaStore::isSafeName(QFileInfo(path).fileName())) {
        gShowMsg(true, QStringLiteral("The name of this file cannot be used for a media file."),
                 QStringLiteral("Please rename it without tabs, \"^^\" or a leading dot, and try again."));
        return false;
    }
    // The file is opened before anything is copied, so a file that cannot be shown leaves no copy behind.
    mediaPicture picture;
    MediaClip clip;
    if (kind == 1) {
        picture = mediaPicture::open(path);
        if (picture.isNull() || myPicCtr()->scaledFor(picture).isNull()) {
            psCannotOpen(1);
            return false;
        }
    } else {
        // An exception while opening is treated like a null clip, so both end in the same message.
        try {
            clip = MediaFiles::openClip(path);
        } catch (...) {
            clip = MediaClip();
        }
        if (clip.isNull()) {
            psCannotOpen(kind);
            return false;
        }
    }

    const QString folder = MediaFiles::mediaFolder();
    // The lambda fills this local by reference and the next statement reads it, so runOffThread
    // must not return before the copy is done. An empty name afterwards means the copy failed.
    MediaStore::Import imported;
    MediaStore::runOffThread(QFileInfo(path).size(), [&] { imported = MediaStore::importFile(path, folder); });
    if (imported.name.isEmpty()) {
        infoFld()->setPlainText(psCopyFailedText());
        gShowMsg(true, QStringLiteral("Vendrel was unable to move the file to the default location."),
                 QStringLiteral("You may be able to move it manually."));
        return false;
    }

    // Whatever was on screen or waiting gives way to the new media.
    dropClipsAndNames();
    // A waiting paste is given up here. If the flag stayed set when a movie follows, Attach would
    // call SavePicture, which would set myPicName, and the picture branch would then win over the
    // movie.
    needToSavePasted = false;
    // The clip was opened from the file's original place; from here on it must play the copy in
    // the media folder.
    clip.path = QFileInfo(folder + u'/' + imported.name).absoluteFilePath();
    if (kind == 1) {
        displayPic = picture;
        myPicName = imported.name;
    } else if (kind == 2) {
        displayMov = clip;
        myMovName = imported.name;
    } else {
        displaySnd = clip;
        mySndName = imported.name;
    }
    showExplOnly()->setChecked(false);
    TitleFld()->setText(imported.name);
    QString info = waitingText();
    // The import may store the file under another name, and the user is told, because that is the
    // name the list will show.
    if (imported.name != QFileInfo(path).fileName())
        info += EOL + QStringLiteral("The media folder already holds another file named ") +
                QFileInfo(path).fileName() + QStringLiteral(", so this one was copied as ") + imported.name +
                QStringLiteral(".");
    infoFld()->setPlainText(info);
    showWaiting(kind);
    return true;
}

// Stops the players before their clips are cleared. Unlike reInitVars it leaves the panes and
// m_itemOnScreen alone, as showWaiting sets both right after.
void PictureScrn::dropClipsAndNames()
{
    myMovieCtr()->MoviePlayer1()->Stop();
    StopSnd();
    displayMov = MediaClip();
    displaySnd = MediaClip();
    myPicName.clear();
    myMovName.clear();
    mySndName.clear();
}

void PictureScrn::showWaiting(quint8 kind)
{
    // The check box now speaks for the waiting media, so it must not be written to the stored item
    // that is still current in the list.
    m_itemOnScreen = false;
    setBtnStates(true, QStringLiteral("Remove"));
    if (kind == 1)
        showPic();
    else if (kind == 2)
        showMovie();
    else
        showSnd();
    // Close and Change Name stay away until Attach or Remove settles the waiting media; those two
    // handlers show them again.
    closeBtn()->hide();
    chgBtn()->hide();
}

// Returns true even when the clipboard holds no picture, in which case nothing on screen changes.
bool PictureScrn::_EditPaste_Action()
{
    const QImage picture = QGuiApplication::clipboard()->image();
    if (!picture.isNull())
        HndlPaste(picture);
    return true;
}

void PictureScrn::HndlPaste(const QImage &picture)
{
    const QString proposal = TitleFld()->text().isEmpty() ? QStringLiteral("Untitled Picture") : TitleFld()->text();
    const QString answer =
        getStrInput::instance()->getInfo(QStringLiteral("Please provide a name for this picture."), proposal);
    // An empty answer ends the paste before anything on screen is replaced.
    if (answer.isEmpty())
        return;
    // The extension is added before the name is checked, so the check covers the name that will be
    // used: "map" is checked as "map.jpg".
    const QString name = psJpegName(answer);
    if (!MediaStore::isSafeName(name)) {
        psUnsafeName();
        return;
    }
    // The clipboard's picture takes the screen only now that it has a name.
    dropClipsAndNames();
    displayPic = mediaPicture::fromImage(picture);
    myPicName = name;
    TitleFld()->setText(name);
    // The picture exists only in memory until Attach calls SavePicture, so discarding it leaves no
    // file behind.
    needToSavePasted = true;
    infoFld()->setPlainText(waitingText());
    showWaiting(1);
}

bool PictureScrn::SavePicture()
{
    const QString folder = MediaFiles::mediaFolder();
    // The name the paste was given: the name field may since have been told of a failed drop.
    const QString wanted = myPicName.isEmpty() ? psJpegName(TitleFld()->text()) : myPicName;
    // The conditions run from left to right and stop at the first failure, so the lambda that
    // picks a name and writes the file runs only with a picture, an existing folder and a usable
    // name.
    const bool written = !displayPic.isNull() && !folder.isEmpty() && QFileInfo(folder).isDir() &&
                         MediaStore::isSafeName(wanted) && [&] {
                             const QString name = MediaStore::freeName(folder, wanted);
                             if (!MediaStore::writeJpeg(displayPic.image(), folder + u'/' + name))
                                 return false;
                             // The name is taken over only once the file is written. It can differ
                             // from the wanted one, and after a failure myPicName is unchanged, so
                             // Attach can be tried again.
                             myPicName = name;
                             return true;
                         }();
    if (!written) {
        gShowMsg(true, QStringLiteral("Vendrel was unable to save the picture in the media folder."),
                 QStringLiteral("Please check that the <Pictures_Movies_Sounds> folder exists and can be written to."));
        return false;
    }
    TitleFld()->setText(myPicName);
    return true;
}

// Renames the current list item by copying its file under the new name and pointing the list entry
// at the copy. The list, title and clips change only after the copy succeeded, so the earlier
// returns leave the item as it was.
void PictureScrn::hndlNameChange()
{
    const qint64 at = m_mediaMgr->position();
    if (at < 1)
        return;
    const QString oldName = m_mediaMgr->getMediaName();
    const QString answer =
        getStrInput::instance()->getInfo(QStringLiteral("Please provide a new name for this media."), oldName);
    if (answer.isEmpty())
        return;
    // The new name keeps the file's kind: its extension stays.
    QString newName = answer;
    // For "song.mp3" the answer "tune" becomes "tune.mp3", "tune.MP3" is kept, and "tune.wav"
    // becomes "tune.wav.mp3".
    const QString suffix = QFileInfo(oldName).suffix();
    if (!suffix.isEmpty() && !newName.endsWith(u'.' + suffix, Qt::CaseInsensitive))
        newName += u'.' + suffix;
    // Compared after the extension is added, so answering "song" for "song.mp3" counts as no
    // change and makes no copy.
    if (newName == oldName)
        return;
    if (!MediaStore::isSafeName(newName)) {
        psUnsafeName();
        return;
    }
    const QString folder = MediaFiles::mediaFolder();
    const QString oldPath = MediaFiles::pathInFolder(folder, oldName);
    if (oldPath.isEmpty() || !QFileInfo(oldPath).isFile()) {
        gShowMsg(true, QStringLiteral("The file ") + oldName + QStringLiteral(" is not in the media folder."),
                 QStringLiteral("A media file that cannot be found cannot be given a new name."));
        return;
    }
    // The old file stays: another question may name it.
    const QString target = MediaStore::freeName(folder, newName);
    int error = 0;
    // As in openNew, the result is read straight after the call, so the copy must have finished by
    // then; 0 means success.
    MediaStore::runOffThread(QFileInfo(oldPath).size(),
                             [&] { error = MediaStore::copyWithin(folder, oldName, target); });
    if (error != 0) {
        gShowMsg(true, QStringLiteral("Vendrel was unable to copy the file under its new name."),
                 QStringLiteral("Please check that the <Pictures_Movies_Sounds> folder can be written to."));
        return;
    }
    // When the item is not on screen the check box does not speak for it, so the mark already
    // stored in the list is kept.
    const bool flag = m_itemOnScreen ? showExplOnly()->isChecked() : m_mediaMgr->flags().at(at - 1);
    m_mediaMgr->setCurrentName(target, flag);
    TitleFld()->setText(target);
    const QString newPath = folder + u'/' + target;
    // A loaded clip follows the rename, so the next click on Hear Sound plays the file the list
    // now names.
    if (!displayMov.isNull())
        displayMov.path = newPath;
    if (!displaySnd.isNull())
        displaySnd.path = newPath;
}

// ---- Menu ------------------------------------------------------------------------

void PictureScrn::AddMenuHandlers()
{
    m_menuBar->setHandler(QStringLiteral("EditPaste"), [this] { return _EditPaste_Action(); });
    connect(m_menuBar, &NamedMenuBar::Event_EnableMenuItems, this, &PictureScrn::Event_EnableMenuItems);
    // The update comes after the connection so that Event_EnableMenuItems can already answer it.
    m_menuBar->updateMenuItems();
}

void PictureScrn::Event_EnableMenuItems()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may give no data at all, so the pointer is tested before it is asked for an
    // image; without one, Paste is disabled.
    if (QAction *a = m_menuBar->item(QStringLiteral("EditPaste")))
        a->setEnabled(data && data->hasImage());
}
