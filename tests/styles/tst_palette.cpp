// ctest: busy
#include "styles/PaletteCell.h"
#include "styles/specCharPallet.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"
#include "support/TestBase.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>

namespace {
// The texts of grid cells 1 to 128.
QStringList cellTexts(const specCharPallet &p)
{
    // Cells are counted from 1 here. Cell 0 also exists, but it lies outside the window and
    // carries no text.
    QStringList t;
    for (int n = 1; n <= 128; ++n)
        t << p.palet(n)->text();
    return t;
}

// The one-character texts of the code points first to last, then empty texts up to 128.
QStringList expectedCells(uint first, uint last)
{
    // The result always has 128 entries. U+27F0 to U+27FF gives 16 characters and 112 empty texts,
    // while U+0600 to U+06FF stops after U+067F. The cast to char16_t holds one UTF-16 unit, so
    // the blocks have to lie below U+10000.
    QStringList t;
    for (uint c = first; c <= last && t.size() < 128; ++c)
        t << QString(QChar(char16_t(c)));
    while (t.size() < 128)
        t << QString();
    return t;
}
} // namespace

// The tests follow one path: a row chosen in whichSetMenu() sets setNum and refills the cells, and
// a click on a cell sends its text out through insertSpecChar. Expected cell texts are worked out
// from the code points of a block, independently of the palette's own table.
class TestPalette : public VendrelTest
{
    Q_OBJECT
private Q_SLOTS:
    void buildsTheWindowAndTheGrid();
    void blocksFillTheGrid_data();
    void blocksFillTheGrid();
    void clickedCellsHandTheirCharacterOn();
    void controlCharactersShowNoGlyph_data();
    void controlCharactersShowNoGlyph();
    void closingIsReportedByEachPalette();
    void looksLikeThePalette();
};

void TestPalette::buildsTheWindowAndTheGrid()
{
    specCharPallet p;
    QCOMPARE(p.windowTitle(), QStringLiteral("Special Characters"));
    QCOMPARE(p.size(), QSize(260, 300));
    QCOMPARE(p.minimumSize(), p.maximumSize());
    QVERIFY(p.windowFlags().testFlag(Qt::Tool));
    QCOMPARE(p.whichSetMenu()->geometry(), QRect(30, 11, 220, 20));
    // At x = -46 and 20 wide, this cell ends left of the window's edge and is never seen.
    QCOMPARE(p.palet(0)->geometry(), QRect(-46, 60, 20, 20));
    QVERIFY(p.palet(0)->text().isEmpty());
    for (int n = 1; n <= 128; ++n) {
        // Twelve cells to a row, counted from 1. Cell 13 starts the second row at (10, 80). Cell
        // 128 has 127 % 12 = 7 and 127 / 12 = 10, so it stands at (150, 260) and ends at (169,
        // 279), as checked below.
        const QRect expected(10 + 20 * ((n - 1) % 12), 60 + 20 * ((n - 1) / 12), 20, 20);
        QCOMPARE(p.palet(n)->geometry(), expected);
        QCOMPARE(p.palet(n)->index(), n);
        // QFont::family() gives the name that was asked for, so this holds even where the font is
        // not installed.
        QCOMPARE(p.palet(n)->font().family(), QStringLiteral("Lucida Grande"));
    }
    QVERIFY(!p.palet(129));
    QCOMPARE(p.palet(128)->geometry().bottomRight(), QPoint(169, 279));

    QCOMPARE(p.whichSetMenu()->count(), 28);
    QCOMPARE(p.d.size(), 28);
    // An entry holds the first and last code point in hex and the block's name. Entries and menu
    // rows count from 0 but setNum counts from 1, so row 0 is set 1 and row 27 is set 28.
    QCOMPARE(p.d.value(0), QStringLiteral("0000/007F/Basic Latin"));
    QCOMPARE(p.d.value(27), QStringLiteral("FB00/FB4F/Alphabetic Presentation Forms"));
    QCOMPARE(p.whichSetMenu()->itemText(22), QStringLiteral("Miscellaneous Mathematical Symbols-A"));
    // A new palette starts on Basic Latin, control characters included.
    QCOMPARE(p.setNum, 1);
    QCOMPARE(p.whichSetMenu()->currentText(), QStringLiteral("Basic Latin"));
    QCOMPARE(cellTexts(p), expectedCells(0x0000, 0x007F));
    // U+0000 has to arrive as a text of one character, which is not the same as the empty text of
    // a blank cell.
    QCOMPARE(p.palet(1)->text(), QString(QChar(0)));
}

// The range is that of the whole block, even where the grid shows less: Greek and Coptic has 144
// code points, so its cells stop at U+03EF, while the 112 combining marks leave 16 cells blank.
void TestPalette::blocksFillTheGrid_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("setNum");
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("last");
    QTest::newRow("shorter than the grid") << "Supplemental Arrows-A" << 24 << 0x27F0u << 0x27FFu;
    QTest::newRow("longer: the first 128 only") << "Arabic" << 8 << 0x0600u << 0x06FFu;
    QTest::newRow("unassigned code points keep their cells") << "Greek and Coptic" << 6 << 0x0370u << 0x03FFu;
    QTest::newRow("combining marks") << "Combining Diacritical Marks" << 5 << 0x0300u << 0x036Fu;
    QTest::newRow("last block") << "Alphabetic Presentation Forms" << 28 << 0xFB00u << 0xFB4Fu;
}

void TestPalette::blocksFillTheGrid()
{
    QFETCH(QString, block);
    QFETCH(uint, first);
    QFETCH(uint, last);
    specCharPallet p;
    // From the longest block first, so nothing of it may remain.
    p.whichSetMenu()->setCurrentIndex(p.whichSetMenu()->findText(QStringLiteral("Mathematical Operators")));
    QCOMPARE(cellTexts(p), expectedCells(0x2200, 0x22FF));
    p.whichSetMenu()->setCurrentIndex(p.whichSetMenu()->findText(block));
    // QTEST compares with the "setNum" column of the current row directly, which is why that
    // column is not fetched above.
    QTEST(p.setNum, "setNum");
    QCOMPARE(cellTexts(p), expectedCells(first, last));
}

void TestPalette::clickedCellsHandTheirCharacterOn()
{
    specCharPallet p;
    p.show();
    QSignalSpy picked(&p, &specCharPallet::insertSpecChar);
    p.whichSetMenu()->setCurrentIndex(1);            // Latin-1 Supplement
    // Cell n holds the block's first code point plus n - 1: 0x80 + 105 is 0xE9.
    QTest::mouseClick(p.palet(106), Qt::LeftButton); // U+00E9
    QTest::mouseClick(p.palet(2), Qt::LeftButton);   // U+0081, a control character, passed on all the same
    p.whichSetMenu()->setCurrentIndex(p.whichSetMenu()->findText(QStringLiteral("Supplemental Arrows-A")));
    // The block has 16 characters, so cell 20 is empty. Its click is still reported, with an empty
    // text, and makes the third signal; the right click adds none.
    QTest::mouseClick(p.palet(20), Qt::LeftButton); // blank cell
    QTest::mouseClick(p.palet(3), Qt::RightButton); // not a pick
    QCOMPARE(picked.size(), 3);
    QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("é"));
    QCOMPARE(picked.at(1).at(0).toString(), QString(QChar(0x81)));
    QCOMPARE(picked.at(2).at(0).toString(), QString());

    // Pressed on a cell, released off the palette: still that cell's character.
    picked.clear();
    QTest::mousePress(p.palet(1), Qt::LeftButton, {}, QPoint(5, 5));
    // Qt sends the release to the widget that took the press, so it goes to the same cell. The
    // point is relative to that cell at (10, 60), which puts it at (410, -20), outside the 260 by
    // 300 palette.
    QTest::mouseRelease(p.palet(1), Qt::LeftButton, {}, QPoint(400, -80));
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.at(0).at(0).toString(), QString(QChar(0x27F0)));
    QVERIFY(p.isVisible()); // the palette stays open
}

void TestPalette::controlCharactersShowNoGlyph_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QList<int>>("controls"); // the cells of control characters
    QTest::addColumn<int>("blank");           // a cell whose character leaves no ink: a space
    QList<int> c0;
    for (int n = 1; n <= 32; ++n)
        c0 << n;
    // Cell n holds code n - 1 here, so cells 1 to 32 are U+0000 to U+001F and cell 128 is U+007F.
    // The list is copied before 128 is added, because the next row needs the 32 cells alone. Cell
    // 33 is the space, and in Latin-1 Supplement the no-break space U+00A0.
    QTest::newRow("Basic Latin: U+0000 to U+001F, U+007F") << "Basic Latin" << (QList<int>(c0) << 128) << 33;
    QTest::newRow("Latin-1 Supplement: U+0080 to U+009F") << "Latin-1 Supplement" << c0 << 33;
}

// A control character's cell looks as a blank one does (no missing-glyph box), yet a
// click on it passes its character on.
void TestPalette::controlCharactersShowNoGlyph()
{
    QFETCH(QString, block);
    QFETCH(QList<int>, controls);
    QFETCH(int, blank);
    specCharPallet p;
    p.whichSetMenu()->setCurrentIndex(p.whichSetMenu()->findText(block));
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p, eventLimitMs()));
    const QImage shot = p.grab().toImage();
    // The cells are cut from one picture of the palette by their geometry, which matches the
    // picture's pixels at a device pixel ratio of 1.
    const QImage empty = shot.copy(p.palet(blank)->geometry());
    QStringList boxed;
    for (int n : controls) {
        QCOMPARE(p.palet(n)->text().size(), 1);
        QCOMPARE(p.palet(n)->text().at(0).category(), QChar::Other_Control);
        // Collected instead of failing at the first one, so that the message names every control
        // character that was drawn.
        if (shot.copy(p.palet(n)->geometry()) != empty)
            boxed << QStringLiteral("U+%1").arg(p.palet(n)->text().at(0).unicode(), 4, 16, QLatin1Char('0'));
    }
    QVERIFY2(boxed.isEmpty(), qPrintable(QStringLiteral("drawn: ") + boxed.join(QStringLiteral(", "))));
    // The letter after the blank draws its glyph.
    QVERIFY(shot.copy(p.palet(blank + 1)->geometry()) != empty);

    QSignalSpy picked(&p, &specCharPallet::insertSpecChar);
    QTest::mouseClick(p.palet(controls.first()), Qt::LeftButton);
    QTest::mouseClick(p.palet(controls.last()), Qt::LeftButton);
    QCOMPARE(picked.size(), 2);
    QCOMPARE(picked.at(0).at(0).toString(), p.palet(controls.first())->text());
    QCOMPARE(picked.at(1).at(0).toString(), p.palet(controls.last())->text());
}

void TestPalette::closingIsReportedByEachPalette()
{
    // The accessor also shows the palette, so no show() is needed here.
    specCharPallet *shared = specCharPallet::instance();
    QVERIFY(shared->isVisible());
    QCOMPARE(specCharPallet::instance(), shared);

    auto *second = new specCharPallet;
    second->setAttribute(Qt::WA_DeleteOnClose);
    second->show();
    // Each palette has its own spy, so a close reported by the wrong one would show up in the
    // counts.
    QSignalSpy firstClosed(shared, &specCharPallet::SetSpecClosed);
    QSignalSpy secondClosed(second, &specCharPallet::SetSpecClosed);
    QPointer<specCharPallet> gone = second;
    second->close();
    // Checked before the event loop runs again: the signal belongs to the closing itself, not to
    // the later deletion that the test waits for below.
    QCOMPARE(secondClosed.size(), 1);
    QCOMPARE(firstClosed.size(), 0);
    VTRY_VERIFY(!gone);
    QVERIFY(shared->isVisible());
    shared->close();
    QCOMPARE(firstClosed.size(), 1);
}

void TestPalette::looksLikeThePalette()
{
    specCharPallet p;
    p.whichSetMenu()->setCurrentIndex(p.whichSetMenu()->findText(QStringLiteral("Arrows")));
    p.show();
    const QImage shot = p.grab().toImage();
    VERIFY_SCREENSHOT(&p, QStringLiteral("palette"));
    // Every filled cell draws its glyph in black; the area below the grid stays clear.
    int inked = 0;
    // The Arrows block, U+2190 to U+21FF, has 112 characters and fills cells 1 to 112. A cell
    // counts as drawn at its first pixel darker than 100, where both loops stop.
    for (int n = 1; n <= 112; ++n) {
        const QRect r = p.palet(n)->geometry();
        bool dark = false;
        for (int y = r.top(); y <= r.bottom() && !dark; ++y)
            for (int x = r.left(); x <= r.right() && !dark; ++x)
                dark = shot.pixelColor(x, y).value() < 100;
        inked += dark ? 1 : 0;
    }
    QCOMPARE(inked, 112);
    // The grid ends at y = 279, so row 290 lies below it. It is sampled at every seventh pixel
    // across the width.
    for (int x = 0; x < 260; x += 7)
        QVERIFY(shot.pixelColor(x, 290).value() > 100);
}

VENDREL_TEST_MAIN(TestPalette, QApplication)
#include "tst_palette.moc"
