/*
 * Shows the program's preferences as a sheet, loads them from gPrefs into the controls and writes
 * them back when the window closes. showMe waits in a local event loop until closed() quits it.
 * setBtns fills the controls and readBtns takes them over; both the save button and any other way
 * of closing go through readBtns before the settings file is written. The password field has two
 * states, told apart by m_passwordKept: it either stands for the stored password with a fixed mask
 * or holds newly entered text. prohibitChange mutes the test menu's handler while code changes the
 * menu.
 */
#include "maintenance/PrefScrn.h"
#include "app/App.h"
#include "app/Globals.h"
#include "app/StudentPassword.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "controls/menus/MenuBar1.h"
#include "controls/newCnvBtn.h"
#include "editor/editCatsScrn.h"
#include "help/HelpTopics.h"
#include "help/helpScrn2.h"
#include "maintenance/BUSettingsScrn.h"
#include "maintenance/ModalRun.h"
#include "model/vdrQuiz.h"
#include "platform/Prompter.h"
#include "scores/SetScaleScrn.h"
#include "styles/setStyleScrn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

using namespace Globals;

namespace {

QWidget *makePrefSmallBtn(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    // One flat bevel for the four small buttons, apart from the default push button.
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #8a9bc4; border-radius: 3px; background: #f4f7ff; "
                                    "padding: 0 4px; } QPushButton:pressed { background: #d5def5; }"));
    return b;
}

QWidget *makePwordFld(QWidget *parent)
{
    QWidget *w = ControlMakers::field(true)(parent);
    auto *f = static_cast<QLineEdit *>(w);
    // Asks input methods not to predict or remember what is typed here.
    f->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return f;
}

QWidget *makePrefInfoLabel(QWidget *parent)
{
    auto *l = static_cast<QLabel *>(ControlMakers::label(Qt::AlignLeft | Qt::AlignVCenter)(parent));
    return l;
}

QWidget *makePrefBox(QWidget *parent)
{
    return new QCheckBox(parent);
}

} // namespace

QString PrefScrn::passwordMask()
{
    // A fixed text, so its length tells nothing about the real password. It is not taken for a
    // password on saving, because readBtns skips the field while m_passwordKept is set.
    return QStringLiteral("********");
}

void PrefScrn::showMe(QWidget *parent)
{
    auto *w = new PrefScrn(parent);
    // The window deletes itself on closing, so w must not be used after this call.
    ModalRun::showAndWait(w, w->m_loop);
}

PrefScrn::PrefScrn(QWidget *parent)
    : VendrelWindow(
          "PrefScrn",
          [] {
              Frame f;
              f.kind = Kind::Sheet;
              f.title = QStringLiteral("Vendrel Preferences");
              f.size = QSize(800, 652);
              f.minSize = f.size;
              f.maxSize = f.size;
              f.resizable = false;
              f.closeBox = false;
              f.maximiseBox = false;
              // A sheet over the start window: no title bar, so none of its buttons either;
              // "Save" and Escape are the ways out.
              f.titleBar = false;
              return f;
          }(),
          parent)
{
    // Each showMe therefore builds a new window, which reads the preferences afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    m_menuBar = installMenuBar<MenuBar1>();
    const auto label = ControlMakers::label(Qt::AlignLeft | Qt::AlignVCenter);
    // The accessors below look the controls up by these names; the two lists must agree.
    buildControls({
        {"allowAddBtn", makePrefBox, QRect(40, 98, 460, 22), Lock::TopLeft,
         QStringLiteral("Allow students to add their own name to any class."), 12},
        {"StaticText2", label, QRect(40, 136, 167, 22), Lock::TopLeft, QStringLiteral("Administrative Password:"), 12},
        {"PwordFld", makePwordFld, QRect(226, 136, 100, 22), Lock::TopLeft, QString(), 12},
        {"clearBtn", makePrefSmallBtn, QRect(426, 136, 69, 20), Lock::TopLeft, QStringLiteral("Clear"), 10},
        {"saveBtn", make<newCnvBtn>(), QRect(635, 576, 120, 29)},
        {"defaultBtn", make<newCnvBtn>(), QRect(40, 576, 120, 29)},
        {"setStylBtn", make<newCnvBtn>(), QRect(40, 496, 160, 39)},
        {"setScaleBtn", make<newCnvBtn>(), QRect(320, 496, 160, 39)},
        {"keepWndCtrBtn", makePrefBox, QRect(40, 208, 455, 20), Lock::TopLeft,
         QStringLiteral("Keep 'Test Screen' center and use full screen when showing graphics"), 12},
        {"showAllTakesBtn", makePrefBox, QRect(40, 244, 455, 20), Lock::TopLeft,
         QStringLiteral("Include multiple takes when showing Class Details"), 12},
        {"setCatsBtn", make<newCnvBtn>(), QRect(600, 496, 160, 39)},
        {"fullScrnBtn", makePrefBox, QRect(40, 172, 455, 20), Lock::TopLeft,
         QStringLiteral("Use 'Full Screen' where appropriate")},
        {"hideShowBtn", makePrefSmallBtn, QRect(343, 136, 69, 20), Lock::TopLeft, QStringLiteral("Show"), 10},
        {"reqPWforPractice", makePrefBox, QRect(40, 352, 455, 20), Lock::TopLeft,
         QStringLiteral("Require Admin Password to set Practice Mode"), 12},
        {"DataLocInfo", makePrefInfoLabel, QRect(40, 388, 600, 16), Lock::TopLeft, QStringLiteral("Data Location Info"),
         10, true},
        {"openDataBtn", makePrefSmallBtn, QRect(657, 386, 112, 20), Lock::TopLeft, QStringLiteral("Open Data Folder"),
         10},
        {"muteSound", makePrefBox, QRect(40, 280, 455, 20), Lock::TopLeft, QStringLiteral("Mute sound effects"), 12},
        {"backupLocInfo", makePrefInfoLabel, QRect(40, 424, 600, 20), Lock::TopLeft,
         QStringLiteral("Backup Information"), 10},
        {"BULocationBtn", makePrefSmallBtn, QRect(657, 424, 112, 20), Lock::TopLeft, QStringLiteral("Backup Settings"),
         10},
        {"autoSelLbl", label, QRect(40, 60, 120, 20), Lock::TopLeft, QStringLiteral("Auto-Selected Test:"), 12},
        {"autoSelMenu", make<QComboBox>(), QRect(172, 60, 340, 20)},
        {"hideCategories", makePrefBox, QRect(40, 316, 455, 20), Lock::TopLeft,
         QStringLiteral("Hide categories from test takers."), 12},
    });
    QFont italic = DataLocInfo()->font();
    italic.setItalic(true);
    DataLocInfo()->setFont(italic);

    keepWndCtrBtn()->setToolTip(
        QStringLiteral("Unchecked: The 'Test Screen' will move to the side and share the screen when graphics are "
                       "shown.\nChecked: The 'Test Screen' will remain center, and the graphic will be shown full "
                       "screen covering the test question until closed."));
    showAllTakesBtn()->setToolTip(
        QStringLiteral("Unchecked: Only the LAST take is displayed when a student has multiple takes of a quiz.\n"
                       "Checked: All takes are shown and included in the class averages."));

    saveBtn()->setCaption(QStringLiteral("Save"), true, 0, false);
    defaultBtn()->setCaption(QStringLiteral("Use Defaults"), false, 0, false);
    setStylBtn()->setCaption(QStringLiteral("Set Default Style"), false, 0, false);
    setScaleBtn()->setCaption(QStringLiteral("Set Grading Scale"), false, 0, false);
    setCatsBtn()->setCaption(QStringLiteral("Edit Category Sets"), false, 0, false);

    // Tab order follows the creation order; the painted buttons take no focus.
    QWidget *previous = nullptr;
    // Each control is linked to the one before it, so a new control needs a place in this list to
    // take its turn with the Tab key.
    for (QWidget *w : std::initializer_list<QWidget *>{
             allowAddBtn(), PwordFld(), clearBtn(), keepWndCtrBtn(), showAllTakesBtn(), fullScrnBtn(), hideShowBtn(),
             reqPWforPractice(), openDataBtn(), muteSound(), BULocationBtn(), autoSelMenu(), hideCategories()}) {
        w->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    // In this and the next four connections the button deals with its own release first, so that
    // is done before an action closes this window or opens another.
    connect(saveBtn(), &newCnvBtn::MouseUp, this, [this] {
        saveBtn()->hndlMouseUp();
        hndlSaving();
    });
    connect(defaultBtn(), &newCnvBtn::MouseUp, this, [this] {
        defaultBtn()->hndlMouseUp();
        defaultBtn_MouseUp();
    });
    connect(setStylBtn(), &newCnvBtn::MouseUp, this, [this] {
        setStylBtn()->hndlMouseUp();
        setStylBtn_MouseUp();
    });
    connect(setScaleBtn(), &newCnvBtn::MouseUp, this, [this] {
        setScaleBtn()->hndlMouseUp();
        setScaleBtn_MouseUp();
    });
    connect(setCatsBtn(), &newCnvBtn::MouseUp, this, [this] {
        setCatsBtn()->hndlMouseUp();
        setCatsBtn_MouseUp();
    });
    // toggled also fires when code changes a box, so loading the preferences through setBtns
    // applies the mutual exclusion of these two boxes just as a click does.
    connect(keepWndCtrBtn(), &QCheckBox::toggled, this, &PrefScrn::keepWndCtrBtn_Action);
    connect(fullScrnBtn(), &QCheckBox::toggled, this, &PrefScrn::fullScrnBtn_Action);
    connect(hideShowBtn(), &QPushButton::clicked, this, &PrefScrn::hideShowBtn_Action);
    connect(clearBtn(), &QPushButton::clicked, this, &PrefScrn::clearBtn_Action);
    connect(openDataBtn(), &QPushButton::clicked, this, &PrefScrn::openDataBtn_Action);
    connect(BULocationBtn(), &QPushButton::clicked, this, &PrefScrn::BULocationBtn_Action);
    // A typed character ends the mask: from then on the field holds what is typed.
    connect(PwordFld(), &QLineEdit::textEdited, this, [this] { m_passwordKept = false; });
    connect(autoSelMenu(), &QComboBox::currentIndexChanged, this, &PrefScrn::autoSelMenu_Change);

    m_menuBar->setHandler(QStringLiteral("HelpHelp"), [] {
        helpScrn2::showTopic(HelpTopic::Preferences);
        return true;
    });
    // Quit waits until the preferences are saved.
    m_menuBar->setHandler(QStringLiteral("FileQuit"), [] { return true; });
    m_menuBar->updateMenuItems();

    // The menu must hold its entries before setBtns runs, because fillAutoSel looks for the stored
    // test among them.
    autoSelMenu_Open();
    setBtns();
}

QCheckBox *PrefScrn::allowAddBtn() const
{
    return control<QCheckBox>(QStringLiteral("allowAddBtn"));
}
QLabel *PrefScrn::StaticText2() const
{
    return control<QLabel>(QStringLiteral("StaticText2"));
}
QLineEdit *PrefScrn::PwordFld() const
{
    return control<QLineEdit>(QStringLiteral("PwordFld"));
}
QPushButton *PrefScrn::clearBtn() const
{
    return control<QPushButton>(QStringLiteral("clearBtn"));
}
newCnvBtn *PrefScrn::saveBtn() const
{
    return control<newCnvBtn>(QStringLiteral("saveBtn"));
}
newCnvBtn *PrefScrn::defaultBtn() const
{
    return control<newCnvBtn>(QStringLiteral("defaultBtn"));
}
newCnvBtn *PrefScrn::setStylBtn() const
{
    return control<newCnvBtn>(QStringLiteral("setStylBtn"));
}
newCnvBtn *PrefScrn::setScaleBtn() const
{
    return control<newCnvBtn>(QStringLiteral("setScaleBtn"));
}
QCheckBox *PrefScrn::keepWndCtrBtn() const
{
    return control<QCheckBox>(QStringLiteral("keepWndCtrBtn"));
}
QCheckBox *PrefScrn::showAllTakesBtn() const
{
    return control<QCheckBox>(QStringLiteral("showAllTakesBtn"));
}
newCnvBtn *PrefScrn::setCatsBtn() const
{
    return control<newCnvBtn>(QStringLiteral("setCatsBtn"));
}
QCheckBox *PrefScrn::fullScrnBtn() const
{
    return control<QCheckBox>(QStringLiteral("fullScrnBtn"));
}
QPushButton *PrefScrn::hideShowBtn() const
{
    return control<QPushButton>(QStringLiteral("hideShowBtn"));
}
QCheckBox *PrefScrn::reqPWforPractice() const
{
    return control<QCheckBox>(QStringLiteral("reqPWforPractice"));
}
QLabel *PrefScrn::DataLocInfo() const
{
    return control<QLabel>(QStringLiteral("DataLocInfo"));
}
QPushButton *PrefScrn::openDataBtn() const
{
    return control<QPushButton>(QStringLiteral("openDataBtn"));
}
QCheckBox *PrefScrn::muteSound() const
{
    return control<QCheckBox>(QStringLiteral("muteSound"));
}
QLabel *PrefScrn::backupLocInfo() const
{
    return control<QLabel>(QStringLiteral("backupLocInfo"));
}
QPushButton *PrefScrn::BULocationBtn() const
{
    return control<QPushButton>(QStringLiteral("BULocationBtn"));
}
QLabel *PrefScrn::autoSelLbl() const
{
    return control<QLabel>(QStringLiteral("autoSelLbl"));
}
QComboBox *PrefScrn::autoSelMenu() const
{
    return control<QComboBox>(QStringLiteral("autoSelMenu"));
}
QCheckBox *PrefScrn::hideCategories() const
{
    return control<QCheckBox>(QStringLiteral("hideCategories"));
}

// ---- Filling and reading -------------------------------------------------------------------

void PrefScrn::setBtns()
{
    // From here on gPrefs exists, which several of the handlers below rely on without testing it.
    if (!gPrefs)
        gPrefs = std::make_shared<vdrPrefs>();
    allowAddBtn()->setChecked(gPrefs->prAllowAddName);
    fillPassword();
    // The order settles a conflict: if both preferences are stored as true, this line checks the
    // full screen box, the next one checks keepWndCtrBtn, and its handler unchecks full screen
    // again. The second one wins.
    fullScrnBtn()->setChecked(gPrefs->prShowFullScreen);
    keepWndCtrBtn()->setChecked(gPrefs->prKeepWndCtr);
    showAllTakesBtn()->setChecked(gPrefs->prShowAllTakes);
    reqPWforPractice()->setChecked(gPrefs->prReqPracticePW);
    muteSound()->setChecked(gPrefs->prMuteSound);
    hideCategories()->setChecked(gPrefs->prHideCats);
    fillAutoSel();
    fillInfoLines();
}

void PrefScrn::fillPassword()
{
    // The stored password is never put into the field: a set one shows as the mask.
    m_passwordKept = gPrefs->hasAdminPassword();
    // setText does not emit textEdited, so writing the mask here leaves m_passwordKept as it was
    // just set.
    PwordFld()->setText(m_passwordKept ? passwordMask() : QString());
}

void PrefScrn::fillAutoSel()
{
    const QString name = gPrefs->showAutoSelPath();
    // Without this flag, selecting row 0 below could run autoSelMenu_Change and wipe the stored
    // test, for example when its file is missing from the list.
    prohibitChange = true;
    // Row 0, "None Selected", stays the choice when no test is stored or its name is not in the
    // menu.
    int row = 0;
    if (!name.isEmpty())
        for (int i = 0; i < autoSelMenu()->count(); ++i)
            if (autoSelMenu()->itemText(i) == name) {
                row = i;
                break;
            }
    autoSelMenu()->setCurrentIndex(row);
    prohibitChange = false;
}

void PrefScrn::fillInfoLines()
{
    const QString longVers = App::instance().getLongVers();
    const QString quizzes = gPrefs->getDefaultLocations(0);
    // absolutePath() of the quizzes folder is the folder that contains it: for
    // "/home/data/Quizzes" the line shows "/home/data".
    if (!quizzes.isEmpty() && QFileInfo(quizzes).isDir())
        DataLocInfo()->setText(longVers + QStringLiteral(" data is located at: ") +
                               QDir::toNativeSeparators(QFileInfo(quizzes).absolutePath()));
    else
        DataLocInfo()->setText(longVers + QStringLiteral(": Error in locating data folder."));

    const QString backup = gPrefs->getBackupLocation();
    // A location alone is not enough: with the frequency at "None" the line reads "Not Set*" even
    // though a folder has been chosen.
    if (gPrefs->prBUFreq > 0 && !backup.isEmpty())
        backupLocInfo()->setText(QDir::toNativeSeparators(backup));
    else
        backupLocInfo()->setText(QStringLiteral("Not Set*"));
}

// The result is the reverse of what one might expect: true means that something was refused and
// the user has been told, false that all values are now in gPrefs. Writing the file is left to the
// callers.
bool PrefScrn::readBtns()
{
    if (!gPrefs)
        gPrefs = std::make_shared<vdrPrefs>();
    // A typed password is hashed before anything is taken: where it cannot be, nothing is
    // saved, the stored one stays and the field stands for it again.
    if (!m_passwordKept) {
        // This is the one step here that can throw, so it comes before the first assignment to the
        // other preferences.
        try {
            // An emptied field is handed on as well, as an empty password.
            gPrefs->setAdminPassword(PwordFld()->text());
        } catch (const PasswordHashingError &e) {
            StudentPassword::tellRefused(e, QStringLiteral("The preferences were not saved, because the "
                                                           "administrator password cannot be stored on this "
                                                           "computer."));
            // Puts the field back to the stored state, so the rejected text is not tried again on
            // the next save.
            fillPassword();
            return true;
        }
    }
    gPrefs->prAllowAddName = allowAddBtn()->isChecked();
    gPrefs->prKeepWndCtr = keepWndCtrBtn()->isChecked();
    gPrefs->prShowFullScreen = fullScrnBtn()->isChecked();
    gPrefs->prShowAllTakes = showAllTakesBtn()->isChecked();
    gPrefs->prReqPracticePW = reqPWforPractice()->isChecked();
    // Tested after the password step, so a password typed in this same pass already counts. By now
    // the values above are in gPrefs, but both callers return without writing the file, and the
    // next pass reads the boxes again.
    if (gPrefs->prReqPracticePW && !gPrefs->hasAdminPassword()) {
        gShowMsg(true,
                 QStringLiteral("You have checked 'Require Admin Password to set Practice Mode' but have not set a "
                                "password"),
                 QStringLiteral("Please set a password or uncheck that option."));
        return true;
    }
    gPrefs->prMuteSound = muteSound()->isChecked();
    gPrefs->prHideCats = hideCategories()->isChecked();
    return false;
}

void PrefScrn::hndlSaving()
{
    // Refused: the window stays open for a correction.
    if (readBtns())
        return;
    gPrefs->saveLocalSettingsFile();
    // Set before close(), so that canClose does not read the controls and write the file a second
    // time.
    m_saved = true;
    // What is stored now is what the field stands for.
    fillPassword();
    close();
}

bool PrefScrn::canClose()
{
    // Any other way out (Escape, the program quitting) saves as "Save" does: the
    // window has nothing to cancel, and a failed check keeps it open.
    if (!m_saved) {
        // The refusal has already been explained to the user, so the window just stays open.
        if (readBtns())
            return false;
        gPrefs->saveLocalSettingsFile();
        m_saved = true;
        // A password just stored is replaced by the mask, so a return to the window does not hash
        // it once more.
        fillPassword();
    }
    // The settings are on disk by this point. The question below only decides whether the window
    // closes, and going back does not undo the save.
    if (gPrefs->hasAdminPassword())
        return true;
    Prompter::Question q;
    q.caution = true;
    q.message = QStringLiteral("You have not set a password. This will allow ALL users access to your data files.");
    q.explanation = QStringLiteral("To set a password now, click 'Go Back'");
    q.action = QStringLiteral("Continue");
    q.cancel = QStringLiteral("Go Back");
    // Escape in the question means "Go Back", so closing without a password takes a deliberate
    // "Continue".
    q.escape = Prompter::Cancel;
    if (Prompter::instance().ask(q) == Prompter::Action)
        return true;
    // Back in the window: a later close saves again with what is typed then.
    m_saved = false;
    return false;
}

void PrefScrn::closed()
{
    // Lets showAndWait return to showMe; the pointer is null if no one is waiting.
    if (m_loop)
        m_loop->quit();
}

// ---- Controls --------------------------------------------------------------------------------

void PrefScrn::keepWndCtrBtn_Action()
{
    // At most one of the two boxes can be checked. Unchecking the other one fires its handler,
    // which finds it unchecked and only enables this box, so the exchange ends after one round.
    if (keepWndCtrBtn()->isChecked())
        fullScrnBtn()->setChecked(false);
    fullScrnBtn()->setEnabled(!keepWndCtrBtn()->isChecked());
}

void PrefScrn::fullScrnBtn_Action()
{
    // Mirror image of keepWndCtrBtn_Action: while this box is checked, the other is unchecked and
    // disabled, and unchecking this one makes it available again.
    if (fullScrnBtn()->isChecked())
        keepWndCtrBtn()->setChecked(false);
    keepWndCtrBtn()->setEnabled(!fullScrnBtn()->isChecked());
}

void PrefScrn::hideShowBtn_Action()
{
    // Only the display changes, not the text. For a kept password the field holds the mask itself,
    // so "Show" reveals eight asterisks and not the stored password.
    const bool masked = PwordFld()->echoMode() == QLineEdit::Password;
    PwordFld()->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    hideShowBtn()->setText(masked ? QStringLiteral("Hide") : QStringLiteral("Show"));
}

void PrefScrn::clearBtn_Action()
{
    // clear() does not emit textEdited, so the flag has to be reset by hand. The stored password
    // stays until the next save, when readBtns hands over the empty text.
    m_passwordKept = false;
    PwordFld()->clear();
}

void PrefScrn::defaultBtn_MouseUp()
{
    // Changes gPrefs at once, while the settings file follows with the next save. As each way of
    // closing saves, the defaults cannot be dropped by leaving with Escape.
    gPrefs->initPrefs();
    // The reset passwords leave the keyring too when the preferences are saved.
    gPrefs->setAdminPassword(QString());
    gPrefs->setEmailPassword(QString());
    // Brings the controls into line with the reset values; otherwise the next readBtns would write
    // the old states of the boxes back.
    setBtns();
}

void PrefScrn::setStylBtn_MouseUp()
{
    setStyleScrn::instance()->exec();
}

void PrefScrn::setScaleBtn_MouseUp()
{
    SetScaleScrn::edit(this);
}

void PrefScrn::setCatsBtn_MouseUp()
{
    // The editor works on the current quiz's category set: with no quiz open, an empty one.
    if (!gCurQuiz)
        gCurQuiz = std::make_shared<vdrQuiz>(QStringLiteral("Untitled.vdr2"));
    // A quiz created just above remains the current quiz after the editor has closed.
    editCatsScrn::showMe(false, this);
}

void PrefScrn::BULocationBtn_Action()
{
    // Only the backup line follows the backup settings: what is typed here stays.
    BUSettingsScrn::showMe(this);
    // The result of showMe is not needed, because the line is rebuilt from gPrefs, which holds the
    // outcome whether or not anything was saved.
    fillInfoLines();
}

void PrefScrn::openDataBtn_Action()
{
    const QString quizzes = gPrefs->getDefaultLocations(0);
    // The same step up from the quizzes folder as in fillInfoLines, so the folder opened is the
    // one the info line names.
    const QString root = quizzes.isEmpty() ? QString() : QFileInfo(quizzes).absolutePath();
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        gShowMsg(true, QStringLiteral("Unable to locate the data folder."),
                 QStringLiteral("Please contact Norwend Software for assistance."));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(root));
}

void PrefScrn::autoSelMenu_Open()
{
    // Clearing the menu and adding its first entry both change the current index; the flag keeps
    // autoSelMenu_Change from taking that for a choice by the user.
    prohibitChange = true;
    autoSelMenu()->clear();
    // Takes row 0, which autoSelMenu_Change and fillAutoSel both treat as no test.
    autoSelMenu()->addItem(QStringLiteral("None Selected"));
    const QString quizzes = gPrefs ? gPrefs->getDefaultLocations(0) : QString();
    // Without a usable quizzes folder the menu offers "None Selected" alone.
    if (!quizzes.isEmpty() && QFileInfo(quizzes).isDir()) {
        // Takes the plain files of this one folder, sorted by name; the loop then keeps those
        // ending in ".vdr2" in any letter case.
        const QFileInfoList files = QDir(quizzes).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &f : files)
            if (f.fileName().endsWith(QLatin1String(".vdr2"), Qt::CaseInsensitive))
                autoSelMenu()->addItem(gStripFileExt(f.fileName()));
    }
    autoSelMenu()->setCurrentIndex(0);
    prohibitChange = false;
}

// Writes the choice into gPrefs immediately, as readBtns does not look at this menu; it reaches
// the file with the next save.
void PrefScrn::autoSelMenu_Change()
{
    if (prohibitChange || !gPrefs)
        return;
    const int row = autoSelMenu()->currentIndex();
    // Row 0 is "None Selected", and -1 means no row; both remove the stored test.
    if (row <= 0) {
        gPrefs->prAutoSelTest.clear();
        return;
    }
    const QString quizzes = gPrefs->getDefaultLocations(0);
    // The menu shows names without their extension, so it is added back: "Algebra" becomes
    // "Algebra.vdr2" in the quizzes folder.
    const QString file = quizzes.isEmpty() ? QString() : quizzes + '/' + autoSelMenu()->itemText(row) + ".vdr2";
    // The file may have been moved or deleted since the menu was filled. In that case the
    // preference keeps its earlier value.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        gShowMsg(true, QStringLiteral("That quiz can not be found in the default location."), QString());
        return;
    }
    gPrefs->prAutoSelTest = gPrefs->createGSI(file);
}

// ---- Window ------------------------------------------------------------------------------------

void PrefScrn::paintContent(QPainter &g)
{
    // Fills the whole content area with one pale blue.
    g.fillRect(content()->rect(), QColor(0xE4, 0xEC, 0xFF));
}

void PrefScrn::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        // Return works from any control that leaves the key unhandled, and takes the same path as
        // the save button.
        hndlSaving();
        return;
    case Qt::Key_Escape:
        // Escape closes as the close rules say: saved after the checks, or refused.
        e->accept();
        close();
        return;
    default:
        // Other keys keep the behaviour of the base window.
        VendrelWindow::keyPressEvent(e);
    }
}
