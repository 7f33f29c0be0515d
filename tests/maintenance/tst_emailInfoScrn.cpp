// ctest: waits
#include "support/WindowTest.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "maintenance/emailInfoScrn.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/widgets/Canvas.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

using namespace Globals;

namespace {
// A settings file that cannot be opened gives an empty array rather than a failure, so two reads
// of a missing file compare equal. Raw bytes are compared, not parsed values, so any rewrite with
// different content shows up.
QByteArray fileBytes()
{
    QFile f(vdrPrefs::settingsFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What an independent client of the Secret Service finds under the entry.
QString lookUpWithSecretTool(const QString &entry)
{
    // The lookup runs in a separate process, so the answer comes from the keyring itself and not
    // from anything CredentialStore holds in this process. The output is returned untrimmed, and
    // an entry that is not found gives whatever was printed, normally nothing.
    QProcess p;
    p.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("server"),
                                            CredentialStore::instance().serviceName(), QStringLiteral("user"), entry});
    // The wait is bounded to ten seconds so that a keyring that hangs fails the comparison instead
    // of blocking the test.
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Clicks 8 pixels from the left edge at half height, for example (8, 10) on a box 20 pixels high,
// so that the click lands on the indicator and not on empty space beside the label.
void tick(QCheckBox *b)
{
    WindowTest::clickAt(b, QPoint(8, b->height() / 2));
}

// Replaces what the field holds. The explicit Delete matters for an empty text: keyClicks then
// sends nothing, and without it a prefilled value such as the port 25 would stay in place.
void type(QLineEdit *f, const QString &text)
{
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, text);
}
} // namespace

// Drives the e-mail settings window the way a user does. Each window test passes its steps to
// withWindow, which opens the modal window, runs them and returns whether it was saved; the test
// then compares gPrefs, the settings file and the keyring. portText calls the port parser directly
// without a window.
class TestEmailInfoScrn : public WindowTest
{
    Q_OBJECT

    // Shows the window and runs steps on it; returns what showMe returned.
    bool withWindow(std::function<void(emailInfoScrn *)> steps)
    {
        // Registered before showMe, which does not return until the window is closed, so the steps
        // have to run from inside that call.
        expectModal(QStringLiteral("emailInfoScrn"), [steps](QWidget *w) {
            // The click on Save or Cancel in the steps may destroy the window; the QPointer then
            // turns null and the check below does not touch a dead widget.
            QPointer<emailInfoScrn> e = qobject_cast<emailInfoScrn *>(w);
            steps(e);
            // A failed QVERIFY returns from the steps lambda alone and leaves the window open.
            // Closing it here lets showMe return, so the test fails instead of hanging.
            if (e && e->isVisible())
                e->close();
        });
        return emailInfoScrn::showMe();
    }

protected:
    // The test executables share one keyring: these passwords go under a service
    // of this test's own, so the other window tests never read them.
    void setUpTest() override { startWithOwnPasswords(QStringLiteral("vendrel-test-emailInfoScrn")); }

private Q_SLOTS:
    void checksInOrder_data();
    void checksInOrder();
    void savedTrimmedWithThePasswordInTheKeyring();
    void portText_data();
    void portText();
    void cancelStoresNothing();
    void portWithoutNumberSavesZero();
    void keyringOutOfReach();
};

// The rows follow the order of the checks: each one satisfies the checks of the rows above it and
// fails at the next. "all empty" lacks a user name too, yet the server is what gets reported.
void TestEmailInfoScrn::checksInOrder_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("auth");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    QTest::newRow("all empty") << ""
                               << "" << false << ""
                               << "Please enter the SMTP server info.";
    // Blanks count as empty: the user and port are valid here, so the server message can come from
    // nothing but the three blanks.
    QTest::newRow("server of blanks") << "   "
                                      << "bob@example.org" << false << "25"
                                      << "Please enter the SMTP server info.";
    QTest::newRow("no user") << "smtp.example.org"
                             << "" << false << "25"
                             << "Please enter a valid user name.";
    QTest::newRow("user bob") << "smtp.example.org"
                              << "bob" << false << "25"
                              << "The email address you entered does not appear to be valid.";
    QTest::newRow("auth without password") << "smtp.example.org"
                                           << "bob@example.org" << true << "25"
                                           << "Please enter the email password.";
    QTest::newRow("negative port") << "smtp.example.org"
                                   << "bob@example.org" << false << "-25"
                                   << "The port must be a number from 0 to 65535.";
    // A port is kept as quint16. Converted without the range check, 70000 would wrap to 4464 and
    // be stored as a plausible but wrong port.
    QTest::newRow("port too large") << "smtp.example.org"
                                    << "bob@example.org" << false << "70000"
                                    << "The port must be a number from 0 to 65535.";
}

void TestEmailInfoScrn::checksInOrder()
{
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(bool, auth);
    QFETCH(QString, port);
    QFETCH(QString, message);
    // The window fills its fields from gPrefs, so everything is emptied first. The stored password
    // matters most: its mask in the password field would let the row "auth without password" pass
    // the check it is meant to fail.
    gPrefs->prEmailServer.clear();
    gPrefs->prEmailUser.clear();
    gPrefs->setEmailPassword(QString());
    gPrefs->prEmailAuth = false;
    // Written before the snapshot, so that the file holds the emptied settings and a later
    // difference can come from nothing but the window.
    gPrefs->saveLocalSettingsFile();
    const QByteArray before = fileBytes();
    const bool saved = withWindow([&](emailInfoScrn *w) {
        type(w->serverFld(), server);
        type(w->usernameFld(), user);
        type(w->portFld(), port);
        if (auth)
            tick(w->authReqBox());
        click(w->saveBtn());
        // A refused save keeps the window open and gives its reason in red in the window itself;
        // the steps then have to leave through Cancel.
        QVERIFY(w->isVisible());
        QCOMPARE(w->InfoFld()->text(), message);
        QCOMPARE(w->InfoFld()->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
        if (QTest::currentDataTag() == QLatin1String("all empty"))
            screenshot(w, QStringLiteral("emailInfoScrn-failed"));
        click(w->cancelBtn());
    });
    QVERIFY(!saved);
    QCOMPARE(fileBytes(), before);
    QCOMPARE(gPrefs->prEmailServer, QString());
}

// Saves once with blanks around every text, checks each place the values end up in, then opens the
// window again to check that an untouched mask keeps the password.
void TestEmailInfoScrn::savedTrimmedWithThePasswordInTheKeyring()
{
    const bool saved = withWindow([&](emailInfoScrn *w) {
        QCOMPARE(w->portFld()->text(), QStringLiteral("25"));
        screenshot(w, QStringLiteral("emailInfoScrn"));
        type(w->serverFld(), QStringLiteral("  smtp.example.org "));
        type(w->usernameFld(), QStringLiteral(" ann@example.org "));
        type(w->passwordFld(), QStringLiteral(" Mail-Secret-5 "));
        // Reading stops at the first character that is not a digit, so 587.9 is stored as 587 and
        // not rounded to 588.
        type(w->portFld(), QStringLiteral("587.9"));
        tick(w->authReqBox());
        click(w->saveBtn());
    });
    QVERIFY(saved);
    QCOMPARE(gPrefs->prEmailServer, QStringLiteral("smtp.example.org"));
    QCOMPARE(gPrefs->prEmailUser, QStringLiteral("ann@example.org"));
    QCOMPARE(emailPassword(), QStringLiteral("Mail-Secret-5"));
    QVERIFY(gPrefs->prEmailAuth);
    QCOMPARE(gPrefs->prEmailPort, quint16(587));
    QVERIFY(gPrefs->verifyEmailInfo());
    const QByteArray bytes = fileBytes();
    // Texts may stand in the file plainly or as Base64. Finding the server name in one of the two
    // forms gives meaning to the next checks, which look for the password in the same two forms
    // and must not find it.
    QVERIFY(bytes.contains("smtp.example.org") || bytes.contains(QByteArray("smtp.example.org").toBase64()));
    QVERIFY(!bytes.contains("Mail-Secret-5"));
    QVERIFY(!bytes.contains(QByteArray("Mail-Secret-5").toBase64()));
    // Skipping ends the whole test function, so without secret-tool the second opening below is
    // not run either. The checks above have passed by then.
    if (QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
        QSKIP("secret-tool is not installed");
    QCOMPARE(lookUpWithSecretTool(vdrPrefs::emailPasswordEntry()), QStringLiteral("Mail-Secret-5"));

    // Opened again: the password shows only as the mask, and saving keeps it.
    QVERIFY(withWindow([&](emailInfoScrn *w) {
        QCOMPARE(w->passwordFld()->text(), emailInfoScrn::passwordMask());
        QCOMPARE(w->passwordFld()->echoMode(), QLineEdit::Password);
        QVERIFY(w->authReqBox()->isChecked());
        QCOMPARE(w->portFld()->text(), QStringLiteral("587"));
        // Nothing was typed, so the field still holds the mask. If Save took that text at face
        // value, the mask would replace the real password.
        click(w->saveBtn());
    }));
    QCOMPARE(emailPassword(), QStringLiteral("Mail-Secret-5"));
    QCOMPARE(lookUpWithSecretTool(vdrPrefs::emailPasswordEntry()), QStringLiteral("Mail-Secret-5"));
}

// In the port column -1 means "refused", while 0 is a proper result for text without a number. The
// rows 65535 and 65536 sit on either side of the upper limit.
void TestEmailInfoScrn::portText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no number") << "smtp" << 0;
    QTest::newRow("fraction cut off") << "587.9" << 587;
    QTest::newRow("digits then a blank") << "465 ssl" << 465;
    QTest::newRow("largest") << "65535" << 65535;
    QTest::newRow("too large") << "65536" << -1;
    QTest::newRow("negative") << "-1" << -1;
}

void TestEmailInfoScrn::portText()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    const std::optional<int> got = emailInfoScrn::portFromText(text);
    // A refusal is an empty optional, which value_or turns into the -1 of the table.
    QCOMPARE(got.value_or(-1), port);
}

void TestEmailInfoScrn::cancelStoresNothing()
{
    // Set in memory without saving the file, which is enough because the window reads gPrefs when
    // it opens.
    gPrefs->prEmailServer = QStringLiteral("smtp.kept.org");
    QVERIFY(!withWindow([&](emailInfoScrn *w) {
        type(w->serverFld(), QStringLiteral("smtp.abandoned.org"));
        click(w->notifyBtn());
        QCOMPARE(env->prompter.messages().size(), 1);
        QVERIFY(env->prompter.messages().first().startsWith(
            QStringLiteral("This screen allows you to enter your email connection information.")));
        QVERIFY(!env->prompter.shown().first().caution);
        click(w->cancelBtn());
    }));
    QCOMPARE(gPrefs->prEmailServer, QStringLiteral("smtp.kept.org"));
    // A second window must show the kept server, which proves that the abandoned text was not held
    // anywhere for the next opening.
    QVERIFY(!withWindow([&](emailInfoScrn *w) {
        QCOMPARE(w->serverFld()->text(), QStringLiteral("smtp.kept.org"));
        click(w->cancelBtn());
    }));
}

// Saved as port 0, without a password when none is required: the settings then
// count as incomplete, so no results e-mail is tried with them.
void TestEmailInfoScrn::portWithoutNumberSavesZero()
{
    QVERIFY(withWindow([&](emailInfoScrn *w) {
        type(w->serverFld(), QStringLiteral("smtp.example.org"));
        type(w->usernameFld(), QStringLiteral("ann@example.org"));
        type(w->portFld(), QStringLiteral("smtp"));
        // With the box checked, the empty password would make Save refuse, and the port would not
        // be reached.
        QVERIFY(!w->authReqBox()->isChecked());
        click(w->saveBtn());
    }));
    QCOMPARE(gPrefs->prEmailServer, QStringLiteral("smtp.example.org"));
    QCOMPARE(gPrefs->prEmailPort, quint16(0));
    QVERIFY(emailPassword().isEmpty());
    QVERIFY(!gPrefs->verifyEmailInfo());
}

VENDREL_WINDOW_TEST_MAIN(TestEmailInfoScrn)
// Runs on a session without a keyring: maintenance/tst_emailInfoScrn_nokeyring.
void TestEmailInfoScrn::keyringOutOfReach()
{
    if (keyringAnswers())
        QSKIP("a keyring answers on this session");
    gPrefs->prEmailServer = QStringLiteral("smtp.example.org");
    gPrefs->prEmailUser = QStringLiteral("ann@example.org");
    gPrefs->prEmailAuth = true;
    // Written out before gPrefs is replaced below, because the fresh vdrPrefs takes the server,
    // the user and the authentication flag from this file.
    gPrefs->saveLocalSettingsFile();
    CredentialStore::instance().clearMemory();
    gPrefs = std::make_shared<vdrPrefs>(); // the next run: the password is read when the window opens
    // Drops anything prompted during the preparation, so that the last check of this test concerns
    // the window alone.
    env->prompter.clear();
    QVERIFY(!withWindow([&](emailInfoScrn *w) {
        QCOMPARE(w->InfoFld()->text(),
                 QStringLiteral("The desktop's keyring cannot be reached: the saved email password cannot be read."));
        QCOMPARE(w->InfoFld()->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
        QVERIFY(w->passwordFld()->text().isEmpty());
        screenshot(w, QStringLiteral("emailInfoScrn-noKeyring"));
        click(w->cancelBtn());
    }));
    QVERIFY(env->prompter.shown().isEmpty()); // said in the window, asked of no one
}

#include "tst_emailInfoScrn.moc"
