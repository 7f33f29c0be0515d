/*
 * Lets the user choose a backup folder, a frequency and the storage folders to copy, and writes
 * the choice into gPrefs. showMe opens the window and waits in a local event loop that closed()
 * ends. The constructor builds the controls, fills the frequency list and then loads the stored
 * values through scrnSetup, in that order. Saving goes from the button or the Return key through
 * validateEntries to saveSettings, which sets m_saved as the result for showMe. Frequencies are
 * handled by row number, so the popup and frequencies() have to stay in step.
 */
#include "maintenance/BUSettingsScrn.h"

#include "app/BackupRun.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/ControlMakers.h"
#include "maintenance/ModalRun.h"
#include "panels/PanelPictures.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

using namespace Globals;

namespace {
// A QPointer turns null when the window is destroyed, so no address of a deleted window is left
// behind here.
QPointer<BUSettingsScrn> g_buSettingsScrn;

const QColor kLabelColour(65, 117, 189);
const QString kResolve = QStringLiteral("Please resolve before continuing.");

QWidget *makeLocFld(QWidget *parent)
{
    QWidget *w = ControlMakers::field()(parent);
    auto *f = static_cast<QLineEdit *>(w);
    // The path can be changed only through the folder chooser, so what the field shows comes from
    // myBULocation.
    f->setReadOnly(true);
    // A path is long: the field shows its start, not where the cursor was left.
    f->setCursorPosition(0);
    return f;
}

QWidget *makeSaveBtn(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    // Drawn as the default button: Return presses it (see keyPressEvent).
    b->setDefault(true);
    return b;
}

// Index 1 gives "BUItems1", the name under which the constructor builds that box.
QString itemName(int index)
{
    return QStringLiteral("BUItems") + QString::number(index);
}
} // namespace

const QList<double> &BUSettingsScrn::frequencies()
{
    // Row for row the partner of the popup: None, Every Hour, Every Day, Every Week, Every 30
    // Days. A new choice needs an entry at the same position in both.
    static const QList<double> seconds = {0, 3600, 86400, 604800, 2592000};
    return seconds;
}

BUSettingsScrn *BUSettingsScrn::instance(QWidget *parent)
{
    return oneAtATime(g_buSettingsScrn, [parent] { return new BUSettingsScrn(parent); });
}

bool BUSettingsScrn::showMe(QWidget *parent)
{
    // Held in a QPointer because the window may be destroyed while showMe waits.
    QPointer<BUSettingsScrn> w = instance(parent);
    if (w->m_loop) { // already showing: brought forward, its own caller waits for it
        w->raise();
        w->activateWindow();
        // False here says only that this call saved nothing; the caller already waiting gets the
        // real result.
        return false;
    }
    ModalRun::showAndWait(w, w->m_loop);
    // The pointer is tested first: a window destroyed during the wait counts as not saved.
    return w && w->m_saved;
}

BUSettingsScrn::BUSettingsScrn(QWidget *parent)
    : VendrelWindow(
          "BUSettingsScrn",
          [] {
              Frame f;
              f.kind = Kind::Sheet;
              f.title = QStringLiteral("Backup Settings");
              f.size = QSize(600, 342);
              f.minSize = f.size;
              f.minimiseBox = false;
              f.maximiseBox = false;
              // A sheet over the preferences: no title bar; "Save" and Escape are the ways out.
              f.titleBar = false;
              return f;
          }(),
          parent)
{
    const QString none;
    const auto label = ControlMakers::label(Qt::AlignLeft, kLabelColour);
    // The accessors below find the controls by these names, so a name changed here must be changed
    // there too.
    buildControls({
        {"Label1", label, QRect(30, 35, 160, 20), Lock::TopLeft, QStringLiteral("Backup Location")},
        {"setLocBtn", make<QPushButton>(), QRect(242, 35, 80, 20), Lock::TopLeft, QStringLiteral("Set...")},
        {"showLocFld", makeLocFld, QRect(30, 67, 540, 22)},
        {"Label2", label, QRect(30, 115, 160, 20), Lock::TopLeft, QStringLiteral("Backup Frequency")},
        {"freqPopup", make<QComboBox>(), QRect(240, 115, 120, 20)},
        {"Label3", label, QRect(30, 185, 189, 20), Lock::TopLeft, QStringLiteral("Folders to Include in Backup")},
        {"BUItems0", make<QCheckBox>(), QRect(242, 185, 149, 20), Lock::TopLeft, QStringLiteral("Data Folder")},
        {"BUItems1", make<QCheckBox>(), QRect(242, 220, 149, 20), Lock::TopLeft, QStringLiteral("Quizzes Folder")},
        {"BUItems2", make<QCheckBox>(), QRect(242, 255, 210, 20), Lock::TopLeft,
         QStringLiteral("Pictures_Movies_Sounds")},
        {"saveBtn", makeSaveBtn, QRect(483, 300, 80, 20), Lock::TopLeft, QStringLiteral("Save")},
    });
    for (int i = 0; i < 3; ++i)
        BUItems(i)->setChecked(true);
    // "None" goes in first and takes row 0, the row with 0 seconds; freqPopup_Open appends the
    // other four.
    freqPopup()->addItem(QStringLiteral("None"));
    freqPopup_Open();
    connect(setLocBtn(), &QPushButton::clicked, this, &BUSettingsScrn::setLocBtn_Action);
    connect(saveBtn(), &QPushButton::clicked, this, &BUSettingsScrn::saveBtn_Action);
    // Comes last, since it selects a row of the filled popup and writes into the finished
    // controls.
    scrnSetup();
}

QLabel *BUSettingsScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QPushButton *BUSettingsScrn::setLocBtn() const
{
    return control<QPushButton>(QStringLiteral("setLocBtn"));
}
QLineEdit *BUSettingsScrn::showLocFld() const
{
    return control<QLineEdit>(QStringLiteral("showLocFld"));
}
QLabel *BUSettingsScrn::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
QComboBox *BUSettingsScrn::freqPopup() const
{
    return control<QComboBox>(QStringLiteral("freqPopup"));
}
QLabel *BUSettingsScrn::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}
QCheckBox *BUSettingsScrn::BUItems(int index) const
{
    return control<QCheckBox>(itemName(index));
}
QPushButton *BUSettingsScrn::saveBtn() const
{
    return control<QPushButton>(QStringLiteral("saveBtn"));
}

void BUSettingsScrn::freqPopup_Open()
{
    for (const char *row : {"Every Hour", "Every Day", "Every Week", "Every 30 Days"})
        freqPopup()->addItem(QString::fromLatin1(row));
}

void BUSettingsScrn::scrnSetup()
{
    // A stored location that no longer leads to a folder counts as none.
    myBULocation = gPrefs ? gPrefs->getBackupLocation() : QString();
    if (!myBULocation.isEmpty() && !QFileInfo(myBULocation).isDir())
        myBULocation.clear();
    showLocFld()->setText(myBULocation.isEmpty() ? QStringLiteral("Not Set*") : QDir::toNativeSeparators(myBULocation));
    showLocFld()->setCursorPosition(0);
    if (!myBULocation.isEmpty())
        setLocBtn()->setText(QStringLiteral("Change..."));

    // The stored seconds must equal an entry exactly: 604800 gives row 3, "Every Week", while 5000
    // gives -1.
    int row = gPrefs ? int(frequencies().indexOf(gPrefs->prBUFreq)) : 0;
    // A negative row can only come from the search above, so gPrefs is not null inside this
    // branch.
    if (row < 0) {
        // A frequency the window cannot show is no schedule at all, from now on.
        gPrefs->prBUFreq = 0;
        row = 0;
    }
    freqPopup()->setCurrentIndex(row);

    // Three decimal digits hold the three boxes: hundreds for data, tens for quizzes, ones for
    // media. 101 checks data and media: 101 is at least 100, the remaining 1 is below 10, and 101
    // is odd. Without preferences all three are checked.
    const int v = gPrefs ? gPrefs->prBUItems : 111;
    BUItems(0)->setChecked(v >= 100);
    BUItems(1)->setChecked((v >= 100 ? v - 100 : v) >= 10);
    BUItems(2)->setChecked(v % 2 == 1);
}

void BUSettingsScrn::setLocBtn_Action()
{
    // The chooser opens at the current location, or at the root of the file system when there is
    // none.
    const QString start = myBULocation.isEmpty() ? QDir::rootPath() : myBULocation;
    const QString chosen = Prompter::instance().chooseFolder(
        QStringLiteral("Set The Backup Location"),
        QStringLiteral("Select the directory where the backed up folders should be stored."), start,
        QStringLiteral("Select"));
    // Cancelled: the location and the path shown stay as they were.
    if (chosen.isEmpty())
        return;
    // Kept as a clean absolute path with forward slashes; only the text in the field uses the
    // platform's separators.
    myBULocation = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    showLocFld()->setText(QDir::toNativeSeparators(myBULocation));
    showLocFld()->setCursorPosition(0);
}

// Shows its own message and returns false at the first problem found, so the user sees one message
// at a time.
bool BUSettingsScrn::validateEntries()
{
    // A location that would back the folders up into themselves is refused with
    // any frequency: "Backup Data Now" would use it too.
    if (!myBULocation.isEmpty() && gPrefs) {
        const QString problem = BackupRun::locationProblem(myBULocation, *gPrefs);
        if (!problem.isEmpty()) {
            gShowMsg(true, problem, kResolve);
            return false;
        }
    }
    // With "None" chosen, or no row at all, a missing location and unchecked boxes are accepted,
    // because no scheduled backup depends on them.
    if (freqPopup()->currentIndex() <= 0)
        return true;
    if (myBULocation.isEmpty()) {
        gShowMsg(true, QStringLiteral("The backup location is not correctly set."), kResolve);
        return false;
    }
    for (int i = 0; i < 3; ++i)
        if (BUItems(i)->isChecked())
            return true;
    gShowMsg(true, QStringLiteral("Please set at least 1 folder to be backed up"), kResolve);
    return false;
}

void BUSettingsScrn::saveSettings()
{
    // Nothing is written before the checks have passed, so a refusal leaves the preferences and
    // the open window as they were.
    if (!validateEntries() || !gPrefs)
        return;
    gPrefs->prBULocation = myBULocation.isEmpty() ? QString() : gPrefs->createGSI(myBULocation);
    // A popup without a current row reports -1, which is raised to row 0 and stored as no
    // schedule.
    gPrefs->prBUFreq = frequencies().value(qMax(0, freqPopup()->currentIndex()));
    // The counterpart of the reading in scrnSetup: data and media checked give 100 + 0 + 1 = 101.
    gPrefs->prBUItems = 100 * BUItems(0)->isChecked() + 10 * BUItems(1)->isChecked() + BUItems(2)->isChecked();
    // The schedule counts from now.
    gPrefs->prBULast = vdrPrefs::todaySeconds();
    // This is what showMe returns; leaving by Escape never reaches this line.
    m_saved = true;
    close();
}

void BUSettingsScrn::saveBtn_Action()
{
    saveSettings();
}

void BUSettingsScrn::paintContent(QPainter &g)
{
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage bkg = PanelPictures::picture(QStringLiteral("PlatnBkgNew"));
    // The picture is stretched over the whole content area whatever its proportions, hence the
    // smooth scaling set above.
    g.drawImage(content()->rect(), bkg, bkg.rect());
}

void BUSettingsScrn::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        // Goes through the button, so the keyboard and the mouse share one path with the same
        // checks.
        saveBtn()->click();
        return;
    case Qt::Key_Escape:
        // The sheet's way out without saving: nothing is stored.
        e->accept();
        close();
        return;
    default:
        VendrelWindow::keyPressEvent(e);
    }
}

void BUSettingsScrn::closed()
{
    // Ends the wait in showMe. The pointer is null when the window was obtained through instance()
    // and shown without showMe.
    if (m_loop)
        m_loop->quit();
}
