// ctest: busy
// The sanitizer build's leak check at a process's end, as every test runs it: a library
// opened after start whose thread-local block lies where clang 14's runtime misread it
// must not end the check in a crash, and a lost block is still reported.

#include "support/TestBase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENDREL_LEAK_CHECKED 1
#endif
#endif

class TestLeakCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void threadLocalBlockAtExit_data()
    {
        QTest::addColumn<bool>("loses");
        QTest::newRow("nothing lost") << false;
        QTest::newRow("a block lost") << true;
    }
    void threadLocalBlockAtExit()
    {
#ifndef VENDREL_LEAK_CHECKED
        QSKIP("built without the leak check");
#endif
        QFETCH(bool, loses);
        // The child inherits the sanitizer options CTest gives this test.
        QProcess child;
        QStringList arguments{QStringLiteral(VENDREL_THREAD_LOCAL_MODULE)};
        if (loses)
            arguments << QStringLiteral("leak");
        child.start(QStringLiteral(VENDREL_THREAD_LOCAL_AT_EXIT), arguments);
        QVERIFY(child.waitForFinished(60000));
        const QByteArray said = child.readAllStandardOutput().trimmed();
        const QByteArray errors = child.readAllStandardError();
        if (said != "0x10")
            QSKIP(qPrintable(
                QStringLiteral("the block landed at %1, not where the fault was").arg(QString::fromLatin1(said))));
        QVERIFY2(!errors.contains("LeakSanitizer has encountered a fatal error"), errors.constData());
        QVERIFY2(!errors.contains("Tracer caught signal"), errors.constData());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        if (loses) {
            QVERIFY2(errors.contains("detected memory leaks") && errors.contains("24 byte(s)"), errors.constData());
            QVERIFY(child.exitCode() != 0);
        } else {
            QVERIFY2(child.exitCode() == 0, errors.constData());
        }
    }
};

VENDREL_TEST_MAIN(TestLeakCheck, QCoreApplication)
#include "tst_leakCheck.moc"
