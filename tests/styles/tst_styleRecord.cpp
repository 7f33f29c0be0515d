// ctest: busy
#include "app/MacroSet.h"
#include "app/StyleRecord.h"
#include "app/vdrPrefs.h"
#include "support/TestBase.h"

#include <QCoreApplication>

// Checks the text forms in which a style and a macro set are kept in the preferences, without
// building a widget. A style is six fields joined by slashes, which StyleRecord reads and writes;
// a macro set is texts joined by single blanks, which MacroSet splits, joins, loads and screens.
// Most tests are tables whose rows give an input and the value expected for it. Tests that need
// preferences make their own vdrPrefs and call initPrefs first, so they share nothing with one
// another.
class TestStyleRecord : public VendrelTest
{
    Q_OBJECT
private Q_SLOTS:
    void recordReadsItsFields_data();
    void recordReadsItsFields();
    void styleWritesTheStoredForm();
    void savedEditChangesOnlyItsFields();
    void macroSetSplitsAtEverySingleBlank_data();
    void macroSetSplitsAtEverySingleBlank();
    void shortMacroSetFallsBackToTheDefault_data();
    void shortMacroSetFallsBackToTheDefault();
    void macroTextsThatWouldNotReadBack_data();
    void macroTextsThatWouldNotReadBack();
};

// Damaged records still give a usable style: a field that is missing or cannot be read falls back
// to off, 0 or black, and the fields around it keep their values.
void TestStyleRecord::recordReadsItsFields_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<int>("size");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("default") << "Lucida Grande/False/False/False/12/&c000000"
                             << "Lucida Grande" << false << false << false << 12 << QColor(Qt::black);
    QTest::newRow("all on, any case") << "DejaVu Sans/True/true/TRUE/18/&cFF8000"
                                      << "DejaVu Sans" << true << true << true << 18 << QColor(255, 128, 0);
    // Just the word "true", in upper or lower case, turns a flag on; "1" does not.
    QTest::newRow("other words are off") << "X/yes/1/on/9/&c00ff00"
                                         << "X" << false << false << false << 9 << QColor(0, 255, 0);
    // The fraction is cut off, not rounded: 12.75 gives 12.
    QTest::newRow("size with a fraction") << "X/False/False/False/12.75/&c000000"
                                          << "X" << false << false << false << 12 << QColor(Qt::black);
    QTest::newRow("size without a number") << "X/False/False/False/big/&c000000"
                                           << "X" << false << false << false << 0 << QColor(Qt::black);
    // Of the eight digits the first six are the colour, 0000FF for blue. The last two are dropped,
    // and the result is opaque although they are 00.
    QTest::newRow("colour with alpha") << "X/False/False/False/12/&c0000FF00"
                                       << "X" << false << false << false << 12 << QColor(0, 0, 255);
    QTest::newRow("colour not in the &c form") << "X/False/False/False/12/#ff0000"
                                               << "X" << false << false << false << 12 << QColor(Qt::black);
    QTest::newRow("colour with bad digits") << "X/False/False/False/12/&cGG0000"
                                            << "X" << false << false << false << 12 << QColor(Qt::black);
    // Bold is still read from a record that stops after the flags.
    QTest::newRow("four fields") << "Lucida Grande/True/False/False"
                                 << "Lucida Grande" << true << false << false << 0 << QColor(Qt::black);
    QTest::newRow("empty") << ""
                           << "" << false << false << false << 0 << QColor(Qt::black);
}

void TestStyleRecord::recordReadsItsFields()
{
    QFETCH(QString, record);
    const StyleRecord s = StyleRecord::fromText(record);
    QTEST(s.font, "font");
    QTEST(s.bold, "bold");
    QTEST(s.italic, "italic");
    QTEST(s.underline, "underline");
    QTEST(s.size, "size");
    QTEST(s.colour, "colour");
}

// Writing is stricter than reading: flags come out as "True" or "False" and colour digits in
// capitals, whatever the reader would also accept.
void TestStyleRecord::styleWritesTheStoredForm()
{
    // The flags and the colour are left unset, so the first comparison also pins their defaults,
    // off and black.
    StyleRecord s;
    s.font = QStringLiteral("Lucida Grande");
    s.size = 12;
    QCOMPARE(s.toText(), QStringLiteral("Lucida Grande/False/False/False/12/&c000000"));

    s.font = QStringLiteral("DejaVu Serif");
    s.bold = s.underline = true;
    s.size = 36;
    s.colour = QColor(0x12, 0xAB, 0xEF);
    QCOMPARE(s.toText(), QStringLiteral("DejaVu Serif/True/False/True/36/&c12ABEF"));
    // Read back, it is the same style.
    const StyleRecord back = StyleRecord::fromText(s.toText());
    QCOMPARE(back.toText(), s.toText());

    // The preferences' default record is the same text, and its split is the live list.
    vdrPrefs prefs{vdrPrefs::NoLoad{}};
    prefs.initPrefs();
    QCOMPARE(prefs.resetDefStyl(), QStringLiteral("Lucida Grande/False/False/False/12/&c000000"));
    QCOMPARE(prefs.getSettings(), StyleRecord::split(prefs.prDefStyle));
    // Even an empty text yields one part, so the list has a first element.
    QCOMPARE(StyleRecord::split(QString()), QStringList{QString()});
    // Empty fields are kept. Dropping them would move later fields forward, and they are found by
    // position.
    QCOMPARE(StyleRecord::split(QStringLiteral("a//b")), (QStringList{"a", "", "b"}));
}

// Edits go to the live list and reach the stored record when setDefStyle is called.
void TestStyleRecord::savedEditChangesOnlyItsFields()
{
    vdrPrefs prefs{vdrPrefs::NoLoad{}};
    prefs.initPrefs();
    prefs.prefFileDirty = false;
    // Has to be a reference: with a copy, the changes below would not reach the list that
    // setDefStyle saves.
    QStringList &live = prefs.getSettings();
    // Position 1 is bold and position 4 the size, counted from the font at 0.
    live[1] = StyleRecord::flagText(true);
    live[4] = QStringLiteral("18");
    QCOMPARE(prefs.prDefStyle, QStringLiteral("Lucida Grande/False/False/False/12/&c000000")); // not yet saved
    prefs.setDefStyle();
    QCOMPARE(prefs.prDefStyle, QStringLiteral("Lucida Grande/True/False/False/18/&c000000"));
    // setDefStyle leaves this flag alone, so code that wants the file written has to see to that
    // itself.
    QVERIFY(!prefs.prefFileDirty);
}

// Blanks are separators and are not merged or trimmed, so a text keeps its position even when its
// neighbour is empty.
void TestStyleRecord::macroSetSplitsAtEverySingleBlank_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("default") << "A B C D E F G H I J K L"
                             << QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    QTest::newRow("two blanks give an empty text") << "A  C" << QStringList{"A", "", "C"};
    QTest::newRow("leading and trailing blanks") << " A " << QStringList{"", "A", ""};
    QTest::newRow("characters beyond ASCII") << QString::fromUtf8("é ∑ ⇒") << QStringList{"é", "∑", "⇒"};
    QTest::newRow("empty") << "" << QStringList{""};
}

void TestStyleRecord::macroSetSplitsAtEverySingleBlank()
{
    QFETCH(QString, set);
    QFETCH(QStringList, texts);
    QCOMPARE(MacroSet::split(set), texts);
    // Joining has to undo the split exactly, including the blanks at either end.
    QCOMPARE(MacroSet::join(texts), set);
}

// An empty part counts towards the twelve, so "a  c d ..." with a gap is complete, while eleven
// filled parts are too few.
void TestStyleRecord::shortMacroSetFallsBackToTheDefault_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("storedAfter");
    const QString def = QStringLiteral("A B C D E F G H I J K L");
    QTest::newRow("three parts") << "x y z" << def << def;
    QTest::newRow("eleven parts") << "a b c d e f g h i j k" << def << def;
    QTest::newRow("empty") << "" << def << def;
    QTest::newRow("twelve parts, one empty") << "a  c d e f g h i j k l"
                                             << "a  c d e f g h i j k l"
                                             << "a  c d e f g h i j k l";
    QTest::newRow("fourteen parts keep the first twelve") << "a b c d e f g h i j k l m n"
                                                          << "a b c d e f g h i j k l"
                                                          << "a b c d e f g h i j k l m n";
}

// The result has kCount texts for each stored value in the table, so a caller can index them
// without checking the size.
void TestStyleRecord::shortMacroSetFallsBackToTheDefault()
{
    QFETCH(QString, stored);
    vdrPrefs prefs{vdrPrefs::NoLoad{}};
    prefs.initPrefs();
    prefs.prefFileDirty = false;
    prefs.prMacroSet = stored;
    const QStringList texts = MacroSet::load(prefs);
    QCOMPARE(texts.size(), MacroSet::kCount);
    QTEST(MacroSet::join(texts), "loaded");
    QTEST(prefs.prMacroSet, "storedAfter");
    // Holds also for the rows where load has put the default in place of the stored text.
    QVERIFY(!prefs.prefFileDirty);
}

// Refuses blanks of several kinds, control characters and the empty text; length is no bar, as
// "ab" passes.
void TestStyleRecord::macroTextsThatWouldNotReadBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("letter") << "A" << true;
    QTest::newRow("symbol") << QString::fromUtf8("∞") << true;
    QTest::newRow("two characters") << "ab" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("blank inside") << "a b" << false;
    QTest::newRow("tab") << "\t" << false;
    QTest::newRow("no-break space") << QString(QChar(0x00A0)) << false;
    QTest::newRow("em space") << QString(QChar(0x2003)) << false;
    // Built from a QChar because a plain "\0" literal would arrive as an empty string and repeat
    // the row above.
    QTest::newRow("NUL") << QString(QChar(0)) << false;
    QTest::newRow("DEL") << QString(QChar(0x7F)) << false;
    QTest::newRow("C1 control") << QString(QChar(0x0085)) << false;
    QTest::newRow("line separator") << QString(QChar(0x2028)) << false;
}

void TestStyleRecord::macroTextsThatWouldNotReadBack()
{
    QFETCH(QString, text);
    QTEST(MacroSet::isAcceptable(text), "acceptable");
    // Refused texts are left out as they need not survive: twelve times "a b" would read back as
    // twenty-four parts.
    if (MacroSet::isAcceptable(text)) {
        // Twelve texts of that kind read back as twelve.
        QStringList twelve(MacroSet::kCount, text);
        QCOMPARE(MacroSet::split(MacroSet::join(twelve)), twelve);
    }
}

// No widgets or fonts are used here, so the core application is enough.
VENDREL_TEST_MAIN(TestStyleRecord, QCoreApplication)
#include "tst_styleRecord.moc"
