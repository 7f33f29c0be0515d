// ctest: waits
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "support/FolderListing.h"
#include "support/TestClock.h"

#include "app/App.h"
#include "app/BackupRun.h"
#include "app/Globals.h"
#include "app/copyThread.h"
#include "app/vdrPrefs.h"
#include "controls/ProgressWheel.h"
#include "maintenance/BUSettingsScrn.h"
#include "maintenance/backUpDlog.h"
#include "platform/widgets/Canvas.h"
#include "start/StartScrn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <sys/stat.h>

using namespace Globals;
using namespace FolderListing;

namespace {

// Results come in the order data, quizzes, media, so index 1 is the quizzes line that the failure
// test swaps for an error. The list of folder names below it is in alphabetical order instead, to
// match what entryNames() returns.
const QStringList kAllThree = {"Backup of VDR_Data was successful", "Backup of Quizzes was successful",
                               "Backup of Pictures_Movies_Sounds was successful"};
const QStringList kThreeFolders = {"Pictures_Movies_Sounds", "Quizzes", "VDR_Data"};
const QString kResolve = QStringLiteral("Please resolve before continuing.");
// In UTC, so the stamp does not depend on the machine's time zone: 2 March 2026, 09:30 is
// 1772443800 seconds since the epoch.
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);

// Empty parts are dropped, so blank lines between the results do not count in a comparison.
QStringList lines(const QString &text)
{
    return text.split('\n', Qt::SkipEmptyParts);
}

} // namespace

// Drives the backup window, the settings window and the start window against real folders under
// the test's home. The tests steer the application through gPrefs: they write the prBU… fields
// first, run a window, then read the fields and the folders back. Dialogs are answered and
// recorded by env->prompter, and the time comes from the test clock, so stamps can be compared
// exactly.
class TestBackupWindows : public WindowTest
{
    Q_OBJECT

    TestClock *m_clock = nullptr;

    // These indexes run quizzes, media, data. The check boxes and the digits of prBUItems run
    // data, quizzes, media, so an index from one cannot be used for the other.
    QString quizzes() { return gPrefs->getDefaultLocations(0); }
    QString media() { return gPrefs->getDefaultLocations(1); }
    QString data() { return gPrefs->getDefaultLocations(2); }
    QString location() { return env->home() + "/Backups"; }
    QString backupFolder() { return location() + "/Vendrel_Backup"; }

    // A few files in each storage folder, a backup location, and the three folders chosen.
    void fillStorage()
    {
        // The tree has a nested folder and files of different sizes. "Term 2" is used again by
        // name: the pipe is made in it, and it serves as a forbidden backup location.
        writeFile(quizzes() + "/Algebra.vdr2", "quiz one");
        writeFile(quizzes() + "/Term 2/Fractions.vdr2", QByteArray(50000, 'f'));
        writeFile(media() + "/cat.png", QByteArray(5000, '\x89'));
        writeFile(data() + "/Essays/Ann.vsy", "essay");
        // A failed QVERIFY here leaves this helper and not the test that called it; the failure is
        // still recorded.
        QVERIFY(QDir().mkpath(location()));
        gPrefs->prBULocation = gPrefs->createGSI(location());
        // A decimal number read as three switches: hundreds for data, tens for quizzes, ones for
        // media. 111 takes all three, 10 takes the quizzes alone.
        gPrefs->prBUItems = 111;
        gPrefs->prBULast = 0;
        // Cleared last, so a later check that it is true shows that the backup run set it.
        gPrefs->prefFileDirty = false;
    }

    // The open backup window once its run is over, or nullptr.
    backUpDlog *finishedBackup()
    {
        // Held in a QPointer because the window can be deleted while events are processed during
        // the wait.
        QPointer<backUpDlog> w = qobject_cast<backUpDlog *>(topWindow("backUpDlog"));
        if (!w)
            return nullptr;
        // The wait also ends when the window disappears, so a window that closed early gives
        // nullptr and not a dangling pointer. After a successful run the countdown is already
        // going, so callers should use the returned pointer promptly or guard it with a QPointer.
        if (!waitForEvent([&] { return !w || w->isFinished(); }) || !w)
            return nullptr;
        return w.data();
    }

    // Shows the settings window and runs steps on it; the window is closed afterwards
    // unless the steps closed it. Returns what showMe returned.
    bool withSettings(std::function<void(BUSettingsScrn *)> steps)
    {
        // The steps are registered before showMe() because that call returns only after the window
        // has closed. A failed check inside the steps leaves the lambda alone; the code after
        // withSettings() still runs.
        expectModal("BUSettingsScrn", [steps](QWidget *w) { steps(qobject_cast<BUSettingsScrn *>(w)); });
        return BUSettingsScrn::showMe();
    }

    QStringList rows(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

protected:
    // The clock is set first and renewToday() called after it; tests that advance the clock repeat
    // the pair in the same order.
    void setUpTest() override
    {
        m_clock = &TestClock::install();
        m_clock->setDate(kNow);
        renewToday();
    }

private Q_SLOTS:
    void backupRunsAndClosesItself();
    // Qt Test does not run a slot ending in _data as a test. It calls it before the test of the
    // same name, which then runs once for each row.
    void failureKeepsTheWindowOpen_data();
    void failureKeepsTheWindowOpen();
    void backupThatCannotStart_data();
    void backupThatCannotStart();
    void closingDuringTheCopyStopsSafely();
    void hourlyScheduleOpensWhenDue();

    void settingsWindowAsBuilt();
    void settingsLoadTheStoredValues_data();
    void settingsLoadTheStoredValues();
    void settingsCheckBeforeSaving_data();
    void settingsCheckBeforeSaving();
    void settingsLocationChooser();

    void backupFromTheStartWindow();
    void backupDueAtOpening();
};

// Follows one run through its stages: copying, results, countdown, window gone. A second run then
// shows that a finished backup can be repeated over its own copies.
void TestBackupWindows::backupRunsAndClosesItself()
{
    fillStorage();
    backUpDlog::showBackup();
    QPointer<backUpDlog> w = qobject_cast<backUpDlog *>(topWindow("backUpDlog"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), "Backing Up");
    QCOMPARE(w->content()->size(), QSize(364, 202));
    QVERIFY(w->windowFlags() & Qt::Tool);
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!w->bar());
    // The thread pointer is set while copying and null once the run is over, which is checked
    // again below.
    QVERIFY(w->buThread());
    // Copying: the banner, the wheel and the wait; results and Close come later.
    QCOMPARE(w->Label1()->text(), "Backing up your data...");
    QCOMPARE(w->Label2()->text(), "One Moment Please");
    QVERIFY(w->displayCnv()->isVisible() && w->ProgressWheel1()->isVisible());
    QVERIFY(!w->resultFld()->isVisible() && !w->CloseBtn()->isVisible());
    screenshot(w, "backUpDlog-copying");
    // A second request while the window is up brings the same window forward.
    backUpDlog::showBackup();
    QCOMPARE(backUpDlog::instance(), w.data());

    QCOMPARE(finishedBackup(), w.data());
    QCOMPARE(w->resultFld()->toPlainText(), BackupRun::resultsText(kAllThree));
    // The line above compares the window with the application's own formatter. This one spells the
    // text out, so a change in the formatter itself is noticed too.
    QCOMPARE(lines(w->resultFld()->toPlainText()), QStringList{"Results: "} + kAllThree);
    QCOMPARE(w->Label1()->text(), "Backup process completed.");
    QVERIFY(w->resultFld()->isVisible() && w->CloseBtn()->isVisible());
    QVERIFY(!w->displayCnv()->isVisible() && !w->ProgressWheel1()->isVisible());
    QVERIFY(!w->buThread());
    // The test clock stands still, so the stamp equals the start time exactly. Doubles are
    // compared with a relative tolerance of about 1e-12, roughly 0.002 at this size, so a stamp
    // one second off would still fail.
    QCOMPARE(gPrefs->prBULast, double(kNow.toSecsSinceEpoch()));
    QVERIFY(gPrefs->prefFileDirty);
    screenshot(w, "backUpDlog-results");

    QCOMPARE(entryNames(backupFolder()), kThreeFolders);
    QCOMPARE(listing(backupFolder() + "/Quizzes"), listing(quizzes()));
    QCOMPARE(listing(backupFolder() + "/Pictures_Movies_Sounds"), listing(media()));
    QVERIFY(QFileInfo(backupFolder() + "/VDR_Data/Essays/Ann.vsy").isFile());

    // The countdown, shortened: 5 down to 0, then the window goes.
    QStringList countdown;
    // Qt calls slots in the order they were connected. This one comes after the window's own, so
    // it reads the label already updated: the first tick turns 6 into 5, and that is the first
    // entry recorded.
    connect(w->closeTimer(), &QTimer::timeout, this, [&] {
        if (w)
            countdown << w->Label2()->text();
    });
    // The timer and its first caption are checked before the interval is changed, while the window
    // still shows its starting value.
    QVERIFY(w->closeTimer()->isActive());
    QCOMPARE(w->Label2()->text(), "Closing in 6 secs.");
    // Setting the interval of a running timer restarts it with the new value. The label drops by
    // one per tick whatever the interval, so the six ticks take about 60 ms.
    w->closeTimer()->setInterval(10);
    VTRY_VERIFY(!w);
    QCOMPARE(countdown, (QStringList{"Closing in 5 secs.", "Closing in 4 secs.", "Closing in 3 secs.",
                                     "Closing in 2 secs.", "Closing in 1 secs.", "Closing in 0 secs."}));
    QCOMPARE(entryNames(backupFolder()), kThreeFolders);
    QVERIFY(env->prompter.shown().isEmpty());

    // The next request is a new run, which replaces the copies.
    writeFile(quizzes() + "/New.vdr2", "new");
    backUpDlog::showBackup();
    backUpDlog *again = finishedBackup();
    QVERIFY(again);
    QCOMPARE(lines(again->resultFld()->toPlainText()), QStringList{"Results: "} + kAllThree);
    // Equal listings show that the new quiz arrived in the copy made by the second run.
    QCOMPARE(listing(backupFolder() + "/Quizzes"), listing(quizzes()));
    QCOMPARE(entryNames(backupFolder()), kThreeFolders);
    // "Close" ends the countdown at once.
    click(again->CloseBtn());
    VTRY_VERIFY(!topWindow("backUpDlog"));
}

// Both faults touch the quizzes alone, so the other two folders must still report success.
void TestBackupWindows::failureKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("line");
    QTest::newRow("no quizzes folder") << "missing"
                                       << "The Quiz Folder was not available at the correct location.";
    QTest::newRow("an item that cannot be copied") << "pipe"
                                                   << "There was an error when copying an item.";
}

void TestBackupWindows::failureKeepsTheWindowOpen()
{
    QFETCH(QString, fault);
    QFETCH(QString, line);
    fillStorage();
    backUpDlog::showBackup();
    backUpDlog *first = finishedBackup();
    QVERIFY(first);
    // The first window has to be gone before the next request, which would otherwise bring it
    // forward and start no new run.
    click(first->CloseBtn());
    VTRY_VERIFY(!topWindow("backUpDlog"));
    const QStringList older = listing(backupFolder() + "/Quizzes");
    // The clock does not move between the two runs, so both would write the same stamp. Resetting
    // it to 0 makes the later check prove that the failed run wrote its own.
    gPrefs->prBULast = 0;

    // Written after the listing of the older copy was taken. If the failing run replaced or partly
    // updated that copy, the new file could show up in it and the comparison below would differ.
    writeFile(quizzes() + "/New.vdr2", "new");
    if (fault == "missing")
        QVERIFY(QDir(quizzes()).removeRecursively());
    else // a pipe cannot be read as a file
        QCOMPARE(::mkfifo(QFile::encodeName(quizzes() + "/Term 2/pipe").constData(), 0644), 0);

    backUpDlog::showBackup();
    QPointer<backUpDlog> w = finishedBackup();
    QVERIFY(w);
    // The error takes the place of the quizzes line, and the media line after it shows that one
    // failed folder does not stop the rest.
    QCOMPARE(lines(w->resultFld()->toPlainText()), (QStringList{"Results: ", kAllThree[0], line, kAllThree[2]}));
    QVERIFY(!w->resultFld()->toPlainText().contains("Backup of Quizzes was successful"));
    // The older copy stays whole; nothing half-made is left beside it.
    QCOMPARE(listing(backupFolder() + "/Quizzes"), older);
    QCOMPARE(entryNames(backupFolder()), kThreeFolders);
    // The run reached its end: it is stamped.
    QCOMPARE(gPrefs->prBULast, double(kNow.toSecsSinceEpoch()));

    // No countdown: the window waits for the teacher.
    QVERIFY(!w->closeTimer()->isActive());
    QCOMPARE(w->Label2()->text(), "Some folders were not backed up.");
    QVERIFY(w->CloseBtn()->isVisible());
    // One row takes the picture, so the two rows do not write the same screenshot name.
    if (fault == "pipe")
        screenshot(w, "backUpDlog-failure");
    QTest::qWait(50); // it does not close in this time
    QVERIFY(w && w->isVisible());
    QTest::keyClick(w, Qt::Key_Escape);
    VTRY_VERIFY(!w);
}

// In the "where" column "root" stands for the folder that holds the quizzes: "root/Quizzes/Term 2"
// becomes that path plus "/Quizzes/Term 2". "gone" becomes a path that is never created.
void TestBackupWindows::backupThatCannotStart_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("message");
    QTest::newRow("no location") << ""
                                 << "You must designate a backup location to complete this operation.";
    QTest::newRow("a location that is gone") << "gone"
                                             << "You must designate a backup location to complete this operation.";
    QTest::newRow("the storage folder") << "root"
                                        << "The backup location cannot be inside the folders being backed up.";
    QTest::newRow("inside the quizzes") << "root/Quizzes/Term 2"
                                        << "The backup location cannot be inside the folders being backed up.";
}

// A refused backup must leave nothing behind: one message, no window, storage unchanged, no backup
// folder and no stamp.
void TestBackupWindows::backupThatCannotStart()
{
    QFETCH(QString, where);
    QFETCH(QString, message);
    fillStorage();
    const QString root = QFileInfo(quizzes()).path();
    QString path;
    if (where == "gone")
        path = env->home() + "/Unplugged";
    else if (where.startsWith("root"))
        path = root + where.mid(4);
    // The folder is made so that the refusal is about where it lies and not about its absence. It
    // is made before the listing is taken, so it does not count as a change.
    if (where.startsWith("root"))
        QVERIFY(QDir().mkpath(path));
    gPrefs->prBULocation = path.isEmpty() ? QString() : gPrefs->createGSI(path);
    const QStringList before = listing(root);

    backUpDlog::showBackup();
    QCOMPARE(env->prompter.messages(), QStringList{message});
    QCOMPARE(env->prompter.shown().first().explanation, "See the Preferences Screen.");
    QVERIFY(env->prompter.shown().first().caution);
    // Objects released with deleteLater() go away when control returns to an event loop, which has
    // not happened here. Sending the deferred deletes by hand lets the next check see the final
    // state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!topWindow("backUpDlog"));
    QCOMPARE(listing(root), before);
    // With no location the path would be "/Vendrel_Backup" at the top of the file system, which
    // says nothing about this test.
    if (!path.isEmpty())
        QVERIFY(!QFileInfo::exists(path + "/Vendrel_Backup"));
    // Still 0: a backup that could not start is not stamped, so a scheduled one stays due.
    QCOMPARE(gPrefs->prBULast, 0.0);
}

// Closes the window while the worker thread is copying, with an earlier complete copy in place to
// show whether the old state survives.
void TestBackupWindows::closingDuringTheCopyStopsSafely()
{
    fillStorage();
    // 10 selects the quizzes alone, which is why a single folder is expected in the backup at the
    // end.
    gPrefs->prBUItems = 10;
    backUpDlog::showBackup();
    backUpDlog *first = finishedBackup();
    QVERIFY(first);
    first->close();
    const QStringList older = listing(backupFolder() + "/Quizzes");
    // 3000 small files in 30 folders of 100, for example number 31 goes to many/1/q31.vdr2. The
    // copy needs enough work for the worker to be still running when it is checked below.
    for (int i = 0; i < 3000; ++i)
        writeFile(quizzes() + QString("/many/%1/q%2.vdr2").arg(i % 30).arg(i), "x");
    gPrefs->prBULast = 0;

    backUpDlog::showBackup();
    QPointer<backUpDlog> w = backUpDlog::instance();
    // A QPointer turns null when the thread object is deleted. It is checked directly after
    // close(), with no event processing between, so the stopping and deleting must happen inside
    // close() itself.
    QPointer<copyThread> worker = w->buThread();
    QVERIFY(worker && worker->isRunning());
    QTest::qWait(5);     // a moment into the run, wherever it stands then
    QVERIFY(w->close()); // the close box
    // The worker was stopped and waited for, never left running without its window.
    QVERIFY(!worker);
    VTRY_VERIFY(!w);
    // Unlike a run that ends with a failed folder, an interrupted run leaves the stamp alone.
    QCOMPARE(gPrefs->prBULast, 0.0);
    QCOMPARE(entryNames(backupFolder()), QStringList{"Quizzes"});
    // How far the copy gets in those few milliseconds varies, so two outcomes pass: the older copy
    // untouched or the new one complete. A mixture of the two fails.
    const QStringList now = listing(backupFolder() + "/Quizzes");
    QVERIFY(now == older || now == listing(quizzes()));
}

// Pins the limit: a backup is due when more than the interval has passed. After exactly 3600
// seconds it is not due; after 3601 it is.
void TestBackupWindows::hourlyScheduleOpensWhenDue()
{
    // The quiz editor's timer asks every minute under an hourly schedule.
    fillStorage();
    gPrefs->prBUFreq = 3600;
    gPrefs->prBULast = kNow.toSecsSinceEpoch();
    QVERIFY(!backUpDlog::backupIfDue());
    // The clock advances in milliseconds, while prBUFreq and prBULast count seconds.
    m_clock->advance(3600'000);
    renewToday();
    QVERIFY(!backUpDlog::backupIfDue());
    m_clock->advance(1'000);
    renewToday();
    QVERIFY(backUpDlog::backupIfDue());
    backUpDlog *w = finishedBackup();
    QVERIFY(w);
    // The stamp is the time of this run, 3601 seconds after the start, so the next hour counts
    // from here and the following request finds nothing due.
    QCOMPARE(gPrefs->prBULast, double(kNow.addSecs(3601).toSecsSinceEpoch()));
    QVERIFY(!backUpDlog::backupIfDue());
    QVERIFY(env->prompter.shown().isEmpty());
}

// Checks the window's fixed texts, sizes and starting state, with no location, no schedule and all
// three folders chosen.
void TestBackupWindows::settingsWindowAsBuilt()
{
    gPrefs->prBULocation.clear();
    gPrefs->prBUFreq = 0;
    gPrefs->prBUItems = 111;
    withSettings([this](BUSettingsScrn *w) {
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "Backup Settings");
        QCOMPARE(w->content()->size(), QSize(600, 342));
        QCOMPARE(w->windowModality(), Qt::WindowModal);
        QVERIFY(!w->bar());
        QCOMPARE(rows(w->freqPopup()), (QStringList{"None", "Every Hour", "Every Day", "Every Week", "Every 30 Days"}));
        QCOMPARE(w->freqPopup()->currentIndex(), 0);
        QCOMPARE(w->showLocFld()->text(), "Not Set*");
        QVERIFY(w->showLocFld()->isReadOnly());
        QCOMPARE(w->setLocBtn()->text(), "Set...");
        QCOMPARE(w->Label1()->text(), "Backup Location");
        QCOMPARE(w->Label2()->text(), "Backup Frequency");
        QCOMPARE(w->Label3()->text(), "Folders to Include in Backup");
        QCOMPARE(w->Label1()->palette().color(QPalette::WindowText), QColor(65, 117, 189));
        const QStringList boxes = {"Data Folder", "Quizzes Folder", "Pictures_Movies_Sounds"};
        // Each box is looked up both by its object name and through BUItems(i), so the two ways
        // must agree on the order data, quizzes, media.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(find<QCheckBox>(w, "BUItems" + QString::number(i))->text(), boxes[i]);
            QVERIFY(w->BUItems(i)->isChecked());
        }
        QCOMPARE(w->saveBtn()->text(), "Save");
        // The controls keep their places from the top left when the window grows.
        const QRect save = w->saveBtn()->geometry();
        screenshot(w, "BUSettingsScrn");
        w->resize(800, 500);
        VTRY_COMPARE(w->content()->width(), 800);
        QCOMPARE(w->saveBtn()->geometry(), save);
    });
}

// The digits are read from the left: 101 ticks data and media, 10 is 010 and ticks the quizzes, 1
// is 001 and ticks the media. Frequencies are in seconds, so a week is 7 × 86400 = 604800 and 30
// days are 2592000.
void TestBackupWindows::settingsLoadTheStoredValues_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<double>("freq");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<int>("row");
    QTest::newRow("101, every day") << 101 << 86400.0 << QList<bool>{true, false, true} << 2;
    QTest::newRow("10, every 30 days") << 10 << 2592000.0 << QList<bool>{false, true, false} << 4;
    QTest::newRow("0, every hour") << 0 << 3600.0 << QList<bool>{false, false, false} << 1;
    QTest::newRow("111, every week") << 111 << 604800.0 << QList<bool>{true, true, true} << 3;
    // A frequency the window has no row for is no schedule, even without saving.
    QTest::newRow("1, 7200 seconds") << 1 << 7200.0 << QList<bool>{false, false, true} << 0;
}

void TestBackupWindows::settingsLoadTheStoredValues()
{
    QFETCH(int, digits);
    QFETCH(double, freq);
    QFETCH(QList<bool>, ticks);
    QFETCH(int, row);
    QVERIFY(QDir().mkpath(location()));
    gPrefs->prBULocation = gPrefs->createGSI(location());
    gPrefs->prBUItems = digits;
    gPrefs->prBUFreq = freq;
    // An arbitrary old stamp that the test clock cannot produce, so any write to it would show.
    gPrefs->prBULast = 1234;
    const bool saved = withSettings([&](BUSettingsScrn *w) {
        QCOMPARE(w->showLocFld()->text(), QDir::toNativeSeparators(location()));
        QCOMPARE(w->setLocBtn()->text(), "Change...");
        QCOMPARE(w->freqPopup()->currentIndex(), row);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w->BUItems(i)->isChecked(), ticks[i]);
        // Changed, then closed without "Save" (Escape, as the sheet has no close box): nothing is stored.
        w->freqPopup()->setCurrentIndex(row == 1 ? 2 : 1);
        w->BUItems(0)->setChecked(!ticks[0]);
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isClosing());
    });
    QVERIFY(!saved);
    // Opening the window is enough to turn 7200 into 0. The frequencies that have a row come back
    // unchanged.
    QCOMPARE(gPrefs->prBUFreq, row == 0 ? 0.0 : freq);
    QCOMPARE(gPrefs->prBUItems, digits);
    QCOMPARE(gPrefs->prBULast, 1234.0);
    QCOMPARE(gPrefs->getBackupLocation(), location());
}

// The rows also fix the order of the checks: with neither a location nor a folder chosen, the
// location is reported first. The stored digits matter for the rows that save; the test returns
// before reading them in the others.
void TestBackupWindows::settingsCheckBeforeSaving_data()
{
    QTest::addColumn<QString>("where"); // "" none, "home" a folder of its own, "root…" in the storage
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<int>("storedDigits");
    const QList<bool> none = {false, false, false};
    QTest::newRow("none needs nothing") << "" << 0 << none << "" << 0;
    QTest::newRow("a schedule needs a location first")
        << "" << 3 << none << "The backup location is not correctly set." << 0;
    QTest::newRow("then a folder") << "home" << 2 << none << "Please set at least 1 folder to be backed up" << 0;
    QTest::newRow("every week, quizzes only") << "home" << 3 << QList<bool>{false, true, false} << "" << 10;
    QTest::newRow("every hour, data and media") << "home" << 1 << QList<bool>{true, false, true} << "" << 101;
    QTest::newRow("inside the storage folder")
        << "root/Backups" << 2 << QList<bool>{true, true, true}
        << "The backup location cannot be inside the folders being backed up." << 0;
    // "None" as the frequency lifts the need for a location, but a location that was chosen is
    // still checked.
    QTest::newRow("inside the media, even with none")
        << "root/Pictures_Movies_Sounds/Keep" << 0 << none
        << "The backup location cannot be inside the folders being backed up." << 0;
}

void TestBackupWindows::settingsCheckBeforeSaving()
{
    QFETCH(QString, where);
    QFETCH(int, row);
    QFETCH(QList<bool>, ticks);
    QFETCH(QString, message);
    QFETCH(int, storedDigits);
    // Known starting values, so that a refused save can be shown to have left them alone.
    gPrefs->prBULocation.clear();
    gPrefs->prBUFreq = 0;
    gPrefs->prBUItems = 111;
    gPrefs->prBULast = 1234;
    const QString root = QFileInfo(quizzes()).path();
    QString path;
    if (where == "home")
        path = location();
    else if (where.startsWith("root"))
        path = root + where.mid(4);
    if (!path.isEmpty()) {
        QVERIFY(QDir().mkpath(path));
        // The answer is queued before the window opens; the click on the location button then
        // receives it. Rows without a path queue nothing and skip that click.
        env->prompter.queuePath(path);
    }

    const bool saved = withSettings([&](BUSettingsScrn *w) {
        if (!path.isEmpty())
            click(w->setLocBtn());
        w->freqPopup()->setCurrentIndex(row);
        for (int i = 0; i < 3; ++i)
            w->BUItems(i)->setChecked(ticks[i]);
        // Return presses "Save".
        QTest::keyClick(w, Qt::Key_Return);
        if (message.isEmpty()) {
            QVERIFY(w->isClosing());
            return;
        }
        // A refused save keeps the window open with its message, so the steps close it themselves
        // and showMe() returns false.
        QVERIFY(!w->isClosing());
        QCOMPARE(env->prompter.messages(), QStringList{message});
        QCOMPARE(env->prompter.shown().last().explanation, kResolve);
        QVERIFY(env->prompter.shown().last().caution);
        // Matches a single refused row, the one with a location and no folder ticked.
        if (row == 2 && where == "home")
            screenshot(w, "BUSettingsScrn-chosen");
        w->close();
    });
    QCOMPARE(saved, message.isEmpty());
    if (!message.isEmpty()) {
        QCOMPARE(gPrefs->prBULocation, QString());
        QCOMPARE(gPrefs->prBUItems, 111);
        QCOMPARE(gPrefs->prBULast, 1234.0);
        return;
    }
    // The folder chooser may have been shown, but it is not counted here: messages() holds the
    // alerts, while shown() holds the choosers as well.
    QCOMPARE(env->prompter.messages(), QStringList());
    QCOMPARE(gPrefs->getBackupLocation(), path);
    // The table of frequencies has the same order as the rows of the popup, so one index serves
    // both.
    QCOMPARE(gPrefs->prBUFreq, BUSettingsScrn::frequencies()[row]);
    QCOMPARE(gPrefs->prBUItems, storedDigits);
    // Saving stamps the current time in place of 1234, so a new schedule counts its first interval
    // from the moment of saving.
    QCOMPARE(gPrefs->prBULast, double(kNow.toSecsSinceEpoch()));
}

void TestBackupWindows::settingsLocationChooser()
{
    gPrefs->prBULocation.clear();
    gPrefs->prBUFreq = 0;
    QVERIFY(QDir().mkpath(location()));
    const QString other = env->home() + "/Other";
    QVERIFY(QDir().mkpath(other));
    // Answers are used in the order queued: the first click gets the folder, the second gets an
    // empty path, which stands for Cancel.
    env->prompter.queuePath(location());
    env->prompter.queuePath(QString()); // Cancel
    withSettings([&](BUSettingsScrn *w) {
        click(w->setLocBtn());
        QCOMPARE(w->showLocFld()->text(), QDir::toNativeSeparators(location()));
        // The caption stays until the location is saved.
        QCOMPARE(w->setLocBtn()->text(), "Set...");
        // Copied, because the second click adds another entry and last() would then mean that one.
        const ScriptedPrompter::Shown chooser = env->prompter.shown().last();
        QCOMPARE(chooser.kind, "folder");
        QCOMPARE(chooser.text, "Set The Backup Location");
        QCOMPARE(chooser.detail, "Select");
        // A cancelled chooser keeps the folder chosen before, and shows it.
        click(w->setLocBtn());
        QCOMPARE(w->showLocFld()->text(), QDir::toNativeSeparators(location()));
        QCOMPARE(w->myBULocation, location());
        w->freqPopup()->setCurrentIndex(4);
        click(w->saveBtn());
    });
    QCOMPARE(gPrefs->getBackupLocation(), location());
    QCOMPARE(gPrefs->prBUFreq, 2592000.0);

    // Reopened: the saved place and "Change..."; a location that has gone counts as none.
    withSettings([&](BUSettingsScrn *w) {
        QCOMPARE(w->showLocFld()->text(), QDir::toNativeSeparators(location()));
        QCOMPARE(w->setLocBtn()->text(), "Change...");
    });
    // The preference still names this folder; removing it from the disk is what makes the window
    // show "Not Set*" again.
    QVERIFY(QDir(location()).removeRecursively());
    withSettings([&](BUSettingsScrn *w) {
        QCOMPARE(w->showLocFld()->text(), "Not Set*");
        QCOMPARE(w->setLocBtn()->text(), "Set...");
        // The schedule of 30 days saved earlier is still in force, so a location is required and
        // the save is refused. It is the first alert of the whole test, as the choosers before it
        // do not count.
        click(w->saveBtn());
        QCOMPARE(env->prompter.messages(), QStringList{"The backup location is not correctly set."});
    });
}

void TestBackupWindows::backupFromTheStartWindow()
{
    fillStorage();
    App::instance().isNewLaunch = false;
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    // The start timer going idle marks the end of the opening work, so a scheduled backup would
    // have appeared by now.
    VTRY_VERIFY(!s->startTimer()->isActive());
    QVERIFY(!topWindow("backUpDlog")); // no schedule: nothing at opening
    chooseMenu(s, "FileBackupNow");
    QPointer<backUpDlog> w = backUpDlog::instance();
    QVERIFY(w && w->isVisible());
    // Chosen again while it runs: the same window, no second run.
    chooseMenu(s, "FileBackupNow");
    QCOMPARE(backUpDlog::instance(), w.data());
    QCOMPARE(finishedBackup(), w.data());
    QCOMPARE(lines(w->resultFld()->toPlainText()), QStringList{"Results: "} + kAllThree);
    QCOMPARE(entryNames(backupFolder()), kThreeFolders);
    QVERIFY(s->isVisible());
}

// Opens the start window four times: with a backup due, twice with the location gone, and once
// with it restored.
void TestBackupWindows::backupDueAtOpening()
{
    fillStorage();
    App::instance().isNewLaunch = false;
    gPrefs->prBUFreq = 86400;
    // One second more than a day ago, just past the limit of 86400.
    gPrefs->prBULast = kNow.toSecsSinceEpoch() - 86401;
    StartScrn *s = StartScrn::instance();
    VTRY_VERIFY(!s->startTimer()->isActive());
    QVERIFY(topWindow("backUpDlog"));
    backUpDlog *w = finishedBackup();
    QVERIFY(w);
    QCOMPARE(lines(w->resultFld()->toPlainText()), QStringList{"Results: "} + kAllThree);
    QCOMPARE(gPrefs->prBULast, double(kNow.toSecsSinceEpoch()));
    click(w->CloseBtn());
    VTRY_VERIFY(!topWindow("backUpDlog"));

    // Due while the location cannot be reached: said once, not each time the start
    // window comes back.
    gPrefs->prBULast = 0;
    // This deletes the earlier copies along with the location, so the three folders found at the
    // end must come from the last run.
    QVERIFY(QDir(location()).removeRecursively());
    QVERIFY(s->close());
    s = StartScrn::instance();
    VTRY_VERIFY(!s->startTimer()->isActive());
    QCOMPARE(env->prompter.messages(), QStringList{"You must designate a backup location to complete this operation."});
    QVERIFY(s->close());
    s = StartScrn::instance();
    VTRY_VERIFY(!s->startTimer()->isActive());
    // Still one message after a second opening with the location missing, although the backup is
    // still due.
    QCOMPARE(env->prompter.messages().size(), 1);
    QVERIFY(!topWindow("backUpDlog"));

    // Reachable again: the due backup runs.
    QVERIFY(QDir().mkpath(location()));
    QVERIFY(s->close());
    s = StartScrn::instance();
    VTRY_VERIFY(!s->startTimer()->isActive());
    QVERIFY(finishedBackup());
    QCOMPARE(entryNames(backupFolder()), kThreeFolders);
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code is included
// below, after the class it needs.
VENDREL_WINDOW_TEST_MAIN(TestBackupWindows)
#include "tst_backupWindows.moc"
