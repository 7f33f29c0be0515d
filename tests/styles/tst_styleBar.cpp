// ctest: busy
#include "StyleTestKit.h"
#include "app/MacroSet.h"
#include "platform/widgets/Canvas.h"
#include "styles/MacroButton.h"
#include "support/EventLimit.h"
#include "support/Screenshot.h"
#include "support/TestBase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QToolButton>

using namespace StyleTestKit;

// Drives a StyleCtr bar through simulated clicks, keys and direct calls, then compares what its
// host was told with what the bar shows. RecordingHost gathers the reports as strings in
// host.events, so a test reads the exact order of calls and clears the list between steps. The
// shared state is Globals::gPrefs: the bar takes its macro captions from prMacroSet when it is
// built, so a test that needs its own set stores it before making the bar. A changed set goes back
// when the window closes or the host is destroyed, which is why several tests put the host in an
// inner block and read the preference after it.
class TestStyleBar : public StyleTest
{
    Q_OBJECT
private Q_SLOTS:
    void opensWithItsControlsAndTheTwelveMacros();
    void macroSetsThatAreNotTwelve_data();
    void macroSetsThatAreNotTwelve();
    void styleButtonsFlipAndReport();
    void menusReportTheUsersPickOnly();
    void showingASelectionRaisesNothing_data();
    void showingASelectionRaisesNothing();
    void pickingTheFamilyShownForAMissingFont();
    void colourWellAsksTheChooser();
    void macroClicksAndRedefinition();
    void refusedMacroTextsKeepTheButtonWaiting_data();
    void refusedMacroTextsKeepTheButtonWaiting();
    void closingWritesTheMacrosOnlyAfterAChange();
    void narrowHostShowsTheStyleControlsOnly();
    void looksLikeTheBar();
};

// Pins the layout in pixels, the captions and the start state, so moving a control in the bar
// means changing the table here too.
void TestStyleBar::opensWithItsControlsAndTheTwelveMacros()
{
    RecordingHost host;
    StyleCtr *bar = host.bar;
    QCOMPARE(bar->size(), QSize(900, 40));
    // An empty text means the caption is not compared; the two menus and the colour well use that.
    const struct
    {
        QWidget *w;
        QRect r;
        QString text;
    } expected[] = {
        {bar->boldBtn(), QRect(46, 10, 22, 22), "B"},
        {bar->plainBtn(), QRect(16, 10, 22, 22), "T"},
        {bar->italicBtn(), QRect(76, 10, 22, 22), "I"},
        {bar->uLineBtn(), QRect(106, 10, 22, 22), "U"},
        {bar->StaticText1(), QRect(152, 11, 40, 20), "Font"},
        {bar->fontMenu(), QRect(195, 11, 140, 20), ""},
        {bar->StaticText2(), QRect(347, 10, 36, 20), "Size"},
        {bar->sizeMenu(), QRect(388, 11, 64, 20), ""},
        {bar->StaticText3(), QRect(474, 11, 40, 20), "Color"},
        {bar->colorSel(), QRect(526, 10, 40, 20), ""},
        {bar->specCharBtn(), QRect(600, 10, 64, 22), "All Chars"},
        {bar->smInstrFld(), QRect(676, 0, 219, 14), "Macro Characters : right-click to set"},
    };
    for (const auto &e : expected) {
        QCOMPARE(e.w->geometry(), e.r);
        // Reading the caption through the "text" property lets labels and buttons share one loop
        // without casts.
        if (!e.text.isEmpty())
            QCOMPARE(e.w->property("text").toString(), e.text);
    }
    QVERIFY(bar->boldBtn()->font().bold());
    QVERIFY(bar->italicBtn()->font().italic());
    QVERIFY(bar->uLineBtn()->font().underline());
    QCOMPARE(bar->StaticText1()->palette().color(QPalette::WindowText), QColor(255, 254, 254));
    QCOMPARE(bar->boldBtn()->focusPolicy(), Qt::NoFocus);

    // Buttons are 24 wide and 28 apart: button 7 covers x 876 to 899 and just fits the 900 wide
    // bar, while button 8 starts at 904 and lies beyond its right edge.
    for (int i = 0; i < 12; ++i) {
        MacroButton *b = bar->macroBtn(i);
        QVERIFY(b);
        QCOMPARE(b->index(), i);
        QCOMPARE(b->objectName(), QStringLiteral("macroBtn"));
        QCOMPARE(b->geometry(), QRect(680 + 28 * i, 14, 24, 24));
        QCOMPARE(b->text(), QString(QChar(u'A' + i)));
        QVERIFY(b->focusPolicy() != Qt::NoFocus);
    }
    // An index past the last button has to give null, not a stray pointer.
    QVERIFY(!bar->macroBtn(12));

    // The menus: every installed font under its real name, the nine sizes; nothing reported while filling.
    QCOMPARE(bar->fontMenu()->count(), QFontDatabase::families().size());
    QVERIFY(bar->fontMenu()->findText(QStringLiteral("DejaVu Sans")) >= 0);
    // fontDict leads from the name without blanks to the menu row. The fallback of -1 cannot match
    // by accident, because the line above has shown that the row exists.
    QCOMPARE(bar->fontDict.value(QStringLiteral("DejaVuSans"), -1), bar->fontMenu()->findText("DejaVu Sans"));
    QStringList sizes;
    for (int i = 0; i < bar->sizeMenu()->count(); ++i)
        sizes << bar->sizeMenu()->itemText(i);
    QCOMPARE(sizes, (QStringList{"9", "10", "11", "12", "14", "18", "24", "32", "48"}));
    QCOMPARE(bar->curColor, QColor(Qt::black));
    // Filling a combo box changes its current row, which Qt signals, so an empty list here shows
    // that those signals did not reach the host.
    QVERIFY(host.events.isEmpty());
    QVERIFY(!Globals::gPrefs->prefFileDirty);
}

// Fewer than twelve parts bring back the default letters and replace the stored text; more than
// twelve show the first twelve and leave the stored text as it was.
void TestStyleBar::macroSetsThatAreNotTwelve_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("storedAfter");
    const QString def = QStringLiteral("A B C D E F G H I J K L");
    const QStringList letters = MacroSet::split(def);
    QTest::newRow("eleven parts") << "a b c d e f g h i j k" << letters << def;
    QTest::newRow("empty") << "" << letters << def;
    QTest::newRow("fourteen parts") << "a b c d e f g h i j k l m n"
                                    << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}
                                    << "a b c d e f g h i j k l m n";
    // The double blank makes an empty second part, so this text has thirteen parts: the second
    // button is blank, "c" stays third, and "m" falls off the end.
    QTest::newRow("two blanks shift the rest")
        << "a  c d e f g h i j k l m" << QStringList{"a", "", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}
        << "a  c d e f g h i j k l m";
}

// Follows an odd set through loading, one edit and writing back.
void TestStyleBar::macroSetsThatAreNotTwelve()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, captions);
    // Must come before the host is built, since the captions are read then.
    Globals::gPrefs->prMacroSet = stored;
    {
        RecordingHost host;
        for (int i = 0; i < 12; ++i)
            QCOMPARE(host.bar->macroBtn(i)->text(), captions.at(i));
        QTEST(Globals::gPrefs->prMacroSet, "storedAfter");
        // Loading does not mark the preferences as changed, even in the rows where the default has
        // just replaced the stored text.
        QVERIFY(!Globals::gPrefs->prefFileDirty);

        // After one change, exactly twelve parts are written back.
        QTest::mouseClick(host.bar->macroBtn(0), Qt::RightButton);
        QVERIFY(host.bar->addMacro(QStringLiteral("Ω")));
    }
    // The host has gone out of scope by now and the set has been written. With fourteen stored
    // parts, "m" and "n" are lost at this point, as the buttons held just twelve.
    const QStringList written = MacroSet::split(Globals::gPrefs->prMacroSet);
    QCOMPARE(written.size(), 12);
    QCOMPARE(written.first(), QStringLiteral("Ω"));
    QCOMPARE(written.mid(1), captions.mid(1));
}

// The toggles report once per click, whether they go on or off, which is why two clicks on bold
// give "setBold" twice.
void TestStyleBar::styleButtonsFlipAndReport()
{
    RecordingHost host;
    StyleCtr *bar = host.bar;
    QTest::mouseClick(bar->boldBtn(), Qt::LeftButton);
    QVERIFY(bar->boldBtn()->isChecked());
    QTest::mouseClick(bar->boldBtn(), Qt::LeftButton);
    QVERIFY(!bar->boldBtn()->isChecked());
    QTest::mouseClick(bar->italicBtn(), Qt::LeftButton);
    QTest::mouseClick(bar->uLineBtn(), Qt::LeftButton);
    QVERIFY(bar->italicBtn()->isChecked() && bar->uLineBtn()->isChecked());
    QCOMPARE(host.events, (QStringList{"setBold", "setBold", "setItalic", "setUline"}));

    host.events.clear();
    // Italic and underline are still on from above, so this click puts all three styles on before
    // plain is tried.
    QTest::mouseClick(bar->boldBtn(), Qt::LeftButton);
    QTest::mouseClick(bar->plainBtn(), Qt::LeftButton);
    // Plain switches the other three off but reports itself alone; separate reports from the
    // buttons it clears would show up as extra entries here.
    QCOMPARE(host.events, (QStringList{"setBold", "setPlain"}));
    QVERIFY(!bar->boldBtn()->isChecked() && !bar->italicBtn()->isChecked() && !bar->uLineBtn()->isChecked());
    // Plain acts as a push button and does not stay down.
    QVERIFY(!bar->plainBtn()->isChecked());

    host.events.clear();
    QTest::mouseClick(bar->specCharBtn(), Qt::LeftButton);
    // The flag is false when the character table is opened from this button and true when it is
    // opened to fill a macro button.
    QCOMPARE(host.events, QStringList{"showSpec false"});
}

// Changing a row from outside setStyleCtrls counts as a pick and is reported, in contrast to
// showingASelectionRaisesNothing.
void TestStyleBar::menusReportTheUsersPickOnly()
{
    RecordingHost host;
    host.show();
    StyleCtr *bar = host.bar;
    bar->sizeMenu()->setCurrentIndex(bar->sizeMenu()->findText(QStringLiteral("24")));
    const int row = bar->fontMenu()->findText(QStringLiteral("DejaVu Sans"));
    bar->fontMenu()->setCurrentIndex(row);
    // The host gets a name it can hand to a text: the installed family, blanks and all.
    QCOMPARE(host.events, (QStringList{"setSize 24", "setFont DejaVu Sans"}));
    QVERIFY(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")));

    // Picking with the keyboard goes the same way.
    host.events.clear();
    bar->sizeMenu()->setFocus();
    // The list runs 18, 24, 32, so one step down from the 24 set above gives 32.
    QTest::keyClick(bar->sizeMenu(), Qt::Key_Down);
    QCOMPARE(host.events, QStringList{"setSize 32"});
}

// The rows expecting size "18" rely on the test body having shown size 18 beforehand: a size of 13
// or 0 matches no entry, so the menu stays where it was.
void TestStyleBar::showingASelectionRaisesNothing_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("fontRow"); // empty: no row
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("sizeRow");
    QTest::newRow("installed font, listed size") << "DejaVu Sans"
                                                 << "DejaVu Sans" << 14 << "14";
    QTest::newRow("name without blanks") << "DejaVuSans"
                                         << "DejaVu Sans" << 9 << "9";
    QTest::newRow("name with a style word") << "DejaVuSans-Bold"
                                            << "DejaVu Sans" << 48 << "48";
    // A font this system lacks shows as the family drawn in its place, never as an empty box.
    const QString drawn = QFontInfo(QFont(QStringLiteral("Lucida Grande"))).family();
    QTest::newRow("font not installed, size not listed") << "Lucida Grande" << drawn << 13 << "18";
    QTest::newRow("size 0 keeps the menu") << "DejaVu Serif"
                                           << "DejaVu Serif" << 0 << "18";
}

// Shows one style, then another, and expects the controls to follow without a single report to the
// host.
void TestStyleBar::showingASelectionRaisesNothing()
{
    QFETCH(QString, fontName);
    QFETCH(QString, fontRow);
    QFETCH(int, size);
    QFETCH(QString, sizeRow);
    RecordingHost host;
    StyleCtr *bar = host.bar;
    // The starting style differs from the rows in font and colour, so a call that did nothing
    // could not pass.
    bar->setStyleCtrls(QStringLiteral("Liberation Serif"), false, false, false, QVariant::fromValue(QColor(Qt::red)),
                       18);
    // The second call asks for bold again. If it flipped the button instead of setting it, bold
    // would end up off.
    bar->boldBtn()->setChecked(true); // already on: shown again, left alone

    bar->setStyleCtrls(fontName, true, true, false, QVariant::fromValue(QColor(0, 0, 255)), size);
    QCOMPARE(bar->fontMenu()->currentText(), fontRow);
    QCOMPARE(bar->fontMenu()->currentIndex() < 0, fontRow.isEmpty());
    QCOMPARE(bar->sizeMenu()->currentText(), sizeRow);
    QVERIFY(bar->boldBtn()->isChecked());
    QVERIFY(bar->italicBtn()->isChecked());
    QVERIFY(!bar->uLineBtn()->isChecked());
    QCOMPARE(bar->curColor, QColor(0, 0, 255));
    // Samples the middle of the well, so the painted colour is checked as well as the stored one.
    QCOMPARE(colourAt(bar->colorSel(), QPoint(20, 10)), QColor(0, 0, 255));
    // The guard must be down again afterwards; left up, it would be carried into the user's next
    // pick.
    QVERIFY(!bar->prohibitAction);
    QVERIFY(host.events.isEmpty());
}

// The box shows the family drawn for a missing font; picking that row from the list is a
// choice of that family, though the row was already the current one.
void TestStyleBar::pickingTheFamilyShownForAMissingFont()
{
    RecordingHost host;
    host.show();
    // The popup list is clicked with real mouse positions, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&host, eventLimitMs()));
    StyleCtr *bar = host.bar;
    // The test means nothing on a machine that has this font, so it stops here in that case.
    QVERIFY(!QFontDatabase::hasFamily(QStringLiteral("Lucida Grande")));
    bar->setStyleCtrls(QStringLiteral("Lucida Grande"), false, false, false, QVariant::fromValue(QColor(Qt::black)),
                       12);
    const QString drawn = QFontInfo(QFont(QStringLiteral("Lucida Grande"))).family();
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(bar->fontMenu()->currentText(), drawn);
    QVERIFY(host.events.isEmpty());

    QComboBox *box = bar->fontMenu();
    box->showPopup();
    QAbstractItemView *list = box->view();
    VTRY_VERIFY(list->isVisible());
    // Takes the row that is already current. Choosing it does not change the index, so Qt sends no
    // currentIndexChanged, and a bar listening to that signal alone would miss the pick.
    const QModelIndex row = box->model()->index(box->currentIndex(), 0);
    // In a long font list the row may be scrolled out of sight, and its rectangle would then lie
    // outside the viewport that gets the click.
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    VTRY_VERIFY(!list->isVisible());
    QCOMPARE(host.events, QStringList{QStringLiteral("setFont ") + drawn});

    // Once chosen it is the text's own font: picking it again is no new choice.
    host.events.clear();
    box->showPopup();
    VTRY_VERIFY(list->isVisible());
    // The same row and the same click as before; the difference is that the earlier pick has made
    // the shown family the text's own font.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    VTRY_VERIFY(!list->isVisible());
    QVERIFY(host.events.isEmpty());
}

// The chooser's answers are queued in env->prompter before each click, so no dialog waits for a
// user.
void TestStyleBar::colourWellAsksTheChooser()
{
    RecordingHost host;
    StyleCtr *bar = host.bar;
    bar->setStyleCtrls(QString(), false, false, false, QVariant::fromValue(QColor(Qt::green)), 12);

    env->prompter.queueColor(QColor(200, 10, 20));
    QTest::mouseClick(bar->colorSel(), Qt::LeftButton);
    // 200, 10 and 20 are c8, 0a and 14 in hexadecimal.
    QCOMPARE(host.events, QStringList{"setColor #c80a14"});
    QCOMPARE(colourAt(bar->colorSel(), QPoint(5, 5)), QColor(200, 10, 20));

    env->prompter.queueColor(std::nullopt); // cancelled
    QTest::mouseClick(bar->colorSel(), Qt::LeftButton);
    // Still the one entry from the first pick: cancelling neither reports nor changes the colour.
    QCOMPARE(host.events.size(), 1);
    QCOMPARE(bar->curColor, QColor(200, 10, 20));

    // Both requests start from white, although the current colour was green the first time and the
    // picked red the second.
    QCOMPARE(colourRequests(env->prompter),
             (QStringList{"Choose a Text Color #ffffff", "Choose a Text Color #ffffff"}));

    bar->setColorVis(false);
    // isVisibleTo asks whether the well would show if the host did. The host is not shown in this
    // test, so isVisible would be false in either case.
    QVERIFY(!bar->colorSel()->isVisibleTo(&host));
    QVERIFY(bar->StaticText3()->isVisibleTo(&host));
    bar->setColorVis(true);
    QVERIFY(bar->colorSel()->isVisibleTo(&host));
}

// A left click uses a macro; a right click chooses the button that the next addMacro call will
// fill. whichMacroSet holds that choice, and -1 means no button is waiting.
void TestStyleBar::macroClicksAndRedefinition()
{
    RecordingHost host;
    StyleCtr *bar = host.bar;
    QTest::mouseClick(bar->macroBtn(3), Qt::LeftButton);
    QCOMPARE(host.events, QStringList{"macroClicked 3"});

    // Nothing chose a button yet.
    QVERIFY(!bar->addMacro(QStringLiteral("é")));
    QCOMPARE(bar->macroBtn(0)->text(), QStringLiteral("A"));

    host.events.clear();
    QTest::mouseClick(bar->macroBtn(5), Qt::RightButton);
    QCOMPARE(host.events, QStringList{"showSpec true"});
    QCOMPARE(bar->whichMacroSet, 5);
    QVERIFY(bar->addMacro(QStringLiteral("é")));
    QCOMPARE(bar->macroBtn(5)->text(), QStringLiteral("é"));
    // An accepted text uses up the choice, so one right click allows one change.
    QCOMPARE(bar->whichMacroSet, -1);
    QVERIFY(bar->macroSetDirty);

    // A second text without a new contextual click is ignored.
    QVERIFY(!bar->addMacro(QStringLiteral("ü")));
    QCOMPARE(bar->macroBtn(5)->text(), QStringLiteral("é"));

    // A later contextual click replaces the choice.
    QTest::mouseClick(bar->macroBtn(1), Qt::RightButton);
    QTest::mouseClick(bar->macroBtn(2), Qt::RightButton);
    QVERIFY(bar->addMacro(QStringLiteral("∑")));
    QCOMPARE(bar->macroBtn(1)->text(), QStringLiteral("B"));
    QCOMPARE(bar->macroBtn(2)->text(), QStringLiteral("∑"));

    // The menu key on a focused macro button chooses it as the right button does.
    host.events.clear();
    host.show();
    bar->macroBtn(7)->setFocus();
    // Sent straight to the button with the Keyboard reason, so no mouse press takes part in the
    // choice.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2), bar->macroBtn(7)->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(bar->macroBtn(7), &key);
    QCOMPARE(host.events, QStringList{"showSpec true"});
    QCOMPARE(bar->whichMacroSet, 7);
}

void TestStyleBar::refusedMacroTextsKeepTheButtonWaiting_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("blank") << " ";
    QTest::newRow("blank inside") << "a b";
    QTest::newRow("tab") << "\t";
    QTest::newRow("line feed") << "\n";
    QTest::newRow("NUL") << QString(QChar(0));
    QTest::newRow("empty cell") << "";
}

// A refused text changes neither the caption nor the choice, so the user can pick another
// character without a second right click.
void TestStyleBar::refusedMacroTextsKeepTheButtonWaiting()
{
    QFETCH(QString, text);
    {
        RecordingHost host;
        StyleCtr *bar = host.bar;
        QTest::mouseClick(bar->macroBtn(4), Qt::RightButton);
        QVERIFY(!bar->addMacro(text));
        QCOMPARE(bar->macroBtn(4)->text(), QStringLiteral("E"));
        QCOMPARE(bar->whichMacroSet, 4);
        QVERIFY(!bar->macroSetDirty);
        // Succeeds without a new click because button 4 is still waiting.
        QVERIFY(bar->addMacro(QStringLiteral("→")));
    }
    const QStringList written = MacroSet::split(Globals::gPrefs->prMacroSet);
    QCOMPARE(written.size(), 12);
    QCOMPARE(written.at(4), QStringLiteral("→"));
}

// The stored set is left alone unless a macro was changed, and the preferences are marked as
// changed along with it.
void TestStyleBar::closingWritesTheMacrosOnlyAfterAChange()
{
    vdrPrefs &prefs = *Globals::gPrefs;
    prefs.prMacroSet = QStringLiteral("a b c d e f g h i j k l");
    {
        QWidget window;
        auto *bar = new StyleCtr(&window);
        window.show();
        window.close();
        // Deleted ahead of its parent, which takes it off the window's child list, so the window
        // does not delete it again.
        delete bar;
    }
    QCOMPARE(prefs.prMacroSet, QStringLiteral("a b c d e f g h i j k l"));
    QVERIFY(!prefs.prefFileDirty);

    // The host window's closing writes the set, at once.
    QWidget window;
    auto *bar = new StyleCtr(&window);
    window.show();
    QTest::mouseClick(bar->macroBtn(5), Qt::RightButton);
    QVERIFY(bar->addMacro(QStringLiteral("±")));
    // The edit lives in the bar until the window closes; the preference still has the old set
    // here.
    QCOMPARE(prefs.prMacroSet, QStringLiteral("a b c d e f g h i j k l"));
    window.close();
    // The bar still exists at this point, so the write comes from the close itself and not from
    // its destruction.
    QCOMPARE(prefs.prMacroSet, QStringLiteral("a b c d e ± g h i j k l"));
    QVERIFY(prefs.prefFileDirty);
}

// At 580 wide the host ends between two groups: the colour well stops at 526 + 40 = 566, and the
// character button starts at 600.
void TestStyleBar::narrowHostShowsTheStyleControlsOnly()
{
    RecordingHost host(580);
    host.show();
    const QRect visible = host.rect();
    for (QWidget *w : {static_cast<QWidget *>(host.bar->boldBtn()), static_cast<QWidget *>(host.bar->fontMenu()),
                       static_cast<QWidget *>(host.bar->sizeMenu()), static_cast<QWidget *>(host.bar->colorSel())})
        QVERIFY(visible.contains(w->geometry()));
    QVERIFY(!visible.intersects(host.bar->specCharBtn()->geometry()));
    for (int i = 0; i < 12; ++i)
        QVERIFY(!visible.intersects(host.bar->macroBtn(i)->geometry()));
}

// The last macro button ends at 988 + 24 = 1012, so this width shows the whole row.
void TestStyleBar::looksLikeTheBar()
{
    RecordingHost host(1012);
    host.bar->setGeometry(0, 0, 1012, 40);
    host.bar->setStyleCtrls(QStringLiteral("DejaVu Sans"), true, false, true, QVariant::fromValue(QColor(Qt::red)), 12);
    host.show();
    const QImage shot = host.grab().toImage();
    VERIFY_SCREENSHOT(&host, QStringLiteral("style-bar"));
    // The background picture fills the bar: its dark blue shows between the controls, top to bottom.
    for (const QPoint p : {QPoint(2, 2), QPoint(140, 37), QPoint(706, 30), QPoint(1010, 38)}) {
        const QColor c = shot.pixelColor(p);
        QVERIFY2(c.blue() > c.red() && c.value() < 180,
                 qPrintable(QStringLiteral("at %1,%2: %3").arg(p.x()).arg(p.y()).arg(c.name())));
    }
    // The centre of the colour well: 526 + 20 across and 10 + 10 down.
    QCOMPARE(shot.pixelColor(546, 20), QColor(Qt::red));
}

VENDREL_TEST_MAIN(TestStyleBar, QApplication)
#include "tst_styleBar.moc"
