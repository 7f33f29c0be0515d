// ctest: busy
// The binary reader and writer every file of the program goes through: the byte
// layout of each field, counts checked against the bytes left, reads through a
// device, texts cut at a character boundary and writes a device refuses.
#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "support/TestBase.h"

#include <QBuffer>
#include <QCoreApplication>

Q_DECLARE_METATYPE(ByteCount)

class TestBinaryIO : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every field in the order and byte order the files hold it, and back.
    void fieldsLayoutAndBack()
    {
        BinaryWriter out;
        out.writeU8(0xFE);
        out.writeS8(-2);
        out.writeU16(0x1234);
        out.writeS16(-2);
        out.writeU32(0x89ABCDEF);
        out.writeS32(-3);
        out.writeF64(1.5);
        out.writeBool(true);
        out.writeShortText(QStringLiteral("é"));
        out.writeMediumText(QStringLiteral("ab"));
        out.writeText(ByteCount::S16, QStringLiteral("c"));
        out.writeLongText(QStringLiteral("d"));
        out.writeBytes(ByteCount::U8, QByteArray());
        const QByteArray expected("\xFE\xFE"
                                  "\x12\x34\xFF\xFE"
                                  "\x89\xAB\xCD\xEF\xFF\xFF\xFF\xFD"
                                  "\x3F\xF8\x00\x00\x00\x00\x00\x00"
                                  "\x01"
                                  "\x02\xC3\xA9"
                                  "\x00\x02"
                                  "ab"
                                  "\x00\x01"
                                  "c"
                                  "\x00\x00\x00\x01"
                                  "d"
                                  "\x00",
                                  39);
        QCOMPARE(out.bytes(), expected);
        QVERIFY(out.finish());

        BinaryReader in(expected);
        QCOMPARE(in.readU8(), quint8(0xFE));
        QCOMPARE(in.readS8(), qint8(-2));
        QCOMPARE(in.readU16(), quint16(0x1234));
        QCOMPARE(in.readS16(), qint16(-2));
        QCOMPARE(in.readU32(), quint32(0x89ABCDEF));
        QCOMPARE(in.readS32(), qint32(-3));
        QCOMPARE(in.readF64(), 1.5);
        QCOMPARE(in.readBool(), true);
        QCOMPARE(in.readShortText(), QStringLiteral("é"));
        QCOMPARE(in.readMediumText(), QStringLiteral("ab"));
        QCOMPARE(in.readText(ByteCount::S16), QStringLiteral("c"));
        QCOMPARE(in.readLongText(), QStringLiteral("d"));
        QCOMPARE(in.readBytes(ByteCount::U8), QByteArray());
        QVERIFY(in.atEnd() && !in.failed());
        QCOMPARE(in.readU8(), quint8(0)); // past the end
        QVERIFY(in.failed());
    }

    void damagedCounts_data()
    {
        QTest::addColumn<ByteCount>("count");
        QTest::addColumn<QByteArray>("bytes");
        // The bytes in hexadecimal: the count, then what follows it.
        const struct
        {
            const char *name;
            ByteCount count;
            const char *hex;
        } rows[] = {
            {"8-bit past the end", ByteCount::U8, "05 61626364"},
            {"16-bit past the end", ByteCount::U16, "FFFF 6162"},
            {"signed 16-bit negative", ByteCount::S16, "8000 6162"},
            {"32-bit far past the end", ByteCount::S32, "7FFFFFFF 6162"},
            {"32-bit negative", ByteCount::S32, "FFFFFFFE 6162"},
            {"the count itself cut", ByteCount::S32, "0000"},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.count << QByteArray::fromHex(QByteArray(row.hex).replace(' ', ""));
    }
    // A count that does not fit fails the reader at once and for good, through a device too.
    void damagedCounts()
    {
        QFETCH(ByteCount, count);
        QFETCH(QByteArray, bytes);
        BinaryReader in(bytes);
        QCOMPARE(in.readBytes(count), QByteArray());
        QVERIFY(in.failed() && in.atEnd());
        QCOMPARE(in.bytesLeft(), 0);
        QCOMPARE(in.readU8(), quint8(0));

        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        BinaryReader fromDevice(&device, device.size());
        fromDevice.skipBytes(count);
        QVERIFY(fromDevice.failed());
    }

    // Through a device: fields that cross the read-ahead chunks, and a device that
    // gives fewer bytes than it was said to hold.
    void deviceReads()
    {
        const QString big(300 * 1024, QLatin1Char('x'));
        BinaryWriter out;
        out.writeU16(7);
        out.writeLongText(big);
        out.writeU32(42);
        QByteArray bytes = out.bytes();
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        BinaryReader in(&device, device.size());
        QCOMPARE(in.readU16(), quint16(7));
        QCOMPARE(in.readLongText(), big);
        QCOMPARE(in.readU32(), quint32(42));
        QVERIFY(in.atEnd() && !in.failed());

        QVERIFY(device.seek(0));
        BinaryReader said(&device, device.size() + 10);
        said.readU16();
        said.readLongText();
        said.readU32();
        QVERIFY(!said.failed());
        said.readU32(); // the promised bytes are not there
        QVERIFY(said.failed());
    }

    void textCuts_data()
    {
        QTest::addColumn<ByteCount>("count");
        QTest::addColumn<int>("kept");
        // 2-byte characters: a limit of an odd number of bytes would split one.
        QTest::newRow("8-bit") << ByteCount::U8 << 127;
        QTest::newRow("signed 16-bit") << ByteCount::S16 << 16383;
        QTest::newRow("16-bit") << ByteCount::U16 << 32767;
    }
    // A text too long for its count keeps its whole characters that fit; raw bytes
    // too long for it are refused and fail the writer.
    void textCuts()
    {
        QFETCH(ByteCount, count);
        QFETCH(int, kept);
        const QString text(40000, QChar(0x00E9));
        BinaryWriter out;
        out.writeText(count, text);
        QVERIFY(!out.failed());
        BinaryReader in(out.bytes());
        QCOMPARE(in.readText(count), text.left(kept));
        QVERIFY(in.atEnd() && !in.failed());

        BinaryWriter raw;
        raw.writeBytes(count, QByteArray(70000, 'b'));
        QVERIFY(raw.failed());
        QVERIFY(!raw.finish());
        BinaryReader back(raw.bytes());
        QCOMPARE(back.readBytes(count), QByteArray()); // an empty field keeps the layout
        QVERIFY(back.atEnd() && !back.failed());
    }

    void refusingDevice()
    {
        QByteArray target;
        QBuffer device(&target);
        QVERIFY(device.open(QIODevice::ReadOnly)); // refuses every write
        BinaryWriter out(&device);
        out.writeLongText(QStringLiteral("lost"));
        QVERIFY(!out.finish());
        QVERIFY(out.failed());
        QVERIFY(target.isEmpty());
    }

    void base64Lines()
    {
        const QByteArray plain(200, 'q');
        const QByteArray lines = BinaryWriter::base64Lines(plain);
        QCOMPARE(lines.count('\n'), 3);
        QCOMPARE(lines.indexOf('\n'), 76);
        BinaryReader in(QByteArray("x"));
        QCOMPARE(in.decodeBase64Lines(lines), plain);
        QCOMPARE(in.decodeBase64Lines(QByteArray(lines).replace("\n", "\r\n")), plain);
        QVERIFY(!in.failed());
        QCOMPARE(in.decodeBase64Lines("not*base64!"), QByteArray());
        QVERIFY(in.failed());
    }
};

VENDREL_TEST_MAIN(TestBinaryIO, QCoreApplication)
#include "tst_binaryio.moc"
