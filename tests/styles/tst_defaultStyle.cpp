// ctest: waits
#include "StyleTestKit.h"
#include "app/StyleRecord.h"
#include "controls/newCnvBtn.h"
#include "platform/Fonts.h"
#include "platform/widgets/Canvas.h"
#include "styles/setStyleScrn.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"
#include "support/TestBase.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace StyleTestKit;

namespace {
// The fields of a style record, split at "/", stand in a fixed order: font, bold, italic,
// underline, size and colour. The tests below read the live list by these positions, so at(1) is
// bold, at(4) the size and at(5) the colour, written as "&c" and six hex digits.
const QString kDefault = QStringLiteral("Lucida Grande/False/False/False/12/&c000000");

// The style of the sample's first character.
QTextCharFormat sampleStyle(setStyleScrn &w)
{
    // QTextCursor::charFormat() reports the character before the cursor, so position 1 reads the
    // first character.
    QTextCursor c(w.sampleFld()->document());
    c.setPosition(1);
    return c.charFormat();
}

// Gives the family the format asks for, not the font Qt found to draw it with. That is why a name
// that is not installed, such as Lucida Grande, can still be compared. With no family set the
// result is an empty string.
QString sampleFamily(setStyleScrn &w)
{
    return sampleStyle(w).fontFamilies().toStringList().value(0);
}

// Opens the window and waits for its timer to show the stored style.
void openAndSettle(setStyleScrn &w)
{
    w.show();
    // The timer has to be seen running first: one that never started is inactive too, and the wait
    // below would then pass at once without the style having been shown.
    QVERIFY(w.openTimer()->isActive());
    VTRY_VERIFY(!w.openTimer()->isActive());
}
} // namespace

// Every test builds its own window on the preferences that init() has just reset. Two places hold
// the style: prDefStyle is the stored record as one text, and settings is the live list of its
// fields, which the window's controls change. A test that needs another style sets both before it
// builds the window, and the checks then tell apart what reached the live list, the stored record
// and prefFileDirty.
class TestDefaultStyle : public StyleTest
{
    Q_OBJECT
private Q_SLOTS:
    void opensWithItsControls();
    void sharedAccessorMakesOneWindow();
    void showsTheStoredStyleWithoutChangingIt_data();
    void showsTheStoredStyleWithoutChangingIt();
    void controlsWriteTheirFieldAtOnce();
    void colourChooserConfirmAndCancel();
    void useDefaultsThenSave();
    void sampleIsWholeAtEverySize_data();
    void sampleIsWholeAtEverySize();
    void shortRecordIsExtended();
    void closeBoxKeepsChangesForTheRunOnly();
    void looksLikeTheWindow();
};

void TestDefaultStyle::opensWithItsControls()
{
    setStyleScrn w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Set Default Style"));
    QCOMPARE(w.size(), QSize(500, 323));
    // Equal minimum and maximum sizes are what make the window fixed.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(w.isModal());
    // These are the places before the window is shown, with the sample at its built height of 22.
    // The colour box at (229, 113), 60 by 20, is the one the pixel checks in the other tests aim
    // at.
    const struct
    {
        QWidget *c;
        QRect r;
    } places[] = {
        {w.StaticText1(), QRect(40, 28, 420, 40)},  {w.StaticText2(), QRect(364, 90, 88, 20)},
        {w.FontMenu(), QRect(330, 113, 150, 20)},   {w.boldBtn(), QRect(44, 98, 32, 32)},
        {w.italicBtn(), QRect(94, 98, 32, 32)},     {w.UlineBtn(), QRect(144, 98, 32, 32)},
        {w.StaticText3(), QRect(209, 90, 100, 20)}, {w.sampleFld(), QRect(50, 177, 302, 22)},
        {w.sizeMenu(), QRect(400, 177, 80, 20)},    {w.StaticText4(), QRect(400, 151, 80, 20)},
        {w.defaultBtn(), QRect(50, 268, 120, 29)},  {w.saveBtn(), QRect(340, 268, 120, 29)},
        {w.colorCnv(), QRect(229, 113, 60, 20)},
    };
    for (const auto &p : places)
        QCOMPARE(p.c->geometry(), p.r);
    QCOMPARE(w.StaticText1()->text(), QStringLiteral("Choose a default style for question and answer fields. You can "
                                                     "still make changes on a case-by-case basis."));
    QCOMPARE(w.StaticText2()->text(), QStringLiteral("Default Font:"));
    QCOMPARE(w.StaticText3()->text(), QStringLiteral("Default Color"));
    QCOMPARE(w.StaticText4()->text(), QStringLiteral("Size"));
    QCOMPARE(w.sampleFld()->toPlainText(), QStringLiteral("This is the way your text will look."));
    QStringList sizes;
    for (int i = 0; i < w.sizeMenu()->count(); ++i)
        sizes << w.sizeMenu()->itemText(i);
    QCOMPARE(sizes, (QStringList{"9", "10", "11", "12", "14", "18", "24", "36"}));
    QVERIFY(w.boldBtn()->isCheckable() && w.boldBtn()->font().bold() && Fonts::size(w.boldBtn()->font()) == 18);
    QVERIFY(w.italicBtn()->font().italic() && w.UlineBtn()->font().underline());
    QCOMPARE(w.openTimer()->interval(), 300);
    // openAndSettle() relies on the single shot: a repeating timer would stay active after it
    // fired, and the wait would run to its limit.
    QVERIFY(w.openTimer()->isSingleShot());

    w.show();
    QCOMPARE(w.defaultBtn()->myCaption, QStringLiteral("Use Defaults"));
    QVERIFY(!w.defaultBtn()->isActBtn);
    QCOMPARE(w.saveBtn()->myCaption, QStringLiteral("Save"));
    QVERIFY(w.saveBtn()->isActBtn);

    // The shared accessor finds the open window.
    QCOMPARE(setStyleScrn::instance(), &w);
}

void TestDefaultStyle::sharedAccessorMakesOneWindow()
{
    // The QPointer turns null when the window is destroyed, so it can be asked about the window
    // after the close without touching freed memory.
    QPointer<setStyleScrn> shared = setStyleScrn::instance();
    QVERIFY(shared);
    QCOMPARE(setStyleScrn::instance(), shared.data());
    shared->show();
    VTRY_VERIFY(!shared->openTimer()->isActive());
    shared->close(); // released with its closing
    // The deletion runs from the event loop after close() has returned, so it has to be waited
    // for.
    VTRY_VERIFY(!shared);
    QVERIFY(setStyleScrn::instance() != nullptr);
    // The accessor returns the window made by the line above. It was never shown, so no close will
    // release it and the test deletes it itself.
    delete setStyleScrn::instance();
}

// The expected points have their own column because the size menu cannot show every size: 13 is
// not among its rows, so the menu stays blank while the sample is still drawn at 13. The font menu
// is blank in the same way for a font that is not installed.
void TestDefaultStyle::showsTheStoredStyleWithoutChangingIt_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("fontRow"); // empty: no row
    QTest::addColumn<QString>("sizeRow");
    QTest::addColumn<int>("points");
    QTest::newRow("default, font not installed") << kDefault << ""
                                                 << "12" << 12;
    QTest::newRow("installed font, all styles") << "DejaVu Serif/True/True/True/36/&c0000FF"
                                                << "DejaVu Serif"
                                                << "36" << 36;
    QTest::newRow("size not offered") << "DejaVu Sans/False/true/False/13/&c00FF00"
                                      << "DejaVu Sans"
                                      << "" << 13;
}

void TestDefaultStyle::showsTheStoredStyleWithoutChangingIt()
{
    QFETCH(QString, record);
    QFETCH(QString, fontRow);
    QFETCH(QString, sizeRow);
    QFETCH(int, points);
    vdrPrefs &prefs = *Globals::gPrefs;
    prefs.prDefStyle = record;
    // Setting the record does not refill the live list, so both are given the same style here,
    // before the window is built.
    prefs.settings = StyleRecord::split(record);
    // The expected values come from the program's own reading of the record, so this test checks
    // that the window agrees with StyleRecord, not that StyleRecord reads the text correctly.
    const StyleRecord style = StyleRecord::fromText(record);

    setStyleScrn w;
    openAndSettle(w);
    QCOMPARE(w.FontMenu()->currentText(), fontRow);
    QCOMPARE(w.sizeMenu()->currentText(), sizeRow);
    QCOMPARE(w.boldBtn()->isChecked(), style.bold);
    QCOMPARE(w.italicBtn()->isChecked(), style.italic);
    QCOMPARE(w.UlineBtn()->isChecked(), style.underline);
    QCOMPARE(w.curColor, style.colour);
    // The point is in the box's own coordinates, and (30, 10) is the middle of its 60 by 20
    // pixels, well away from a border.
    QCOMPARE(colourAt(w.colorCnv(), QPoint(30, 10)), style.colour);

    const QTextCharFormat f = sampleStyle(w);
    QCOMPARE(sampleFamily(w), style.font);
    QCOMPARE(int(f.fontPointSize()), points);
    QCOMPARE(f.fontWeight() == QFont::Bold, style.bold);
    QCOMPARE(f.fontItalic(), style.italic);
    QCOMPARE(f.fontUnderline(), style.underline);
    QCOMPARE(f.foreground().color(), style.colour);

    // Filling the menus and showing the style wrote nothing: a font that is not installed stays.
    QCOMPARE(prefs.getSettings(), StyleRecord::split(record));
    QCOMPARE(prefs.prDefStyle, record);
    QVERIFY(!prefs.prefFileDirty);
}

void TestDefaultStyle::controlsWriteTheirFieldAtOnce()
{
    vdrPrefs &prefs = *Globals::gPrefs;
    setStyleScrn w;
    openAndSettle(w);
    // A reference, not a copy: each check below sees what the control has just written into the
    // list.
    QStringList &live = prefs.getSettings();

    QTest::mouseClick(w.boldBtn(), Qt::LeftButton);
    QCOMPARE(live.at(1), QStringLiteral("True"));
    QCOMPARE(sampleStyle(w).fontWeight(), int(QFont::Bold));
    QTest::mouseClick(w.boldBtn(), Qt::LeftButton);
    QCOMPARE(live.at(1), QStringLiteral("False"));
    QCOMPARE(sampleStyle(w).fontWeight(), int(QFont::Normal));
    QTest::mouseClick(w.italicBtn(), Qt::LeftButton);
    QTest::mouseClick(w.UlineBtn(), Qt::LeftButton);
    // Fields 2 and 3, italic and underline, taken together after both clicks.
    QCOMPARE(live.mid(2, 2), (QStringList{"True", "True"}));
    QVERIFY(sampleStyle(w).fontItalic() && sampleStyle(w).fontUnderline());

    // Changing the index from code raises the same change signal as a choice by the user.
    // findText() gives -1 for a missing row, which would clear the menu instead, so "36" has to be
    // offered here and DejaVu Serif has to be installed for the font step below.
    w.sizeMenu()->setCurrentIndex(w.sizeMenu()->findText(QStringLiteral("36")));
    QCOMPARE(live.at(4), QStringLiteral("36"));
    QCOMPARE(int(sampleStyle(w).fontPointSize()), 36);

    w.FontMenu()->setCurrentIndex(w.FontMenu()->findText(QStringLiteral("DejaVu Serif")));
    QCOMPARE(live.at(0), QStringLiteral("DejaVu Serif"));
    QCOMPARE(sampleFamily(w), QStringLiteral("DejaVu Serif"));

    // Written into the live list only: the stored record waits for "Save".
    QCOMPARE(prefs.prDefStyle, kDefault);
    QVERIFY(!prefs.prefFileDirty);
}

void TestDefaultStyle::colourChooserConfirmAndCancel()
{
    vdrPrefs &prefs = *Globals::gPrefs;
    setStyleScrn w;
    openAndSettle(w);

    // The answer is queued before the click because the chooser asks for it while the click is
    // still being handled.
    env->prompter.queueColor(QColor(Qt::red));
    QTest::mouseClick(w.colorCnv(), Qt::LeftButton);
    // Red, 255/0/0, is written as upper-case hex digits after "&c".
    QCOMPARE(prefs.getSettings().at(5), QStringLiteral("&cFF0000"));
    QCOMPARE(w.curColor, QColor(Qt::red));
    QCOMPARE(sampleStyle(w).foreground().color(), QColor(Qt::red));
    QCOMPARE(colourAt(w.colorCnv(), QPoint(30, 10)), QColor(Qt::red));

    // Cancelling keeps what was chosen before.
    env->prompter.queueColor(std::nullopt);
    QTest::mouseClick(w.colorCnv(), Qt::LeftButton);
    QCOMPARE(prefs.getSettings().at(5), QStringLiteral("&cFF0000"));
    QCOMPARE(w.curColor, QColor(Qt::red));
    QCOMPARE(sampleStyle(w).foreground().color(), QColor(Qt::red));

    // Both requests start from white, although red was already chosen when the second one opened:
    // the chooser does not start from the current colour. The cancelled request is recorded like
    // the confirmed one.
    QCOMPARE(colourRequests(env->prompter),
             (QStringList{"Choose a Text Color #ffffff", "Choose a Text Color #ffffff"}));
}

void TestDefaultStyle::useDefaultsThenSave()
{
    vdrPrefs &prefs = *Globals::gPrefs;
    // Five of the six fields differ from the default here, and the click on underline below makes
    // the sixth differ too. "Use Defaults" therefore has to reset every field for the checks to
    // hold.
    prefs.prDefStyle = QStringLiteral("DejaVu Sans/True/True/False/24/&c00FF00");
    prefs.settings = StyleRecord::split(prefs.prDefStyle);
    setStyleScrn w;
    openAndSettle(w);
    env->prompter.queueColor(QColor(Qt::blue));
    QTest::mouseClick(w.colorCnv(), Qt::LeftButton);
    QTest::mouseClick(w.UlineBtn(), Qt::LeftButton);

    // Unlike the single controls, this button writes the stored record as well as the live list
    // and marks the preferences as changed, without waiting for "Save". The window stays open.
    QTest::mouseClick(w.defaultBtn(), Qt::LeftButton);
    QVERIFY(w.isVisible());
    QCOMPARE(prefs.prDefStyle, kDefault);
    QCOMPARE(prefs.getSettings(), StyleRecord::split(kDefault));
    QVERIFY(prefs.prefFileDirty);
    QVERIFY(!w.boldBtn()->isChecked() && !w.italicBtn()->isChecked() && !w.UlineBtn()->isChecked());
    QCOMPARE(w.curColor, QColor(Qt::black));
    QCOMPARE(colourAt(w.colorCnv(), QPoint(30, 10)), QColor(Qt::black));
    QCOMPARE(w.sizeMenu()->currentText(), QStringLiteral("12"));
    QCOMPARE(w.FontMenu()->currentIndex(), -1); // Lucida Grande is not installed here
    const QTextCharFormat f = sampleStyle(w);
    QCOMPARE(sampleFamily(w), QStringLiteral("Lucida Grande"));
    QCOMPARE(int(f.fontPointSize()), 12);
    QVERIFY(f.fontWeight() == QFont::Normal && !f.fontItalic() && !f.fontUnderline());
    QCOMPARE(f.foreground().color(), QColor(Qt::black));
    QCOMPARE(w.defaultBtn()->pos(), QPoint(50, w.saveBtn()->y())); // released look, level with Save

    // Cleared so that the check after the click can only be met by "Save" itself. The record is
    // the default before and after, which shows that saving marks the preferences even when the
    // text stays the same.
    prefs.prefFileDirty = false;
    QTest::mouseClick(w.saveBtn(), Qt::LeftButton);
    QCOMPARE(prefs.prDefStyle, kDefault);
    QVERIFY(prefs.prefFileDirty);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void TestDefaultStyle::sampleIsWholeAtEverySize_data()
{
    QTest::addColumn<QString>("size");
    for (const char *size : {"9", "12", "24", "36"})
        QTest::newRow(size) << QString::fromLatin1(size);
}

void TestDefaultStyle::sampleIsWholeAtEverySize()
{
    QFETCH(QString, size);
    setStyleScrn w;
    openAndSettle(w);
    // For "12" the menu already stands on that row, so no change is raised and the check below
    // sees the default's own value.
    w.sizeMenu()->setCurrentIndex(w.sizeMenu()->findText(size));
    QCOMPARE(Globals::gPrefs->getSettings().at(4), size);
    // Every line of the sample lies inside the field, and the buttons below it inside the window.
    QTextEdit *sample = w.sampleFld();
    const QSizeF lines = sample->document()->size();
    // The text is measured against the viewport, the part of the field where text is drawn,
    // because the field's own rectangle also includes its frame. The message gives both sizes when
    // the text does not fit.
    QVERIFY2(lines.height() <= sample->viewport()->height() && lines.width() <= sample->viewport()->width(),
             qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                            .arg(lines.width())
                            .arg(lines.height())
                            .arg(sample->viewport()->width())
                            .arg(sample->viewport()->height())));
    // The field may grow to the right and downwards only; its top left corner stays where it was
    // built.
    QCOMPARE(sample->geometry().topLeft(), QPoint(50, 177));
    for (newCnvBtn *b : {w.defaultBtn(), w.saveBtn()}) {
        // QRect::bottom() is the last row inside, so the built field ends at 177 + 22 - 1 = 198
        // and a button at 268 is far enough down. Once the field ends below 228, the buttons have
        // to move down to keep the distance of 40.
        QVERIFY(b->y() >= sample->geometry().bottom() + 40);
        QVERIFY(w.rect().contains(b->geometry()));
    }
    if (size == QLatin1String("36"))
        VERIFY_SCREENSHOT(&w, QStringLiteral("setStyleScrn_36"));
}

void TestDefaultStyle::shortRecordIsExtended()
{
    vdrPrefs &prefs = *Globals::gPrefs;
    prefs.prDefStyle = QStringLiteral("DejaVu Serif/True/False/False");
    prefs.settings = StyleRecord::split(prefs.prDefStyle);
    setStyleScrn w;
    // The constructor already fills the list up to six fields, before the window is shown. Code
    // that reads the size at 4 or the colour at 5 depends on this.
    QCOMPARE(prefs.getSettings(), (QStringList{"DejaVu Serif", "True", "False", "False", "", ""}));
    openAndSettle(w);
    // An empty size falls back to the point size of the application's font as Qt resolved it, and
    // an empty colour falls back to black.
    QCOMPARE(sampleStyle(w).fontPointSize(), QFontInfo(QApplication::font()).pointSizeF());
    QCOMPARE(w.curColor, QColor(Qt::black));
    QVERIFY(w.boldBtn()->isChecked());
    QTest::mouseClick(w.saveBtn(), Qt::LeftButton);
    // Saving joins all six fields, so the two empty ones leave two slashes at the end and the
    // record stays extended.
    QCOMPARE(prefs.prDefStyle, QStringLiteral("DejaVu Serif/True/False/False//"));
}

void TestDefaultStyle::closeBoxKeepsChangesForTheRunOnly()
{
    vdrPrefs &prefs = *Globals::gPrefs;
    setStyleScrn w;
    openAndSettle(w);
    QTest::mouseClick(w.boldBtn(), Qt::LeftButton);
    w.sizeMenu()->setCurrentIndex(w.sizeMenu()->findText(QStringLiteral("9")));
    w.close();
    QCOMPARE(prefs.prDefStyle, kDefault);
    // The live list keeps bold and size 9 after the window has closed, while the record and the
    // changed mark stay as they were, so the change is not marked for writing.
    QCOMPARE(prefs.getSettings(), (QStringList{"Lucida Grande", "True", "False", "False", "9", "&c000000"}));
    QVERIFY(!prefs.prefFileDirty);
}

void TestDefaultStyle::looksLikeTheWindow()
{
    vdrPrefs &prefs = *Globals::gPrefs;
    prefs.prDefStyle = QStringLiteral("DejaVu Serif/False/True/False/14/&c1040C0");
    prefs.settings = StyleRecord::split(prefs.prDefStyle);
    setStyleScrn w;
    openAndSettle(w);
    const QImage shot = w.grab().toImage();
    VERIFY_SCREENSHOT(&w, QStringLiteral("default-style"));
    // The platinum background fills the window, corners included.
    for (const QPoint p : {QPoint(1, 1), QPoint(498, 321), QPoint(250, 240)}) {
        // Limits instead of one exact colour: the background only has to be light and nearly grey.
        // The first two points lie one pixel in from opposite corners of the 500 by 323 window.
        const QColor c = shot.pixelColor(p);
        QVERIFY2(c.value() > 190 && c.saturation() < 40, qPrintable(c.name()));
    }
    // The middle of the colour box in window coordinates, 229 + 30 and 113 + 10, must show the
    // record's &c1040C0 exactly.
    QCOMPARE(shot.pixelColor(259, 123), QColor(0x10, 0x40, 0xC0));
}

VENDREL_TEST_MAIN(TestDefaultStyle, QApplication)
#include "tst_defaultStyle.moc"
