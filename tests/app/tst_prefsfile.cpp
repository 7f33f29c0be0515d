// ctest: busy
// The settings file: its layout, damaged files, the older file, the administrator password's
// hash in field 6 and the clear passwords' home in the keyring.

#include "PrefsFixture.h"
#include "app/Globals.h"
#include "app/QuizLockPassword.h"
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "support/TestBase.h"
#include "support/TestClock.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace PrefsFixture;

Q_DECLARE_METATYPE(PrefsFixture::Fields)

namespace {

const QString kUnreadable = QStringLiteral("Unable to read a valid Preferences file. Please reset the Preferences.");

QByteArray b64(const QString &text)
{
    return text.toUtf8().toBase64();
}

// Every field set to something other than its default.
Fields richFields()
{
    Fields f;
    f.allowAddName = false;
    // Longer than one Base64 line, so the stored text holds line breaks.
    f.autoSelTest = BinaryWriter::base64Lines(
        QStringLiteral("/home/teacher/.local/share/NWS/Quizzes/Biologie — Zellen und Gewebe/Kapitel 3.vdr2").toUtf8());
    f.defStyle = "DejaVu Sans/True/False/True/14/&c1f2e3d";
    f.grScale = "93, 85, 77, 70";
    f.server = b64("smtp.schule.example");
    f.user = b64("lehrerin@schule.example");
    f.port = 587;
    f.auth = true;
    f.ulDl = "carried through";
    f.keepWndCtr = f.showFullScreen = f.showAllTakes = true;
    f.recent = QStringLiteral("Größen\tÉtude №2\tFractions").toUtf8(); // counted in bytes
    f.initialDate = 1700000000.5;
    f.mute = f.reqPracticePW = true;
    f.macroSet = "α β γ D E F G H I J K L";
    f.buLocation = BinaryWriter::base64Lines(QByteArray("/media/usb/Vendrel backups"));
    f.buFreq = 86400;
    f.buLast = 1700100000;
    f.buItems = -5;
    f.skippedVersion = 20201;
    f.hideCats = f.noShowCDCInstr = true;
    return f;
}

// f with the two passwords and the two e-mail names in the form its version stores them.
Fields withNames(Fields f, quint16 version, const QString &admin, const QString &server, const QString &user,
                 const QString &mail)
{
    const auto stored = [&](const QString &s) { return version < 20132 ? Globals::scrambleStr(s).toUtf8() : b64(s); };
    f.version = version;
    f.passWord = stored(admin);
    f.server = stored(server);
    f.user = stored(user);
    f.emailPW = stored(mail);
    return f;
}

// The offset of field 6 (the administrator password) and of field 9 (the e-mail password).
QPair<int, int> passwordOffsets(const QByteArray &file)
{
    int at = 3;
    const auto be32 = [&](int p) {
        return (quint8(file[p]) << 24) | (quint8(file[p + 1]) << 16) | (quint8(file[p + 2]) << 8) | quint8(file[p + 3]);
    };
    at += 4 + be32(at);         // field 3
    at += 1 + quint8(file[at]); // field 4
    at += 1 + quint8(file[at]); // field 5
    const int six = at;
    at += 1 + quint8(file[at]); // field 6
    at += 1 + quint8(file[at]); // field 7
    at += 1 + quint8(file[at]); // field 8
    return {six, at};
}

// Field 6 of a settings file as stored: a short text.
QByteArray fieldSix(const QByteArray &file)
{
    const int six = passwordOffsets(file).first;
    return file.mid(six + 1, quint8(file[six]));
}

// Our own reader of field 6, apart from the program's code: Python decodes the Base64, checks
// the marker and derives the key from password with the stored salt and count. "match",
// "no match" or "not a hash".
QString verifyFieldSix(const QByteArray &file, const QString &password)
{
    static const char *script = R"(
import base64, hashlib, hmac, sys
stored = base64.b64decode(b"".join(sys.stdin.buffer.read().split())).decode()
parts = stored.split("$")
if len(parts) != 4 or parts[0] != "pbkdf2-sha256":
    print("not a hash"); sys.exit()
key = hashlib.pbkdf2_hmac("sha256", sys.argv[1].encode(), base64.b64decode(parts[2]), int(parts[1]))
print("match" if hmac.compare_digest(key, base64.b64decode(parts[3])) else "no match")
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), password});
    if (!python.waitForStarted())
        return QStringLiteral("python3 did not start");
    python.write(fieldSix(file));
    python.closeWriteChannel();
    python.waitForFinished();
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError()).trimmed();
}

} // namespace

class TestPrefsFile : public QObject
{
    Q_OBJECT

private:
    bool m_keyring = false;
    const QDateTime m_now = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);

    QString fetch(const QString &entry)
    {
        QString text;
        CredentialStore::instance().fetch(entry, text);
        return text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        wipe();
        m_keyring = keyringAnswers();
        TestClock::install().setDate(m_now);
        Globals::renewToday();
    }
    void init()
    {
        wipe();
        // The storage folders exist, so that the start-up message holds only the settings file's lines.
        for (const char *sub : {"/Quizzes", "/Pictures_Movies_Sounds", "/VDR_Data"})
            QDir().mkpath(storageRoot() + sub);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("lastField");
        QTest::newRow("all 27 fields") << 27;
        QTest::newRow("ends after field 19") << 19;
        QTest::newRow("ends after field 20") << 20;
        QTest::newRow("ends after field 24") << 24;
        QTest::newRow("ends after field 25") << 25;
        QTest::newRow("ends after field 26") << 26;
    }
    void roundTrip()
    {
        QFETCH(int, lastField);
        const Fields f = richFields();
        const QByteArray file = build(f, lastField);

        vdrPrefs p{vdrPrefs::NoLoad{}};
        BinaryReader in(file);
        QVERIFY(p.readCurrentPrefs(in));
        QCOMPARE(p.prAutoSelTest, QStringLiteral("/home/teacher/.local/share/NWS/Quizzes/Biologie — Zellen und "
                                                 "Gewebe/Kapitel 3.vdr2"));
        QCOMPARE(p.settings, (QStringList{"DejaVu Sans", "True", "False", "True", "14", "&c1f2e3d"}));
        QCOMPARE(p.prEmailServer, QStringLiteral("smtp.schule.example"));
        QCOMPARE(p.prEmailUser, QStringLiteral("lehrerin@schule.example"));
        QCOMPARE(p.prEmailPort, quint16(587));
        QCOMPARE(p.prRecentFiles, (QStringList{"Größen", "Étude №2", "Fractions"}));
        QCOMPARE(p.prInitialDate, 1700000000.5);
        QVERIFY(p.prMuteSound && p.prReqPracticePW && !p.prAllowAddName);
        QVERIFY(!p.prefFileDirty);

        QCOMPARE(p.prMacroSet, lastField >= 20 ? QStringLiteral("α β γ D E F G H I J K L")
                                               : QStringLiteral("A B C D E F G H I J K L"));
        QCOMPARE(p.prBULocation, lastField >= 24 ? QStringLiteral("/media/usb/Vendrel backups") : QString());
        QCOMPARE(p.prBUFreq, lastField >= 24 ? 86400.0 : 0.0);
        QCOMPARE(p.prBULast, lastField >= 24 ? 1700100000.0 : 0.0);
        QCOMPARE(p.prBUItems, lastField >= 24 ? -5 : 0);
        QCOMPARE(p.prSkippedVersion, quint16(lastField >= 25 ? 20201 : 0));
        QCOMPARE(p.prHideCats, lastField >= 26);
        QCOMPARE(p.prNoShowCDCInstr, lastField >= 27);

        BinaryWriter out;
        p.writeSettingsFile(out);
        if (lastField == 27)
            QCOMPARE(out.bytes(), file);
        else
            QVERIFY(out.bytes().startsWith(file));
    }

    void emptyListAndLongTexts()
    {
        vdrPrefs p{vdrPrefs::NoLoad{}};
        p.initPrefs();
        p.prRecentFiles.clear();
        p.prDefStyle = QString(300, QChar(0x00E9)); // 600 bytes: cut to whole characters
        p.prEmailServer = QString(400, QLatin1Char('s'));
        BinaryWriter out;
        p.writeSettingsFile(out);

        vdrPrefs q{vdrPrefs::NoLoad{}};
        BinaryReader in(out.bytes());
        QVERIFY(q.readCurrentPrefs(in));
        QVERIFY(q.prRecentFiles.isEmpty());
        QCOMPARE(q.prDefStyle, QString(127, QChar(0x00E9)));
        QVERIFY(q.prEmailServer.size() > 150 && p.prEmailServer.startsWith(q.prEmailServer));
        QCOMPARE(q.prMacroSet, p.prMacroSet);
    }

    void storedNames_data()
    {
        QTest::addColumn<quint16>("version");
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("scrambled, version 20131") << quint16(20131) << "Admin-Pass"
                                                  << "Mail-Pass" << true;
        // Clear passwords in a file of a later version come from before the hash: written again.
        QTest::newRow("Base64, version 20132") << quint16(20132) << "Admin-Pass"
                                               << "Mail-Pass" << true;
        QTest::newRow("Base64, no passwords") << quint16(20132) << ""
                                              << "" << false;
    }
    void storedNames()
    {
        QFETCH(quint16, version);
        QFETCH(QString, admin);
        QFETCH(QString, mail);
        QFETCH(bool, dirty);
        const Fields f = withNames(Fields(), version, admin, "mail.example.org", "me@example.org", mail);
        vdrPrefs p{vdrPrefs::NoLoad{}};
        BinaryReader in(build(f));
        QVERIFY(p.readCurrentPrefs(in));
        // An older file's clear password is the administrator password (hashed when loading ends).
        QVERIFY(p.checkAdminPassword(admin));
        QVERIFY(admin.isEmpty() || !p.checkAdminPassword(admin + "x"));
        QCOMPARE(p.prEmailServer, QStringLiteral("mail.example.org"));
        QCOMPARE(p.prEmailUser, QStringLiteral("me@example.org"));
        QString known;
        p.emailPassword(known);
        QCOMPARE(known, mail);
        QCOMPARE(p.prefFileDirty, dirty);
    }

    void crLfInsideBase64()
    {
        Fields f;
        f.autoSelTest = BinaryWriter::base64Lines(QByteArray(200, 'q')).replace("\n", "\r\n");
        vdrPrefs p{vdrPrefs::NoLoad{}};
        BinaryReader in(build(f));
        QVERIFY(p.readCurrentPrefs(in));
        QCOMPARE(p.prAutoSelTest, QString(200, QLatin1Char('q')));
    }

    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = build(richFields());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only the version") << good.left(2);
        QTest::newRow("cut inside a string") << good.left(20);
        QTest::newRow("cut inside the backup fields") << good.left(good.size() - 10);
        QByteArray past = good;
        past[3] = char(0x7f); // field 3's count: far past the end
        QTest::newRow("a length past the end") << past;
        QByteArray negative = good;
        negative[3] = char(0xff);
        QTest::newRow("a negative length") << negative;
        Fields bad = richFields();
        bad.autoSelTest = "not*base64!";
        QTest::newRow("bad Base64") << build(bad);
        Fields badPw;
        badPw.passWord = "%%%%";
        QTest::newRow("bad Base64 in a password") << build(badPw);
    }
    void damagedFile()
    {
        if (!m_keyring)
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        QFETCH(QByteArray, bytes);
        TestEnvironment env;
        QCOMPARE(CredentialStore::instance().store(vdrPrefs::adminPasswordEntry(), "kept-secret"),
                 CredentialStore::Status::Ok);
        const QString path = vdrPrefs::settingsFilePath();
        writeBytes(path, bytes);

        vdrPrefs p;
        const QString msg = App::instance().GetStartUpMsg();
        QVERIFY2(msg.startsWith(kUnreadable + "\n"), qPrintable(msg));
        QVERIFY2(msg.contains("\"VendrelDB19.prefs.damaged\""), qPrintable(msg));
        QCOMPARE(readBytes(path + ".damaged"), bytes);
        // The defaults are in use and a sound new file was written.
        QCOMPARE(p.prGrScale, QStringLiteral("90,80,70,60"));
        QCOMPARE(p.prEmailPort, quint16(25));
        QCOMPARE(p.prBUItems, 111);
        QVERIFY(p.prRecentFiles.isEmpty());
        vdrPrefs check{vdrPrefs::NoLoad{}};
        BinaryReader in(readBytes(path));
        QVERIFY(check.readCurrentPrefs(in));
        // The keyring still holds the password; the first administrator check takes its hash.
        QCOMPARE(fetch(vdrPrefs::adminPasswordEntry()), QStringLiteral("kept-secret"));
        QVERIFY(p.prPassWord.isEmpty());
        QVERIFY(p.hasAdminPassword());
        QVERIFY(!p.checkAdminPassword("wrong") && p.checkAdminPassword("kept-secret"));
        QCOMPARE(verifyFieldSix(readBytes(path), "kept-secret"), QStringLiteral("match"));
        QVERIFY(env.prompter.shown().isEmpty());

        // A second damaged file does not replace the first one kept.
        App::instance().SetStartUpMsg(QString(), true);
        writeBytes(path, "junk");
        vdrPrefs again;
        QCOMPARE(readBytes(path + ".damaged"), bytes);
        QCOMPARE(readBytes(path + ".2.damaged"), QByteArray("junk"));
    }

    void olderFileMigrates_data()
    {
        QTest::addColumn<quint16>("version");
        QTest::newRow("scrambled passwords") << quint16(20131);
        QTest::newRow("Base64 passwords") << quint16(20150);
    }
    void olderFileMigrates()
    {
        if (!m_keyring)
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        QFETCH(quint16, version);
        TestEnvironment env;
        const Fields f =
            withNames(richFields(), version, "Old-Admin", "smtp.old.example", "old@example.org", "Old-Mail");
        const QByteArray older = build(f, 27, true);
        writeBytes(vdrPrefs::olderSettingsFilePath(), older);

        vdrPrefs p;
        QCOMPARE(App::instance().GetStartUpMsg(), QString());
        QVERIFY(p.checkAdminPassword("Old-Admin") && !p.checkAdminPassword("Old-Mail"));
        QCOMPARE(p.clearAdminPassword(), QStringLiteral("Old-Admin"));
        QString mail;
        QCOMPARE(p.emailPassword(mail), CredentialStore::Status::Ok);
        QCOMPARE(mail, QStringLiteral("Old-Mail"));
        QCOMPARE(p.prEmailServer, QStringLiteral("smtp.old.example"));
        QCOMPARE(p.prSkippedVersion, quint16(20201));
        QCOMPARE(p.prUL_DLInfo, QStringLiteral("carried through"));
        QCOMPARE(readBytes(vdrPrefs::olderSettingsFilePath()), older);
        QCOMPARE(fetch(vdrPrefs::adminPasswordEntry()), QStringLiteral("Old-Admin"));
        QCOMPARE(fetch(vdrPrefs::emailPasswordEntry()), QStringLiteral("Old-Mail"));

        // The current file holds the hash of the older file's clear password, and no secret.
        const QByteArray current = readBytes(vdrPrefs::settingsFilePath());
        QCOMPARE(verifyFieldSix(current, "Old-Admin"), QStringLiteral("match"));
        QCOMPARE(current.at(passwordOffsets(current).second), '\0');
        for (const char *secret : {"Old-Admin", "Old-Mail"})
            QVERIFY(!current.contains(secret) && !current.contains(b64(secret)));

        // The next start reads the current file and leaves the older one alone.
        QVERIFY(QFile::remove(vdrPrefs::olderSettingsFilePath()));
        writeBytes(vdrPrefs::olderSettingsFilePath(), "no longer looked at");
        vdrPrefs next;
        QCOMPARE(App::instance().GetStartUpMsg(), QString());
        QCOMPARE(next.prEmailUser, QStringLiteral("old@example.org"));
        QVERIFY(next.checkAdminPassword("Old-Admin") && !next.checkAdminPassword("old-admin"));
        QVERIFY(env.prompter.shown().isEmpty());
    }

    void damagedOlderFileIsLeftAlone()
    {
        if (!m_keyring)
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        TestEnvironment env;
        const QByteArray older = build(richFields(), 27, true).left(30);
        writeBytes(vdrPrefs::olderSettingsFilePath(), older);
        vdrPrefs p;
        QVERIFY(App::instance().GetStartUpMsg().contains("\"VendrelDB.prefs\" could not be read"));
        QCOMPARE(readBytes(vdrPrefs::olderSettingsFilePath()), older);
        QVERIFY(QFileInfo::exists(vdrPrefs::settingsFilePath()));
        QCOMPARE(p.prGrScale, QStringLiteral("90,80,70,60"));
    }

    void passwordsLiveInTheKeyring()
    {
        if (!m_keyring)
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        TestEnvironment env;
        {
            vdrPrefs p;
            p.setAdminPassword("Adm1n-Sécret");
            p.setEmailPassword("M4il-Secret");
            p.saveLocalSettingsFile();
        }
        // Field 6 holds the Base64 of a salted hash, within its 255 bytes; field 9 is empty.
        const QByteArray file = readBytes(vdrPrefs::settingsFilePath());
        QCOMPARE(verifyFieldSix(file, "Adm1n-Sécret"), QStringLiteral("match"));
        QCOMPARE(verifyFieldSix(file, "adm1n-sécret"), QStringLiteral("no match"));
        QCOMPARE(file.at(passwordOffsets(file).second), '\0');
        for (const QString &secret : {QStringLiteral("Adm1n-Sécret"), QStringLiteral("M4il-Secret")}) {
            QVERIFY(!file.contains(secret.toUtf8()));
            QVERIFY(!file.contains(b64(secret)));
            QVERIFY(!file.contains(Globals::unscrambleStr(secret).toUtf8()));
        }
        QCOMPARE(fetch(vdrPrefs::adminPasswordEntry()), QStringLiteral("Adm1n-Sécret"));
        QCOMPARE(fetch(vdrPrefs::emailPasswordEntry()), QStringLiteral("M4il-Secret"));

        // A start reads no keyring: an entry changed after it is what the later reads find.
        vdrPrefs restarted;
        QVERIFY(restarted.hasAdminPassword());
        QCOMPARE(CredentialStore::instance().store(vdrPrefs::emailPasswordEntry(), "Changed-Later"),
                 CredentialStore::Status::Ok);
        QString mail;
        QCOMPARE(restarted.emailPassword(mail), CredentialStore::Status::Ok);
        QCOMPARE(mail, QStringLiteral("Changed-Later"));
        QCOMPARE(restarted.clearAdminPassword(), QStringLiteral("Adm1n-Sécret"));

        // Clearing a password in the program removes it from the file and the keyring.
        restarted.setAdminPassword(QString());
        restarted.saveLocalSettingsFile();
        QString text;
        QCOMPARE(CredentialStore::instance().fetch(vdrPrefs::adminPasswordEntry(), text),
                 CredentialStore::Status::NotFound);
        QCOMPARE(fieldSix(readBytes(vdrPrefs::settingsFilePath())), QByteArray());
        QCOMPARE(fetch(vdrPrefs::emailPasswordEntry()), QStringLiteral("Changed-Later"));
        vdrPrefs cleared;
        QVERIFY(!cleared.hasAdminPassword());
    }

    void passwordStillInTheFileMoves()
    {
        if (!m_keyring)
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        TestEnvironment env;
        Fields f;
        f.passWord = b64("From-File");
        writeBytes(vdrPrefs::settingsFilePath(), build(f));
        vdrPrefs p;
        QVERIFY(p.checkAdminPassword("From-File") && !p.checkAdminPassword("from-file"));
        QCOMPARE(fetch(vdrPrefs::adminPasswordEntry()), QStringLiteral("From-File"));
        const QByteArray file = readBytes(vdrPrefs::settingsFilePath());
        QCOMPARE(verifyFieldSix(file, "From-File"), QStringLiteral("match"));
        QVERIFY(!file.contains("From-File") && !file.contains(b64("From-File")));
        QVERIFY(!p.prefFileDirty);
    }

    void keyringAskedOnceWhileNoHash()
    {
        // A settings file of an earlier run of this version: the password only in the keyring.
        if (!m_keyring)
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        TestEnvironment env;
        writeBytes(vdrPrefs::settingsFilePath(), build(Fields()));
        vdrPrefs p;
        QCOMPARE(CredentialStore::instance().store(vdrPrefs::adminPasswordEntry(), "Only-In-Keyring"),
                 CredentialStore::Status::Ok);
        QVERIFY(p.hasAdminPassword());
        QCOMPARE(verifyFieldSix(readBytes(vdrPrefs::settingsFilePath()), "Only-In-Keyring"), QStringLiteral("match"));

        // Once a run: an entry that turns up after the first check is not looked for again.
        QVERIFY(CredentialStore::instance().remove(vdrPrefs::adminPasswordEntry()) == CredentialStore::Status::Ok);
        writeBytes(vdrPrefs::settingsFilePath(), build(Fields()));
        vdrPrefs q;
        QVERIFY(!q.hasAdminPassword());
        QCOMPARE(CredentialStore::instance().store(vdrPrefs::adminPasswordEntry(), "Too-Late"),
                 CredentialStore::Status::Ok);
        QVERIFY(!q.hasAdminPassword());
        QVERIFY(q.checkAdminPassword("anything"));
    }

    // The reset the user guide gives for a forgotten administrator password, done as
    // the guide says (secret-tool on the keyring, the settings file removed): the next
    // start has no password, and the stored data is left alone. Either step alone
    // leaves the password in force.
    void forgottenPasswordReset()
    {
        if (!m_keyring)
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        TestEnvironment env;
        const auto setPassword = [] {
            vdrPrefs p;
            p.setAdminPassword("Long-Forgotten");
            p.saveLocalSettingsFile();
            QVERIFY(QFileInfo::exists(vdrPrefs::settingsFilePath()));
        };
        const auto clearKeyring = [] {
            QProcess tool;
            tool.start(QStringLiteral("secret-tool"), {"clear", "server", CredentialStore::instance().serviceName(),
                                                       "user", vdrPrefs::adminPasswordEntry()});
            QVERIFY2(tool.waitForFinished(), "secret-tool (libsecret-tools) did not run");
            QCOMPARE(tool.exitCode(), 0);
            QString text;
            QCOMPARE(CredentialStore::instance().fetch(vdrPrefs::adminPasswordEntry(), text),
                     CredentialStore::Status::NotFound);
        };
        const QString quiz = storageRoot() + "/Quizzes/Kept.vdr2";
        writeBytes(quiz, "a quiz of the teacher's");

        // The settings file alone: the next start takes the password back from the keyring.
        setPassword();
        QVERIFY(QFile::remove(vdrPrefs::settingsFilePath()));
        {
            vdrPrefs p;
            QVERIFY(p.hasAdminPassword());
            QVERIFY(!p.checkAdminPassword("anything"));
        }
        // The keyring's entry alone: the file's hash still guards every gate.
        setPassword();
        clearKeyring();
        {
            vdrPrefs p;
            QVERIFY(p.hasAdminPassword());
            QVERIFY(!p.checkAdminPassword("anything") && p.checkAdminPassword("Long-Forgotten"));
        }
        // Both: a start with default preferences and no password, the quizzes and data untouched.
        setPassword();
        clearKeyring();
        QVERIFY(QFile::remove(vdrPrefs::settingsFilePath()));
        App::instance().SetStartUpMsg(QString(), true);
        {
            vdrPrefs p;
            QVERIFY(!p.hasAdminPassword());
            QVERIFY(p.checkAdminPassword("anything"));
            QVERIFY(App::instance().GetStartUpMsg().contains("A new Preferences file was created."));
        }
        vdrPrefs again;
        QVERIFY(!again.hasAdminPassword());
        QCOMPARE(readBytes(quiz), QByteArray("a quiz of the teacher's"));
    }

    // Whatever the writer writes reads back: a macro set of 17 MiB is not taken for damage.
    void largeFileReadsBack()
    {
        if (!m_keyring)
            QSKIP("no keyring answers on this session: run the tests through scripts/test");
        TestEnvironment env;
        const QString macros(17 * 1024 * 1024, QLatin1Char('m'));
        {
            vdrPrefs p;
            p.prMacroSet = macros;
            p.saveLocalSettingsFile();
        }
        QVERIFY(QFileInfo(vdrPrefs::settingsFilePath()).size() > 17 * 1024 * 1024);
        App::instance().SetStartUpMsg(QString(), true);
        vdrPrefs back;
        QCOMPARE(App::instance().GetStartUpMsg(), QString());
        QVERIFY(back.prMacroSet == macros);
        QVERIFY(!QFileInfo::exists(vdrPrefs::settingsFilePath() + ".damaged"));
        QVERIFY(env.prompter.shown().isEmpty());
    }

    // The settings file holds the administrator password's hash: it is the user's alone from
    // the moment it exists, the first time and when it is written again, whatever the umask
    // leaves to others (a file narrowed only after it is made could be opened meanwhile). So is
    // the data folder of names and scores; the quizzes and media folders keep the default.
    void privateFromItsCreation()
    {
        if (!qEnvironmentVariableIsSet("VENDREL_NOTES_CREATION"))
            QSKIP("runs as app/tst_prefsfile_creation, which notes the mode each file is made with");
        QTemporaryDir logs;
        const QString log = logs.filePath(QStringLiteral("made.txt"));
        const mode_t kept = ::umask(022);
        QDir().mkpath(configDir());
        QDir(storageRoot()).removeRecursively();
        qputenv("VENDREL_CREATION_FOLDER", QFile::encodeName(configDir() + u':' + storageRoot()));
        qputenv("VENDREL_CREATION_LOG", QFile::encodeName(log));
        {
            TestEnvironment env;
            vdrPrefs p{vdrPrefs::NoLoad{}};
            p.initPrefs();
            p.initStorageLocations();
            p.saveLocalSettingsFile();
            p.saveLocalSettingsFile();
        }
        qunsetenv("VENDREL_CREATION_LOG");
        qunsetenv("VENDREL_CREATION_FOLDER");
        ::umask(kept);
        QFile made(log);
        QVERIFY(made.open(QIODevice::ReadOnly));
        QStringList settings, folders;
        for (const QString &line : QString::fromUtf8(made.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.endsWith(u'/'))
                folders << line;
            else
                settings << line;
        }
        // The first file made empty, then each save's temporary file.
        QVERIFY2(settings.size() == 3, qPrintable(settings.join(u'\n')));
        for (const QString &line : settings)
            QVERIFY2(line.startsWith(QLatin1String("0600 ")), qPrintable(line));
        QCOMPARE(QFileInfo(vdrPrefs::settingsFilePath()).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
        for (const char *folder : {"/VDR_Data", "/Quizzes", "/Pictures_Movies_Sounds"})
            QVERIFY2(folders.contains((qstrcmp(folder, "/VDR_Data") == 0 ? "0700 " : "0755 ") + storageRoot() + folder +
                                      u'/'),
                     qPrintable(folders.join(u'\n')));
    }

    void writeFailureIsReported()
    {
        TestEnvironment env;
        vdrPrefs p{vdrPrefs::NoLoad{}};
        p.initPrefs();
        QDir(configDir()).removeRecursively();
        writeBytes(configDir(), "a file where the folder belongs");
        p.saveLocalSettingsFile();
        QCOMPARE(env.prompter.messages(), QStringList{"There was an error when writing the Preferences File."});
        QCOMPARE(env.prompter.shown().first().explanation, QStringLiteral("Settings may not have been saved."));
        QVERIFY(env.prompter.shown().first().caution);
        QVERIFY(p.prefFileDirty);
        QFile::remove(configDir());
    }
};

VENDREL_TEST_MAIN(TestPrefsFile, QCoreApplication)
#include "tst_prefsfile.moc"
