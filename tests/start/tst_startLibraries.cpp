#include "support/WindowTest.h"

#include "app/App.h"
#include "panels/mediaPicture.h"
#include "platform/media/MediaKit.h"
#include "platform/spelling/SpellChecker.h"
#include "platform/widgets/PrintKit.h"
#include "start/StartScrn.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <link.h>

namespace {

// The shared objects of this process whose file names hold one of names.
QStringList loaded(const QStringList &names)
{
    struct Search
    {
        const QStringList &names;
        QStringList found;
    } search{names, {}};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            const QString file = QString::fromLocal8Bit(info->dlpi_name);
            for (const QString &name : s->names)
                if (file.contains(name))
                    s->found << file;
            return 0;
        },
        &search);
    return search.found;
}

const QStringList kMediaLibraries{"libQt6Multimedia", "libQt6Pdf", "libQt6TextToSpeech", "libspeechd", "libpulse"};
const QStringList kPrintLibraries{"libQt6PrintSupport"};
const QStringList kSpellingLibraries{"libhunspell"};

} // namespace

// The libraries of sound, movies, PDF pages, speech, the print dialogs and
// spelling are loaded when first wanted, not to show the start window.
class TestStartLibraries : public WindowTest
{
    Q_OBJECT
private Q_SLOTS:
    void librariesWaitForFirstUse()
    {
        App::instance().isNewLaunch = false;
        StartScrn *s = StartScrn::instance();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        QCOMPARE(loaded(kMediaLibraries + kPrintLibraries + kSpellingLibraries), QStringList());
        QVERIFY(!MediaKit::isLoaded());
        QVERIFY(!PrintKit::isLoaded());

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
        QVERIFY(!loaded({"libQt6Pdf"}).isEmpty());

        // The print dialogs' module, found and loaded with Qt Print Support.
        QVERIFY(PrintKit::kit());
        QVERIFY(PrintKit::isLoaded());
        QVERIFY(!loaded(kPrintLibraries).isEmpty());

        // The first spelling checked loads Hunspell, and it still marks a misspelling.
        SpellChecker checker;
        QVERIFY2(checker.hasDictionary(), "hunspell-en-us is not installed");
        QVERIFY(!loaded(kSpellingLibraries).isEmpty());
        QVERIFY(checker.isCorrect(QStringLiteral("teacher")));
        QVERIFY(!checker.isCorrect(QStringLiteral("teachr")));
    }
};

VENDREL_WINDOW_TEST_MAIN(TestStartLibraries)
#include "tst_startLibraries.moc"
