// ctest: busy
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "controls/newCnvBtn.h"
#include "maintenance/BuildNumber.h"
#include "maintenance/RecoverSandboxData.h"
#include "maintenance/newAboutScrn.h"
#include "maintenance/newUserWelcomeScrn.h"
#include "maintenance/viewLicenseScrn.h"
#include "platform/widgets/Canvas.h"
#include "start/StartScrn.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>

using namespace Globals;

namespace {
// Shared by the cancelled and the confirmed run of the transfer test, so both queue their answer
// under the same wording.
const QString kTransferQuestion =
    QStringLiteral("I have found data and quizzes created by VDR SB3. Would you like to use that data?");

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile creates a missing file but no missing folders, so a path such as "Quizzes/Term
    // 2/Fractions.vdr2" needs its parents made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed QVERIFY returns from this helper alone: the test is marked as failed, but the
    // calling test function still goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as empty bytes, just like an empty one, so a caller that must tell them
    // apart also has to ask QFileInfo::exists().
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The older edition's maker folder ("NWS" in its container) in the test's home.
QString olderMakerFolder()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // absolutePath() drops the last component, so a data location ending in "Library/Application
    // Support" leads to "Library/Containers/...", a sibling of that folder.
    return QFileInfo(appData).absolutePath() +
           QStringLiteral("/Containers/com.norwend.vdrsb/Data/Library/Application Support/NWS");
}
} // namespace

class TestWelcomeAbout : public WindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void welcomeAfterAFirstLaunch();
    void olderEditionTransfer();
    void aboutBoxAndLicence();
};

void TestWelcomeAbout::welcomeAfterAFirstLaunch()
{
    App &app = App::instance();
    app.SetStartUpMsg(QString(), true);
    // The calls with false accumulate: the report checked below holds both texts in this order,
    // each ended by a line break.
    app.SetStartUpMsg(QStringLiteral("A new Preferences file was created."), false);
    app.SetStartUpMsg(QStringLiteral("The Quizzes folder was created."), false);
    // Set before the start screen is created, because the welcome window is then expected to
    // appear without the test opening it.
    app.isNewLaunch = true;
    StartScrn::targets() = StartScrn::programTargets();
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    VTRY_VERIFY(topWindow(QStringLiteral("newUserWelcomeScrn")));
    auto *w = qobject_cast<newUserWelcomeScrn *>(topWindow(QStringLiteral("newUserWelcomeScrn")));
    QVERIFY(w);
    // The start-up message is in the report, not in a message box.
    QVERIFY(env->prompter.messages().isEmpty());
    QCOMPARE(w->reportArea()->toPlainText(),
             QStringLiteral("A new Preferences file was created.\nThe Quizzes folder was created.\n"));
    QVERIFY(w->LicText()->toPlainText().startsWith(QStringLiteral("Vendrel User License Agreement")));
    QVERIFY(!w->transferDataBtn()->isVisible()); // no older edition here

    // The title: AA06A1 over a black shadow.
    QImage title(w->Canvas2()->size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Filling it with white means that a black or coloured
    // pixel found later was painted by drawTitle().
    title.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends painting before the pixels are read.
        QPainter g(&title);
        newUserWelcomeScrn::drawTitle(g, title.size());
    }
    bool coloured = false, black = false;
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x) {
            const QRgb p = title.pixel(x, y);
            // The match is exact, so blended pixels at the edges of the letters don't count; one
            // fully covered pixel of each colour is enough.
            coloured |= p == qRgb(0xAA, 0x06, 0xA1);
            black |= p == qRgb(0, 0, 0);
        }
    QVERIFY(coloured);
    QVERIFY(black);
    screenshot(w, QStringLiteral("newUserWelcomeScrn"));

    // "Visit Web Site" opens the product page and leaves the window as it was.
    LinkRecorder::instance().clear();
    click(w->visitSiteBtn());
    // The recorder was cleared just before the click, so comparing the whole list also shows that
    // one click opens one link.
    QCOMPARE(LinkRecorder::instance().opened(), QList<QUrl>{QUrl(RecoverSandboxData::productPageAddress())});
    QVERIFY(w->isVisible());
    QVERIFY(!app.GetStartUpMsg().isEmpty());

    // Return in the report dismisses it, as "Continue" does, and the message is emptied.
    QPointer<newUserWelcomeScrn> gone = w;
    // The QPointer turns null when the window is destroyed, so the wait below proves deletion and
    // not mere hiding. From then on w dangles until it is assigned again.
    QTest::keyClick(w->reportArea(), Qt::Key_Return);
    VTRY_VERIFY(!gone);
    QCOMPARE(app.GetStartUpMsg(), QString());

    // Opened again (Alt on the title), the report is empty; "Continue" closes it.
    w = newUserWelcomeScrn::instance();
    w->show();
    QCOMPARE(w->reportArea()->toPlainText(), QString());
    gone = w;
    click(w->contBtn());
    VTRY_VERIFY(!gone);
}

void TestWelcomeAbout::olderEditionTransfer()
{
    // Has to run before the older files are written below, as their presence is what the later
    // steps rely on.
    QVERIFY(!RecoverSandboxData::LookForSandboxedData()); // nothing there: "none"
    const QString older = olderMakerFolder();
    // The contents name the edition that wrote each file, so a later read tells a copied file from
    // an untouched one.
    writeFile(older + "/VDR_Data/VDR_Category Sets/Science.vcs", "older science");
    writeFile(older + "/VDR_Data/Essays/Ann.vsy", "older essay");
    writeFile(older + "/VDR_Data/VDRData.rdb", "older database");
    writeFile(older + "/Quizzes/Algebra.vdr2", "older algebra");
    writeFile(older + "/Quizzes/Term 2/Fractions.vdr2", "older fractions");
    // Index 0 is where files from the older "Quizzes" folder arrive and index 2 where those from
    // "VDR_Data" do, as the checks after the confirmed run show.
    const QString quizzes = gPrefs->getDefaultLocations(0);
    const QString data = gPrefs->getDefaultLocations(2);
    // Algebra exists on both sides and tests replacement; Biology exists only here and tests that
    // the folders are merged, not swapped.
    writeFile(quizzes + "/Algebra.vdr2", "current algebra");
    writeFile(quizzes + "/Biology.vdr2", "current biology");
    // With no Essays folder left, Ann.vsy can later be found there only if the transfer created
    // the folder and copied the file.
    QDir(data + "/Essays").removeRecursively();
    gPrefs->setAdminPassword(QString());

    newUserWelcomeScrn *w = newUserWelcomeScrn::instance();
    w->show();
    QVERIFY(w->transferDataBtn()->isVisible());

    // Cancelled: nothing is copied, and the button serves once.
    env->prompter.queueAnswer(Prompter::Cancel, kTransferQuestion);
    // The answer is queued before the click because the question is asked while the click is
    // handled.
    click(w->transferDataBtn());
    QVERIFY(!w->transferDataBtn()->isEnabled());
    QCOMPARE(readFile(quizzes + "/Algebra.vdr2"), QByteArray("current algebra"));
    QVERIFY(env->prompter.messages().isEmpty());
    w->close();

    // Confirmed: the older entries replace those of their names; the rest stays.
    w = newUserWelcomeScrn::instance();
    w->show();
    env->prompter.queueAnswer(Prompter::Action, kTransferQuestion);
    click(w->transferDataBtn());
    QCOMPARE(readFile(quizzes + "/Algebra.vdr2"), QByteArray("older algebra"));
    QCOMPARE(readFile(quizzes + "/Biology.vdr2"), QByteArray("current biology"));
    QCOMPARE(readFile(quizzes + "/Term 2/Fractions.vdr2"), QByteArray("older fractions"));
    QCOMPARE(readFile(data + "/Essays/Ann.vsy"), QByteArray("older essay"));
    QCOMPARE(readFile(data + "/VDR_Category Sets/Science.vcs"), QByteArray("older science"));
    // Passes when there is no such file and when it holds other bytes; only the older database's
    // content would fail.
    QVERIFY(!QFileInfo::exists(data + "/VDRData.rdb") || readFile(data + "/VDRData.rdb") != "older database");
    QCOMPARE(env->prompter.messages(),
             QStringList{QStringLiteral("Quizzes, Categories, and Essays were transferred successfully. The data file "
                                        "could not be copied because it is in use while Vendrel is running.")});
    // The report names what was copied.
    const QString report = env->prompter.shown().last().explanation;
    QVERIFY2(report.contains(QStringLiteral("Algebra.vdr2")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("Ann.vsy")), qPrintable(report));
    w->close();

    // Behind the administrator password when one is set: refused, nothing is asked.
    gPrefs->setAdminPassword(QStringLiteral("Admin-1"));
    w = newUserWelcomeScrn::instance();
    w->show();
    // Registered before the click, since a modal dialog holds up the code that opened it until
    // something closes it.
    expectModal(QStringLiteral("getInputScrn"), [](QWidget *d) { d->close(); });
    click(w->transferDataBtn());
    QVERIFY(!w->transferDataBtn()->isEnabled());
    w->close();
}

void TestWelcomeAbout::aboutBoxAndLicence()
{
    // Noon UTC keeps the local date at 1 September in most time zones: at UTC-5 it is 07:00 that
    // day, while midnight UTC would fall on 31 August.
    gPrefs->prInitialDate = double(QDateTime(QDate(2025, 9, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
    newAboutScrn *a = newAboutScrn::showAbout();
    QVERIFY(QTest::qWaitForWindowExposed(a, eventLimitMs()));
    QCOMPARE(newAboutScrn::showAbout(), a); // brought to the front, not a second one
    QCOMPARE(a->windowTitle(), QStringLiteral("About Vendrel"));
    QCOMPARE(a->NameTxt()->text(), QStringLiteral("Vendrel v. 2019.1"));
    QCOMPARE(a->VersTxt()->text(), QStringLiteral("v. 2019.1(%1)").arg(vendrelBuildNumber()));
    QCOMPARE(a->firstLaunchInfo()->text(),
             QStringLiteral("First Launch: ") + QLocale::system().toString(QDate(2025, 9, 1), QLocale::ShortFormat));
    QVERIFY(a->CreditsTxt()->toPlainText().startsWith(QStringLiteral("Programming and Design:\n")));
    screenshot(a, QStringLiteral("newAboutScrn"));

    // A click on the icon: nothing; with Alt held, the toolkit's version.
    click(a->Canvas1());
    // Nothing shown so far means that the single alert counted below comes from the Alt click.
    QVERIFY(env->prompter.shown().isEmpty());
    click(a->Canvas1(), Qt::AltModifier);
    QCOMPARE(env->prompter.shown().size(), 1);
    QCOMPARE(env->prompter.shown().first().kind, QStringLiteral("alert"));
    QCOMPARE(env->prompter.shown().first().text, QStringLiteral("Built with Qt version: ") + qVersion());

    // The licence viewer: "EULA"; a press leaves it open, the release closes it.
    click(a->licenseBtn());
    VTRY_VERIFY(topWindow(QStringLiteral("viewLicenseScrn")));
    QPointer<viewLicenseScrn> v = qobject_cast<viewLicenseScrn *>(topWindow(QStringLiteral("viewLicenseScrn")));
    QCOMPARE(v->windowTitle(), QStringLiteral("EULA"));
    QVERIFY(v->mText()->toPlainText().contains(QStringLiteral("No warranty.")));
    screenshot(v, QStringLiteral("viewLicenseScrn"));
    // Closing the About box leaves the viewer open.
    a->close();
    // The pointer is tested first, so a viewer destroyed along with the About box fails the check
    // instead of being dereferenced.
    QVERIFY(v && v->isVisible());
    // A QTextEdit receives mouse events on its viewport, so the press and release go there and not
    // to the outer widget.
    const QPoint mid = v->mText()->viewport()->rect().center();
    WindowTest::pressAt(v->mText()->viewport(), mid);
    QVERIFY(v->isVisible());
    WindowTest::releaseAt(v->mText()->viewport(), mid);
    VTRY_VERIFY(!v);
}

// The .moc file is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
VENDREL_WINDOW_TEST_MAIN(TestWelcomeAbout)
#include "tst_welcomeAbout.moc"
