// ctest: busy
#include "support/TestBase.h"

#include "app/Globals.h"
#include "app/vdrPrefs.h"
#include "model/categoryClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

// Runs categoryClass against real files in a sets folder below the data location that
// Globals::gPrefs reports. initTestCase works out that path once and keeps it in m_sets; init then
// deletes the folder before each test function and each data row, so nothing carries over. A test
// must therefore build a categoryClass, whose constructor makes the folder again, before writeSet
// can put a file there. Messages to the user land in the prompter of the test's own
// TestEnvironment and are compared as a list, which also shows that no further message came up.
class TestCategoryClass : public QObject
{
    Q_OBJECT

    QString m_sets;

    // Writes the bytes as given, without text mode, so the line ends under test reach the disk
    // unchanged. A failed QVERIFY leaves just this helper; the calling test is marked as failed
    // but runs on.
    void writeSet(const QString &name, const QByteArray &content)
    {
        QFile f(QDir(m_sets).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Globals::gPrefs = std::make_shared<vdrPrefs>();
        const QString data = Globals::gPrefs->getDefaultLocations(2);
        // Makes the data folder but not the sets folder inside it, because creating that one is
        // the constructor's part.
        QVERIFY(QDir().mkpath(data));
        m_sets = data + QStringLiteral("/VDR_Category Sets");
    }

    void init() { QDir(m_sets).removeRecursively(); }

    void missingDataFolder()
    {
        TestEnvironment env;
        auto prefs = Globals::gPrefs;
        Globals::gPrefs.reset();
        categoryClass none;
        // Put back before the first check: a failing QCOMPARE returns at once and would leave the
        // later tests without preferences.
        Globals::gPrefs = prefs;
        QCOMPARE(env.prompter.messages(), QStringList{"Unable to acquire the VDR_Categories folder."});
        QVERIFY(none.getSetList().isEmpty());
        QVERIFY(!none.initNewCat(QStringLiteral("Any"), QString()));
    }

    void listsAndReadsSets()
    {
        TestEnvironment env;
        categoryClass first; // creates the sets folder
        QVERIFY(QDir(m_sets).exists());
        QVERIFY(first.getSetList().isEmpty());

        writeSet(QStringLiteral("Birds.txt"), "Owls\r\nHawks\r\n");
        // Mixes LF, a blank line, a lone CR and a last line without an end. It must read as four
        // items, the blank one included, while the closing CR LF of Birds.txt adds no item.
        writeSet(QStringLiteral("Rocks.txt"), "Granite\n\nSlate\rChalk");
        writeSet(QStringLiteral(".hidden"), "x\n");
        categoryClass cats;
        QStringList listed = cats.getSetList();
        listed.sort();
        QCOMPARE(listed, QStringList({"Birds.txt", "Rocks.txt"}));
        QVERIFY(env.prompter.messages().isEmpty());

        // Until a set is chosen the list is a null pointer, not an empty list, so callers have to
        // test it before use.
        QVERIFY(cats.getCatItemsList() == nullptr);
        QVERIFY(cats.initNewCat(QStringLiteral("Rocks"), QStringLiteral("2,0,5")));
        QCOMPARE(*cats.getCatItemsList(), QStringList({"Granite", "", "Slate", "Chalk"}));
        QCOMPARE(cats.getNumGiveByCatAsString(), QStringLiteral("2,0,5"));
        QCOMPARE(cats.getSingleCatItem(0), QStringLiteral("Granite"));
        QCOMPARE(cats.getSingleCatItem(-1), QStringLiteral("No Category"));
        // With four items the valid indexes are 0 to 3; 4 is the first one past the end and gives
        // the placeholder text, as -1 does.
        QCOMPARE(cats.getSingleCatItem(4), QStringLiteral("No Category"));

        // A set name with its extension; an empty counts text keeps the counts.
        QVERIFY(cats.initNewCat(QStringLiteral("Birds.txt"), QString()));
        QCOMPARE(*cats.getCatItemsList(), QStringList({"Owls", "Hawks"}));
        QCOMPARE(cats.getNumGiveByCatAsString(), QStringLiteral("2,0,5"));

        // A set that does not exist still becomes the current name and empties the items, but its
        // counts "9" are not taken over.
        QVERIFY(!cats.initNewCat(QStringLiteral("Gone"), QStringLiteral("9")));
        QCOMPARE(cats.getSetName(), QStringLiteral("Gone"));
        QCOMPARE(cats.getTotalItemsInCat(), qint64(0));
        QCOMPARE(cats.getNumGiveByCatAsString(), QStringLiteral("2,0,5"));

        // An empty name succeeds and means no set: the list pointer is null again and the counts
        // passed along are dropped.
        QVERIFY(cats.initNewCat(QString(), QStringLiteral("1")));
        QVERIFY(cats.getCatItemsList() == nullptr);
        QVERIFY(cats.getNumGiveByCatAsArray().isEmpty());
    }

    void savesSets()
    {
        TestEnvironment env;
        categoryClass cats(QStringLiteral("Fish"));
        cats.saveList({QStringLiteral("Trout"), QStringLiteral("Pike é")});
        QFile f(QDir(m_sets).filePath(QStringLiteral("Fish.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Trout\nPike \xC3\xA9\n"));
        // A data file: the user's alone.
        QCOMPARE(int(f.permissions() & 0x7777), 0x6600); // read and write for the owner, nothing for others
        // Saving an empty list leaves a file of zero bytes rather than removing the set.
        cats.saveList({});
        QCOMPARE(QFileInfo(f).size(), qint64(0));
        // Saved twice, the set is still listed once.
        QCOMPARE(cats.getSetList(), QStringList({"Fish"}));
        QVERIFY(env.prompter.messages().isEmpty());
        // Hidden files are asked for too, so a leftover working file with a leading dot would show
        // up.
        QStringList files = QDir(m_sets).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files, QStringList{"Fish.txt"}); // nothing left beside it
    }

    void anotherSetDropsTheCounts()
    {
        TestEnvironment env;
        categoryClass cats; // creates the sets folder
        writeSet(QStringLiteral("Maths.txt"), "Algebra\nGeometry\n");
        writeSet(QStringLiteral("Art.txt"), "Drawing\n");
        QVERIFY(cats.initNewCat(QStringLiteral("Maths"), QStringLiteral("3,1")));
        // The same set again keeps the counts; another set drops them.
        QVERIFY(cats.switchSet(QStringLiteral("Maths")));
        QCOMPARE(cats.getNumGiveByCatAsString(), QStringLiteral("3,1"));
        QVERIFY(cats.switchSet(QStringLiteral("Art")));
        QVERIFY(cats.getNumGiveByCatAsString().isEmpty());
        QCOMPARE(*cats.getCatItemsList(), QStringList{"Drawing"});
    }

    // A set name is one file name: it never reaches outside the sets folder.
    void refusesPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../Outside";
        QTest::newRow("absolute") << "/tmp/Outside";
        QTest::newRow("backslash") << "..\\Outside";
        QTest::newRow("dot dot") << "..";
        // Refused although the name would stay inside the folder; hidden files are not listed as
        // sets either.
        QTest::newRow("hidden") << ".Outside";
        QTest::newRow("control") << "Out\nside";
    }

    void refusesPaths()
    {
        QFETCH(QString, name);
        TestEnvironment env;
        categoryClass cats(name);
        cats.saveList({QStringLiteral("x")});
        QCOMPARE(env.prompter.messages(), QStringList{"There was an error saving the list of categories"});
        QVERIFY(cats.getSetList().isEmpty());
        QVERIFY(!QFile::exists(QDir(m_sets).filePath(QStringLiteral("../Outside.txt"))));
        QVERIFY(!cats.initNewCat(name, QString()));
    }
};

VENDREL_TEST_MAIN(TestCategoryClass, QCoreApplication)
#include "tst_categoryClass.moc"
