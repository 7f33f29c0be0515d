// ctest: busy
#include "platform/spelling/SpellChecker.h"
#include "platform/spelling/SpellHighlighter.h"
#include "support/TestBase.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// The Hunspell checker over the system's en_US dictionary and over dictionaries
// made here, and the highlighter's choice of what to mark.
class TestSpelling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checksWords_data();
    void checksWords();
    void noDictionaryFindsEveryWordRight();
    void userLanguageInItsOwnEncoding();
    void marksMisspelledWords_data();
    void marksMisspelledWords();

private:
    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};

void TestSpelling::checksWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << "capital" << true;
    QTest::newRow("wrong") << "captial" << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("apostrophe") << "doesn't" << true;
    QTest::newRow("apostrophe, wrong") << "does'nt" << false;
}

void TestSpelling::checksWords()
{
    QFETCH(QString, word);
    QFETCH(bool, right);
    // A language with no dictionary on the system takes en_US's.
    SpellChecker checker(SpellChecker::systemFolder(), QLocale(QLocale::Welsh, QLocale::UnitedKingdom));
    QVERIFY2(checker.hasDictionary(), "hunspell-en-us is not installed");
    QCOMPARE(checker.language(), QStringLiteral("en_US"));
    QCOMPARE(checker.isCorrect(word), right);
}

void TestSpelling::noDictionaryFindsEveryWordRight()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    SpellChecker checker(empty.path(), QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(!checker.hasDictionary());
    QCOMPARE(checker.language(), QString());
    QVERIFY(checker.isCorrect(QStringLiteral("captial")));
    QVERIFY(checker.isCorrect(QStringLiteral("capital")));
}

void TestSpelling::userLanguageInItsOwnEncoding()
{
    // A French dictionary in Latin-1 beside an English one: the user's language
    // wins, and "été" reaches it as the two bytes E9 rather than as UTF-8.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(write(dir.filePath("fr_FR.aff"), "SET ISO8859-1\n"));
    QVERIFY(write(dir.filePath("fr_FR.dic"), QByteArray("2\n\xE9t\xE9\ncaf\xE9\n")));
    QVERIFY(write(dir.filePath("en_US.aff"), "SET UTF-8\n"));
    QVERIFY(write(dir.filePath("en_US.dic"), "1\nsummer\n"));
    SpellChecker checker(dir.path(), QLocale(QLocale::French, QLocale::France));
    QCOMPARE(checker.language(), QStringLiteral("fr_FR"));
    QVERIFY(checker.isCorrect(QStringLiteral("été")));
    QVERIFY(checker.isCorrect(QStringLiteral("café")));
    QVERIFY(!checker.isCorrect(QStringLiteral("summer")));
    // Latin-1 has no "œ": no word of this dictionary holds it.
    QVERIFY(!checker.isCorrect(QStringLiteral("cœur")));
}

void TestSpelling::marksMisspelledWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("one wrong word") << "The captial of France" << QStringList{"captial"};
    QTest::newRow("numbers and words with digits") << "1) 42 a4 2nd xq7z" << QStringList();
    QTest::newRow("contractions whole") << "It doesn't, it does'nt" << QStringList{"does'nt"};
    QTest::newRow("typographic apostrophe") << "It doesn\u2019t" << QStringList();
    QTest::newRow("quotes around a word") << "'Paris' and 'Pariss'" << QStringList{"Pariss"};
    QTest::newRow("line-end marks") << "Berlin\u21A9" << QStringList();
}

void TestSpelling::marksMisspelledWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, marked);
    SpellChecker checker(SpellChecker::systemFolder(), QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(checker.hasDictionary());
    QTextDocument doc;
    // A document reports its changes only once it has a layout, as one in a view has.
    doc.documentLayout();
    new SpellHighlighter(&doc, checker);
    doc.setPlainText(text);
    const QTextBlock block = doc.firstBlock();
    QStringList found;
    for (const QTextLayout::FormatRange &r : block.layout()->formats()) {
        QCOMPARE(r.format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
        QCOMPARE(r.format.underlineColor(), QColor(Qt::red));
        found << text.mid(r.start, r.length);
    }
    QCOMPARE(found, marked);
    // The marks are the display's: the stored text carries no underline.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        QCOMPARE(it.fragment().charFormat().underlineStyle(), QTextCharFormat::NoUnderline);
}

VENDREL_TEST_MAIN(TestSpelling, QGuiApplication)
#include "tst_spelling.moc"
