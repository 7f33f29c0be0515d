// ctest: half-busy
#include "DbFixture.h"
#include "app/App.h"
#include "app/BackupRun.h"
#include "app/FileUtilities.h"
#include "app/SqlBackup.h"
#include "app/SqlDatabase.h"
#include "app/SqlStatement.h"
#include "app/copyThread.h"
#include "support/FolderListing.h"
#include "support/TestBase.h"
#include "support/TestClock.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>

using namespace FolderListing;

namespace {

// Runs the backup end to end and compares the result lines and the folders on disk with what was
// set up. makeStorage builds the storage folders, the preferences and the database; runBackup has
// BackupRun::prepare turn the preferences into a job and carries it out on a copyThread. The tests
// share state through Globals::gPrefs and the database behind DBCtrl, so makeStorage must come
// before anything that reads either, and cleanup lets go of both. The three lines stand in the
// order a run reports its folders, data, quizzes, media, and tests pick from them by index.
const QStringList kAllThree = {"Backup of VDR_Data was successful", "Backup of Quizzes was successful",
                               "Backup of Pictures_Movies_Sounds was successful"};

} // namespace

class TestBackup : public VendrelTest
{
    Q_OBJECT

    vdrPrefs &prefs() { return *Globals::gPrefs; }
    // The index order here, quizzes, media, data, is not the order of the result lines, which
    // begin with the data folder.
    QString quizzes() { return prefs().getDefaultLocations(0); }
    QString media() { return prefs().getDefaultLocations(1); }
    QString data() { return prefs().getDefaultLocations(2); }
    // Worked out from prBULocation at each call, so it follows a test that changes the location
    // and means nothing before makeStorage has set one.
    QString backupFolder() { return QDir(prefs().prBULocation).filePath("Vendrel_Backup"); }

    // Fresh storage folders with a few files each, the database, and a backup location.
    void makeStorage(const QString &location)
    {
        // The storage folders belong to the whole test process: each test starts them anew.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/NWS").removeRecursively();
        // Must come before the first use of quizzes(), media() or data(), which read through this
        // pointer; cleanup leaves it empty after each test.
        Globals::gPrefs = std::make_shared<vdrPrefs>();
        DbFixture::freshDatabase();
        writeFile(quizzes() + "/Algebra.vdr2", "quiz one");
        // A name with a space, one level down, and a file of 100000 bytes, so that the copy has to
        // handle more than small files at the top.
        writeFile(quizzes() + "/Term 2/Fractions.vdr2", QByteArray(100000, 'f'));
        // The dot file and the empty folder below are items that a careless copy would leave out.
        writeFile(quizzes() + "/.hidden", "dot");
        QDir().mkpath(quizzes() + "/Empty");
        writeFile(media() + "/cat.png", QByteArray(5000, '\x89'));
        QDir().mkpath(location);
        prefs().prBULocation = prefs().createGSI(location);
        // Decimal digits, not bits: the hundreds choose the data folder, the tens the quizzes and
        // the ones the media, so 111 takes all three.
        prefs().prBUItems = 111;
        // Zero means not yet stamped here, so tests can tell from a later value whether a run got
        // as far as its stamp.
        prefs().prBULast = 0;
        // Cleared last, after the preferences are set, so that a flag found set later comes from
        // the run.
        prefs().prefFileDirty = false;
    }

    // Runs one backup on its worker thread: the result lines.
    QStringList runBackup()
    {
        const BackupRun::Start start = BackupRun::prepare(prefs());
        // A refused start gives an empty list, just as a run with no folder chosen does; the
        // logged message tells the two apart.
        if (!start.ready) {
            qWarning() << start.message;
            return {};
        }
        copyThread thread;
        // The spy has to listen before startRun, or a quick run could finish unnoticed and the
        // wait below would use up its whole minute.
        QSignalSpy done(&thread, &copyThread::copyComplete);
        thread.startRun(start.job);
        if (!done.wait(60000))
            return {"no end"};
        // The lines reach the caller in two ways, as the signal's argument and in myErrStr, and
        // both must agree. The texts returned on failure match no expected list, so the caller's
        // comparison fails and shows the reason.
        if (!thread.mCopyComplete || done.first().first().toStringList() != thread.myErrStr)
            return {"results not handed over"};
        return thread.myErrStr;
    }

    // The permission bits of every item under folder (folder itself as "."), by relative path.
    static QMap<QString, int> modes(const QString &folder)
    {
        QMap<QString, int> out;
        struct stat st;
        // lstat reads a link's own entry rather than its target's. The mask 0777 drops the file
        // type bits, leaving a number that compares with an octal mode such as 0600.
        if (::lstat(QFile::encodeName(folder).constData(), &st) == 0)
            out.insert(".", int(st.st_mode & 0777));
        // Hidden brings in dot files and System such items as broken links and pipes. For a plain
        // file the iterator finds nothing, so the map holds just ".", which is how the settings
        // file is checked.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // An item that cannot be read is left out of the map, so tests that depend on a
            // certain file also check that its key is there.
            if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
                out.insert(QDir(folder).relativeFilePath(path), int(st.st_mode & 0777));
        }
        return out;
    }
    // Fails unless every folder in map has the mode folders and every file the mode files.
    static void allModes(const QMap<QString, int> &map, const QString &root, int folders, int files)
    {
        // An empty map would pass the loop without one comparison. A failure in this helper is
        // recorded, but it returns only from the helper, so the calling test runs on.
        QVERIFY(!map.isEmpty());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // The key "." resolves to the root itself, so the top folder is checked along with its
            // contents.
            const bool folder = QFileInfo(QDir(root).filePath(it.key())).isDir();
            QVERIFY2(it.value() == (folder ? folders : files),
                     qPrintable(it.key() + ": " + QString::number(it.value(), 8)));
        }
    }

private Q_SLOTS:
    // Qt Test calls this after each test and each data row, failed ones included, so a test that
    // stops early leaves no open database or false clock to the next.
    void cleanup()
    {
        DBCtrl::closeDatabase();
        Globals::gPrefs.reset();
        // The clock goes back first, so that renewToday takes the real date and not the test's.
        // The dialog check has to come before env is released.
        TestClock::uninstall();
        Globals::renewToday();
        env->checkNoUnexpectedDialogs();
        env.reset();
    }

    // Student names, scores and essays are personal: the data folder and the settings file are the
    // user's alone after a start (older files tightened too) and in the backup; quizzes and media
    // keep the default modes.
    void dataFilesArePrivateAfterStartAndBackup()
    {
        // The process's mask can be read only by setting it, so it is set to 0 and put straight
        // back.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // With a mask of 022, for example, folders come to 0777 & ~022 = 0755 and files to 0666 &
        // ~022 = 0644.
        const int defaultFolder = int(0777 & ~mask), defaultFile = int(0666 & ~mask);
        const QString location = env->home() + "/Backups";
        makeStorage(location);
        DBCtrl::closeDatabase();
        // What an earlier version left: everything with the default modes.
        writeFile(data() + "/Essays/Ann Lee_1.vsy", "an essay");
        writeFile(data() + "/VDR_Category Sets/Science.txt", "Cells");
        writeFile(quizzes() + "/Term 3/Cells.vdr2", "quiz");
        // Qt writes permissions as hex digits for owner, user, group and others, so 0x7755 is
        // octal 0755 and 0x6644 below is 0644: both readable by everyone until the start tightens
        // them.
        QVERIFY(QFile::setPermissions(data(), QFile::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(vdrPrefs::settingsFilePath(), QFile::Permissions(0x6644)));

        App::instance().Event_Open();
        const QString settings = vdrPrefs::settingsFilePath();
        QCOMPARE(modes(settings).value("."), 0600);
        allModes(modes(data()), data(), 0700, 0600);
        // The mode check above covers only what exists; this makes sure that the database was
        // among it.
        QVERIFY(modes(data()).contains("VDRData.rdb"));
        allModes(modes(quizzes()), quizzes(), defaultFolder, defaultFile);
        allModes(modes(media()), media(), defaultFolder, defaultFile);

        // The settings file written anew.
        QFile::remove(settings);
        // With the old file removed, its tightened mode cannot carry over: saving has to create
        // the file with 0600 by itself.
        Globals::gPrefs->saveLocalSettingsFile();
        QCOMPARE(modes(settings).value("."), 0600);

        // The backup's copies keep the modes, the database's included.
        prefs().prBULocation = prefs().createGSI(location);
        // Location and items are set again because Event_Open has run since makeStorage set them.
        prefs().prBUItems = 111;
        QCOMPARE(runBackup(), kAllThree);
        allModes(modes(backupFolder() + "/VDR_Data"), backupFolder() + "/VDR_Data", 0700, 0600);
        QVERIFY(modes(backupFolder() + "/VDR_Data").contains("VDRData.rdb"));
        allModes(modes(backupFolder() + "/Quizzes"), backupFolder() + "/Quizzes", defaultFolder, defaultFile);
    }

    void runCopiesTheThreeFoldersAndReplacesOlderCopies()
    {
        const QString location = env->home() + "/Backups";
        makeStorage(location);
        // A fixed time lets the stamp be compared to the second further down; renewToday makes
        // Globals take up the new date.
        TestClock::install().setDate(QDateTime(QDate(2025, 5, 6), QTime(7, 8), Qt::UTC));
        Globals::renewToday();
        // An older copy with a file the quizzes no longer have, and what an interrupted run left.
        writeFile(location + "/Vendrel_Backup/Quizzes/Deleted.vdr2", "gone");
        writeFile(location + "/Vendrel_Backup/tmp_00042/Algebra.vdr2", "half");

        const QStringList lines = runBackup();
        QCOMPARE(lines, kAllThree);
        QCOMPARE(BackupRun::resultsText(lines), "Results: \n" + kAllThree.join("\n") + "\n");
        // No tmp_ folder is in the list: the one left by the interrupted run is gone, and so is
        // whatever this run used on the way.
        QCOMPARE(entryNames(backupFolder()), (QStringList{"Pictures_Movies_Sounds", "Quizzes", "VDR_Data"}));
        // Equal listings also show that the older copy was replaced and not merged into, since
        // Deleted.vdr2 would otherwise still be there.
        QCOMPARE(listing(backupFolder() + "/Quizzes"), listing(quizzes()));
        QCOMPARE(listing(backupFolder() + "/Pictures_Movies_Sounds"), listing(media()));
        // The database file stands alone, with no journal or other side file that it would need to
        // be complete.
        QCOMPARE(entryNames(backupFolder() + "/VDR_Data"), QStringList{"VDRData.rdb"});
        QCOMPARE(DbFixture::sqlite("PRAGMA integrity_check", backupFolder() + "/VDR_Data/VDRData.rdb"), "ok");
        QCOMPARE(prefs().prBULast, double(QDateTime(QDate(2025, 5, 6), QTime(7, 8), Qt::UTC).toSecsSinceEpoch()));
        // makeStorage cleared this flag, so it was the run that set it, along with the new stamp.
        QVERIFY(prefs().prefFileDirty);
    }

    void digitsChooseTheFolders_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("quizFolderMissing");
        // Hundreds and tens are 1 and ones is 0: data and quizzes, the first two lines.
        QTest::newRow("110") << 110 << kAllThree.mid(0, 2) << false;
        QTest::newRow("101") << 101 << QStringList{kAllThree[0], kAllThree[2]} << false;
        // Read as 011: without a hundreds digit the data folder is left out and the lines begin
        // with the quizzes.
        QTest::newRow("11") << 11 << kAllThree.mid(1) << false;
        QTest::newRow("10") << 10 << kAllThree.mid(1, 1) << false;
        QTest::newRow("0") << 0 << QStringList() << false;
        // The missing folder's message takes the place of its line, and the media after it are
        // still copied.
        QTest::newRow("111, quizzes missing")
            << 111
            << QStringList{kAllThree[0], "The Quiz Folder was not available at the correct location.", kAllThree[2]}
            << true;
    }
    void digitsChooseTheFolders()
    {
        QFETCH(int, digits);
        QFETCH(QStringList, lines);
        QFETCH(bool, quizFolderMissing);
        makeStorage(env->home() + "/Backups");
        prefs().prBUItems = digits;
        if (quizFolderMissing)
            QVERIFY(QDir(quizzes()).removeRecursively());
        QCOMPARE(runBackup(), lines);
        // Only the folders that were copied are there; a run of nothing is still stamped.
        QCOMPARE(qsizetype(entryNames(backupFolder()).size()),
                 qsizetype(std::count_if(lines.begin(), lines.end(),
                                         [](const QString &l) { return l.startsWith("Backup"); })));
        QVERIFY(prefs().prBULast > 0);
    }

    // An item that cannot be copied keeps the older copy whole and is reported;
    // made without permissions, which do not stop root.
    void failedItemKeepsTheOlderCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("a pipe, which cannot be read as a file") << "pipe"
                                                                << "There was an error when copying an item.";
        // 36 is Linux's ENAMETOOLONG, the error for a path above the system's limit.
        QTest::newRow("a path too long for the backup folder") << "long"
                                                               << "There was a copy error of type: 36";
    }
    void failedItemKeepsTheOlderCopy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        // A location with a longer path than the storage folder's, for the path that fits only at the source.
        const QString location = env->home() + "/" + QString(200, 'L') + "/" + QString(200, 'M');
        makeStorage(location);
        QCOMPARE(runBackup(), kAllThree);
        // Taken after a good run and before New.vdr2 is added, so even a partly replaced copy
        // would differ from it.
        const QStringList older = listing(backupFolder() + "/Quizzes");

        writeFile(quizzes() + "/New.vdr2", "new");
        if (kind == "pipe") {
            // Opening a pipe that has no writer blocks, so a copy that simply opened each item
            // would hang here instead of reporting an error.
            QCOMPARE(::mkfifo(QFile::encodeName(quizzes() + "/Term 2/pipe").constData(), 0644), 0);
        } else {
            QString deep = quizzes() + "/Term 2";
            // Each step adds 151 characters, so the path ends between 3800 and 3950: from 67
            // characters, 25 steps give 3842. That fits Linux's limit of 4096 at the source, but
            // not with the 402 characters that the location adds to the home path. Each name of
            // 150 stays within the limit for a single name.
            while (deep.size() < 3800)
                deep += "/" + QString(150, 'd');
            writeFile(deep + "/deep.vdr2", "deep");
        }
        // Only the quizzes' line changes; a failure in one folder does not stop the next.
        QCOMPARE(runBackup(), (QStringList{kAllThree[0], line, kAllThree[2]}));
        QCOMPARE(listing(backupFolder() + "/Quizzes"), older);
        QCOMPARE(entryNames(backupFolder()), (QStringList{"Pictures_Movies_Sounds", "Quizzes", "VDR_Data"}));
    }

    void backupFolderThatIsNoFolderFailsEachCopy()
    {
        makeStorage(env->home() + "/Backups");
        // A plain file takes the name of the backup folder, so no folder can be made there.
        writeFile(backupFolder(), "a file in the way");
        const QString failed = "Unable to create a folder at the copy destination.";
        QCOMPARE(runBackup(), (QStringList{failed, failed, failed}));
        // A run is stamped even when all its copies failed, unlike one that was stopped midway.
        QVERIFY(prefs().prBULast > 0);
        QCOMPARE(entryNames(env->home() + "/Backups"), QStringList{"Vendrel_Backup"});
    }

    void linksAreCopiedAsLinksNeverFollowed()
    {
        makeStorage(env->home() + "/Backups");
        writeFile(env->home() + "/Outside/secret.txt", "not ours");
        QVERIFY(QFile::link(env->home() + "/Outside", quizzes() + "/outside"));
        // A relative link with no target: the copy has to keep its text as it stands, since there
        // is nothing to resolve it to.
        QCOMPARE(::symlink("../nowhere", QFile::encodeName(quizzes() + "/Term 2/dangling").constData()), 0);
        QVERIFY(QFile::link(env->home() + "/Outside/secret.txt", media() + "/secret.txt"));

        QCOMPARE(runBackup(), kAllThree);
        const QString copy = backupFolder() + "/Quizzes";
        QVERIFY(QFileInfo(copy + "/outside").isSymLink());
        QCOMPARE(linkTarget(copy + "/outside"), env->home() + "/Outside");
        QCOMPARE(linkTarget(copy + "/Term 2/dangling"), "../nowhere");
        QVERIFY(QFileInfo(backupFolder() + "/Pictures_Movies_Sounds/secret.txt").isSymLink());
        QCOMPARE(listing(copy), listing(quizzes()));

        // Replacing and deleting the copies removes the links, never what they point to.
        QCOMPARE(runBackup(), kAllThree);
        // 0 means that the deletion succeeded. The folder still holds links to Outside at this
        // point, so a deletion that followed them would empty it.
        QCOMPARE(FileUtilities::DeleteEntireFolder(backupFolder(), false), 0);
        QVERIFY(!QFileInfo::exists(backupFolder()));
        QCOMPARE(listing(env->home() + "/Outside"),
                 QStringList{"secret.txt " + QCryptographicHash::hash("not ours", QCryptographicHash::Md5).toHex()});
    }

    void singleFileAndMissingFolderDeletion()
    {
        makeStorage(env->home() + "/Backups");
        const QString target = env->home() + "/Backups";
        // Five bytes, against the eight of "quiz one", so the size below shows that the file was
        // replaced.
        writeFile(target + "/Algebra.vdr2", "older");
        QCOMPARE(FileUtilities::copyFileOrFolder(quizzes() + "/Algebra.vdr2", target),
                 "Backup of Algebra.vdr2 was successful");
        QCOMPARE(entryNames(target), QStringList{"Algebra.vdr2"});
        QCOMPARE(QFile(target + "/Algebra.vdr2").size(), qint64(8));
        QCOMPARE(FileUtilities::copyFileOrFolder(quizzes() + "/Empty", target), "Backup of Empty was successful");
        QCOMPARE(entryNames(target + "/Empty"), QStringList());
        // A folder that does not exist counts as deleted, not as an error.
        QCOMPARE(FileUtilities::DeleteEntireFolder(env->home() + "/none", false), 0);
    }

    void locationInsideWhatIsBackedUpIsRefused_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("message");
        const QString inside = "The backup location cannot be inside the folders being backed up.";
        QTest::newRow("the storage folder") << "root" << inside;
        QTest::newRow("the data folder") << "root/VDR_Data" << inside;
        QTest::newRow("inside the quizzes") << "root/Quizzes/Term 2" << inside;
        QTest::newRow("a link into the storage folder") << "link" << inside;
        QTest::newRow("backup folder a link to the storage folder") << "linked backup" << inside;
        // The reverse nesting is allowed: the storage folder lies inside the location, but the
        // backup folder does not lie inside the storage folder.
        QTest::newRow("the home, which holds the storage folder") << "home" << QString();
    }
    void locationInsideWhatIsBackedUpIsRefused()
    {
        QFETCH(QString, location);
        QFETCH(QString, message);
        makeStorage(env->home() + "/Backups");
        const QString root = QFileInfo(quizzes()).path();
        // "root" stands for the real storage folder and mid(4) keeps what follows it:
        // "root/VDR_Data" becomes root + "/VDR_Data". The two link rows get their path below
        // instead.
        QString path = location == "home" ? env->home() : root + location.mid(4);
        if (location == "link") {
            path = env->home() + "/shortcut";
            QVERIFY(QFile::link(quizzes(), path));
        } else if (location == "linked backup") {
            path = env->home() + "/Backups";
            // The location itself is acceptable here; it is the backup folder in it that leads
            // back into the storage folder, so the check has to resolve that as well.
            QVERIFY(QFile::link(root, path + "/Vendrel_Backup"));
        }
        QCOMPARE(BackupRun::locationProblem(path, prefs()), message);
        prefs().prBULocation = prefs().createGSI(path);
        const BackupRun::Start start = BackupRun::prepare(prefs());
        // prepare must come to the same verdict as locationProblem, where an empty message means
        // accepted.
        QCOMPARE(start.ready, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(start.message, message);
            // A refused start must not create the backup folder; in the "linked backup" row the
            // test made it itself.
            QVERIFY(!QFileInfo::exists(path + "/Vendrel_Backup") || location == "linked backup");
        }
    }

    void unreachableLocationIsSaidOncePerRun()
    {
        makeStorage(env->home() + "/Backups");
        // With prBULast at 0 the last run lies far back, so a backup is due whenever the location
        // can be reached.
        prefs().prBUFreq = 3600;
        QCOMPARE(BackupRun::dueAction(prefs()), BackupRun::DueAction::Run);
        QVERIFY(QDir(env->home() + "/Backups").removeRecursively());
        QCOMPARE(BackupRun::dueAction(prefs()), BackupRun::DueAction::SayUnreachable);
        // The call before has already spoken, and that is remembered between calls, so a caller
        // that asks repeatedly does not repeat the message.
        QCOMPARE(BackupRun::dueAction(prefs()), BackupRun::DueAction::None);
        QCOMPARE(BackupRun::dueAction(prefs()), BackupRun::DueAction::None);
        // Starting a backup directly is still refused with a message, even after dueAction has
        // gone quiet.
        const BackupRun::Start start = BackupRun::prepare(prefs());
        QVERIFY(!start.ready);
        QCOMPARE(start.message, "You must designate a backup location to complete this operation.");
        QVERIFY(QDir().mkpath(env->home() + "/Backups"));
        QCOMPARE(BackupRun::dueAction(prefs()), BackupRun::DueAction::Run);
        // A stamp of now puts the next run a whole interval away, so nothing is due although the
        // location is back.
        prefs().prBULast = vdrPrefs::todaySeconds();
        QCOMPARE(BackupRun::dueAction(prefs()), BackupRun::DueAction::None);
    }

    // The database is copied through SQLite while the program holds it open and writes to it.
    void databaseCopyIsWholeWhileTheProgramWrites()
    {
        makeStorage(env->home() + "/Backups");
        prefs().prBUItems = 100;
        SqlDatabase &db = DBCtrl::VDRData();
        QVERIFY(db.exec("CREATE TABLE filler (n INTEGER, x BLOB)"));
        // One transaction for all the rows, as a commit for each of 10000 inserts would be slow.
        // They hold about 40 MB, enough for the copy to take a while and overlap with the writes
        // below.
        QVERIFY(db.begin());
        for (int i = 0; i < 10000; ++i)
            QVERIFY(db.prepare("INSERT INTO filler VALUES (?, randomblob(4000))").bind(1, i).exec());
        QVERIFY(db.commit());

        const BackupRun::Start start = BackupRun::prepare(prefs());
        QVERIFY(start.ready);
        copyThread thread;
        QSignalSpy done(&thread, &copyThread::copyComplete);
        thread.startRun(start.job);
        int writes = 0;
        // qWait runs the event loop, which lets the thread's signal arrive and end the loop. Each
        // insert is committed by itself and has to succeed while the copy is under way.
        while (done.isEmpty()) {
            QVERIFY2(db.prepare("INSERT INTO filler VALUES (?, randomblob(4000))").bind(1, 10000 + writes).exec(),
                     qPrintable(db.errorMessage()));
            ++writes;
            // The program writes a take at a time, never without a pause.
            QTest::qWait(2);
        }
        QCOMPARE(thread.myErrStr, QStringList{kAllThree[0]});
        const QString copy = backupFolder() + "/VDR_Data/VDRData.rdb";
        QCOMPARE(DbFixture::sqlite("PRAGMA integrity_check", copy), "ok");
        const int rows = DbFixture::sqlite("SELECT count(*) FROM filler", copy).toInt();
        // The copy shows the database as of one moment in the run: the 10000 rows committed before
        // it are in, and of the later ones any number up to writes.
        QVERIFY2(rows >= 10000 && rows <= 10000 + writes, qPrintable(QString::number(rows)));
        QCOMPARE(DbFixture::sqlite("SELECT count(*) FROM filler"), QString::number(10000 + writes));
    }

    // The copy is taken as bytes, yet the program's own hold on the database stays: a
    // descriptor of the file opened and closed in this process would drop every lock
    // the process has on it, and another copy of the program could then write while
    // the program reads.
    void databaseCopyKeepsTheProgramsLocks()
    {
        makeStorage(env->home() + "/Backups");
        SqlDatabase &db = DBCtrl::VDRData();
        QVERIFY(db.exec("CREATE TABLE filler (n INTEGER)"));
        // A plain BEGIN takes no lock yet; the SELECT after it takes the read lock, which then
        // stays until the transaction ends.
        QVERIFY(db.exec("BEGIN"));
        QVERIFY(db.exec("SELECT count(*) FROM filler"));
        const QString copy = env->home() + "/copy.rdb";
        QCOMPARE(SqlBackup::copyDatabase(db.path(), copy), 0);
        QCOMPARE(DbFixture::sqlite("PRAGMA integrity_check", copy), "ok");
        // The mask 0x0077 picks the bits of group and others, none of which may be set on the
        // copy.
        QCOMPARE(QFileInfo(copy).permissions() & 0x0077, QFileDevice::Permissions());
        // It has to be another process, because these file locks do not hold off the process that
        // owns them. The sqlite3 tool waits 50 ms for the lock and then gives up with an error
        // code.
        const auto otherWrite = [&] {
            QProcess p;
            p.start("sqlite3", {"-cmd", ".timeout 50", db.path(), "INSERT INTO filler VALUES (1)"});
            return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        QVERIFY2(!otherWrite(), "another process wrote while the program held its read lock");
        // Ending the transaction frees the lock. That the same write now succeeds shows that it
        // was the lock that stopped it before.
        db.rollback();
        QVERIFY(otherWrite());
    }

    // Destroying the thread during a run stops it between items and waits: the older
    // copy stays whole, nothing half-made is left and the run is not stamped.
    void destroyedDuringARunStopsSafely()
    {
        makeStorage(env->home() + "/Backups");
        QCOMPARE(runBackup(), kAllThree);
        const QStringList older = listing(backupFolder() + "/Quizzes");
        // 3000 small files spread over 30 folders give the run many items, and so many points at
        // which it can be stopped.
        for (int i = 0; i < 3000; ++i)
            writeFile(quizzes() + QString("/many/%1/q%2.vdr2").arg(i % 30).arg(i), "x");
        // The first run left its stamp, so it is cleared to show whether the second one adds its
        // own.
        prefs().prBULast = 0;
        prefs().prBUItems = 10;
        const BackupRun::Start start = BackupRun::prepare(prefs());
        {
            copyThread thread;
            thread.startRun(start.job);
            QTest::qWait(5); // a moment into the run, wherever it stands then
        }
        // Delivers what the worker may have queued before it ended, so that a late stamp would
        // show in the next check.
        QCoreApplication::processEvents();
        QCOMPARE(prefs().prBULast, 0.0);
        const QStringList names = entryNames(backupFolder());
        QCOMPARE(names, (QStringList{"Pictures_Movies_Sounds", "Quizzes", "VDR_Data"}));
        const QStringList now = listing(backupFolder() + "/Quizzes");
        // Where the run stands after 5 ms varies, so both outcomes are allowed: the old copy
        // untouched or the new one complete, but nothing between.
        QVERIFY(now == older || now == listing(quizzes()));
    }

    // The program quitting during a run stops it between items and joins the worker,
    // though the window that owns the thread is still there.
    void quitDuringARunStopsIt()
    {
        makeStorage(env->home() + "/Backups");
        for (int i = 0; i < 3000; ++i)
            writeFile(quizzes() + QString("/many/%1/q%2.vdr2").arg(i % 30).arg(i), "x");
        prefs().prBUItems = 10;
        const BackupRun::Start start = BackupRun::prepare(prefs());
        copyThread thread;
        thread.startRun(start.job);
        // The timer fires once exec is running; a quit called before exec would have no effect.
        QTimer::singleShot(5, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        // The thread object is still in scope, so it is the quit and not the destructor that ended
        // the worker.
        QVERIFY(thread.isFinished());
        QCoreApplication::processEvents();
        QCOMPARE(prefs().prBULast, 0.0);
    }
};

VENDREL_TEST_MAIN(TestBackup, QGuiApplication)
#include "tst_backup.moc"
