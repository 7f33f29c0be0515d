// ctest: busy
// Files made with their permissions from the moment they exist.

#include "platform/FileModes.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <sys/stat.h>

namespace {
// The mode bits of the file at path, as the system made them.
int modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The process's umask, read without setting it (which would change it for other threads meanwhile).
int umaskNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Umask:"))
            return line.mid(6).trimmed().toInt(nullptr, 8);
    return -1;
}
} // namespace

class TestFileModes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_folder;

private Q_SLOTS:
    // Saving privately changes nothing for the rest of the process: files and folders
    // another thread makes meanwhile get the umask's mode, never a wider one, and two
    // saves that overlap leave the umask as it was.
    void othersMadeMeanwhileKeepTheUmask()
    {
        const mode_t kept = ::umask(022);
        const auto restore = qScopeGuard([&] { ::umask(kept); });
        const QDir others(m_folder.filePath(QStringLiteral("others")));
        QVERIFY(QDir().mkpath(others.path()));
        std::atomic<int> saving{2};
        std::atomic<int> failed{0};
        const auto saver = [&](int n) {
            for (int i = 0; i < 100; ++i) {
                QSaveFile f(m_folder.filePath(QStringLiteral("saved%1.txt").arg(n)));
                if (!FileModes::openSaveFile(f, FileModes::kPrivate) || f.write("x") != 1 || !f.commit())
                    ++failed;
            }
            --saving;
        };
        std::thread maker([&] {
            // Beside every save, within a bound that keeps the folder quick to remove.
            for (int i = 0; (saving > 0 && i < 4000) || i < 200; ++i) {
                QFile made(others.filePath(QStringLiteral("f%1").arg(i)));
                if (!made.open(QIODevice::WriteOnly) || !others.mkdir(QStringLiteral("d%1").arg(i)))
                    ++failed;
            }
        });
        std::thread first(saver, 1), second(saver, 2);
        first.join();
        second.join();
        maker.join();
        QCOMPARE(failed.load(), 0);
        QCOMPARE(umaskNow(), 022);
        int files = 0;
        for (const QFileInfo &made : others.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const int mode = modeOf(made.filePath());
            QVERIFY2(mode == (made.isDir() ? 0755 : 0644),
                     qPrintable(QStringLiteral("%1 %2").arg(mode, 4, 8, QLatin1Char('0')).arg(made.fileName())));
            ++files;
        }
        QVERIFY(files >= 400);
        for (const char *saved : {"saved1.txt", "saved2.txt"})
            QCOMPARE(modeOf(m_folder.filePath(QString::fromLatin1(saved))), 0600);
    }

    // A saved file is private while it is written and once in place, though the file it
    // replaces was readable by all (QSaveFile would otherwise give it the old file's mode).
    void savedOverAnOlderFile()
    {
        const QString path = m_folder.filePath(QStringLiteral("Planets.txt"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the old set");
            QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        QSaveFile f(path);
        QVERIFY(FileModes::openSaveFile(f, FileModes::kPrivate));
        // The file being written (unnamed until its commit, where the system allows).
        struct stat st
        {
        };
        QVERIFY(::fstat(f.handle(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        f.write("Mercury\n");
        QVERIFY(f.commit());
        QCOMPARE(modeOf(path), 0600);

        // A folder that takes no file: false, and the old file stays.
        QSaveFile nowhere(m_folder.filePath(QStringLiteral("no such folder/x.txt")));
        QVERIFY(!FileModes::openSaveFile(nowhere, FileModes::kPrivate));
    }
};

VENDREL_TEST_MAIN(TestFileModes, QCoreApplication)
#include "tst_fileModes.moc"
