// ctest: waits
// The new-version window: the update check's announcement, Skip This Version,
// and the installer download against a local python3 -m http.server (and a raw
// socket server for a transfer cut short).

#include "platform/WebServers.h"
#include "support/EventLimit.h"
#include "support/WindowTest.h"

#include "app/App.h"
#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "maintenance/checkVersScrn.h"
#include "start/StartScrn.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Globals;

namespace {
const QByteArray kInstaller = QByteArray("Vendrel installer ").repeated(5000);

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QStringList rows(checkVersScrn *w)
{
    QStringList out;
    for (int i = 0; i < w->featuresLB()->count(); ++i)
        out << w->featuresLB()->item(i)->text();
    return out;
}

QStringList alerts(const ScriptedPrompter &p)
{
    QStringList out;
    for (const ScriptedPrompter::Shown &s : p.shown())
        if (s.kind == "alert")
            out << s.text;
    return out;
}

QStringList messages(const ScriptedPrompter &p)
{
    QStringList out;
    for (const ScriptedPrompter::Shown &s : p.shown())
        if (s.kind == "message")
            out << s.text + " / " + s.explanation;
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class TestCheckVersScrn : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_web.start(), "python3 -m http.server did not start"); }
    void cleanupTestCase() { m_web.stop(); }

    void announcedAndSkipped();
    void readsTheUpdateFile_data();
    void readsTheUpdateFile();
    void download_data();
    void download();
    void transferCutShort();
    void hostileInstallerServers_data();
    void hostileInstallerServers();
    void closingAbandonsTheTransfer();
    void progressAndKeys();

protected:
    void setUpTest() override { qputenv("VENDREL_SERVER_URL", m_web.url().toString().toUtf8()); }

private:
    QString updateFile(const QString &hash) const
    {
        return QStringLiteral("20200\nFaster printing\n&&\n%1/Installer\n%2\n").arg(m_web.url().toString(), hash);
    }
    // A window shown for the lines of text (cut at LF only, as the start window hands them on).
    checkVersScrn *windowFor(const QString &text)
    {
        auto *w = new checkVersScrn(text.split(u'\n'));
        w->show();
        return QTest::qWaitForWindowExposed(w, eventLimitMs()) ? w : nullptr;
    }

    WebServers::PythonServer m_web;
};

// The scenario from the start window: announced, skipped, then "the latest version".
void TestCheckVersScrn::announcedAndSkipped()
{
    m_web.put("VDR/vdrNewVersInfo.txt", updateFile(sha256(kInstaller)).toUtf8());
    QCOMPARE(App::instance().curAppVersion, quint16(20191));
    App::instance().isNewLaunch = false; // only the checks asked for here
    StartScrn *s = StartScrn::instance();
    QVERIFY(QTest::qWaitForWindowExposed(s, eventLimitMs()));
    VTRY_VERIFY(!s->startTimer()->isActive());
    chooseMenu(s, QStringLiteral("HelpCheckForUpgrade"));
    VTRY_VERIFY(topWindow("checkVersScrn"));
    auto *w = qobject_cast<checkVersScrn *>(topWindow("checkVersScrn"));
    QVERIFY(w);
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), QStringLiteral("Check Version"));
    QCOMPARE(w->newVersLbl()->text(), QStringLiteral("Vendrel v. 2020.0 is now available"));
    QCOMPARE(w->curVersLbl()->text(), QStringLiteral("Your current version is: 2019.1"));
    QCOMPARE(rows(w), QStringList{"Faster printing"});
    QVERIFY(w->downloadBtn()->isEnabled());
    QVERIFY(w->DLResultsLbl()->isVisible());
    QVERIFY(!w->DownloadProgress()->isVisible());
    QCOMPARE(w->featuresLB()->item(0)->background().color(), QColor(0xF7, 0xF1, 0xD6));
    w->featuresLB()->setCurrentRow(0);
    screenshot(w, QStringLiteral("checkVersScrn"));
    QVERIFY(alerts(env->prompter).isEmpty());

    QPointer<checkVersScrn> gone = w;
    click(w->skipVersBtn());
    VTRY_VERIFY(!gone);
    QCOMPARE(gPrefs->prSkippedVersion, quint16(20200));
    QVERIFY(gPrefs->prefFileDirty);

    chooseMenu(s, QStringLiteral("HelpCheckForUpgrade"));
    VTRY_COMPARE(alerts(env->prompter), QStringList{"You have the latest version."});
    QVERIFY(!topWindow("checkVersScrn"));
}

void TestCheckVersScrn::readsTheUpdateFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("improvements");
    QTest::addColumn<bool>("download");
    const QString sum = sha256("x");
    const QString lf =
        "20200\nFaster printing\n\nBigger pictures\n&&\nhttp://127.0.0.1/Installer\n" + sum + "\nlater\n";
    const QStringList three{"Faster printing", "", "Bigger pictures"};
    QTest::newRow("LF") << lf << three << true;
    QTest::newRow("CR LF") << QString(lf).replace("\n", "\r\n") << three << true;
    QTest::newRow("no checksum line") << "20200\nA\n&&\nhttp://127.0.0.1/Installer\n" << QStringList{"A"} << false;
    QTest::newRow("a checksum that is none") << "20200\nA\n&&\nhttp://127.0.0.1/Installer\nnot-a-sum\n"
                                             << QStringList{"A"} << false;
    QTest::newRow("&& last") << "20200\nA\nB\n&&" << QStringList{"A", "B"} << false;
    QTest::newRow("no &&") << "20200\nA\nB" << QStringList{"A", "B"} << false;
    QTest::newRow("only the first && counts") << "20200\nA\n&&\nhttp://127.0.0.1/Installer\n" + sum + "\n&&\nB\n"
                                              << QStringList{"A"} << true;
    QTest::newRow("&& with a blank is an improvement") << "20200\n&& \nA\n" << QStringList{"&& ", "A", ""} << false;
}

void TestCheckVersScrn::readsTheUpdateFile()
{
    QFETCH(QString, file);
    QFETCH(QStringList, improvements);
    QFETCH(bool, download);
    checkVersScrn *w = windowFor(file);
    QVERIFY(w);
    QCOMPARE(w->myNewVers, quint16(20200));
    QCOMPARE(rows(w), improvements);
    QCOMPARE(w->downloadBtn()->isEnabled(), download);
    QCOMPARE(w->DLurl.isEmpty(), !download);
    if (download)
        QCOMPARE(w->DLurl, QStringLiteral("http://127.0.0.1/Installer"));
}

void TestCheckVersScrn::download_data()
{
    QTest::addColumn<QString>("served"); // the file's name on the server
    QTest::addColumn<QString>("hash");
    QTest::addColumn<bool>("cancelChooser");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message"); // empty: none
    const QString right = sha256(kInstaller);
    QTest::newRow("right checksum") << "Installer" << right << false << "DOWNLOAD COMPLETE" << QString();
    QTest::newRow("wrong checksum") << "Installer" << sha256("something else") << false << "DOWNLOAD FAILED"
                                    << "The downloaded file is not the expected installer. / Its checksum does not "
                                       "match, so it was not kept.";
    QTest::newRow("404") << "Missing" << right << false << "DOWNLOAD FAILED"
                         << "The download did not complete. / The server answered with status 404.";
    QTest::newRow("another host") << "@localhost" << right << false << "DOWNLOAD FAILED"
                                  << "The download did not complete. / The installer is not on the program's web "
                                     "server, so it was not fetched.";
    QTest::newRow("chooser cancelled") << "Installer" << right << true << "" << QString();
}

void TestCheckVersScrn::download()
{
    QFETCH(QString, served);
    QFETCH(QString, hash);
    QFETCH(bool, cancelChooser);
    QFETCH(QString, label);
    QFETCH(QString, message);
    m_web.put("Installer", kInstaller);
    // "@host": the installer named on another host of the same port.
    QUrl base = m_web.url();
    if (served.startsWith('@')) {
        base.setHost(served.mid(1));
        served = QStringLiteral("Installer");
    }
    QTemporaryDir folder;
    const QString target = folder.filePath(served);
    // A file already there under the name stays whole unless the new one is good.
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older installer");
    old.close();

    checkVersScrn *w =
        windowFor(QStringLiteral("20200\nFaster printing\n&&\n%1/%2\n%3\n").arg(base.toString(), served, hash));
    QVERIFY(w);
    env->prompter.queuePath(cancelChooser ? QString() : folder.path());
    click(w->downloadBtn());
    const ScriptedPrompter::Shown chooser = env->prompter.shown().last();
    QCOMPARE(chooser.kind, QStringLiteral("folder"));
    QCOMPARE(chooser.text, QStringLiteral("Designate Download Location"));
    QCOMPARE(chooser.detail, QStringLiteral("Select"));
    if (cancelChooser) {
        QVERIFY(!w->isDownloading());
        QVERIFY(!w->DownloadProgress()->isVisible());
    } else {
        QVERIFY(w->isDownloading());
        QVERIFY(w->DownloadProgress()->isVisible());
        QVERIFY(!w->downloadBtn()->isEnabled()); // one transfer at a time
        VTRY_VERIFY(!w->isDownloading());
    }
    QCOMPARE(w->DLResultsLbl()->text(), label);
    QCOMPARE(w->DLResultsLbl()->isVisible(), true);
    QVERIFY(!w->DownloadProgress()->isVisible());
    QVERIFY(w->downloadBtn()->isEnabled());
    QCOMPARE(messages(env->prompter), message.isEmpty() ? QStringList() : QStringList{message});
    const bool kept = label == "DOWNLOAD COMPLETE";
    QCOMPARE(readFile(target), kept ? kInstaller : QByteArray("older installer"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    if (kept)
        screenshot(w, QStringLiteral("checkVersScrn_downloaded"));
}

// The server goes away in the middle of the transfer: no file, and a message.
void TestCheckVersScrn::transferCutShort()
{
    WebServers::RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 90000\r\n\r\n" + kInstaller.left(1000));
    qputenv("VENDREL_SERVER_URL", raw.url().toString().toUtf8());
    QTemporaryDir folder;
    checkVersScrn *w = windowFor(
        QStringLiteral("20200\nA\n&&\n%1/Installer\n%2\n").arg(raw.url().toString(), sha256(kInstaller.left(90000))));
    QVERIFY(w);
    env->prompter.queuePath(folder.path());
    click(w->downloadBtn());
    VTRY_VERIFY(!w->isDownloading());
    QCOMPARE(w->DLResultsLbl()->text(), QStringLiteral("DOWNLOAD FAILED"));
    QCOMPARE(messages(env->prompter),
             QStringList{"The download did not complete. / The connection ended before the whole file arrived."});
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestCheckVersScrn::hostileInstallerServers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("why");
    QTest::newRow("3 GB announced") << "length"
                                    << "The reply was too large.";
    QTest::newRow("a byte now and then") << "drip"
                                         << "The server sent the reply too slowly.";
}

// A server announcing more than an installer can be is refused before its body, and one
// dripping its bytes is given up (a window of 1 s here, 30 s in the program): no file either way.
void TestCheckVersScrn::hostileInstallerServers()
{
    QFETCH(QString, mode);
    QFETCH(QString, why);
    WebServers::HostileServer server(mode);
    QVERIFY(server.port() != 0);
    const WebServers::ShortTimes times(1000, 60000);
    qputenv("VENDREL_SERVER_URL", server.url().toString().toUtf8());
    QTemporaryDir folder;
    checkVersScrn *w =
        windowFor(QStringLiteral("20200\nA\n&&\n%1/Installer\n%2\n").arg(server.url().toString(), sha256(kInstaller)));
    QVERIFY(w);
    env->prompter.queuePath(folder.path());
    click(w->downloadBtn());
    VTRY_VERIFY(!w->isDownloading());
    QCOMPARE(w->DLResultsLbl()->text(), QStringLiteral("DOWNLOAD FAILED"));
    QCOMPARE(messages(env->prompter), QStringList{"The download did not complete. / " + why});
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A window closed while its transfer waits on the server leaves nothing behind.
void TestCheckVersScrn::closingAbandonsTheTransfer()
{
    WebServers::RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 90000\r\n\r\n" + kInstaller.left(1000), false);
    qputenv("VENDREL_SERVER_URL", raw.url().toString().toUtf8());
    QTemporaryDir folder;
    checkVersScrn *w =
        windowFor(QStringLiteral("20200\nA\n&&\n%1/Installer\n%2\n").arg(raw.url().toString(), sha256(kInstaller)));
    QVERIFY(w);
    env->prompter.queuePath(folder.path());
    click(w->downloadBtn());
    VTRY_VERIFY(raw.connections() == 1);
    VTRY_VERIFY(w->DownloadProgress()->value() > 0);
    QPointer<checkVersScrn> gone = w;
    w->close();
    VTRY_VERIFY(!gone);
    QTest::qWait(100); // no file comes in this time
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(messages(env->prompter).isEmpty());
}

void TestCheckVersScrn::progressAndKeys()
{
    checkVersScrn *w = windowFor(QStringLiteral("20200\nA\n"));
    QVERIFY(w);
    QVERIFY(!w->downloadBtn()->isEnabled());
    for (auto [received, total, value] : {std::tuple{512, 2048, 25}, {2, 3, 66}, {5, 0, 66}, {3, 3, 100}}) {
        QMetaObject::invokeMethod(w, "Downloader_ReceiveProgress", Q_ARG(qint64, received), Q_ARG(qint64, total));
        QCOMPARE(w->DownloadProgress()->value(), value);
    }
    QPointer<checkVersScrn> gone = w;
    QTest::keyClick(w, Qt::Key_A);
    QVERIFY(w->isVisible());
    QTest::keyClick(w, Qt::Key_Return);
    VTRY_VERIFY(!gone);
    QCOMPARE(gPrefs->prSkippedVersion, quint16(0));
}

VENDREL_WINDOW_TEST_MAIN(TestCheckVersScrn)
#include "tst_checkVersScrn.moc"
