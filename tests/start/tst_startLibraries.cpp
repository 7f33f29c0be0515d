#include "support/WindowTest.h"

#include "LoadedLibraries.h"
#include "app/App.h"
#include "app/StudentPassword.h"
#include "panels/mediaPicture.h"
#include "platform/http/HttpClient.h"
#include "platform/http/NetworkKit.h"
#include "platform/media/MediaKit.h"
#include "platform/spelling/SpellChecker.h"
#include "platform/widgets/PrintKit.h"
#include "start/StartScrn.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

const QStringList kMediaLibraries{"libQt6Multimedia", "libQt6Pdf", "libQt6TextToSpeech", "libspeechd", "libpulse"};
const QStringList kPrintLibraries{"libQt6PrintSupport"};
const QStringList kSpellingLibraries{"libhunspell"};
const QStringList kNetworkLibraries{"libQt6Network", "libgssapi_krb5", "libkrb5.so", "libproxy"};

} // namespace

// The libraries of sound, movies, PDF pages, speech, the print dialogs, spelling
// and the web (with Kerberos and libproxy) are loaded when first wanted, not to show
// the start window. (The keyring, which this harness clears before every test, is
// checked on the program's own start, in tst_programStart.)
class TestStartLibraries : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void librariesWaitForFirstUse()
    {
        App::instance().isNewLaunch = false;
        StartScrn *s = StartScrn::instance();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        QCOMPARE(loadedLibraries(kMediaLibraries + kPrintLibraries + kSpellingLibraries + kNetworkLibraries),
                 QStringList());
        QVERIFY(!MediaKit::isLoaded());
        QVERIFY(!PrintKit::isLoaded());
        QVERIFY(!NetworkKit::isLoaded());

        // A student's password is hashed without the web's libraries, and the hash still
        // matches the password alone.
        const QString stored = StudentPassword::hash(QStringLiteral("correct horse"));
        QVERIFY(StudentPassword::matches(stored, QStringLiteral("correct horse")));
        QVERIFY(!StudentPassword::matches(stored, QStringLiteral("correct hors")));
        QVERIFY(!NetworkKit::isLoaded());
        QCOMPARE(loadedLibraries(kNetworkLibraries), QStringList());

        // A question's PDF picture: the first use loads them, and the page reads as before.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A5));
            QPainter g(&writer);
            g.drawText(QPointF(100, 100), QStringLiteral("Page one"));
        }
        const mediaPicture picture = mediaPicture::open(pdf);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QPageSize(QPageSize::A5).sizePoints());
        QVERIFY(!picture.image(QSize(100, 142)).isNull());
        QVERIFY(MediaKit::isLoaded());
        QVERIFY(!loadedLibraries({"libQt6Pdf"}).isEmpty());

        // The print dialogs' module, found and loaded with Qt Print Support.
        QVERIFY(PrintKit::kit());
        QVERIFY(PrintKit::isLoaded());
        QVERIFY(!loadedLibraries(kPrintLibraries).isEmpty());

        // The first spelling checked loads Hunspell, and it still marks a misspelling.
        SpellChecker checker;
        QVERIFY2(checker.hasDictionary(), "hunspell-en-us is not installed");
        QVERIFY(!loadedLibraries(kSpellingLibraries).isEmpty());
        QVERIFY(checker.isCorrect(QStringLiteral("teacher")));
        QVERIFY(!checker.isCorrect(QStringLiteral("teachr")));

        // The first web request loads the network module: nothing listens on the port.
        HttpClient web(QUrl(QStringLiteral("http://127.0.0.1:9")));
        QCOMPARE(web.getSync(QUrl(QStringLiteral("/version.txt"))).error, HttpResult::ConnectionRefused);
        QVERIFY(NetworkKit::isLoaded());
        QVERIFY(!loadedLibraries(kNetworkLibraries.mid(0, 2)).isEmpty());
    }
};

VENDREL_WINDOW_TEST_MAIN(TestStartLibraries)
#include "tst_startLibraries.moc"
