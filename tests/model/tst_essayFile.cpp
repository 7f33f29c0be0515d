// ctest: busy
#include "support/TestBase.h"

#include "model/EssayFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Checks EssayFile by writing essays out, reading them back and feeding it damaged bytes. sample
// fills an essay for either layout version and sameEssay compares two of them field by field,
// while olderFile builds a version 1 file by hand from be16 and shortText, so the reader is also
// tested without relying on toBytes. The damaged rows start from such whole files and spoil one
// thing each. The last test goes through the disk, with file names, a name already taken and a
// missing folder.
EssayFile sample(quint16 version)
{
    EssayFile e;
    e.version = version;
    // Version 1 has no place for a take ID and reads back 0, so the sample must hold 0 for the
    // comparison to succeed. The version 2 value is above 4294967295 and would not survive a
    // 32-bit field.
    e.takeID = version >= 2 ? 9000000001LL : 0;
    // Version 1 keeps the number in two bytes; 123456 needs more than 16 bits and so belongs to
    // version 2 alone.
    e.studentNumber = version >= 2 ? 123456 : 12;
    e.points = 4;
    e.question = 4;
    e.studentName = QString::fromUtf8("Zoë Lee");
    e.className = QStringLiteral("Room 4");
    e.quizName = QStringLiteral("Unit 3.vdr2");
    e.takeDate = QStringLiteral("3/9/24");
    // The 120 repeated characters take three bytes each in UTF-8, 360 in all, so the essay is
    // longer than a one-byte length could state.
    e.essay = QString::fromUtf8("Line one\r\nLigne deux — ") + QString(120, QChar(0x4E2D));
    return e;
}

void sameEssay(const EssayFile &a, const EssayFile &b)
{
    QCOMPARE(a.version, b.version);
    QCOMPARE(a.takeID, b.takeID);
    QCOMPARE(a.studentNumber, b.studentNumber);
    QCOMPARE(a.points, b.points);
    QCOMPARE(a.question, b.question);
    QCOMPARE(a.studentName, b.studentName);
    QCOMPARE(a.className, b.className);
    QCOMPARE(a.quizName, b.quizName);
    QCOMPARE(a.takeDate, b.takeDate);
    QCOMPARE(a.essay, b.essay);
}

// High byte first, negative numbers in two's complement: 4 gives 00 04 and -3 gives FF FD.
QByteArray be16(int v)
{
    return QByteArray(1, char((v >> 8) & 0xFF)) + char(v & 0xFF);
}

// The length byte counts UTF-8 bytes, not characters, so a text may have 255 bytes at most. "Ann
// Lee" becomes 07 and its seven letters.
QByteArray shortText(const QByteArray &utf8)
{
    return QByteArray(1, char(utf8.size())) + utf8;
}

// An essay file of the older layout as the previous version wrote it, byte by byte.
QByteArray olderFile(const QByteArray &base64)
{
    const qint32 n = qint32(base64.size());
    QByteArray count;
    // Takes the top byte first, so a length of 28 is written as 00 00 00 1C.
    for (int shift = 24; shift >= 0; shift -= 8)
        count += char((n >> shift) & 0xFF);
    return be16(-3) + be16(4) + be16(4) + shortText("Ann Lee") + shortText("Room 4") + shortText("Unit 3.vdr2") +
           shortText("3/9/24") + count + base64;
}
} // namespace

class TestEssayFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Both layouts read back what they wrote; the older one from a file made by hand.
    void readsBothLayouts()
    {
        for (quint16 version : {quint16(1), quint16(2)}) {
            const EssayFile written = sample(version);
            const std::optional<EssayFile> read = EssayFile::fromBytes(written.toBytes());
            QVERIFY(read);
            sameEssay(*read, written);
        }
        // The 21 bytes make 28 Base64 characters; with the line end put in after the tenth, the
        // stored length is 30. The reader has to count the line end but leave it out of the
        // decoding.
        const QByteArray b64 = QByteArray("An essay\n\nwith lines.").toBase64();
        const std::optional<EssayFile> old = EssayFile::fromBytes(olderFile(b64.left(10) + "\r\n" + b64.mid(10)));
        QVERIFY(old);
        QCOMPARE(old->version, quint16(1));
        QCOMPARE(old->takeID, qint64(0));
        QCOMPARE(old->studentNumber, qint64(-3));
        QCOMPARE(old->studentName, QStringLiteral("Ann Lee"));
        QCOMPARE(old->quizName, QStringLiteral("Unit 3.vdr2"));
        QCOMPARE(old->essay, QStringLiteral("An essay\n\nwith lines."));
        // A length of zero at the very end of the file is a valid empty essay, not a cut one.
        const std::optional<EssayFile> empty = EssayFile::fromBytes(olderFile(QByteArray()));
        QVERIFY(empty);
        QCOMPARE(empty->essay, QString());
    }

    // The fuzzing seeds, made by a script of their own, read as both layouts.
    void readsFilesMadeElsewhere()
    {
        const QString seeds = QStringLiteral(VENDREL_SOURCE_DIR "/fuzz/corpus/essay/");
        const std::optional<EssayFile> older = EssayFile::read(seeds + "older-layout.vsy");
        const std::optional<EssayFile> current = EssayFile::read(seeds + "with-take.vsy");
        QVERIFY(older && current);
        QCOMPARE(older->version, quint16(1));
        QCOMPARE(current->version, quint16(2));
        QCOMPARE(current->takeID, qint64(41));
        QCOMPARE(current->studentNumber, qint64(70000));
        QCOMPARE(current->quizName, QStringLiteral("Unit 3.vdr2"));
        QCOMPARE(current->essay, older->essay);
        QVERIFY(current->essay.startsWith(QString::fromUtf8("An essay\nwith two lines — ")));
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray b64 = QByteArray("An essay.").toBase64();
        const QByteArray whole = olderFile(b64);
        const QByteArray current = sample(2).toBytes();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut in the numbers") << whole.left(5);
        // Ten bytes hold the three numbers (6), the name's length 7 and just "Ann", so four
        // letters are missing.
        QTest::newRow("cut in a name") << whole.left(10);
        QTest::newRow("cut in the essay") << whole.chopped(3);
        QTest::newRow("cut, current layout") << current.chopped(1);
        QTest::newRow("bytes after the essay") << whole + "x";
        // The length sits in the four bytes before the Base64 text. It becomes 0x1000, 4096, where
        // 12 characters follow; the explicit size 4 is needed because the literal contains zero
        // bytes.
        QTest::newRow("essay longer than the file")
            << olderFile(b64).replace(whole.size() - b64.size() - 4, 4, QByteArray("\x00\x00\x10\x00", 4));
        // Read as a signed number these bytes are -16, which a check against the file's size alone
        // would let through.
        QTest::newRow("negative essay length")
            << olderFile(b64).replace(whole.size() - b64.size() - 4, 4, QByteArray("\xff\xff\xff\xf0", 4));
        QTest::newRow("bad Base64") << olderFile("!!not base64!!");
        QByteArray later = current;
        later[5] = 3; // version 3
        QTest::newRow("a later version") << later;
    }

    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!EssayFile::fromBytes(bytes));
    }

    // Written whole under its own name, never over a waiting essay, and read back from disk.
    void writesWithoutReplacing()
    {
        QTemporaryDir dir;
        const EssayFile e = sample(2);
        // The stored question counts from 0, so 4 appears as Q#5; the quiz name loses its blank
        // and its dot.
        QCOMPARE(e.fileName(), QStringLiteral("st#123456_Q#5_T#9000000001_Unit3vdr2.vsy"));
        const QString first = e.writeInto(dir.path());
        const QString second = e.writeInto(dir.path());
        QCOMPARE(QFileInfo(first).fileName(), e.fileName());
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("st#123456_Q#5_T#9000000001_Unit3vdr2_2.vsy"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QFileInfo(first).fileName(), QFileInfo(second).fileName()}));
        const std::optional<EssayFile> read = EssayFile::read(second);
        QVERIFY(read);
        sameEssay(*read, e);
        QVERIFY(!EssayFile::read(dir.filePath("missing.vsy")));
        // An empty path reports the failure, and a missing folder is not created.
        QVERIFY(e.writeInto(dir.filePath("no such folder")).isEmpty());
    }
};

VENDREL_TEST_MAIN(TestEssayFile, QCoreApplication)
#include "tst_essayFile.moc"
