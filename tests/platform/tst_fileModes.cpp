// Files made with their permissions from the moment they exist.

#include "platform/FileModes.h"
#include "support/TestBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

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
} // namespace

class TestFileModes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_folder;

private Q_SLOTS:
    // What is made while a creation mode lives has no more than it allows, nothing being
    // changed after; the process's own mode comes back after it.
    void madeWithTheirMode()
    {
        const mode_t kept = ::umask(022);
        {
            const FileModes::CreationMode mode(FileModes::kPrivate | QFileDevice::ExeOwner);
            QFile f(m_folder.filePath(QStringLiteral("made.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("sets")));
        }
        QCOMPARE(modeOf(m_folder.filePath(QStringLiteral("made.txt"))), 0600);
        QCOMPARE(modeOf(m_folder.filePath(QStringLiteral("sets"))), 0700);
        QFile after(m_folder.filePath(QStringLiteral("after.txt")));
        QVERIFY(after.open(QIODevice::WriteOnly));
        QCOMPARE(modeOf(after.fileName()), 0644);
        ::umask(kept);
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
