/*
 * Turns a table of rows into a working menu bar and decides, for each item, whether it is enabled
 * and who carries it out. Shortcuts, clicks and choose all reach run, which tries the handler of
 * the focused area, then the window's handler, then a built-in edit of the focused text field or
 * the quit routine; a handler that returns false passes the command on. updateMenuItems sets the
 * enabled states from the same sources, so a change to one has to be matched in the other. Until
 * attachTo sets m_window, neither focus handlers nor fields are found.
 */
#include "controls/menus/NamedMenuBar.h"
#include "app/widgets/Application.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>

namespace {

// The standard Edit items that a focused text field carries out itself.
enum class EditCmd { None, Undo, Redo, Cut, Copy, Paste, Clear, SelectAll };

// Expects a lower-case key, as keyOf makes it. A name not in the map gives None, which means no
// text field can take the item.
EditCmd editCmd(const QString &key)
{
    static const QHash<QString, EditCmd> cmds = {
        {QStringLiteral("editundo"), EditCmd::Undo},
        {QStringLiteral("editredo"), EditCmd::Redo},
        {QStringLiteral("editcut"), EditCmd::Cut},
        {QStringLiteral("editcopy"), EditCmd::Copy},
        {QStringLiteral("editpaste"), EditCmd::Paste},
        {QStringLiteral("editclear"), EditCmd::Clear},
        {QStringLiteral("editselectall"), EditCmd::SelectAll},
    };
    return cmds.value(key, EditCmd::None);
}

bool clipboardHasText()
{
    const QClipboard *clip = QGuiApplication::clipboard();
    // Text only: with just an image on the clipboard, Paste stays off for a line edit.
    return clip && !clip->text().isEmpty();
}

bool canDo(QLineEdit *f, EditCmd cmd)
{
    const bool writable = !f->isReadOnly();
    // A password field gives nothing away through the clipboard.
    const bool plain = f->echoMode() == QLineEdit::Normal;
    switch (cmd) {
    case EditCmd::Undo:
        return writable && f->isUndoAvailable();
    case EditCmd::Redo:
        return writable && f->isRedoAvailable();
    case EditCmd::Cut:
        return writable && plain && f->hasSelectedText();
    case EditCmd::Copy:
        return plain && f->hasSelectedText();
    case EditCmd::Paste:
        return writable && clipboardHasText();
    case EditCmd::Clear:
        return writable && f->hasSelectedText();
    case EditCmd::SelectAll:
        return !f->text().isEmpty();
    case EditCmd::None:
        break;
    }
    return false;
}

void doIt(QLineEdit *f, EditCmd cmd)
{
    switch (cmd) {
    case EditCmd::Undo:
        f->undo();
        break;
    case EditCmd::Redo:
        f->redo();
        break;
    case EditCmd::Cut:
        f->cut();
        break;
    case EditCmd::Copy:
        f->copy();
        break;
    case EditCmd::Paste:
        f->paste();
        break;
    case EditCmd::Clear:
        // del() removes the selection without touching the clipboard; with nothing selected it
        // would delete the character right of the caret, a case canDo rules out.
        f->del();
        break;
    case EditCmd::SelectAll:
        f->selectAll();
        break;
    case EditCmd::None:
        break;
    }
}

// QTextEdit and QPlainTextEdit share these members but no base class.
template <class Edit> bool canDoText(Edit *f, EditCmd cmd)
{
    const bool writable = !f->isReadOnly();
    const bool selected = f->textCursor().hasSelection();
    const QTextDocument *doc = f->document();
    switch (cmd) {
    case EditCmd::Undo:
        return writable && f->isUndoRedoEnabled() && doc->isUndoAvailable();
    case EditCmd::Redo:
        return writable && f->isUndoRedoEnabled() && doc->isRedoAvailable();
    case EditCmd::Cut:
        return writable && selected;
    case EditCmd::Copy:
        return selected;
    case EditCmd::Paste:
        // canPaste() covers both the read-only state and what the clipboard holds.
        return f->canPaste();
    case EditCmd::Clear:
        return writable && selected;
    case EditCmd::SelectAll:
        return !doc->isEmpty();
    case EditCmd::None:
        break;
    }
    return false;
}

template <class Edit> void doText(Edit *f, EditCmd cmd)
{
    switch (cmd) {
    case EditCmd::Undo:
        f->undo();
        break;
    case EditCmd::Redo:
        f->redo();
        break;
    case EditCmd::Cut:
        f->cut();
        break;
    case EditCmd::Copy:
        f->copy();
        break;
    case EditCmd::Paste:
        f->paste();
        break;
    case EditCmd::Clear: {
        // textCursor() hands out a copy: the text leaves the document at once, and the copy is put
        // back so that the field's caret follows.
        QTextCursor c = f->textCursor();
        c.removeSelectedText();
        f->setTextCursor(c);
        break;
    }
    case EditCmd::SelectAll:
        f->selectAll();
        break;
    case EditCmd::None:
        break;
    }
}

// Null, or a widget that is none of the three text classes, gives false, so the built-in Edit
// items turn off when no text field has the focus.
bool fieldCanDo(QWidget *w, EditCmd cmd)
{
    if (auto *f = qobject_cast<QLineEdit *>(w))
        return canDo(f, cmd);
    if (auto *f = qobject_cast<QTextEdit *>(w))
        return canDoText(f, cmd);
    if (auto *f = qobject_cast<QPlainTextEdit *>(w))
        return canDoText(f, cmd);
    return false;
}

void fieldDo(QWidget *w, EditCmd cmd)
{
    if (auto *f = qobject_cast<QLineEdit *>(w))
        doIt(f, cmd);
    else if (auto *f = qobject_cast<QTextEdit *>(w))
        doText(f, cmd);
    else if (auto *f = qobject_cast<QPlainTextEdit *>(w))
        doText(f, cmd);
}

// Returned by reference so that setQuitProgram can replace the function itself. The default asks
// the windows to close and quits only if none is still visible, so a window that refuses to close
// keeps the program running.
std::function<void()> &quitProgram()
{
    static std::function<void()> quit = [] {
        QApplication::closeAllWindows();
        const QWidgetList tops = QApplication::topLevelWidgets();
        const bool anyOpen = std::any_of(tops.begin(), tops.end(), [](QWidget *w) { return w->isVisible(); });
        if (!anyOpen)
            QCoreApplication::quit();
    };
    return quit;
}

// Makes lookups ignore case, so FileQuit and filequit are one entry.
QString keyOf(QStringView name)
{
    return name.toString().toLower();
}

} // namespace

NamedMenuBar::NamedMenuBar(const QList<MenuItemSpec> &items, QWidget *parent) : QMenuBar(parent)
{
    for (const MenuItemSpec &s : items) {
        const QString name = QString::fromLatin1(s.name);
        const QString caption = QString::fromUtf8(s.caption);
        Entry e;
        e.itemDef = s;
        e.autoEnable = s.autoEnable;
        QMenu *parentMenu = nullptr;
        if (s.role != MenuItemSpec::TopMenu) {
            // Finds only rows handled earlier in this loop, hence the table's order. p points into
            // m_entries, so its menu is read now, before the insert below.
            Entry *p = entry(QString::fromLatin1(s.parent));
            Q_ASSERT_X(p && p->menu, "NamedMenuBar", s.name);
            parentMenu = p->menu;
        }
        if (s.role == MenuItemSpec::TopMenu || s.role == MenuItemSpec::Submenu) {
            e.menu = new QMenu(caption, parentMenu ? static_cast<QWidget *>(parentMenu) : this);
            e.menu->setObjectName(name);
            e.action = e.menu->menuAction();
            connect(e.menu, &QMenu::aboutToShow, this, &NamedMenuBar::updateMenuItems);
            if (parentMenu)
                parentMenu->addMenu(e.menu);
            else
                addMenu(e.menu);
        } else if (s.role == MenuItemSpec::Separator) {
            e.action = parentMenu->addSeparator();
        } else {
            e.action = parentMenu->addAction(caption);
            e.action->setShortcut(keySequence(QString::fromLatin1(s.shortcut)));
            const QString key = keyOf(name);
            connect(e.action, &QAction::triggered, this, [this, key] { run(key); });
        }
        e.action->setObjectName(name);
        // Quit, Preferences and About stay in the menus the table puts them in.
        e.action->setMenuRole(QAction::NoRole);
        const QString key = keyOf(name);
        Q_ASSERT_X(!m_entries.contains(key), "NamedMenuBar", s.name);
        // m_order keeps the table's order, on which itemNames and the backward walk in
        // updateMenuItems rely.
        m_order.append(key);
        m_entries.insert(key, e);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus that goes to no widget, or to another window, leaves the states and the watched
        // field as they are.
        if (m_window && now && now->window() == m_window) {
            watchFocusField(now);
            updateMenuItems();
        }
    });
    if (QClipboard *clip = QGuiApplication::clipboard())
        connect(clip, &QClipboard::dataChanged, this, &NamedMenuBar::updateMenuItems);
    updateMenuItems();
}

void NamedMenuBar::attachTo(QWidget *window)
{
    m_window = window;
    // metaObject() is virtual, so on a finished bar it names the concrete class, such as AdminBar;
    // called in this class's constructor it would still give NamedMenuBar.
    setObjectName(QString::fromLatin1(metaObject()->className()));
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        main->setMenuBar(this);
    } else if (QLayout *layout = window->layout()) {
        layout->setMenuBar(this);
    } else {
        // A window that places its controls itself: the bar lies along its top edge.
        setParent(window);
        // From here on eventFilter makes the bar follow the window's width.
        m_onTopEdge = true;
        setGeometry(0, 0, window->width(), sizeHint().height());
        show();
    }
    window->installEventFilter(this);
    updateMenuItems();
}

void NamedMenuBar::leaveAltKeyAlone()
{
    // The program's own style reads the mark when the bar asks it about Alt.
    setProperty(Application::kLeavesAltKeyAlone, true);
}

NamedMenuBar *NamedMenuBar::of(const QWidget *w)
{
    if (!w)
        return nullptr;
    // Direct children are enough, since each way attachTo places the bar makes it a child of the
    // window itself.
    return w->window()->findChild<NamedMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
}

NamedMenuBar::Entry *NamedMenuBar::entry(QStringView name)
{
    auto it = m_entries.find(keyOf(name));
    return it == m_entries.end() ? nullptr : &it.value();
}

const NamedMenuBar::Entry *NamedMenuBar::entry(QStringView name) const
{
    auto it = m_entries.constFind(keyOf(name));
    return it == m_entries.cend() ? nullptr : &it.value();
}

QAction *NamedMenuBar::item(QStringView name) const
{
    const Entry *e = entry(name);
    return e ? e->action : nullptr;
}

QMenu *NamedMenuBar::menu(QStringView name) const
{
    const Entry *e = entry(name);
    return e ? e->menu : nullptr;
}

const MenuItemSpec *NamedMenuBar::itemDef(QStringView name) const
{
    const Entry *e = entry(name);
    return e ? &e->itemDef : nullptr;
}

QStringList NamedMenuBar::itemNames() const
{
    QStringList names;
    for (const QString &key : m_order)
        names.append(QString::fromLatin1(m_entries[key].itemDef.name));
    return names;
}

// With a focusOwner the handler joins a list and serves only while the focus is in that widget;
// without one it replaces the window's handler. Returns false for an unknown name, a menu or a
// separator, as these run no command.
bool NamedMenuBar::setHandler(QStringView name, Handler handler, QWidget *focusOwner)
{
    Entry *e = entry(name);
    if (!e || e->menu || e->itemDef.role == MenuItemSpec::Separator)
        return false;
    if (focusOwner)
        e->focusHandlers.append({focusOwner, std::move(handler)});
    else
        e->windowHandler = std::move(handler);
    updateMenuItems();
    return true;
}

NamedMenuBar::Handler NamedMenuBar::focusHandler(const Entry &e) const
{
    // A window's focusWidget() is the child that last had its focus, so this also works while the
    // window is not active.
    QWidget *focus = m_window ? m_window->focusWidget() : nullptr;
    if (!focus)
        return {};
    // The first match wins: where one owner lies inside another, the inner one has to be
    // registered first to be reached.
    for (const auto &[owner, handler] : e.focusHandlers)
        if (owner && (owner == focus || owner->isAncestorOf(focus)))
            return handler;
    return {};
}

bool NamedMenuBar::hasHandler(QStringView name) const
{
    const Entry *e = entry(name);
    return e && (e->windowHandler || focusHandler(*e));
}

bool NamedMenuBar::autoEnable(QStringView name) const
{
    const Entry *e = entry(name);
    return e && e->autoEnable;
}

void NamedMenuBar::setChecked(QStringView name, bool on)
{
    if (QAction *a = item(name)) {
        a->setCheckable(true);
        a->setChecked(on);
    }
}

QWidget *NamedMenuBar::focusField() const
{
    QWidget *focus = m_window ? m_window->focusWidget() : nullptr;
    // In an editable combo box the text belongs to its line edit, though the box itself is the
    // focus widget.
    if (auto *combo = qobject_cast<QComboBox *>(focus); combo && combo->lineEdit())
        return combo->lineEdit();
    return focus;
}

// The order of the tests matters: autoEnable false outranks the rest, and a handler enables even
// an Edit item the focused field could not do. An item with neither handler nor built-in action is
// off, save for Quit.
bool NamedMenuBar::defaultEnabled(const Entry &e) const
{
    if (!e.autoEnable)
        return false;
    if (e.windowHandler || focusHandler(e))
        return true;
    const EditCmd cmd = editCmd(keyOf(QString::fromLatin1(e.itemDef.name)));
    if (cmd != EditCmd::None)
        return fieldCanDo(focusField(), cmd);
    return e.itemDef.role == MenuItemSpec::Quit;
}

void NamedMenuBar::updateMenuItems()
{
    for (const QString &key : std::as_const(m_order)) {
        const Entry &e = m_entries[key];
        if (!e.menu && e.itemDef.role != MenuItemSpec::Separator)
            e.action->setEnabled(defaultEnabled(e));
    }
    // Slots on this signal can override the defaults just set, and the submenu loop after it
    // counts what they decided. Raised sooner, their choices would be overwritten.
    Q_EMIT Event_EnableMenuItems();
    // A submenu can be opened while it holds something to choose; children come after
    // their submenu in the table, so going backwards settles nested submenus first.
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it) {
        const Entry &e = m_entries[*it];
        if (e.itemDef.role != MenuItemSpec::Submenu)
            continue;
        const QList<QAction *> actions = e.menu->actions();
        // With SetAsCorrectAns1 to SetAsCorrectAns7 all disabled, ControlSetAsCorrect is greyed
        // out; one enabled child is enough to open it.
        e.action->setEnabled(std::any_of(actions.begin(), actions.end(),
                                         [](QAction *a) { return !a->isSeparator() && a->isEnabled(); }));
    }
}

// Runs on each selection or text change in the focused field, and leaves the signal and the
// submenus to the full pass.
void NamedMenuBar::updateEditItems()
{
    // Only the items the focused field decides: a window's handler puts an item under its own pass.
    for (const QString &key : std::as_const(m_order)) {
        const Entry &e = m_entries[key];
        if (editCmd(key) != EditCmd::None && !e.windowHandler && e.focusHandlers.isEmpty())
            e.action->setEnabled(defaultEnabled(e));
    }
}

void NamedMenuBar::watchFocusField(QWidget *focus)
{
    // Without this, fields that had the focus before would go on refreshing the bar, and a field
    // focused twice would do so twice over.
    for (const auto &c : std::as_const(m_fieldWatch))
        disconnect(c);
    m_fieldWatch.clear();
    auto *combo = qobject_cast<QComboBox *>(focus);
    QWidget *field = combo && combo->lineEdit() ? combo->lineEdit() : focus;
    // Selection and undo changes in the field decide the Edit items, and their
    // shortcuts must see the new state at the next key.
    auto refresh = [this] { updateEditItems(); };
    if (auto *f = qobject_cast<QLineEdit *>(field)) {
        // QLineEdit has no signal for undo or redo becoming available, so textChanged stands in
        // for it.
        m_fieldWatch << connect(f, &QLineEdit::selectionChanged, this, refresh)
                     << connect(f, &QLineEdit::textChanged, this, refresh);
    } else if (auto *f = qobject_cast<QTextEdit *>(field)) {
        m_fieldWatch << connect(f, &QTextEdit::selectionChanged, this, refresh)
                     << connect(f, &QTextEdit::textChanged, this, refresh)
                     << connect(f, &QTextEdit::undoAvailable, this, refresh)
                     << connect(f, &QTextEdit::redoAvailable, this, refresh);
    } else if (auto *f = qobject_cast<QPlainTextEdit *>(field)) {
        m_fieldWatch << connect(f, &QPlainTextEdit::selectionChanged, this, refresh)
                     << connect(f, &QPlainTextEdit::textChanged, this, refresh)
                     << connect(f, &QPlainTextEdit::undoAvailable, this, refresh)
                     << connect(f, &QPlainTextEdit::redoAvailable, this, refresh);
    }
}

// Refreshes first, so the answer rests on the present state and not on that of the last pass. True
// means the item was triggered, not that a handler did something.
bool NamedMenuBar::choose(QStringView name)
{
    updateMenuItems();
    QAction *a = item(name);
    if (!a || !a->isEnabled() || a->isSeparator() || a->menu())
        return false;
    a->trigger();
    return true;
}

void NamedMenuBar::run(const QString &key)
{
    const Entry *e = entry(key);
    if (!e)
        return;
    // The empty function returned when no owner matches fails the first test; a handler that
    // returns false lets the window's handler try.
    if (Handler h = focusHandler(*e); h && h())
        return;
    if (e->windowHandler && e->windowHandler())
        return;
    if (const EditCmd cmd = editCmd(key); cmd != EditCmd::None) {
        QWidget *field = focusField();
        // Asked again because a handler that declined may have enabled an item the field cannot
        // do.
        if (fieldCanDo(field, cmd))
            fieldDo(field, cmd);
        return;
    }
    // An empty function given to setQuitProgram makes Quit do nothing here.
    if (e->itemDef.role == MenuItemSpec::Quit && quitProgram())
        quitProgram()();
}

bool NamedMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only listens: the event goes on to QMenuBar in every case.
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::Show:
            updateMenuItems();
            break;
        case QEvent::Resize:
            if (m_onTopEdge)
                setGeometry(0, 0, m_window->width(), sizeHint().height());
            break;
        default:
            break;
        }
    }
    return QMenuBar::eventFilter(watched, event);
}

// Strips the modifier prefixes and combines them with the character left: Cmd+Shift+P gives
// 0x04000000 | 0x02000000 | 0x50 = 0x06000050. On macOS Qt takes CTRL as the Command key.
QKeySequence NamedMenuBar::keySequence(const QString &shortcut)
{
    if (shortcut.isEmpty())
        return {};
    QString rest = shortcut;
    int mods = 0;
    const QList<QPair<QString, int>> prefixes = {
        {QStringLiteral("Cmd+"), Qt::CTRL}, {QStringLiteral("Shift+"), Qt::SHIFT}, {QStringLiteral("Alt+"), Qt::ALT}};
    // Stopping at one character keeps a + that is the key itself: Cmd++ loses its prefix and
    // leaves +.
    for (bool found = true; found && rest.size() > 1;) {
        found = false;
        for (const auto &[prefix, mod] : prefixes)
            if (rest.startsWith(prefix)) {
                rest.remove(0, prefix.size());
                mods |= mod;
                found = true;
            }
    }
    Q_ASSERT_X(rest.size() == 1, "NamedMenuBar::keySequence", qPrintable(shortcut));
    // Qt's key codes of the printable Latin-1 keys are their upper-case characters.
    return QKeySequence(QKeyCombination::fromCombined(mods | rest.at(0).toUpper().unicode()));
}

void NamedMenuBar::setQuitProgram(std::function<void()> quit)
{
    quitProgram() = std::move(quit);
}
