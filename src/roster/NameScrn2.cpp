/*
 * Edits the students of a class: a list pane on the left, and on the right a form that adds a
 * student or changes the selected one. The pane's signals drive the form, and the action button's
 * caption tells whether pressing it adds or edits. editDirty marks a form not yet stored; before
 * another student or class is taken, or the window closes, askSaveData settles it, and its callers
 * read the flag afterwards to learn the outcome. curID is the loaded student's number, or -1 for
 * none, and m_restoringSelection mutes selection events the form itself causes.
 */
#include "roster/NameScrn2.h"

#include "app/DBCtrl.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "app/PictureData.h"
#include "app/RecordSet.h"
#include "controls/PlusMinusContainer.h"
#include "controls/menus/MenuBar1.h"
#include "controls/newCnvBtn.h"
#include "controls/nwsLabel.h"
#include "controls/printingLB.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"
#include "platform/Keys.h"
#include "platform/Prompter.h"
#include "platform/widgets/Canvas.h"
#include "roster/PhotoCanvas.h"
#include "roster/RosterFile.h"
#include "roster/RosterLabel.h"
#include "roster/RosterPhoto.h"
#include "roster/RosterPictures.h"
#include "roster/nameListCtr.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>

using namespace Globals;

namespace {
QPointer<NameScrn2> g_nameScrn;

// These captions also serve as state: hndlActionBtn and respondToEnter compare the button's
// myCaption with them to choose between adding and editing. Set the caption from these constants,
// or the comparison fails.
const QString kAdd = QStringLiteral("Add Name");
const QString kEdit = QStringLiteral("Edit Name");
const unsigned kTopRight = Lock::Top | Lock::Right;

// The form's one-line fields: bordered, light grey, black text.
template <class Make> std::function<QWidget *(QWidget *)> formField(Make extra)
{
    return [extra](QWidget *parent) -> QWidget * {
        auto *f = new QLineEdit(parent);
        f->setStyleSheet(QStringLiteral("QLineEdit { background: #EFEFEF; color: black; border: 1px solid #8C8C8C; }"
                                        "QLineEdit:disabled { color: #808080; }"));
        f->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // What is typed or pasted is kept to the bound an imported field has.
        RosterFile::boundField(f);
        // Runs last, so a field's own settings win over the shared ones; pwFld uses it to hide its
        // text.
        extra(f);
        return f;
    };
}
auto plainField()
{
    return formField([](QLineEdit *) {});
}

} // namespace

NameScrn2 *NameScrn2::instance()
{
    return oneAtATime(g_nameScrn, [] { return new NameScrn2; });
}

// Stands in pwFld for a stored password. It is eight bullets whatever the password's length, so it
// does not give that length away, and passwordToStore compares the field against it.
QString NameScrn2::passwordMask()
{
    return QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
}

NameScrn2::NameScrn2()
    : VendrelWindow("NameScrn2", [] {
          Frame f{Kind::Document, QStringLiteral("Names and Classes Editor"), QSize(1240, 800)};
          f.minSize = QSize(1240, 800);
          f.showsStartOnClose = true;
          return f;
      }())
{
    m_menuBar = installMenuBar<MenuBar1>();
    const QString none;
    buildControls({
        {"myNameListCtr", make<nameListCtr>(), QRect(40, 20, 814, 734), Lock::All},
        {"actionBtn", make<newCnvBtn>(), QRect(963, 561, 160, 39), kTopRight, none, 0, false, false},
        {"cancelBtn", make<newCnvBtn>(), QRect(963, 620, 160, 39), kTopRight},
        {"curStudTitle1", make<Canvas>(), QRect(911, 20, 262, 38), kTopRight},
        {"enterNotice", rosterLabel(QColor(0xD9, 0x0F, 0x21), Qt::AlignCenter), QRect(911, 60, 262, 20), kTopRight,
         QStringLiteral("Please enter your information."), 0, false, false},
        {"FNameFld", plainField(), QRect(911, 82, 130, 22), kTopRight},
        {"FNameLbl", make<nwsLabel>(), QRect(926, 104, 100, 22), kTopRight},
        {"LNameFld", plainField(), QRect(1045, 82, 130, 22), kTopRight},
        {"LNameLbl", make<nwsLabel>(), QRect(1060, 104, 100, 22), kTopRight},
        {"photoCnv", make<PhotoCanvas>(), QRect(985, 296, 116, 140), kTopRight},
        {"photoLbl", rosterLabel(Qt::black, Qt::AlignCenter), QRect(993, 275, 100, 16), kTopRight,
         QStringLiteral("Photo"), 10},
        {"picPlus_Minus", make<PlusMinusContainer>(), QRect(1056, 440, 45, 22), kTopRight},
        {"pwFld", formField([](QLineEdit *f) { f->setEchoMode(QLineEdit::Password); }), QRect(993, 210, 100, 22),
         kTopRight},
        {"pwLbl", make<nwsLabel>(), QRect(989, 232, 108, 22), kTopRight},
        {"stNumFld", plainField(), QRect(913, 146, 260, 22), kTopRight},
        {"stNumLbl", make<nwsLabel>(), QRect(943, 168, 200, 22), kTopRight},
    });
    // The pane first, then the form in reading order.
    setTabOrder(myNameListCtr(), FNameFld());
    setTabOrder(FNameFld(), LNameFld());
    setTabOrder(LNameFld(), stNumFld());
    setTabOrder(stNumFld(), pwFld());

    FNameLbl()->SetMyText(QStringLiteral("First"));
    LNameLbl()->SetMyText(QStringLiteral("Last"));
    pwLbl()->SetMyText(QStringLiteral("Password [opt.]"));
    stNumLbl()->SetMyText(QStringLiteral("Unique Identifier [opt.]"));

    nameListCtr *pane = myNameListCtr();
    connect(pane, &nameListCtr::checkEditDirty, this, &NameScrn2::myNameListCtr_checkEditDirty);
    connect(pane, &nameListCtr::addNamePressed, this, &NameScrn2::myNameListCtr_addNamePressed);
    connect(pane, &nameListCtr::classSelected, this, &NameScrn2::myNameListCtr_classSelected);
    connect(pane, &nameListCtr::studentSelected, this, &NameScrn2::myNameListCtr_studentSelected);
    connect(actionBtn(), &newCnvBtn::MouseUp, this, &NameScrn2::actionBtn_MouseUp);
    connect(cancelBtn(), &newCnvBtn::Open, this, &NameScrn2::cancelBtn_Open);
    connect(cancelBtn(), &newCnvBtn::MouseUp, this, &NameScrn2::cancelBtn_MouseUp);
    connect(curStudTitle1(), &Canvas::Paint, this, &NameScrn2::curStudTitle1_Paint);
    connect(photoCnv(), &Canvas::Paint, this, &NameScrn2::photoCnv_Paint);
    connect(photoCnv(), &PhotoCanvas::DropObject, this, &NameScrn2::photoCnv_DropObject);
    connect(picPlus_Minus(), &PlusMinusContainer::PlusPressed, this, &NameScrn2::picPlus_Minus_PlusPressed);
    connect(picPlus_Minus(), &PlusMinusContainer::MinusPressed, this, &NameScrn2::picPlus_Minus_MinusPressed);
    // The event filter sees Enter before the field does. textEdited comes from the user's own
    // edits, not from setText or clear, so filling or emptying the form in code does not mark it
    // as changed.
    for (QLineEdit *f : fields()) {
        f->installEventFilter(this);
        // Typing, a paste or a cut: the form then holds a change not yet stored.
        connect(f, &QLineEdit::textEdited, this, [this] { editDirty = true; });
    }
    // The first edit by the user ends the mask: from then on the field's text is a password to
    // store, even if it happens to be the same eight bullets.
    connect(pwFld(), &QLineEdit::textEdited, this, [this] { m_pwMasked = false; });

    m_openTimer = new QTimer(this);
    m_openTimer->setObjectName(QStringLiteral("openTimer"));
    m_openTimer->setSingleShot(true);
    m_openTimer->setInterval(500);
    connect(m_openTimer, &QTimer::timeout, this, &NameScrn2::openTimer_Action);

    // The handlers need the menu bar and the pane, so both exist by now. The pane opens before
    // Event_Open sets curID to -1, so the form starts with no student whatever the pane did while
    // opening.
    AddMenuHandlers();
    pane->Event_Open();
    Event_Open();
    m_openTimer->start();
}

// ---- Controls ------------------------------------------------------------------------

nameListCtr *NameScrn2::myNameListCtr() const
{
    // This accessor and those below find a control by its buildControls name and type; a name
    // changed in one place must be changed in the other.
    return control<nameListCtr>(QStringLiteral("myNameListCtr"));
}
newCnvBtn *NameScrn2::actionBtn() const
{
    return control<newCnvBtn>(QStringLiteral("actionBtn"));
}
newCnvBtn *NameScrn2::cancelBtn() const
{
    return control<newCnvBtn>(QStringLiteral("cancelBtn"));
}
Canvas *NameScrn2::curStudTitle1() const
{
    return control<Canvas>(QStringLiteral("curStudTitle1"));
}
QLabel *NameScrn2::enterNotice() const
{
    return control<QLabel>(QStringLiteral("enterNotice"));
}
QLineEdit *NameScrn2::FNameFld() const
{
    return control<QLineEdit>(QStringLiteral("FNameFld"));
}
nwsLabel *NameScrn2::FNameLbl() const
{
    return control<nwsLabel>(QStringLiteral("FNameLbl"));
}
QLineEdit *NameScrn2::LNameFld() const
{
    return control<QLineEdit>(QStringLiteral("LNameFld"));
}
nwsLabel *NameScrn2::LNameLbl() const
{
    return control<nwsLabel>(QStringLiteral("LNameLbl"));
}
PhotoCanvas *NameScrn2::photoCnv() const
{
    return control<PhotoCanvas>(QStringLiteral("photoCnv"));
}
QLabel *NameScrn2::photoLbl() const
{
    return control<QLabel>(QStringLiteral("photoLbl"));
}
PlusMinusContainer *NameScrn2::picPlus_Minus() const
{
    return control<PlusMinusContainer>(QStringLiteral("picPlus_Minus"));
}
QLineEdit *NameScrn2::pwFld() const
{
    return control<QLineEdit>(QStringLiteral("pwFld"));
}
nwsLabel *NameScrn2::pwLbl() const
{
    return control<nwsLabel>(QStringLiteral("pwLbl"));
}
QLineEdit *NameScrn2::stNumFld() const
{
    return control<QLineEdit>(QStringLiteral("stNumFld"));
}
nwsLabel *NameScrn2::stNumLbl() const
{
    return control<nwsLabel>(QStringLiteral("stNumLbl"));
}

// The fields that share dirty tracking, the Enter key, clearing and enabling. A new text field
// must be added here to get all of that; the photo is handled apart.
QList<QLineEdit *> NameScrn2::fields() const
{
    return {FNameFld(), LNameFld(), stNumFld(), pwFld()};
}

// ---- Window events -------------------------------------------------------------------

void NameScrn2::Event_Open()
{
    curID = -1;
}

void NameScrn2::paintContent(QPainter &g)
{
    const int W = content()->width(), H = content()->height();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &bkg = RosterPictures::picture("CustomGrayBkg");
    g.drawImage(QRect(0, 0, W, H), bkg, bkg.rect());
    const QImage &band = RosterPictures::picture("NameBtnBkg");
    // Rows 22 to 25 of the picture, stretched to the full width, make a band four pixels high over
    // the top of the background.
    g.drawImage(QRect(0, 0, W, 4), band, QRect(0, 22, band.width(), 4));
}

bool NameScrn2::canClose()
{
    if (editDirty)
        askSaveData();
    // A save that failed keeps the window open with the form as typed.
    return !editDirty;
}

bool NameScrn2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *f = qobject_cast<QLineEdit *>(watched);
        if (f && fields().contains(f)) {
            const QString key = Keys::keyText(static_cast<QKeyEvent *>(event));
            if (gIsEnterKey(key)) {
                // Returning true ends the key here. Passed on, it could also reach keyPressEvent,
                // and one press would then act on the form twice.
                respondToEnter();
                return true;
            }
            // A key that changes nothing (Tab, Shift, an arrow) leaves nothing unsaved:
            // the field's textEdited marks what does.
        }
    }
    return VendrelWindow::eventFilter(watched, event);
}

void NameScrn2::keyPressEvent(QKeyEvent *e)
{
    if (gIsEnterKey(Keys::keyText(e))) {
        hndlActionBtn();
        e->accept();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

// ---- Menus ---------------------------------------------------------------------------

void NameScrn2::AddMenuHandlers()
{
    MenuBar1 *bar = m_menuBar;
    // Wraps a plain action in a handler that returns true. EditPaste is set without it because its
    // answer depends on what the clipboard holds.
    auto handle = [bar](const char *item, std::function<void()> run) {
        bar->setHandler(QString::fromLatin1(item), [run] {
            run();
            return true;
        });
    };
    nameListCtr *pane = myNameListCtr();
    handle("FileImportNames", [pane] { pane->importNames(); });
    handle("FileExportNames", [pane] { pane->exportNames(); });
    handle("FilePrint", [pane] { pane->doPrinting(); });
    handle("EditClear", [pane] { pane->hndlEditDelete(); });
    handle("FilePageSetup", [] { obtainPrinterSettings(); });
    handle("FileClose", [this] { close(); });
    handle("FileQuit", [this] { quitFromHere(); });
    bar->setHandler(QStringLiteral("EditPaste"), [this] {
        const QImage picture = RosterPhoto::fromMime(QGuiApplication::clipboard()->mimeData());
        if (picture.isNull())
            return false; // the focused field pastes the text
        setPhoto(picture);
        editDirty = true;
        return true;
    });
    handle("HelpHelp", [] { helpScrn2::showTopic(HelpTopic::CreatingClasses); });
    connect(bar, &NamedMenuBar::Event_EnableMenuItems, this, &NameScrn2::Event_EnableMenuItems);
    bar->updateMenuItems();
}

void NameScrn2::Event_EnableMenuItems()
{
    const bool hasClass = !myNameListCtr()->getCurClass().isEmpty();
    for (const char *item : {"FileImportNames", "FileExportNames", "FilePrint"})
        if (QAction *a = m_menuBar->item(QString::fromLatin1(item)))
            a->setEnabled(hasClass);
    if (QAction *a = m_menuBar->item(QStringLiteral("FilePrint")))
        a->setText(QStringLiteral("Print Class List"));
}

// ---- The pane's events -----------------------------------------------------------------

bool NameScrn2::myNameListCtr_checkEditDirty()
{
    if (!editDirty)
        return false;
    askSaveData();
    // Saved or discarded: the new class is taken; a failed save keeps the old one.
    return editDirty;
}

void NameScrn2::myNameListCtr_addNamePressed()
{
    FNameFld()->setFocus();
}

void NameScrn2::myNameListCtr_classSelected(const QString &className)
{
    // The name passed in decides only whether the button is to be shown. setBtn_FldStates asks the
    // pane itself for the current class, so the pane must have taken the new class before it emits
    // this signal.
    setBtn_FldStates(kAdd, !className.isEmpty());
}

void NameScrn2::myNameListCtr_studentSelected(qint64 number)
{
    hndlStudentSelected(number);
}

// ---- Buttons, title and photo ----------------------------------------------------------

void NameScrn2::actionBtn_MouseUp(int, int)
{
    actionBtn()->hndlMouseUp();
    hndlActionBtn();
}

void NameScrn2::cancelBtn_Open()
{
    cancelBtn()->setCaption(QStringLiteral("Close Screen"), false, 0, false);
}

void NameScrn2::cancelBtn_MouseUp(int, int)
{
    cancelBtn()->hndlMouseUp();
    close();
}

void NameScrn2::curStudTitle1_Paint(QPainter &g)
{
    const QImage &title = RosterPictures::picture("CurStudentNew");
    g.drawImage(QPoint(0, 0), title);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(16);
    g.setFont(f);
    g.setPen(QColor(0xF3, 0xF6, 0xFC));
    g.drawText(QRect(QPoint(0, 0), title.size()), Qt::AlignCenter, QStringLiteral("Student"));
}

void NameScrn2::photoCnv_Paint(QPainter &g)
{
    const int W = photoCnv()->width(), H = photoCnv()->height();
    if (!curPhoto.isNull()) {
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect(0, 0, W, H), curPhoto, curPhoto.rect());
        return;
    }
    g.setPen(Qt::black);
    // drawRect with a one-pixel line covers one pixel more than the size given, so W - 1 and H - 1
    // keep the right and bottom edges inside the canvas.
    g.drawRect(0, 0, W - 1, H - 1);
    // A grey that still reads on the window's light background.
    g.setPen(QColor(0x70, 0x70, 0x70));
    const QString hint = QStringLiteral("Drop image here.");
    // A wide system font would run past the frame: step it down until the hint fits.
    QFont f = g.font();
    // The font's own size is measured first and kept if it fits. Otherwise 13 is set and measured
    // in the next round, then 12, and so on down to 9, the smallest size tried. With the canvas
    // 116 wide, the hint may take 104 pixels; drawn from x = 8, it then leaves 4 at the right.
    for (int px = 13; px > 8 && QFontMetrics(f).horizontalAdvance(hint) > W - 12; --px)
        f.setPixelSize(px);
    g.setFont(f);
    g.drawText(QPointF(8, 60), hint);
}

// Puts a photo in the form and repaints it without touching editDirty. Loading a student uses it
// too, so the callers that act for the user set the flag themselves.
void NameScrn2::setPhoto(const QImage &photo)
{
    curPhoto = photo;
    photoCnv()->update();
}

void NameScrn2::photoCnv_DropObject(const QMimeData *data)
{
    const QImage picture = RosterPhoto::fromMime(data);
    if (picture.isNull()) {
        // Not a picture: the photo stays as it was.
        Prompter::instance().beep();
        return;
    }
    setPhoto(picture);
    editDirty = true;
}

void NameScrn2::picPlus_Minus_PlusPressed()
{
    const QString path =
        Prompter::instance().openFile(QStringLiteral("Select a Picture File to add"), QString(),
                                      QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                      FileTypes1::dialogFilter(FileTypes1::AllPicts().Name));
    if (path.isEmpty())
        return;
    const QImage picture = RosterPhoto::fromFile(path);
    if (picture.isNull()) {
        gShowMsg(true, QStringLiteral("That file is not a picture that can be used."),
                 QStringLiteral("The photo stays as it was."));
        return;
    }
    setPhoto(picture);
    editDirty = true;
}

void NameScrn2::picPlus_Minus_MinusPressed()
{
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral("Are you sure you wish to remove this student's picture?");
    q.explanation = QStringLiteral("Click cancel to leave the picture as is.");
    q.action = QStringLiteral("Delete");
    q.cancel = QStringLiteral("Cancel");
    if (Prompter::instance().ask(q) != Prompter::Action)
        return;
    // Only the form loses the picture for now. A save made after this finds curPhoto null and
    // passes on the "nopic2" picture in its place.
    setPhoto(QImage());
    editDirty = true;
}

void NameScrn2::openTimer_Action()
{
    // Runs once, half a second after the constructor starts the timer, so this work is done from
    // the event loop and not during construction.
    myNameListCtr()->AddDefClass();
}

// ---- The form ----------------------------------------------------------------------------

void NameScrn2::hndlStudentSelected(qint64 number)
{
    // A selection the form itself makes may be reported back here; that report must not reload the
    // fields or ask about saving again.
    if (m_restoringSelection)
        return;
    if (editDirty) {
        // Example: student 7 is loaded and changed, and 9 is clicked. If the save fails, the list
        // goes back to 7 and the typed text stays; if the change is stored or discarded, 9 is
        // selected again and loaded below.
        const qint64 previous = curID;
        askSaveData();
        if (editDirty) {
            // The save failed: the form stays as typed, and so does the list's selection.
            m_restoringSelection = true;
            myNameListCtr()->selectStudent(previous);
            m_restoringSelection = false;
            return;
        }
        if (number != -1) {
            // Storing a new student cleared the list's selection: the clicked row comes back.
            m_restoringSelection = true;
            myNameListCtr()->selectStudent(number);
            m_restoringSelection = false;
        }
    }
    editDirty = false;
    curID = number;
    if (number == -1) {
        // -1 means that no student is selected, so the form goes back to adding. The button is
        // hidden first, and setBtn_FldStates shows it again only if there is a class.
        clearAllFlds();
        actionBtn()->hide();
        setBtn_FldStates(kAdd, true);
        return;
    }
    const std::optional<RecordSet> row = DBCtrl::getStudentInfoFromID(number);
    if (!row)
        return;
    const RecordSet &st = *row;
    const QString pw = st.text(QStringLiteral("PW"));
    // setText does not raise textEdited, so loading a student leaves editDirty false; m_pwMasked
    // is set by hand below to match what the password field shows.
    FNameFld()->setText(st.text(QStringLiteral("FName")));
    LNameFld()->setText(st.text(QStringLiteral("LName")));
    stNumFld()->setText(st.text(QStringLiteral("UniqueID")));
    // A stored password is never shown back, only that there is one.
    pwFld()->setText(pw.isEmpty() ? QString() : passwordMask());
    m_pwMasked = !pw.isEmpty();
    setPhoto(PictureData::fromPng(st.field(QStringLiteral("StPic")).toByteArray()));
    photoLbl()->show();
    actionBtn()->show();
    setBtn_FldStates(kEdit, true);
}

// Asks whether to keep the form and leaves the outcome in editDirty: false after a save or a
// discard, true if the save did not go through, for instance because the first name is empty.
// Callers must read the flag and not assume success.
void NameScrn2::askSaveData()
{
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral("Would you like to save the current data before continuing?");
    q.explanation = QStringLiteral("If you don't save, your changes will be lost. ");
    q.action = QStringLiteral("Save Data");
    q.cancel = QStringLiteral("Discard Data");
    // Escape keeps the data.
    q.escape = Prompter::Action;
    if (Prompter::instance().ask(q) == Prompter::Action) {
        // Chosen by curID, not by the button's caption: -1 adds a new student, 12 updates student
        // 12. The edit is passed false so that it leaves the form filled and the list's selection
        // to the caller.
        if (curID < 1)
            hndlAddingStudent();
        else
            hndlEditingStudent(false);
        return;
    }
    clearAllFlds();
    editDirty = false;
}

void NameScrn2::hndlActionBtn()
{
    const QString caption = actionBtn()->myCaption;
    if (caption == kAdd)
        hndlAddingStudent();
    else if (caption == kEdit)
        hndlEditingStudent(true);
}

void NameScrn2::respondToEnter()
{
    // Checked before the caption, because without a class setBtn_FldStates hides the button and
    // leaves its caption as it was, so the caption says nothing about what Enter should do.
    if (myNameListCtr()->getCurClass().isEmpty()) {
        gShowMsg(false, QStringLiteral("Please select a class from the Class List."),
                 QStringLiteral("Your name will be added to that class."));
        return;
    }
    if (actionBtn()->myCaption == kAdd)
        hndlAddingStudent();
    else
        hndlEditingStudent(true);
}

// Gives the password only if the user touched it. An untouched mask gives nullopt, "abc" typed
// over it gives "abc", and a field the user emptied gives an empty string. The text alone would
// not do: eight bullets typed by the user would pass for the mask, so the flag counts too.
std::optional<QString> NameScrn2::passwordToStore() const
{
    if (m_pwMasked && pwFld()->text() == passwordMask())
        return std::nullopt;
    return pwFld()->text();
}

bool NameScrn2::hndlAddingStudent()
{
    if (FNameFld()->text().isEmpty()) {
        Prompter::instance().beep();
        gShowMsg(false, QStringLiteral("Please enter a name before proceeding."), QString());
        return false;
    }
    const QString className = myNameListCtr()->getCurClass();
    if (className.isEmpty()) {
        Prompter::instance().beep();
        gShowMsg(false, QStringLiteral("Please select a class from the list."), QStringLiteral("Then try again."));
        return false;
    }
    if (curPhoto.isNull())
        curPhoto = RosterPictures::picture("nopic2");
    const QString first = FNameFld()->text(), last = LNameFld()->text(), uid = stNumFld()->text();
    const qint64 n = DBCtrl::hndlAddName(first, last, uid, pwFld()->text(), className, curPhoto);
    if (n <= 0) {
        // Nothing was stored (the duplicate question's Cancel, or a failure shown):
        // the form keeps what was typed so the name can be changed.
        editDirty = true;
        return false;
    }
    // Cleared before the pane is told of the new name: a selection event raised by addName would
    // otherwise reach hndlStudentSelected with the form still marked as changed, and the user
    // would be asked to save it again.
    editDirty = false;
    myNameListCtr()->addName(first.trimmed(), last.trimmed(), uid, n);
    enterNotice()->hide();
    for (QLineEdit *f : fields())
        f->clear();
    m_pwMasked = false;
    FNameFld()->setFocus();
    // The class and the button's caption stay, so the next name can be typed at once; with curID
    // at -1, a save from askSaveData adds that name and does not change an earlier student.
    curID = -1;
    setPhoto(QImage());
    return true;
}

// Stores the form as a change to student curID. With reset true, from the button or Enter, it then
// empties the form and returns to adding; with false, from askSaveData, the fields and curID are
// kept.
bool NameScrn2::hndlEditingStudent(bool reset)
{
    if (FNameFld()->text().isEmpty()) {
        Prompter::instance().beep();
        gShowMsg(false, QStringLiteral("Please enter a name before proceeding."), QString());
        return false;
    }
    if (curPhoto.isNull())
        curPhoto = RosterPictures::picture("nopic2");
    const QString first = FNameFld()->text(), last = LNameFld()->text(), uid = stNumFld()->text();
    if (!DBCtrl::updateName(first, last, uid, passwordToStore(), myNameListCtr()->getCurClass(), curPhoto, curID)) {
        editDirty = true;
        return false;
    }
    editDirty = false;
    myNameListCtr()->editName(first.trimmed(), last.trimmed(), uid, curID);
    if (!reset) {
        // The password now stored is kept by the mask from here on.
        if (!pwFld()->text().isEmpty()) {
            pwFld()->setText(passwordMask());
            m_pwMasked = true;
        }
        return true;
    }
    for (QLineEdit *f : fields())
        f->clear();
    m_pwMasked = false;
    FNameFld()->setFocus();
    // hndlStudentSelected is muted for the selectStudent(-1) below, so what it would do is done by
    // hand here: an empty form, the kAdd caption and curID at -1.
    actionBtn()->setCaption(kAdd, true, 0, false);
    actionBtn()->update();
    curID = -1;
    setPhoto(QImage());
    m_restoringSelection = true;
    myNameListCtr()->selectStudent(-1);
    m_restoringSelection = false;
    return true;
}

// show counts only when a class is selected. Without one, the button is hidden and the fields are
// disabled whatever was asked, and the caption is left alone.
void NameScrn2::setBtn_FldStates(const QString &caption, bool show)
{
    const bool hasClass = !myNameListCtr()->getCurClass().isEmpty();
    if (hasClass) {
        actionBtn()->setCaption(caption, true, 0, false);
        actionBtn()->setVisible(show);
        actionBtn()->update();
    } else {
        actionBtn()->hide();
    }
    for (QLineEdit *f : fields())
        f->setEnabled(hasClass);
}

// Empties the form but leaves curID and editDirty to the caller: hndlStudentSelected sets both
// before the call, and askSaveData clears editDirty after it.
void NameScrn2::clearAllFlds()
{
    for (QLineEdit *f : fields())
        f->clear();
    m_pwMasked = false;
    setPhoto(QImage());
}
