// ctest: busy
#include "MenuTestBars.h"
#include "support/TestBase.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSet>

namespace {

// One line per item, as the built widgets show it: name, caption, shortcut,
// "[quit]"/"[prefs]"/"[app]" for the special kinds, "[manual]" for an item that
// is not enabled automatically, ">" for a submenu; children indented under
// their top menu or submenu.
void outline(const NamedMenuBar *bar, const QList<QAction *> &actions, int depth, QStringList &out)
{
    // Called with depth 0 for the bar itself; each level below adds one to the depth and so two
    // blanks of indent.
    for (QAction *a : actions) {
        QString line = QString(depth * 2, u' ') + a->objectName();
        // A separator has no caption, shortcut or kind worth showing, so its line is just the name
        // and a dash.
        if (a->isSeparator()) {
            out << line + " -";
            continue;
        }
        line += " \"" + a->text() + "\"";
        // PortableText writes the same names on every platform, so the expected outlines don't
        // depend on the desktop or its language.
        if (!a->shortcut().isEmpty())
            line += " " + a->shortcut().toString(QKeySequence::PortableText);
        // Caption and shortcut come from the built action, but the kind is known only to the
        // item's definition. Items without a definition get no mark.
        if (const MenuItemSpec *s = bar->itemDef(a->objectName())) {
            if (s->role == MenuItemSpec::Quit)
                line += " [quit]";
            else if (s->role == MenuItemSpec::Preferences)
                line += " [prefs]";
            else if (s->role == MenuItemSpec::AppMenu)
                line += " [app]";
        }
        if (!bar->autoEnable(a->objectName()))
            line += " [manual]";
        // A top menu's action has a menu as well; the depth keeps the mark for real submenus.
        if (a->menu() && depth > 0)
            line += " >";
        out << line;
        if (a->menu())
            outline(bar, a->menu()->actions(), depth + 1, out);
    }
}

// The outlines are split at line feeds and compared line by line, so the raw string must start
// right after its opening bracket and end without a line feed: either would add an empty line that
// no item matches. Blanks inside count too, two per level.
const char *const mainBar = R"(FileMenu "&File"
  FileClose "Close" Ctrl+W
  FilePageSetup "Page Setup..." Ctrl+Shift+P
  FilePrint "Print" Ctrl+P
  FileExportNames "Export Names"
  FileImportNames "Import Names"
  FileBackupNow "Backup Data Now"
  FileQuit "&Quit" Ctrl+Q [quit]
EditMenu "&Edit"
  EditUndo "&Undo" Ctrl+Z
  EditRedo "Redo" Ctrl+Shift+Z
  UntitledMenu1 -
  EditCut "Cu&t" Ctrl+X
  EditCopy "&Copy" Ctrl+C
  EditPaste "&Paste" Ctrl+V
  EditClear "&Delete"
  EditPreferences "Preferences" [prefs]
  UntitledMenu0 -
  EditSelectAll "Select &All" Ctrl+A
HelpMenu "Help"
  HelpHelp "&Help_Online" Ctrl+?
  HelpSetEmail "Set Outgoing Email..."
  HelpCheckForUpgrade "Check For Upgrade"
  HelpAboutVendrel "About Vendrel" [app])";

// Open Recent is marked as a submenu but has no children here, because init() empties the list of
// recent files before each row. The quit item is "[manual]" only in this bar, which is why
// enabledStates expects it to be off without a handler and even with one.
const char *const editorBar = R"(FileMenu "&File"
  FileClose "Close" Ctrl+W
  FileOpen "Open" Ctrl+O
  FileOpenRecent "Open Recent" >
  FileAppendQuiz "Append Quiz..." Ctrl+Shift+A
  FileNewQuestion "New Question" Ctrl+N
  FileNewQuiz "New Quiz" Ctrl+Shift+N
  FileSave "Save" Ctrl+S
  FileSaveAs "Save As..." Ctrl+Shift+S
  FilePageSetup "Page Setup..." Ctrl+Shift+P
  FilePrint "Print" Ctrl+P
  FileImport "Import..."
  FileExport "Export..."
  FileQuit "Quit" Ctrl+Q [quit] [manual]
EditMenu "&Edit"
  EditUndo "&Undo" Ctrl+Z
  UntitledMenu1 -
  EditCut "Cu&t" Ctrl+X
  EditCopy "&Copy" Ctrl+C
  EditCopyQuestion "Copy Question" Ctrl+Shift+C
  EditPaste "&Paste" Ctrl+V
  EditPasteQuestion "Paste Question" Ctrl+Shift+V
  EditDelete "Delete" Ctrl+D
  EditDuplicate "Duplicate" Ctrl++
  EditInsert "Insert" Ctrl+Shift+I
  EditClearAll "Clear All" Ctrl+R
  UntitledMenu0 -
  EditSelectAll "Select &All" Ctrl+A
  EditSelectAllFields "Select All Fields" Ctrl+Alt+A
  UntitledSeparator -
  EditFind "Find" Ctrl+F
  EditFindNext "Find Next" Ctrl+G
  EditCheckSpelling "Check Spelling" Ctrl+;
  EditLookUpWord "Look Up Word" Ctrl+\ [manual]
ControlMenu "Control"
  ControlNext "Next" Ctrl+>
  ControlPrevious "Previous" Ctrl+<
  ControlTrueFalse "True/False" Ctrl+T
  ControlSpeakItem "Speak Item" Ctrl+K
  ControlShowSpecial "Show Special Chars" Ctrl+'
  ControlSetAsCorrect "Set As Correct" >
    SetAsCorrectAns1 "Ans 1" Ctrl+1
    SetAsCorrectAns2 "Ans 2" Ctrl+2
    SetAsCorrectAns3 "Ans 3" Ctrl+3
    SetAsCorrectAns4 "Ans 4" Ctrl+4
    SetAsCorrectAns5 "Ans 5" Ctrl+5
    SetAsCorrectAns6 "Ans 6" Ctrl+6
    SetAsCorrectAns7 "Ans 7" Ctrl+7
  ControlChangeCase "Change Case" >
    ChangeCaseUppercase "Uppercase"
    ChangeCaseLowercase "Lowercase"
    ChangeCaseTitlecase "Titlecase"
HelpMenu "Help"
  HelpHelp "Help" Ctrl+?
  HelpPreferences "Preferences" [prefs])";

// Ctrl+Shift+R is Speech On here and Redo in the picture bar. That is no clash, as chords need to
// be unique only within one bar.
const char *const testBar = R"(FileMenu "&File"
  FileClose "Close" Ctrl+W
  FileQuit "&Quit" Ctrl+Q [quit]
EditMenu "&Edit"
  EditUndo "&Undo" Ctrl+Z
  UntitledMenu1 -
  EditCut "Cu&t" Ctrl+X
  EditCopy "&Copy" Ctrl+C
  EditPaste "&Paste" Ctrl+V
  EditClear "&Delete"
  UntitledMenu0 -
  EditSelectAll "Select &All" Ctrl+A
ActionMenu "Action"
  ActionSpeechOn "Speech On" Ctrl+Shift+R
HelpMenu "Help"
  HelpHelp "Help" Ctrl+?)";

// There is no Undo in this bar, and so no separator in front of Cut. Delete has a chord here,
// unlike in the other bars that carry the item.
const char *const scoresBar = R"(FileMenu "&File"
  FileClose "Close" Ctrl+W
  FileImport "Import From TEXT..."
  FileExport "Export..."
  FilePageSetup "Page Setup" Ctrl+Shift+P
  FilePrint "Print" Ctrl+P
  FileQuit "&Quit" Ctrl+Q [quit]
EditMenu "&Edit"
  EditCut "Cu&t" Ctrl+X
  EditCopy "&Copy" Ctrl+C
  EditPaste "&Paste" Ctrl+V
  EditClear "&Delete" Ctrl+D
  EditDeleteAll "Delete All Tests..." Ctrl+Shift+D
  UntitledMenu0 -
  EditSelectAll "Select &All" Ctrl+A
HelpMenu "Help"
  HelpHelp "Help" Ctrl+?)";

// Neither this bar nor the picture bar has a Help menu, so tests that go over all bars can't count
// on a Help item.
const char *const helpBar = R"(FileMenu "&File"
  FileClose "&Close" Ctrl+W
  FileOpenInDefaultBrowser "Open In Default Browser" Ctrl+O
  FilePageSetup "Page &Setup" Ctrl+Shift+P
  FilePrint "&Print" Ctrl+P
  FileQuit "&Quit" Ctrl+Q [quit]
EditMenu "&Edit"
  EditUndo "&Undo" Ctrl+Z
  UntitledMenu1 -
  EditCut "Cu&t" Ctrl+X
  EditCopy "&Copy" Ctrl+C
  EditPaste "&Paste" Ctrl+V
  EditClear "&Delete"
  UntitledMenu0 -
  EditSelectAll "Select &All" Ctrl+A)";

const char *const pictureBar = R"(FileMenu "&File"
  FileClose "Close" Ctrl+W
  FileQuit "&Quit" Ctrl+Q [quit]
EditMenu "&Edit"
  EditUndo "&Undo" Ctrl+Z
  EditRedo "Redo" Ctrl+Shift+R
  UntitledMenu1 -
  EditCut "Cu&t" Ctrl+X
  EditCopy "&Copy" Ctrl+C
  EditPaste "&Paste" Ctrl+V
  EditClear "&Delete"
  UntitledMenu0 -
  EditSelectAll "Select &All" Ctrl+A)";

// Gives the names of the items that are on, as a set, because only membership matters to the
// comparison and not the order in the bar.
QSet<QString> enabledItems(const NamedMenuBar *bar)
{
    QSet<QString> on;
    for (const QString &name : bar->itemNames()) {
        const QAction *a = bar->item(name);
        // Separators and top menus are left out, since their state says nothing about handlers.
        // Submenus are kept: ControlSetAsCorrect has to appear when one of its answers is on.
        if (!a->isSeparator() && a->isEnabled() && bar->itemDef(name)->role != MenuItemSpec::TopMenu)
            on.insert(name);
    }
    return on;
}

} // namespace

// Each test installs its bars in fresh windows, so handlers set on a bar don't reach the next row.
// What the CreateMenu bars have in common, the recent files and the handler for choosing one, is
// set through static functions and must be reset by hand.
class TestMenuBars : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Without it a list left by
    // recentFiles() would add children to Open Recent and break the editor's outline.
    void init() { CreateMenu::setRecentFiles({}); }

    void layout_data()
    {
        // The first column is the name installBar() builds from, and the bar must also carry it as
        // its object name.
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("expected");
        QTest::newRow("main") << "MenuBar1" << mainBar;
        QTest::newRow("quiz editor") << "CreateMenu" << editorBar;
        QTest::newRow("test taking") << "testMenu" << testBar;
        QTest::newRow("scores") << "AdminBar" << scoresBar;
        QTest::newRow("help") << "HelpBar" << helpBar;
        QTest::newRow("picture") << "viewMenuBar" << pictureBar;
    }

    // Every menu holds exactly its rows, in order, with their captions, shortcuts and kinds.
    void layout()
    {
        QFETCH(QString, bar);
        QFETCH(QString, expected);
        QMainWindow window;
        NamedMenuBar *b = installBar(bar, &window);
        // QMainWindow::menuBar() makes an empty bar when none was set, so comparing the pointer
        // shows that this very bar was installed.
        QCOMPARE(window.menuBar(), b);
        QCOMPARE(b->objectName(), bar);
        QCOMPARE(NamedMenuBar::of(&window), b);
        QStringList lines;
        outline(b, b->actions(), 0, lines);
        // Comparing lists instead of one long string makes a failure name the first line that
        // differs.
        QCOMPARE(lines, expected.split(u'\n'));
        // Nothing moves to an application menu on another desktop: every item stays where it is.
        for (const QString &name : b->itemNames()) {
            // Qt's default role guesses from the caption, and on macOS items such as "Preferences"
            // or "About ..." would then move to the application menu. NoRole switches that off.
            QCOMPARE(b->item(name)->menuRole(), QAction::NoRole);
            QVERIFY(b->item(name)->isVisible());
        }
    }

    void noChordTwice_data()
    {
        QTest::addColumn<QString>("bar");
        for (const QString &bar : allBars())
            QTest::newRow(qPrintable(bar)) << bar;
    }

    // A chord two items of one bar share fires neither, so each chord is on one item only.
    void noChordTwice()
    {
        QFETCH(QString, bar);
        QMainWindow window;
        NamedMenuBar *b = installBar(bar, &window);
        // Maps each chord to the first item found with it, so that a failure can name both items.
        QHash<QKeySequence, QString> owner;
        for (const QString &name : b->itemNames()) {
            const QKeySequence k = b->item(name)->shortcut();
            // Many items have no shortcut, such as Export Names and Import Names in the main bar.
            // Without this line they would all seem to share the empty one.
            if (k.isEmpty())
                continue;
            QVERIFY2(!owner.contains(k), qPrintable(name + " and " + owner.value(k) + " share " + k.toString()));
            owner.insert(k, name);
        }
    }

    void enabledStates_data()
    {
        // "handled" lists the items given a handler, "enabled" the complete set that must then be
        // on; anything on beyond that fails the row too.
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QStringList>("handled");
        QTest::addColumn<QStringList>("enabled");
        // With no handler and no text field in focus, only the quit item can run.
        for (const QString &bar : allBars())
            QTest::newRow(qPrintable(bar + " bare"))
                << bar << QStringList() << (bar == u"CreateMenu" ? QStringList() : QStringList{"FileQuit"});
        // "HelpCheckforUpgrade" is written with a small f on purpose of the lookup: setHandler()
        // has to find HelpCheckForUpgrade regardless of case, and the result shows the item's own
        // spelling. FileQuit is on without being handled.
        QTest::newRow("start window") << "MenuBar1"
                                      << QStringList{"FilePageSetup",   "FileBackupNow", "EditPreferences",
                                                     "HelpHelp",        "HelpSetEmail",  "HelpCheckforUpgrade",
                                                     "HelpAboutVendrel"}
                                      << QStringList{"FilePageSetup",       "FileBackupNow",   "FileQuit",
                                                     "EditPreferences",     "HelpHelp",        "HelpSetEmail",
                                                     "HelpCheckForUpgrade", "HelpAboutVendrel"};
        // Only the handled item is on, because this bar's quit item is not enabled automatically.
        QTest::newRow("import wizard") << "CreateMenu" << QStringList{"HelpHelp"} << QStringList{"HelpHelp"};
        // Items built without auto-enable stay off until the window's own pass enables them,
        // and a submenu is on while one of its items is.
        QTest::newRow("quiz editor") << "CreateMenu"
                                     << QStringList{"FileQuit", "EditLookUpWord", "SetAsCorrectAns3", "FileSave"}
                                     << QStringList{"SetAsCorrectAns3", "ControlSetAsCorrect", "FileSave"};
        // Giving the quit item a handler of its own leaves it on, just as it is without one.
        QTest::newRow("scores by test") << "AdminBar"
                                        << QStringList{"FileExport", "FilePageSetup", "FilePrint", "FileQuit",
                                                       "HelpHelp"}
                                        << QStringList{"FileExport", "FilePageSetup", "FilePrint", "FileQuit",
                                                       "HelpHelp"};
        // Paste is on through its handler alone, with no text field in focus.
        QTest::newRow("picture window") << "viewMenuBar" << QStringList{"EditPaste"}
                                        << QStringList{"EditPaste", "FileQuit"};
    }

    // An item is on exactly when something can run it.
    void enabledStates()
    {
        QFETCH(QString, bar);
        QFETCH(QStringList, handled);
        QFETCH(QStringList, enabled);
        QMainWindow window;
        NamedMenuBar *b = installBar(bar, &window);
        // setHandler() reports whether the name was found, so a misspelt name in a row fails here
        // and not as a puzzling difference in the sets.
        for (const QString &name : handled)
            QVERIFY2(b->setHandler(name, [] { return true; }), qPrintable(name));
        QCOMPARE(enabledItems(b), QSet<QString>(enabled.begin(), enabled.end()));
        // An unknown name has to be refused, or the check above would prove nothing.
        QVERIFY(!b->setHandler(u"NoSuchItem", [] { return true; }));
    }

    void keySequence_data()
    {
        // Shortcuts are written with "Cmd", which must become Qt::CTRL. Qt maps that to the
        // Command key on macOS and to Ctrl elsewhere.
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("none") << "" << QKeySequence();
        QTest::newRow("letter") << "Cmd+W" << QKeySequence(Qt::CTRL | Qt::Key_W);
        QTest::newRow("shifted") << "Cmd+Shift+P" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
        QTest::newRow("option") << "Cmd+Alt+A" << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A);
        // The plus is both the separator and the key here, so simply splitting the text at "+"
        // would lose the key. The editor's Duplicate item uses this chord.
        QTest::newRow("plus key") << "Cmd++" << QKeySequence(Qt::CTRL | Qt::Key_Plus);
        // The character itself is the key; no Shift is added, even though many keyboards need it
        // to type a question mark.
        QTest::newRow("question mark") << "Cmd+?" << QKeySequence(Qt::CTRL | Qt::Key_Question);
        QTest::newRow("backslash") << "Cmd+\\" << QKeySequence(Qt::CTRL | Qt::Key_Backslash);
        QTest::newRow("digit") << "Cmd+7" << QKeySequence(Qt::CTRL | Qt::Key_7);
    }

    void keySequence()
    {
        QFETCH(QString, shortcut);
        QFETCH(QKeySequence, keys);
        QCOMPARE(NamedMenuBar::keySequence(shortcut), keys);
    }

    // Open Recent lists the oldest name first, the most recent last, then "Clear Menu...",
    // in every window that shows the bar, also in one opened later.
    void recentFiles()
    {
        // Two windows, because the list is shared: one call must update the bars that already
        // exist in both.
        QMainWindow editor, finder;
        CreateMenu *a = CreateMenu::install(&editor);
        CreateMenu *b = CreateMenu::install(&finder);
        QStringList chosen;
        // The handler is set once for all CreateMenu bars, and it keeps a reference to the local
        // list above.
        CreateMenu::setOpenRecentHandler([&chosen](const QString &name) { chosen << name; });
        auto entries = [](CreateMenu *bar) {
            QStringList shown;
            for (QAction *act : bar->menu(u"FileOpenRecent")->actions())
                shown << act->text();
            return shown;
        };

        QVERIFY(entries(a).isEmpty());
        // With no entries the submenu has nothing to run, so its item is off as well.
        QVERIFY(!a->item(u"FileOpenRecent")->isEnabled());

        // The list is given with the most recent name first and shown in reverse, so Birds ends up
        // just above "Clear Menu...".
        CreateMenu::setRecentFiles({"Birds", "Q&A", "Cells"});
        // A single "&" in a caption marks the access key and would not be shown, so the name's own
        // one has to be doubled.
        const QStringList expected = {"Cells", "Q&&A", "Birds", "Clear Menu..."};
        QCOMPARE(entries(a), expected);
        QCOMPARE(entries(b), expected);
        QVERIFY(a->item(u"FileOpenRecent")->isEnabled());
        // This bar is installed after the list was set and must fill itself from it without
        // another call.
        QMainWindow importer;
        QCOMPARE(entries(CreateMenu::install(&importer)), expected);

        // An entry hands over the name as stored, "&" and all.
        b->menu(u"FileOpenRecent")->actions().at(1)->trigger();
        // "Clear Menu..." is always the last entry. Choosing it goes through the same handler with
        // its caption as the name, so the handler has to tell it from a file.
        a->menu(u"FileOpenRecent")->actions().last()->trigger();
        // The first name came from the finder's bar and the second from the editor's, which shows
        // that both reach the shared handler. The extra brackets keep the macro from splitting the
        // list at its comma.
        QCOMPARE(chosen, (QStringList{"Q&A", "Clear Menu..."}));

        // An empty list also takes "Clear Menu..." away, so the submenu is truly empty and goes
        // off again.
        CreateMenu::setRecentFiles({});
        QVERIFY(entries(a).isEmpty());
        QVERIFY(entries(b).isEmpty());
        QVERIFY(!b->item(u"FileOpenRecent")->isEnabled());
        // The handler refers to the local list of chosen names, which ends with this function,
        // while the shared setting would live on into later tests.
        CreateMenu::setOpenRecentHandler({});
    }
};

// Menus and main windows are widgets, so this test needs a QApplication; a QGuiApplication is not
// enough for them.
VENDREL_TEST_MAIN(TestMenuBars, QApplication)
#include "tst_menuBars.moc"
