#include "platform/Resources.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QImage>

#include <array>
#include <thread>

class TestResources : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readAheadOnAnotherThread();
};

// Pictures read ahead on another thread are the ones picture() gives, byte for byte; a
// picture missing from the resources stays missing, and one never read ahead is read then.
void TestResources::readAheadOnAnotherThread()
{
    constexpr std::array<const char *, 3> ahead{"StartBtn2", "boxWithCheck", "noSuchPicture"};
    std::thread reader([&ahead] { Resources::readAhead(ahead, [] { return true; }); });
    reader.join();
    for (const char *name : {"StartBtn2", "boxWithCheck", "noSuchPicture", "boxNoCheck"}) {
        const QString key = QString::fromLatin1(name);
        const QImage read = Resources::png(QStringLiteral(":/pictures/") + key + QStringLiteral(".png"));
        QCOMPARE(Resources::picture(key), read);
        QCOMPARE(Resources::picture(key), read); // kept
        QCOMPARE(read.isNull(), key == QLatin1String("noSuchPicture"));
    }
}

VENDREL_TEST_MAIN(TestResources, QCoreApplication)
#include "tst_resources.moc"
