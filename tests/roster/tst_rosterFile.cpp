#include "support/TestBase.h"

#include "roster/RosterFile.h"

#include <QGuiApplication>

// How a roster line becomes a student, and a text its lines.
class TestRosterFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        QCOMPARE((QStringList{s.first, s.last, s.uniqueID, s.password}), fields);
    }

    void lineEnds()
    {
        QCOMPARE(RosterFile::splitLines("a\r\nb\rc\n\nd"), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(RosterFile::splitLines("\n\r\n"), QStringList());
        QCOMPARE(RosterFile::splitLines(" \n"), QStringList{" "});
    }
};

VENDREL_TEST_MAIN(TestRosterFile, QGuiApplication)
#include "tst_rosterFile.moc"
