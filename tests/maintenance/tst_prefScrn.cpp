// ctest: waits
#include "support/EventLimit.h"
#include "support/RefusedHashing.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/QuizLockPassword.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "maintenance/PrefScrn.h"
#include "platform/BinaryReader.h"
#include "platform/credentials/CredentialStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Globals;
using Answer = Prompter::Answer;

namespace {
// Serves both as the text expected on the screen and as the text that a queued answer is meant
// for, so it has to match the program's wording exactly.
const QString kNoPassword =
    QStringLiteral("You have not set a password. This will allow ALL users access to your data files.");
const QString kPracticeCaution =
    QStringLiteral("You have checked 'Require Admin Password to set Practice Mode' but have not set a password");

// Clicks a box on its indicator, where a user clicks it.
void tick(QCheckBox *b)
{
    WindowTest::clickAt(b, QPoint(8, b->height() / 2));
}

// An unreadable file gives an empty array, which readBack then passes on to the reader as empty
// input.
QByteArray fileBytes()
{
    QFile f(vdrPrefs::settingsFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Closes the next modal window of class name that opens while a click is handled,
// recording that it came.
void closeNextModal(const QString &name, bool *seen)
{
    // The click that opens the window does not return until that window closes, so closing it has
    // to come from a timer, whose events still run inside the window's own event loop.
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, seen] {
        QWidget *m = QApplication::activeModalWidget();
        // Matching by class name keeps the poll from closing the preferences window, which is
        // itself the active modal widget until the tool window appears.
        if (m && m->isVisible() && m->inherits(qPrintable(name))) {
            *seen = true;
            m->close();
            // Ends the polling after the first match, so a later window of the same class is left
            // alone.
            poll->deleteLater();
        }
    });
    poll->start();
    // Gives up after ten seconds. The poll is also the receiver, so the single shot is dropped if
    // the poll has been deleted by then.
    QTimer::singleShot(10000, poll, &QObject::deleteLater);
}
} // namespace

// Each test puts gPrefs into a known state, opens the window through withPrefs, works its controls
// and then checks gPrefs, the settings file and the keyring. The scripted prompter records the
// messages shown and gives queued answers to questions, so an answer has to be queued before the
// click that raises its question.
class TestPrefScrn : public WindowTest
{
    Q_OBJECT

    // Opens a preferences window and runs steps on it; the steps close it.
    void withPrefs(std::function<void(PrefScrn *)> steps)
    {
        // Registered before showMe, because showMe blocks until the window is closed.
        expectModal(QStringLiteral("PrefScrn"), [steps](QWidget *w) {
            QPointer<PrefScrn> p = qobject_cast<PrefScrn *>(w);
            steps(p);
            // Steps that failed half-way leave it open: a password and no practice
            // check let it close without a question.
            if (p && p->isVisible()) {
                p->reqPWforPractice()->setChecked(false);
                p->PwordFld()->clear();
                QTest::keyClicks(p->PwordFld(), QStringLiteral("closing"));
                p->hndlSaving();
            }
        });
        PrefScrn::showMe();
        // Reached after showMe has returned; a preferences window still on the screen would
        // disturb the next opening.
        QVERIFY(!topWindow(QStringLiteral("PrefScrn")));
    }

    // The settings file as the program's own reader reads it.
    static bool readBack(vdrPrefs &p)
    {
        // Parses the bytes now on disk into p and returns whether that worked. Callers pass an
        // object built with NoLoad, so what they compare comes from this reading.
        BinaryReader in(fileBytes());
        return p.readCurrentPrefs(in);
    }

protected:
    // The test executables share one keyring: these passwords go under a service
    // of this test's own, so the other window tests never read them.
    void setUpTest() override { startWithOwnPasswords(QStringLiteral("vendrel-test-prefScrn")); }

private Q_SLOTS:
    void everyBoxFilledAndSaved_data();
    void everyBoxFilledAndSaved();
    void storedPasswordIsNeverShown();
    void checksBeforeClosing();
    void useDefaults();
    void fullScreenAndCentredExcludeEachOther();
    void autoSelectedTest();
    void toolWindowsKeepWhatIsTyped();
    void passwordThatCannotBeStored();
};

// Pairs the object name of each check box with the member of vdrPrefs it stands for, so one test
// body covers them all and a box wired to the wrong setting fails its row.
void TestPrefScrn::everyBoxFilledAndSaved_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool vdrPrefs::*>("field");
    QTest::newRow("allow add name") << "allowAddBtn" << &vdrPrefs::prAllowAddName;
    QTest::newRow("full screen") << "fullScrnBtn" << &vdrPrefs::prShowFullScreen;
    QTest::newRow("keep centred") << "keepWndCtrBtn" << &vdrPrefs::prKeepWndCtr;
    QTest::newRow("all takes") << "showAllTakesBtn" << &vdrPrefs::prShowAllTakes;
    QTest::newRow("practice password") << "reqPWforPractice" << &vdrPrefs::prReqPracticePW;
    QTest::newRow("mute") << "muteSound" << &vdrPrefs::prMuteSound;
    QTest::newRow("hide categories") << "hideCategories" << &vdrPrefs::prHideCats;
}

void TestPrefScrn::everyBoxFilledAndSaved()
{
    QFETCH(QString, box);
    QFETCH(bool vdrPrefs::*, field);
    // Every box starts off except the one under test; a password keeps the question away.
    for (bool vdrPrefs::*f :
         {&vdrPrefs::prAllowAddName, &vdrPrefs::prShowFullScreen, &vdrPrefs::prKeepWndCtr, &vdrPrefs::prShowAllTakes,
          &vdrPrefs::prReqPracticePW, &vdrPrefs::prMuteSound, &vdrPrefs::prHideCats})
        (*gPrefs).*f = false;
    (*gPrefs).*field = true;
    // Needed for the practice row as well: with that box checked and no password, Save would be
    // refused.
    gPrefs->setAdminPassword(QStringLiteral("Admin-1"));
    gPrefs->saveLocalSettingsFile();

    // The first pass opens with the box on and saves it off. The second starts from that saved
    // state, opens with it off and saves it on, so both directions are stored and shown.
    for (bool value : {true, false}) {
        withPrefs([&](PrefScrn *w) {
            QCheckBox *b = find<QCheckBox>(w, box);
            QCOMPARE(b->isChecked(), value);
            tick(b);
            QCOMPARE(b->isChecked(), !value);
            click(w->saveBtn());
        });
        QCOMPARE((*gPrefs).*field, !value);
        // NoLoad keeps the object from reading the file by itself, so readBack is the step that
        // supplies the stored value.
        vdrPrefs stored{vdrPrefs::NoLoad{}};
        QVERIFY(readBack(stored));
        QCOMPARE(stored.*field, !value);
    }
    QVERIFY(env->prompter.shown().isEmpty());
}

void TestPrefScrn::storedPasswordIsNeverShown()
{
    // Goes through three savings: the mask left alone, a new password typed over it, and the
    // password cleared.
    gPrefs->setAdminPassword(QStringLiteral("Sesame-42"));
    gPrefs->saveLocalSettingsFile();

    // Left as it is: the field shows the mask, even unmasked, and the password is kept.
    withPrefs([&](PrefScrn *w) {
        QCOMPARE(w->PwordFld()->echoMode(), QLineEdit::Password);
        QCOMPARE(w->PwordFld()->text(), PrefScrn::passwordMask());
        // Showing the field reveals just the mask text, because the stored password is not put
        // into the field in the first place.
        click(w->hideShowBtn());
        QCOMPARE(w->hideShowBtn()->text(), QStringLiteral("Hide"));
        QCOMPARE(w->PwordFld()->echoMode(), QLineEdit::Normal);
        QVERIFY(!w->PwordFld()->text().contains(QStringLiteral("Sesame")));
        click(w->hideShowBtn());
        QCOMPARE(w->hideShowBtn()->text(), QStringLiteral("Show"));
        screenshot(w, QStringLiteral("PrefScrn"));
        QTest::keyClick(w->PwordFld(), Qt::Key_Return); // Return in the field saves
    });
    // The setting holds a hash, so it is checked by matching the password against it. A match
    // after saving also shows that the mask was not hashed in its place.
    QVERIFY(QuizLockPassword::isHash(gPrefs->prPassWord) &&
            QuizLockPassword::matches(gPrefs->prPassWord, QStringLiteral("Sesame-42")));
    QVERIFY(!fileBytes().contains("Sesame-42"));
    // The file may hold texts as Base64, so the plain search alone would not prove that the
    // password is absent.
    QVERIFY(!fileBytes().contains(QByteArray("Sesame-42").toBase64()));

    // Typed: replaced.
    withPrefs([&](PrefScrn *w) {
        // The mask is ordinary text in the field. Selecting it makes the first key replace it;
        // otherwise the typing would be added to the mask.
        w->PwordFld()->selectAll();
        QTest::keyClicks(w->PwordFld(), QStringLiteral("Open-7"));
        click(w->saveBtn());
    });
    QVERIFY(QuizLockPassword::isHash(gPrefs->prPassWord) &&
            QuizLockPassword::matches(gPrefs->prPassWord, QStringLiteral("Open-7")));
    QString kept;
    // The new password must replace the keyring entry too, or the keyring and the hash in the
    // settings would stand for different passwords.
    QCOMPARE(CredentialStore::instance().fetch(vdrPrefs::adminPasswordEntry(), kept), CredentialStore::Status::Ok);
    QCOMPARE(kept, QStringLiteral("Open-7"));

    // "Clear": removed, and the question about no password follows.
    env->prompter.queueAnswer(Prompter::Action, kNoPassword);
    withPrefs([&](PrefScrn *w) {
        click(w->clearBtn());
        QCOMPARE(w->PwordFld()->text(), QString());
        click(w->saveBtn());
    });
    QVERIFY(gPrefs->prPassWord.isEmpty());
}

void TestPrefScrn::checksBeforeClosing()
{
    // Neither a password nor the practice box at the start, so the window opens without a mask and
    // the first tick creates the forbidden combination.
    gPrefs->setAdminPassword(QString());
    gPrefs->prReqPracticePW = false;
    gPrefs->prMuteSound = false;
    gPrefs->saveLocalSettingsFile();
    const QByteArray before = fileBytes();

    withPrefs([&](PrefScrn *w) {
        // The practice-mode password without a password: caution, nothing written, still open.
        tick(w->reqPWforPractice());
        // A second, harmless change: if the refused save wrote anything at all, the mute setting
        // or the file would give it away.
        tick(w->muteSound());
        click(w->saveBtn());
        QCOMPARE(env->prompter.messages(), QStringList{kPracticeCaution});
        QCOMPARE(env->prompter.shown().last().explanation,
                 QStringLiteral("Please set a password or uncheck that option."));
        QVERIFY(env->prompter.shown().last().caution);
        QVERIFY(w->isVisible());
        QCOMPARE(fileBytes(), before);
        QVERIFY(!gPrefs->prMuteSound);
        // Escape takes the same way out: refused while the check fails.
        QTest::keyClick(w, Qt::Key_Escape);
        // A second caution proves that Escape runs the same check as Save and does not just drop
        // the window.
        QCOMPARE(env->prompter.messages().size(), 2);
        QVERIFY(w->isVisible());

        // Box cleared: the settings are written, then the question; "Go Back" stays.
        tick(w->reqPWforPractice());
        env->prompter.queueAnswer(Prompter::Cancel, kNoPassword);
        click(w->saveBtn());
        QVERIFY(w->isVisible());
        // The settings are already stored when the question appears, so going back keeps the
        // window open but does not undo them.
        QVERIFY(gPrefs->prMuteSound);
        QVERIFY(fileBytes() != before);
        QCOMPARE(env->prompter.shown().last().text, kNoPassword);
        QCOMPARE(env->prompter.shown().last().explanation, QStringLiteral("To set a password now, click 'Go Back'"));

        // A password typed and saved: closes without a question.
        QTest::keyClicks(w->PwordFld(), QStringLiteral("Later-3"));
        click(w->saveBtn());
    });
    QVERIFY(QuizLockPassword::isHash(gPrefs->prPassWord) &&
            QuizLockPassword::matches(gPrefs->prPassWord, QStringLiteral("Later-3")));

    // "Continue" closes without a password.
    env->prompter.queueAnswer(Prompter::Action, kNoPassword);
    withPrefs([&](PrefScrn *w) {
        click(w->clearBtn());
        click(w->saveBtn());
    });
    QVERIFY(gPrefs->prPassWord.isEmpty());
}

void TestPrefScrn::useDefaults()
{
    // Every value below differs from the default or is one that must survive, so the checks can
    // tell which settings the button resets and which it leaves alone.
    gPrefs->setAdminPassword(QStringLiteral("Admin-1"));
    gPrefs->prGrScale = QStringLiteral("95,85,75,65");
    gPrefs->prEmailServer = QStringLiteral("smtp.example.org");
    gPrefs->prEmailPort = 587;
    gPrefs->prReqPracticePW = true;
    gPrefs->prHideCats = true;
    gPrefs->prAllowAddName = false;
    gPrefs->prBUFreq = 86400;
    withPrefs([&](PrefScrn *w) {
        click(w->defaultBtn());
        QCOMPARE(w->PwordFld()->text(), QString());
        QVERIFY(w->allowAddBtn()->isChecked());
        // Practice password, hidden categories and backup interval are left as they were, while
        // the password, the grading scale, the mail settings and the chosen test go back to their
        // defaults.
        QVERIFY(w->reqPWforPractice()->isChecked());
        QVERIFY(w->hideCategories()->isChecked());
        QCOMPARE(w->autoSelMenu()->currentText(), QStringLiteral("None Selected"));
        // The new scale is in gPrefs as soon as the button is clicked, before Save.
        QCOMPARE(gPrefs->prGrScale, QStringLiteral("90,80,70,60"));
        QCOMPARE(gPrefs->prEmailServer, QString());
        QCOMPARE(gPrefs->prEmailPort, quint16(25));
        QCOMPARE(gPrefs->prBUFreq, 86400.0);
        // The practice-mode box still asks for a password.
        click(w->saveBtn());
        QCOMPARE(env->prompter.messages(), QStringList{kPracticeCaution});
        // With the box cleared the caution no longer applies, and the missing password leads to
        // the question instead, which the queued answer accepts.
        tick(w->reqPWforPractice());
        env->prompter.queueAnswer(Prompter::Action, kNoPassword);
        click(w->saveBtn());
    });
    vdrPrefs stored{vdrPrefs::NoLoad{}};
    // Confirms that the defaults also reach the file, and that the untouched category setting is
    // written along with them.
    QVERIFY(readBack(stored));
    QCOMPARE(stored.prGrScale, QStringLiteral("90,80,70,60"));
    QCOMPARE(stored.prEmailPort, quint16(25));
    QVERIFY(stored.prHideCats);
}

void TestPrefScrn::fullScreenAndCentredExcludeEachOther()
{
    gPrefs->setAdminPassword(QStringLiteral("Admin-1"));
    // Sets a combination the window itself does not allow, to see how it is resolved on opening.
    gPrefs->prShowFullScreen = true;
    gPrefs->prKeepWndCtr = true;
    withPrefs([&](PrefScrn *w) {
        // Both stored: the centred box wins.
        QVERIFY(w->keepWndCtrBtn()->isChecked());
        QVERIFY(!w->fullScrnBtn()->isChecked());
        QVERIFY(!w->fullScrnBtn()->isEnabled());
        // Clearing the centred box makes the other one available again but does not bring back its
        // stored value; the user has to tick it.
        tick(w->keepWndCtrBtn());
        QVERIFY(w->fullScrnBtn()->isEnabled());
        QVERIFY(!w->fullScrnBtn()->isChecked());
        tick(w->fullScrnBtn());
        QVERIFY(!w->keepWndCtrBtn()->isEnabled());
        click(w->saveBtn());
    });
    // The pair is now reversed from what won at the opening, and one of the two is off, so the
    // stored conflict is gone.
    QVERIFY(gPrefs->prShowFullScreen);
    QVERIFY(!gPrefs->prKeepWndCtr);
}

void TestPrefScrn::autoSelectedTest()
{
    gPrefs->setAdminPassword(QStringLiteral("Admin-1"));
    const QString quizzes = gPrefs->getDefaultLocations(0);
    // Of these four, two are .vdr2 files directly in the folder and belong in the menu. The text
    // file and the quiz in the subfolder must not appear.
    for (const QString &name : {QStringLiteral("Algebra.vdr2"), QStringLiteral("Biology.vdr2"),
                                QStringLiteral("notes.txt"), QStringLiteral("Term 2/Fractions.vdr2")}) {
        // Creates the folder of each file first, since QFile does not create missing folders; for
        // "Term 2" this is what makes the subfolder.
        QDir().mkpath(QFileInfo(quizzes + '/' + name).absolutePath());
        QFile f(quizzes + '/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Refers to a file that was not created, so the menu has to fall back to its first row.
    gPrefs->prAutoSelTest = gPrefs->createGSI(quizzes + QStringLiteral("/Gone.vdr2"));
    withPrefs([&](PrefScrn *w) {
        QComboBox *menu = w->autoSelMenu();
        QStringList rows;
        for (int i = 0; i < menu->count(); ++i)
            rows << menu->itemText(i);
        QCOMPARE(rows, (QStringList{"None Selected", "Algebra", "Biology"}));
        QCOMPARE(menu->currentIndex(), 0); // the stored test is gone
        // Row 2 is Biology, after "None Selected" and Algebra. The choice goes into gPrefs at
        // once, without waiting for Save.
        menu->setCurrentIndex(2);
        QCOMPARE(gPrefs->prAutoSelTest, gPrefs->createGSI(quizzes + QStringLiteral("/Biology.vdr2")));
        // A listed test removed meanwhile: a caution, the choice stays.
        QFile::remove(quizzes + QStringLiteral("/Algebra.vdr2"));
        // The open menu still lists Algebra although its file is gone, so the check has to happen
        // at the moment of choosing.
        menu->setCurrentIndex(1);
        QCOMPARE(env->prompter.messages(),
                 QStringList{QStringLiteral("That quiz can not be found in the default location.")});
        QCOMPARE(gPrefs->prAutoSelTest, gPrefs->createGSI(quizzes + QStringLiteral("/Biology.vdr2")));
        QVERIFY(w->DataLocInfo()->text().startsWith(App::instance().getLongVers() + " data is located at: "));
        QCOMPARE(w->backupLocInfo()->text(), QStringLiteral("Not Set*"));
        click(w->saveBtn());
    });
    // Opened again, the window must find the row for the stored quiz by itself.
    withPrefs([&](PrefScrn *w) {
        QCOMPARE(w->autoSelMenu()->currentText(), QStringLiteral("Biology"));
        click(w->saveBtn());
    });
}

void TestPrefScrn::toolWindowsKeepWhatIsTyped()
{
    gPrefs->setAdminPassword(QStringLiteral("Admin-1"));
    gPrefs->prMuteSound = false;
    withPrefs([&](PrefScrn *w) {
        tick(w->muteSound());
        // Replaces the mask, so the field holds text that has not been saved anywhere and would be
        // lost if the window refilled its fields.
        w->PwordFld()->selectAll();
        QTest::keyClicks(w->PwordFld(), QStringLiteral("Typed-9"));
        for (const auto &[button, window] : {std::pair<QWidget *, QString>{w->setStylBtn(), "setStyleScrn"},
                                             std::pair<QWidget *, QString>{w->setScaleBtn(), "SetScaleScrn"},
                                             std::pair<QWidget *, QString>{w->setCatsBtn(), "editCatsScrn"},
                                             std::pair<QWidget *, QString>{w->BULocationBtn(), "BUSettingsScrn"}}) {
            bool seen = false;
            // Armed before the click, because the click returns only after the tool window has
            // been closed.
            closeNextModal(window, &seen);
            click(button);
            // Without this check, a button that opened nothing would pass unnoticed, as the fields
            // would of course be unchanged.
            QVERIFY2(seen, qPrintable(window));
            // Nothing typed here is reverted by the tool window's return.
            QVERIFY(w->muteSound()->isChecked());
            QCOMPARE(w->PwordFld()->text(), QStringLiteral("Typed-9"));
        }
        chooseMenu(w, QStringLiteral("HelpHelp"));
        VTRY_VERIFY(topWindow(QStringLiteral("helpScrn2")));
        topWindow(QStringLiteral("helpScrn2"))->close();
        chooseMenu(w, QStringLiteral("FileQuit")); // does nothing while the window is open
        QVERIFY(w->isVisible());
        QCOMPARE(programEnds, 0);
        click(w->saveBtn());
    });
    QVERIFY(gPrefs->prMuteSound);
    QVERIFY(QuizLockPassword::isHash(gPrefs->prPassWord) &&
            QuizLockPassword::matches(gPrefs->prPassWord, QStringLiteral("Typed-9")));
}

// Where OpenSSL refuses the derivation (maintenance/tst_prefScrn_nullProvider), a password
// typed here cannot be stored: the teacher is told so in OpenSSL's words, nothing is saved
// and the password set before still guards; the next save keeps it.
void TestPrefScrn::passwordThatCannotBeStored()
{
    // The test needs an OpenSSL setup that refuses to derive hashes; on an ordinary one the new
    // password would simply be stored.
    if (!RefusedHashing::refused())
        QSKIP("OpenSSL derives hashes here; run with OPENSSL_CONF naming the null provider");
    const QString stored = RefusedHashing::hashMadeByQt(QStringLiteral("Admin-1"));
    // Assigned directly instead of through setAdminPassword, since deriving a hash is refused
    // here. The keyring gets no entry this way, which the last check of this test relies on.
    gPrefs->prPassWord = stored;
    gPrefs->prMuteSound = false;
    gPrefs->saveLocalSettingsFile();
    const QByteArray before = fileBytes();

    withPrefs([&](PrefScrn *w) {
        tick(w->muteSound());
        w->PwordFld()->selectAll();
        QTest::keyClicks(w->PwordFld(), QStringLiteral("New-Admin-2"));
        click(w->saveBtn());
        QCOMPARE(env->prompter.messages(),
                 QStringList{"The preferences were not saved, because the administrator password cannot be stored "
                             "on this computer."});
        const QString explanation = env->prompter.shown().constLast().explanation;
        QVERIFY2(explanation.startsWith(QStringLiteral("OpenSSL, the system's encryption library, answered: error:")),
                 qPrintable(explanation));
        QVERIFY(w->isVisible());
        // The password is settled before anything else is stored, so the failure leaves the file,
        // the old hash and the mute setting as they were, although mute was ticked too.
        QCOMPARE(fileBytes(), before);
        QCOMPARE(gPrefs->prPassWord, stored);
        QVERIFY(!gPrefs->prMuteSound);
        // The field stands for the stored password again: saved now, the rest is taken and it is kept.
        QCOMPARE(w->PwordFld()->text(), PrefScrn::passwordMask());
        // The tick itself stays in the window, so the user does not have to repeat the other
        // changes before saving again.
        QVERIFY(w->muteSound()->isChecked());
        // Works this time because the field holds the mask, which means "keep the password", and
        // no new hash has to be derived.
        click(w->saveBtn());
    });
    // Still the one message from the first attempt: the second save raised neither the error again
    // nor the question about a missing password.
    QCOMPARE(env->prompter.messages().size(), 1);
    QCOMPARE(gPrefs->prPassWord, stored);
    vdrPrefs read{vdrPrefs::NoLoad{}};
    QVERIFY(readBack(read));
    QCOMPARE(read.prPassWord, stored);
    QVERIFY(read.prMuteSound);
    QString kept;
    // The refused password must not be left in the keyring, where it would disagree with the hash
    // that still guards the settings.
    QCOMPARE(CredentialStore::instance().fetch(vdrPrefs::adminPasswordEntry(), kept),
             CredentialStore::Status::NotFound);
}

VENDREL_WINDOW_TEST_MAIN(TestPrefScrn)
#include "tst_prefScrn.moc"
