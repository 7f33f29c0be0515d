// ctest: busy
// The preferences object: grades, recent files, backups, defaults and the storage folders.

#include "PrefsFixture.h"
#include "app/Globals.h"
#include "support/TestBase.h"
#include "support/TestClock.h"

#include <QDir>
#include <QFileInfo>

using namespace PrefsFixture;

// Checks the preferences object against a clock fixed at one instant. Tests that build it with
// NoLoad set fields by hand and look at one method's result; the two that build it plainly go
// through the whole start-up, with its folders, settings file and start-up message. Each test
// starts from wiped storage, so none may count on what an earlier one left.
class TestPrefs : public QObject
{
    Q_OBJECT

private:
    // Fixed in UTC, so the seconds are the same in every time zone: 1709287200. The preferences
    // keep dates as seconds in a double, hence the conversion below.
    const QDateTime m_now = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
    double nowSeconds() const { return double(m_now.toSecsSinceEpoch()); }

private Q_SLOTS:
    // Qt Test calls this before every test function and again before each data row. The clock is
    // set before renewToday(), so that the renewed day is the fixed one.
    void init()
    {
        wipe();
        TestClock::install().setDate(m_now);
        Globals::renewToday();
    }
    // The clock comes off first; renewing before that would keep the fixed date in Globals.
    void cleanupTestCase()
    {
        TestClock::uninstall();
        Globals::renewToday();
    }

    // Qt Test pairs this with letterGrade() by the _data suffix and runs that once a row. The
    // column types must match the QFETCH types exactly, which is why the percentages are written
    // as doubles.
    void letterGrade_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<double>("percentage");
        QTest::addColumn<QString>("grade");
        QTest::newRow("A at its bound") << "90,80,70,60" << 90.0 << "A";
        QTest::newRow("just below A") << "90,80,70,60" << 89.9 << "B";
        QTest::newRow("D at its bound") << "90,80,70,60" << 60.0 << "D";
        QTest::newRow("just below D") << "90,80,70,60" << 59.99 << "F";
        QTest::newRow("blank after each comma") << "90, 80, 70, 60" << 80.0 << "B";
        QTest::newRow("blanks and a tab before bounds") << " 90,  80,\t70, 60" << 70.0 << "C";
        // The bound 85.9 counts as 85, so 85.0 earns an A; compared with the full 85.9 it would be
        // a B.
        QTest::newRow("fraction cut from bound") << "85.9,80,70,60" << 85.0 << "A";
        // The digits before the percent sign still count: were "90%" read as 0, 85 would come out
        // as an A.
        QTest::newRow("trailing text after bound") << "90%,80%,70,60" << 85.0 << "B";
        // With no scale every bound is 0, so 0 already reaches the A, and only a negative
        // percentage falls through to F.
        QTest::newRow("empty scale, zero") << "" << 0.0 << "A";
        QTest::newRow("empty scale, negative") << "" << -1.0 << "F";
        // Bounds are tried from A downwards and the first one reached wins. 10 misses 90 but
        // reaches the 0 that "abc" gives, so it is a B although 70 and 60 lie above it.
        QTest::newRow("non-numeric field is 0") << "90,abc,70,60" << 10.0 << "B";
        QTest::newRow("missing fields are 0") << "90,80" << 1.0 << "C";
    }
    void letterGrade()
    {
        QFETCH(QString, scale);
        QFETCH(double, percentage);
        QFETCH(QString, grade);
        vdrPrefs p{vdrPrefs::NoLoad{}};
        p.prGrScale = scale;
        QCOMPARE(p.determineLetterGrade(percentage), grade);
    }

    void recentFiles_data()
    {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("first name") << QStringList() << "Quiz" << QStringList{"Quiz"} << true;
        // "Untitled" in any case is not a name worth keeping: the list stays as it is and the file
        // is not marked for writing.
        QTest::newRow("untitled in lower case") << QStringList{"a"} << "untitled" << QStringList{"a"} << false;
        QTest::newRow("untitled into empty list") << QStringList() << "UNTITLED" << QStringList() << false;
        // Names are matched without regard to case. The old entry goes and the new spelling takes
        // the head, so "Chem" does not stay beside "chem".
        QTest::newRow("third moves to head")
            << QStringList{"a", "b", "Chem"} << "chem" << QStringList{"chem", "a", "b"} << true;
        // The list holds six names; a seventh pushes out the one at the tail.
        QTest::newRow("new name on a full list")
            << QStringList{"1", "2", "3", "4", "5", "6"} << "7" << QStringList{"7", "1", "2", "3", "4", "5"} << true;
        QTest::newRow("head again") << QStringList{"a", "b"} << "A" << QStringList{"A", "b"} << true;
    }
    void recentFiles()
    {
        QFETCH(QStringList, start);
        QFETCH(QString, added);
        QFETCH(QStringList, expected);
        QFETCH(bool, dirty);
        vdrPrefs p{vdrPrefs::NoLoad{}};
        p.prRecentFiles = start;
        p.addToRecentFiles(added);
        QCOMPARE(p.prRecentFiles, expected);
        QCOMPARE(p.prefFileDirty, dirty);
    }

    // Mixes repeats, case changes and the cap in one run. "A" replaces "a", "g" pushes out "B",
    // "Untitled" changes nothing, "h" pushes out "c", and the final "b" is therefore a new name
    // that pushes out "A".
    void recentFilesStayBounded()
    {
        vdrPrefs p{vdrPrefs::NoLoad{}};
        const QStringList names{"a", "B", "c", "A", "d", "e", "f", "g", "Untitled", "h", "b"};
        for (const QString &n : names)
            p.addToRecentFiles(n);
        QCOMPARE(p.prRecentFiles, (QStringList{"b", "h", "g", "f", "e", "d"}));
    }

    void backupDue_data()
    {
        QTest::addColumn<double>("freq");
        QTest::addColumn<QString>("location");
        QTest::addColumn<double>("sinceLast");
        QTest::addColumn<bool>("due");
        QTest::newRow("no interval") << 0.0 << "/backups" << 1e9 << false;
        QTest::newRow("no location") << 3600.0 << "" << 1e9 << false;
        // The interval must be exceeded, not just reached: 3600 seconds after the last backup is
        // not yet due, 3601 is.
        QTest::newRow("exactly the interval") << 3600.0 << "/backups" << 3600.0 << false;
        QTest::newRow("one second later") << 3600.0 << "/backups" << 3601.0 << true;
        // Being due depends on a location being set, not on its being reachable, so a missing
        // drive does not silence the backup.
        QTest::newRow("location that no longer resolves") << 86400.0 << "/gone/away" << 90000.0 << true;
    }
    void backupDue()
    {
        QFETCH(double, freq);
        QFETCH(QString, location);
        QFETCH(double, sinceLast);
        QFETCH(bool, due);
        vdrPrefs p{vdrPrefs::NoLoad{}};
        p.prBUFreq = freq;
        p.prBULocation = location;
        p.prBULast = nowSeconds() - sinceLast;
        QCOMPARE(p.isBackupDue(), due);
    }

    // A reset keeps the practice, category and instruction switches, the backup interval and
    // place, the recent files and the initial date. The password, the e-mail port and the rest
    // return to defaults.
    void initPrefsKeepsWhatItShould()
    {
        vdrPrefs p{vdrPrefs::NoLoad{}};
        p.prReqPracticePW = true;
        p.prHideCats = true;
        p.prNoShowCDCInstr = true;
        p.prBUFreq = 3600;
        p.prBULocation = "/somewhere";
        p.prRecentFiles = {"one"};
        p.prInitialDate = 12345;
        p.setAdminPassword("secret");
        // Cleared after the password is set, so that the last check speaks for initPrefs() alone:
        // a reset does not mark the file for writing.
        p.prefFileDirty = false;
        p.prEmailPort = 587;
        p.initPrefs();
        QVERIFY(p.prReqPracticePW && p.prHideCats && p.prNoShowCDCInstr);
        QCOMPARE(p.prBUFreq, 3600.0);
        QCOMPARE(p.prBULocation, QStringLiteral("/somewhere"));
        QCOMPARE(p.prRecentFiles, QStringList{"one"});
        QCOMPARE(p.prInitialDate, 12345.0);
        QCOMPARE(p.prPassWord, QString());
        QCOMPARE(p.prBUItems, 111);
        QCOMPARE(p.prEmailPort, quint16(25));
        // The last backup is set to now, so with the kept interval the next one falls due only
        // after a full interval.
        QCOMPARE(p.prBULast, nowSeconds());
        QVERIFY(p.prAllowAddName);
        QCOMPARE(p.prGrScale, QStringLiteral("90,80,70,60"));
        QCOMPARE(p.prMacroSet, QStringLiteral("A B C D E F G H I J K L"));
        QCOMPARE(p.prDefStyle, QStringLiteral("Lucida Grande/False/False/False/12/&c000000"));
        QVERIFY(!p.prefFileDirty);
    }

    void styleWorkingCopy()
    {
        vdrPrefs p{vdrPrefs::NoLoad{}};
        p.initPrefs();
        // getSettings() gives the split style itself, not a copy; index 1 is the second part
        // between slashes. The change reaches prDefStyle only when setDefStyle() joins the parts
        // again, and neither step sets prefFileDirty.
        p.getSettings()[1] = "True";
        p.setDefStyle();
        QCOMPARE(p.prDefStyle, QStringLiteral("Lucida Grande/True/False/False/12/&c000000"));
        QVERIFY(!p.prefFileDirty);
    }

    void emailInfo_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("valid");
        QTest::newRow("server, port 0") << "smtp.example.org" << 0 << false;
        QTest::newRow("port, no server") << "" << 25 << false;
        QTest::newRow("both") << "smtp.example.org" << 587 << true;
    }
    void emailInfo()
    {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(bool, valid);
        vdrPrefs p{vdrPrefs::NoLoad{}};
        p.prEmailServer = server;
        p.prEmailPort = quint16(port);
        QCOMPARE(p.verifyEmailInfo(), valid);
    }

    void initialDateIsSetOnce()
    {
        vdrPrefs p{vdrPrefs::NoLoad{}};
        QCOMPARE(p.getInitialDate(), nowSeconds());
        // Three days on, the answer is still the first one: the first call stores the date, and
        // nowSeconds() stays tied to m_now.
        TestClock::install().setDate(m_now.addDays(3));
        Globals::renewToday();
        QCOMPARE(p.getInitialDate(), nowSeconds());
    }

    void folderReferences()
    {
        vdrPrefs p{vdrPrefs::NoLoad{}};
        QCOMPARE(p.getDefaultLocations(0), QString()); // no root yet
        QVERIFY(!QFileInfo::exists(storageRoot()));    // and asking made none

        QDir().mkpath(storageRoot() + "/Quizzes/Science");
        QCOMPARE(p.getDefaultLocations(0), storageRoot() + "/Quizzes");
        QCOMPARE(p.getDefaultLocations(2), storageRoot() + "/VDR_Data"); // given whether it exists or not
        QCOMPARE(p.getDefaultLocations(3), QString());
        QCOMPARE(p.getDefaultLocations(255), QString());

        const QString quiz = storageRoot() + "/Quizzes/Science/Cells.vdr2";
        writeBytes(quiz, "x");
        QCOMPARE(p.createGSI(QString()), QString());
        QCOMPARE(p.parseGSI(QString()), QString());
        // The path goes in with a detour through ".." and comes back in its plain form, so two
        // spellings of one file give the same path.
        p.prAutoSelTest = p.createGSI(storageRoot() + "/Quizzes/Science/../Science/Cells.vdr2");
        QCOMPARE(p.parseGSI(p.prAutoSelTest), quiz);
        QCOMPARE(p.showAutoSelPath(), QStringLiteral("Cells"));
        QCOMPARE(p.getAutoSelTestName(), QStringLiteral("Cells.vdr2"));

        // The stored reference stays but its file is gone: the display text falls back to "Use
        // Default" and the name to nothing. An empty reference, below, shows as empty instead.
        QFile::remove(quiz);
        QCOMPARE(p.showAutoSelPath(), QStringLiteral("Use Default"));
        QCOMPARE(p.getAutoSelTestName(), QString());
        p.prAutoSelTest.clear();
        QCOMPARE(p.showAutoSelPath(), QString());

        QCOMPARE(p.getBackupLocation(), QString());
        p.prBULocation = p.createGSI(storageRoot());
        QCOMPARE(p.getBackupLocation(), storageRoot());
    }

    void firstLaunch()
    {
        // A plain vdrPrefs goes through the real start-up, which this test runs only where a
        // keyring answers. QSKIP leaves the function at once.
        if (!keyringAnswers())
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        TestEnvironment env;
        vdrPrefs p;
        QCOMPARE(App::instance().GetStartUpMsg(),
                 QStringLiteral("A new Preferences file was created.\n"
                                "A new <Quizzes> folder was successfully created\n"
                                "A new <Pictures_Movies_Sounds> folder was successfully created\n"
                                "A new <VDR_Data> folder was successfully created\n"));
        for (const char *sub : {"Quizzes", "Pictures_Movies_Sounds", "VDR_Data"})
            QVERIFY(QFileInfo(storageRoot() + "/" + sub).isDir());
        QVERIFY(QFileInfo::exists(vdrPrefs::settingsFilePath()));
        QCOMPARE(p.prGrScale, QStringLiteral("90,80,70,60"));
        QVERIFY(env.prompter.shown().isEmpty());

        // Only a missing folder is made again, and only its line is added.
        App::instance().SetStartUpMsg(QString(), true);
        QVERIFY(QDir(storageRoot() + "/Pictures_Movies_Sounds").removeRecursively());
        // The settings file from the first start is still there, so this start has no line about
        // creating one.
        vdrPrefs again;
        QCOMPARE(App::instance().GetStartUpMsg(),
                 QStringLiteral("A new <Pictures_Movies_Sounds> folder was successfully created\n"));
    }

    void folderThatCannotBeMade()
    {
        if (!keyringAnswers())
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        TestEnvironment env;
        QDir().mkpath(storageRoot());
        writeBytes(storageRoot() + "/VDR_Data", "a file where the folder belongs");
        QDir().mkpath(storageRoot() + "/Quizzes");
        QDir().mkpath(storageRoot() + "/Pictures_Movies_Sounds");
        // A plain file stands where the data folder should be: it counts as present,
        // so nothing is made and nothing is claimed.
        vdrPrefs p;
        QCOMPARE(App::instance().GetStartUpMsg(), QStringLiteral("A new Preferences file was created.\n"));

        vdrPrefs q{vdrPrefs::NoLoad{}};
        QDir(storageRoot()).removeRecursively();
        // With a plain file as the root, no folder can be made beneath it for any user, whereas
        // permission bits would not stop root. The two methods return the message as text.
        writeBytes(storageRoot(), "a file where the root belongs");
        QCOMPARE(q.createDefQuizzesFol(storageRoot()),
                 QStringLiteral("Permission denied when creating a <Quizzes> folder at the default location."));
        QCOMPARE(q.createDefPicsFol(storageRoot()),
                 QStringLiteral("Permission denied when creating a <Pictures...> folder at the default location."));
        QFile::remove(storageRoot());
    }
};

VENDREL_TEST_MAIN(TestPrefs, QCoreApplication)
#include "tst_prefs.moc"
