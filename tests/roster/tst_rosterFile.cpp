// ctest: busy
#include "support/TestBase.h"

#include "roster/RosterFile.h"

#include <QGuiApplication>
#include <QProcess>

// How a roster line becomes a student, and a text its lines.
class TestRosterFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a line with its four fields. A tab anywhere makes tabs the only separators;
    // without one, every single blank separates. So "Ann  Smith" splits into "Ann", "" and
    // "Smith", and Smith lands in the ID. Missing fields come out empty.
    void lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields"); // first, last, ID, password
        QTest::newRow("first and last") << "Ann Smith" << QStringList{"Ann", "Smith", "", ""};
        QTest::newRow("third word is the ID") << "Ann Smith 12" << QStringList{"Ann", "Smith", "12", ""};
        QTest::newRow("two blanks: empty last name") << "Ann  Smith" << QStringList{"Ann", "", "Smith", ""};
        QTest::newRow("first name only") << "Ann" << QStringList{"Ann", "", "", ""};
        QTest::newRow("blanks only") << "   " << QStringList{"", "", "", ""};
        QTest::newRow("tabs keep blanks")
            << "Mary Ann\tvan Dyke\t7\tp w" << QStringList{"Mary Ann", "van Dyke", "7", "p w"};
        QTest::newRow("one tab inside a name") << "Mary\tAnn Lee" << QStringList{"Mary", "Ann Lee", "", ""};
        QTest::newRow("fields after the fourth") << "a\tb\tc\td\te" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("untrimmed") << " Ann\t Lee " << QStringList{" Ann", " Lee ", "", ""};
    }
    void lines()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        const RosterFile::Student s = RosterFile::parseLine(line);
        // The inner parentheses keep the macro from taking the commas between the braces as its
        // own argument separators.
        QCOMPARE((QStringList{s.first, s.last, s.uniqueID, s.password}), fields);
    }

    // A file that is no UTF-8 reads as Windows-1252, character for character as iconv
    // reads it; the five bytes that code leaves open read as Latin-1.
    void windows1252AsIconvReadsIt()
    {
        // The five bytes are kept out of the comparison with iconv and checked on their own at the
        // end.
        const QByteArray open = QByteArray::fromHex("818d8f909d");
        QByteArray bytes = "\t\r\n";
        // The counter is an int, since a char could not pass 0xFF and end the loop. DEL is left
        // out because decode refuses it in such text. The bytes from 0x80 up, in plain sequence,
        // are no valid UTF-8, which brings on the fallback.
        for (int b = 0x20; b <= 0xFF; ++b)
            if (b != 0x7F && !open.contains(char(b)))
                bytes += char(b);
        QProcess iconv;
        iconv.start(QStringLiteral("iconv"), {"-f", "CP1252", "-t", "UTF-8"});
        QVERIFY(iconv.waitForStarted());
        iconv.write(bytes);
        // Closing the channel gives iconv its end of input; without it the program would go on
        // waiting for more.
        iconv.closeWriteChannel();
        QVERIFY(iconv.waitForFinished() && iconv.exitCode() == 0);
        const std::optional<QString> text = RosterFile::decode(bytes);
        QVERIFY(text);
        QCOMPARE(*text, QString::fromUtf8(iconv.readAllStandardOutput()));
        QCOMPARE(RosterFile::decode(open + "\xe9"), QStringLiteral("\u0081\u008d\u008f\u0090\u009d\u00e9"));
    }

    void notText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("text");
        // The length is given because a QByteArray made from the bare literal would stop at the
        // NUL and hold just "Ann": 3 + 1 + 3 = 7 bytes.
        QTest::newRow("NUL in UTF-8") << QByteArray("Ann\0Lee", 7) << false;
        QTest::newRow("NUL in Windows-1252") << QByteArray("Jos\xe9\0", 5) << false;
        QTest::newRow("control byte, no UTF-8") << QByteArray("Jos\xe9\x1b") << false;
        QTest::newRow("DEL, no UTF-8") << QByteArray("Jos\xe9\x7f") << false;
        // UTF-8 keeps its control characters here; the names lose them later.
        QTest::newRow("control byte in UTF-8") << QByteArray("Ann\x1bLee") << true;
    }
    void notText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, text);
        QCOMPARE(RosterFile::decode(bytes).has_value(), text);
    }

    // CR, LF and CR LF each end a line, and empty lines are dropped, so "\n\r\n" yields none. A
    // line holding one blank is not empty and stays.
    void lineEnds()
    {
        QCOMPARE(RosterFile::splitLines("a\r\nb\rc\n\nd"), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(RosterFile::splitLines("\n\r\n"), QStringList());
        QCOMPARE(RosterFile::splitLines(" \n"), QStringList{" "});
    }
};

VENDREL_TEST_MAIN(TestRosterFile, QGuiApplication)
#include "tst_rosterFile.moc"
