// ctest: busy
#include "MenuTestBars.h"
#include "support/EventLimit.h"
#include "support/TestBase.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A window with a bar, a text field to take the focus and a log of the handlers that ran.
struct Window
{
    // Ownership runs through Qt's parent chain: the layout puts the field under central, and
    // setCentralWidget gives central to main. The pointers kept here are borrowed.
    explicit Window(const QString &barName)
    {
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        field = new QLineEdit;
        field->setObjectName("field");
        layout->addWidget(field);
        main.setCentralWidget(central);
        bar = installBar(barName, &main);
        main.resize(400, 300);
    }

    // Registers a logging handler for every command item; items built without
    // auto-enable are switched on by the window's pass.
    void handleAll(const QString &tag = QString())
    {
        for (const QString &name : bar->itemNames()) {
            const MenuItemSpec *s = bar->itemDef(name);
            // Menus, submenus and separators carry no command to run, so they get no handler.
            if (s->role == MenuItemSpec::TopMenu || s->role == MenuItemSpec::Submenu ||
                s->role == MenuItemSpec::Separator)
                continue;
            // name and tag are copied because both are gone by the time the handler runs; with the
            // tag "a:", FileClose is logged as a:FileClose. Returning true tells the bar that the
            // command was taken.
            bar->setHandler(name, [this, name, tag] {
                log << tag + name;
                return true;
            });
        }
        QObject::connect(bar, &NamedMenuBar::Event_EnableMenuItems, bar, [this] {
            for (const QString &name : bar->itemNames())
                if (!bar->autoEnable(name))
                    bar->item(name)->setEnabled(true);
        });
        // Must follow the connect, or the items without auto-enable would keep their old state
        // until the next update.
        bar->updateMenuItems();
    }

    // Shortcuts and focus need an active window. The result is false when activation does not come
    // within the limit, so callers stop on it with QVERIFY instead of failing later on a lost key.
    bool showActive()
    {
        main.show();
        main.activateWindow();
        return QTest::qWaitForWindowActive(&main, eventLimitMs());
    }

    // Sends the first chord of the sequence and ignores later ones. The key goes to the focused
    // child, which may claim it before the bar's shortcut does, or to the main window when no
    // child has the focus.
    void press(const QKeySequence &keys)
    {
        const QKeyCombination k = keys[0];
        QWidget *target = main.focusWidget() ? main.focusWidget() : &main;
        QTest::keyClick(target, k.key(), k.keyboardModifiers());
    }

    // Triggers an item from the menu that holds it, as a click on it would.
    bool chooseFromMenu(const QString &name)
    {
        QAction *a = bar->item(name);
        QMenu *holder = nullptr;
        for (QMenu *m : bar->findChildren<QMenu *>())
            if (m->actions().contains(a))
                holder = m;
        if (!holder)
            return false;
        // Opening a menu brings its items up to date, so the signal is sent by hand before the
        // enabled check, which would otherwise see the state of the last update. No popup appears,
        // so the focus stays where it was.
        Q_EMIT holder->aboutToShow();
        // trigger() silently does nothing on a disabled action, so the state is tested first. A
        // true result means the item was triggered, not that its handler took the command.
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    }

    QMainWindow main;
    QLineEdit *field;
    NamedMenuBar *bar;
    // Tests compare this list whole, so a handler that runs twice fails them just as a missing one
    // does.
    QStringList log;
};

} // namespace

// Drives the bars with key events and menu items and checks which handlers ran. The tests build
// their own windows; what they share is the quit hook and its counter, which init() sets again,
// and the system clipboard.
class TestMenuHandling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The hook is static, so it is
    // not tied to one bar, and replacing it lets a quit be counted without ending the test
    // process.
    void init()
    {
        m_quits = 0;
        NamedMenuBar::setQuitProgram([this] { ++m_quits; });
    }

    // One chord can mean different items in different bars: Ctrl+Shift+R is ActionSpeechOn in
    // testMenu but EditRedo in viewMenuBar. The rows therefore name the bar as well.
    void shortcuts_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("item");
        QTest::newRow("main page setup") << "MenuBar1" << QKeySequence("Ctrl+Shift+P") << "FilePageSetup";
        // The sequence holds Ctrl without Shift, and press() sends exactly that, although many
        // keyboards need Shift to type a question mark.
        QTest::newRow("main help") << "MenuBar1" << QKeySequence(Qt::CTRL | Qt::Key_Question) << "HelpHelp";
        QTest::newRow("main redo") << "MenuBar1" << QKeySequence("Ctrl+Shift+Z") << "EditRedo";
        QTest::newRow("editor append quiz") << "CreateMenu" << QKeySequence("Ctrl+Shift+A") << "FileAppendQuiz";
        QTest::newRow("editor all fields") << "CreateMenu" << QKeySequence("Ctrl+Alt+A") << "EditSelectAllFields";
        QTest::newRow("editor duplicate") << "CreateMenu" << QKeySequence(Qt::CTRL | Qt::Key_Plus) << "EditDuplicate";
        QTest::newRow("editor look up") << "CreateMenu" << QKeySequence(Qt::CTRL | Qt::Key_Backslash)
                                        << "EditLookUpWord";
        QTest::newRow("editor next") << "CreateMenu" << QKeySequence(Qt::CTRL | Qt::Key_Greater) << "ControlNext";
        QTest::newRow("editor answer 7") << "CreateMenu" << QKeySequence("Ctrl+7") << "SetAsCorrectAns7";
        QTest::newRow("editor quit") << "CreateMenu" << QKeySequence("Ctrl+Q") << "FileQuit";
        QTest::newRow("test speech") << "testMenu" << QKeySequence("Ctrl+Shift+R") << "ActionSpeechOn";
        QTest::newRow("picture redo") << "viewMenuBar" << QKeySequence("Ctrl+Shift+R") << "EditRedo";
        QTest::newRow("scores delete") << "AdminBar" << QKeySequence("Ctrl+D") << "EditClear";
        QTest::newRow("scores delete all") << "AdminBar" << QKeySequence("Ctrl+Shift+D") << "EditDeleteAll";
        QTest::newRow("help browser") << "HelpBar" << QKeySequence("Ctrl+O") << "FileOpenInDefaultBrowser";
    }

    // A chord runs the handler of its one item, in submenus too.
    void shortcuts()
    {
        QFETCH(QString, bar);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, item);
        Window w(bar);
        w.handleAll();
        QVERIFY(w.showActive());
        // A focused text field takes its own standard chords (redo, copy, ...) first.
        w.field->clearFocus();
        w.press(keys);
        QCOMPARE(w.log, QStringList{item});
        // Matters for the FileQuit row: handleAll gives that item a handler returning true, so it
        // is logged and the program must not quit.
        QCOMPARE(m_quits, 0);
    }

    // Two windows with the same bar: each chord and each menu reaches the handler of its own window.
    void eachWindowHandlesItsOwnBar()
    {
        Window a("MenuBar1"), b("MenuBar1");
        a.handleAll("a:");
        b.handleAll("b:");
        QVERIFY(a.bar != b.bar);
        QVERIFY(b.showActive());
        b.press(QKeySequence("Ctrl+W"));
        // b is still the active window here. Triggering a's item needs no focus and must reach a's
        // handler, while b keeps its single entry from Ctrl+W.
        QVERIFY(a.chooseFromMenu("FileClose"));
        QVERIFY(a.showActive());
        a.press(QKeySequence("Ctrl+P"));
        QCOMPARE(b.log, QStringList{"b:FileClose"});
        QCOMPARE(a.log, (QStringList{"a:FileClose", "a:FilePrint"}));
    }

    // In the start window: its own items run (one registered with other capitals),
    // Close stays disabled and its chord does nothing, Quit still quits.
    void unhandledItemsStayDisabled()
    {
        Window w("MenuBar1");
        QStringList log;
        // The last name has a small f here and a capital one when it is chosen below, so the
        // lookup must ignore case; the log keeps this spelling. Capturing the bare pointer is
        // enough because string literals live as long as the program.
        for (const char *name : {"FilePageSetup", "FileBackupNow", "HelpCheckforUpgrade"})
            w.bar->setHandler(QString::fromLatin1(name), [&log, name] {
                log << name;
                return true;
            });
        QVERIFY(w.showActive());
        w.press(QKeySequence("Ctrl+W"));
        QVERIFY(!w.bar->item(u"FileClose")->isEnabled());
        // Asked again through the menu, because that refreshes the states first and the item must
        // still be off afterwards.
        QVERIFY(!w.chooseFromMenu("FileClose"));
        QVERIFY(!w.chooseFromMenu("HelpSetEmail"));
        QVERIFY(w.chooseFromMenu("HelpCheckForUpgrade"));
        w.press(QKeySequence("Ctrl+Shift+P"));
        QCOMPARE(log, (QStringList{"HelpCheckforUpgrade", "FilePageSetup"}));
        QCOMPARE(m_quits, 0);
        // FileQuit has no handler here either, but it falls back to the quit hook, so the count
        // goes from 0 to 1.
        w.press(QKeySequence("Ctrl+Q"));
        QCOMPARE(m_quits, 1);
    }

    void quit_data()
    {
        QTest::addColumn<int>("handler"); // -1 none, 0 declines, 1 takes it
        QTest::addColumn<int>("quits");
        QTest::newRow("no handler") << -1 << 1;
        QTest::newRow("window declines") << 0 << 1;
        QTest::newRow("window takes it") << 1 << 0;
    }

    // The quit item quits the program unless the window takes the command.
    void quit()
    {
        QFETCH(int, handler);
        QFETCH(int, quits);
        Window w("testMenu");
        // With -1 no handler is registered. Otherwise 0 makes it return false and the quit goes
        // ahead, while 1 makes it return true and the count stays at 0.
        if (handler >= 0)
            w.bar->setHandler(u"FileQuit", [handler] { return handler == 1; });
        QVERIFY(w.chooseFromMenu("FileQuit"));
        QCOMPARE(m_quits, quits);
    }

    // The window's pass decides captions and states; its chord sees the state the
    // window last asked for, and opening a menu brings it up to date too.
    void enablingPass()
    {
        Window w("MenuBar1");
        // The pass reads this by reference, so a change reaches the item when the pass next runs,
        // not at once.
        bool classSelected = false;
        w.bar->setHandler(u"FilePrint", [&w] {
            w.log << "print";
            return true;
        });
        QObject::connect(w.bar, &NamedMenuBar::Event_EnableMenuItems, w.bar, [&] {
            w.bar->item(u"FilePrint")->setEnabled(classSelected);
            w.bar->item(u"FilePrint")->setText("Print Class List");
        });
        // The pass was connected after the bar was built, so it has to run once before the caption
        // and state can be checked.
        w.bar->updateMenuItems();
        QVERIFY(w.showActive());
        QCOMPARE(w.bar->item(u"FilePrint")->text(), QString("Print Class List"));
        w.press(QKeySequence("Ctrl+P"));
        QVERIFY(w.log.isEmpty());

        classSelected = true;
        w.bar->updateMenuItems();
        w.press(QKeySequence("Ctrl+P"));
        QCOMPARE(w.log, QStringList{"print"});

        classSelected = false;
        // No updateMenuItems() comes before this, so opening the menu must itself run the pass and
        // turn the item off. popup() returns at once, unlike exec(), which lets the test look
        // while the menu is open.
        w.bar->menu(u"FileMenu")->popup(w.main.mapToGlobal(QPoint(0, 0)));
        QVERIFY(!w.bar->item(u"FilePrint")->isEnabled());
        w.bar->menu(u"FileMenu")->hide();
    }

    // kind picks the editor and its mode: line, plain, rich, readonly or password. runs is the
    // result expected from chooseFromMenu; where it is false the item must be off and the typed
    // text must survive.
    void editItemsOnField_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("byChord");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::newRow("delete selection") << "MenuBar1"
                                          << "line"
                                          << "hello" << true << ""
                                          << "EditClear" << false << true << ""
                                          << "";
        QTest::newRow("delete by chord") << "AdminBar"
                                         << "line"
                                         << "hello" << true << ""
                                         << "EditClear" << true << true << ""
                                         << "";
        QTest::newRow("nothing selected") << "MenuBar1"
                                          << "line"
                                          << "hello" << false << ""
                                          << "EditClear" << false << false << "hello"
                                          << "";
        QTest::newRow("cut plain text") << "testMenu"
                                        << "plain"
                                        << "abc" << true << ""
                                        << "EditCut" << false << true << ""
                                        << "abc";
        QTest::newRow("copy rich text") << "HelpBar"
                                        << "rich"
                                        << "abc" << true << ""
                                        << "EditCopy" << false << true << "abc"
                                        << "abc";
        QTest::newRow("paste") << "viewMenuBar"
                               << "line"
                               << "" << false << "pasted"
                               << "EditPaste" << false << true << "pasted"
                               << "pasted";
        QTest::newRow("undo typing") << "MenuBar1"
                                     << "line"
                                     << "ab" << false << ""
                                     << "EditUndo" << false << true << ""
                                     << "";
        QTest::newRow("select all") << "testMenu"
                                    << "line"
                                    << "abc" << false << ""
                                    << "EditSelectAll" << false << true << "abc"
                                    << "";
        // A selection is not enough for Cut, since a read-only field cannot give up its text.
        QTest::newRow("read-only cut") << "HelpBar"
                                       << "readonly"
                                       << "abc" << true << ""
                                       << "EditCut" << false << false << "abc"
                                       << "";
        QTest::newRow("password copy") << "HelpBar"
                                       << "password"
                                       << "secret" << true << ""
                                       << "EditCopy" << false << false << "secret"
                                       << "";
    }

    // The standard Edit items no window handles act on the focused text field, and
    // are off where the field cannot carry them out.
    void editItemsOnField()
    {
        QFETCH(QString, bar);
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(bool, selectAll);
        QFETCH(QString, clipboard);
        QFETCH(QString, item);
        QFETCH(bool, byChord);
        QFETCH(bool, runs);
        QFETCH(QString, textAfter);
        QFETCH(QString, clipboardAfter);

        Window w(bar);
        // Plain and rich rows point this at a new editor while w.field stays the line edit. textOf
        // captures it by reference, so it reads whichever editor is current.
        QWidget *field = w.field;
        auto textOf = [&]() -> QString {
            if (auto *p = qobject_cast<QPlainTextEdit *>(field))
                return p->toPlainText();
            if (auto *r = qobject_cast<QTextEdit *>(field))
                return r->toPlainText();
            return w.field->text();
        };
        if (kind == u"plain" || kind == u"rich") {
            // The cast gives the conditional expression a common type, as neither editor class
            // converts to the other.
            field = kind == u"plain" ? static_cast<QWidget *>(new QPlainTextEdit) : new QTextEdit;
            w.main.centralWidget()->layout()->addWidget(field);
        }
        // The clipboard outlives a row, so it is set even where nothing is pasted; text left by an
        // earlier row could otherwise pass for a result.
        QGuiApplication::clipboard()->setText(clipboard);
        QVERIFY(w.showActive());
        field->setFocus();
        // Key clicks leave undo steps in the editor, which EditUndo needs; QLineEdit::setText()
        // would clear them.
        QTest::keyClicks(field, typed);
        // Set after the typing, because a read-only field would refuse the keys.
        if (kind == u"readonly")
            w.field->setReadOnly(true);
        if (kind == u"password")
            w.field->setEchoMode(QLineEdit::Password);
        // selectAll is a slot of the three editor classes but not of QWidget, so it is called by
        // name. It comes after the typing, which would replace a selection.
        if (selectAll)
            QMetaObject::invokeMethod(field, "selectAll");

        if (byChord) {
            w.press(w.bar->item(item)->shortcut());
            QCOMPARE(textOf().isEmpty(), textAfter.isEmpty());
        } else {
            QCOMPARE(w.chooseFromMenu(item), runs);
        }
        QCOMPARE(textOf(), textAfter);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
        // Select All leaves the text as it was, so the selection itself is checked. That row uses
        // the line kind, which makes w.field the right editor.
        if (item == u"EditSelectAll")
            QCOMPARE(w.field->selectedText(), typed);
    }

    // A control's handler runs while the focus is inside it, before the window's.
    void controlHandlerWhileFocused()
    {
        Window w("MenuBar1");
        auto *control = new QWidget;
        auto *inner = new QLineEdit(control);
        w.main.centralWidget()->layout()->addWidget(control);
        QStringList log;
        w.bar->setHandler(u"EditUndo", [&log] {
            log << "window";
            return true;
        });
        // The extra argument ties this second handler for the same item to control; the first one
        // serves the window as a whole.
        w.bar->setHandler(
            u"EditUndo",
            [&log] {
                log << "control";
                return true;
            },
            control);
        QVERIFY(w.showActive());
        // The focus goes to a child, so being inside control must count, not just being control.
        // Moving it to w.field then sends the same item to the window's handler.
        inner->setFocus();
        QVERIFY(w.chooseFromMenu("EditUndo"));
        w.field->setFocus();
        QVERIFY(w.chooseFromMenu("EditUndo"));
        QCOMPARE(log, (QStringList{"control", "window"}));
    }

    // A window that places its own controls gets the bar along its top edge, as wide as the window.
    void plainWindowGetsBarOnTop()
    {
        QWidget window;
        window.resize(300, 200);
        NamedMenuBar *bar = HelpBar::install(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, eventLimitMs()));
        // The bar was installed at a width of 300, so the check for 500 passes only if it follows
        // later resizes.
        window.resize(500, 200);
        QCOMPARE(bar->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(bar->width(), 500);
        QCOMPARE(NamedMenuBar::of(&window), bar);
    }

private:
    int m_quits = 0;
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not a header.
VENDREL_TEST_MAIN(TestMenuHandling, QApplication)
#include "tst_menuHandling.moc"
