// ctest: waits
// The program started a second time on the same data folder, as the program runs it
// (runVendrel, in a process of its own): what it tells the user when the first copy
// takes its documents, and when the first copy does not answer (stopped with SIGSTOP).

#include "controls/nwsMsgBox.h"
#include "shell/Launcher.h"
#include "support/EventLimit.h"
#include "support/ProgramCopy.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>

namespace {

// Set in the copies this test starts: "first" runs as the program does, "second" too,
// writing each message box's two texts to its output and closing the box.
const char *const kRole = "VENDREL_TEST_COPY";

// Made with the second copy's application object: every message box read and closed as it comes.
void watchMessages()
{
    if (qgetenv(kRole) != "second")
        return;
    auto *watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<nwsMsgBox *>(QApplication::activeModalWidget())) {
            std::printf("%s\n%s\n", qPrintable(box->alertFld()->text()), qPrintable(box->msgTxt()->text()));
            std::fflush(stdout);
            box->close();
        }
    });
    watch->start(20);
}
Q_COREAPP_STARTUP_FUNCTION(watchMessages)

bool holdsSocket(const QString &folder)
{
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::System | QDir::Files)) {
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(entry.filePath()).constData(), &st) == 0 && S_ISSOCK(st.st_mode))
            return true;
    }
    return false;
}

} // namespace

class TestSecondCopy : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

    QProcess *copy(const char *role, const QStringList &arguments = {})
    {
        auto *p = new QProcess(this);
        p->setProcessEnvironment(ProgramCopy::environment(m_home, kRole, QString::fromLatin1(role)));
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), arguments);
        return p;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("data/NWS/VDR_Data"))));
        QVERIFY(ProgramCopy::prepareHome(m_home));
    }

    void secondCopySaysWhatHappened_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("first copy answers") << false << QStringLiteral("Vendrel is already running.")
                                            << QStringLiteral("Its window has been brought to the front.");
        QTest::newRow("first copy stopped")
            << true << QStringLiteral("Vendrel is already running, but it could not be reached.")
            << QStringLiteral("Nothing was handed to it. Switch to its window, or close it and try again.");
    }

    void secondCopySaysWhatHappened()
    {
        QFETCH(bool, stopped);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        QProcess *first = copy("first");
        QVERIFY(first->waitForStarted());
        // It serves once it holds the folder.
        VTRY_VERIFY(holdsSocket(m_home.filePath(QStringLiteral("run"))));
        if (stopped)
            ::kill(pid_t(first->processId()), SIGSTOP);
        QProcess *second = copy("second", {m_home.filePath(QStringLiteral("Unit 1.vdr2"))});
        const bool ended = second->waitForFinished(60000);
        if (stopped)
            ::kill(pid_t(first->processId()), SIGCONT);
        first->kill();
        first->waitForFinished(10000);
        QVERIFY2(ended, "the second copy did not end");
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(second->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{message, explanation}));
        // The killed copy's socket is left behind; the next row waits for its own first copy's.
        for (const QString &name : QDir(m_home.filePath(QStringLiteral("run"))).entryList(QDir::System | QDir::Files))
            QFile::remove(m_home.filePath(QStringLiteral("run/")) + name);
    }
};

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty(kRole))
        return runVendrel(argc, argv);
    QCoreApplication app(argc, argv);
    TestSecondCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_secondCopy.moc"
