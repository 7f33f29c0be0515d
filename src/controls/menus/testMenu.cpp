/*
 * Supplies the fixed table of menu items that the base class turns into a bar. Each child row
 * names its menu in the last column, and that menu's own row stands above it.
 */
#include "controls/menus/testMenu.h"

const QList<MenuItemSpec> &testMenu::items()
{
    using enum MenuItemSpec::Role;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. Separators carry names too, because the bar keys its entries by name.
    static const QList<MenuItemSpec> rows = {
        {"FileMenu", "&File", "", TopMenu},
        {"FileClose", "Close", "Cmd+W", Plain, "FileMenu"},
        {"FileQuit", "&Quit", "Cmd+Q", Quit, "FileMenu"},
        {"EditMenu", "&Edit", "", TopMenu},
        {"EditUndo", "&Undo", "Cmd+Z", Plain, "EditMenu"},
        {"UntitledMenu1", "-", "", Separator, "EditMenu"},
        {"EditCut", "Cu&t", "Cmd+X", Plain, "EditMenu"},
        {"EditCopy", "&Copy", "Cmd+C", Plain, "EditMenu"},
        {"EditPaste", "&Paste", "Cmd+V", Plain, "EditMenu"},
        {"EditClear", "&Delete", "", Plain, "EditMenu"},
        {"UntitledMenu0", "-", "", Separator, "EditMenu"},
        {"EditSelectAll", "Select &All", "Cmd+A", Plain, "EditMenu"},
        {"ActionMenu", "Action", "", TopMenu},
        {"ActionSpeechOn", "Speech On", "Cmd+Shift+R", Plain, "ActionMenu"},
        {"HelpMenu", "Help", "", TopMenu},
        {"HelpHelp", "Help", "Cmd+?", Plain, "HelpMenu"},
    };
    return rows;
}

testMenu::testMenu(QWidget *parent) : NamedMenuBar(items(), parent) {}
