#pragma once

#include "controls/menus/MenuItemSpec.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

// A window's own menu bar, built from an item table. Every item is a QAction
// whose objectName is the item's name; the window reaches items and registers
// its handlers by name (letter case ignored). An item runs, in this order: the
// handler of a control that holds the focus, the window's handler, the focused
// text field's own command (the standard Edit items), the program's quit (the
// quit item). An item nothing could run is disabled, so its shortcut is dead.
//
// Qt has no moment at which the menus are brought up to date, so the bar does
// it itself (before a menu shows, on focus, activation and clipboard changes)
// and a window calls updateMenuItems() after any change its enabling pass reads;
// a disabled QAction's shortcut does not fire, so the states must be current
// before a key is pressed.
class NamedMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    // Takes the command; true when it was taken.
    using Handler = std::function<bool()>;

    NamedMenuBar(const QList<MenuItemSpec> &items, QWidget *parent = nullptr);

    // Builds a bar of type Bar and installs it on window (a QMainWindow, a
    // widget with a layout, or a plain widget that gets it along its top edge).
    template <class Bar> static Bar *install(QWidget *window)
    {
        auto *bar = new Bar(window);
        bar->attachTo(window);
        return bar;
    }
    // Alt pressed and released alone no longer hands the keyboard to this bar: the
    // focus stays where it is, for windows whose every key is an answer. The menus
    // stay open to the mouse and to Alt with a menu's letter.
    void leaveAltKeyAlone();
    // The bar installed on w's window, or nullptr.
    static NamedMenuBar *of(const QWidget *w);

    // The item of that name (letter case ignored; top menus and submenus too), or nullptr.
    QAction *item(QStringView name) const;
    // The menu of a top menu or submenu item, or nullptr.
    QMenu *menu(QStringView name) const;
    // The table row an item was built from; nullptr for a name the bar lacks.
    const MenuItemSpec *itemDef(QStringView name) const;
    // Every item's name in building order.
    QStringList itemNames() const;

    // Registers the handler of an item; with a focusOwner it runs only while the
    // focus is in that control (and before the window's handler). False for an unknown name.
    bool setHandler(QStringView name, Handler handler, QWidget *focusOwner = nullptr);
    // Whether anything registered would take the item now.
    bool hasHandler(QStringView name) const;

    // The auto-enable flag of an item, as its row in the bar's table gives it.
    bool autoEnable(QStringView name) const;
    // Sets an item's check mark, making it checkable.
    void setChecked(QStringView name, bool on);

    // Brings every item's enabled state up to date: defaults first, then the
    // window's Event_EnableMenuItems, then each submenu from its items.
    void updateMenuItems();
    // Chooses an item as the menu would; false when it is unknown or disabled.
    bool choose(QStringView name);

    // Parses "Cmd+Shift+P", "Cmd+?", "Cmd++", "Cmd+Alt+A" ("Cmd" is Ctrl, "Alt" is Option).
    static QKeySequence keySequence(const QString &shortcut);
    // What the quit item does when no handler takes it (tests replace it). The
    // default closes every window and quits when all have closed.
    static void setQuitProgram(std::function<void()> quit);

Q_SIGNALS:
    // The window's enabling pass: raised after the defaults are set, so it may
    // change any item's caption and enabled state.
    void Event_EnableMenuItems();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        MenuItemSpec itemDef;
        QAction *action = nullptr;
        QMenu *menu = nullptr;
        bool autoEnable = true;
        Handler windowHandler;
        QList<QPair<QPointer<QWidget>, Handler>> focusHandlers;
    };

    void attachTo(QWidget *window);
    void run(const QString &key);
    Entry *entry(QStringView name);
    const Entry *entry(QStringView name) const;
    Handler focusHandler(const Entry &e) const;
    bool defaultEnabled(const Entry &e) const;
    void updateEditItems();
    void watchFocusField(QWidget *focus);
    QWidget *focusField() const;

    QList<QString> m_order; // keys (lower-case names) in building order
    QHash<QString, Entry> m_entries;
    QPointer<QWidget> m_window;
    QList<QMetaObject::Connection> m_fieldWatch;
    bool m_onTopEdge = false;
};
