/*
 * Supplies the table of File, Edit and Help rows from which NamedMenuBar builds this bar's menus,
 * shortcuts and enabling.
 */
#include "controls/menus/AdminBar.h"

// A row may only name a parent listed above it, and names must differ within the bar even apart
// from case, separators included, since NamedMenuBar keys its entries by lower-cased name.
const QList<MenuItemSpec> &AdminBar::items()
{
    using enum MenuItemSpec::Role;
    static const QList<MenuItemSpec> rows = {
        {"FileMenu", "&File", "", TopMenu},
        {"FileClose", "Close", "Cmd+W", Plain, "FileMenu"},
        {"FileImport", "Import From TEXT...", "", Plain, "FileMenu"},
        {"FileExport", "Export...", "", Plain, "FileMenu"},
        {"FilePageSetup", "Page Setup", "Cmd+Shift+P", Plain, "FileMenu"},
        {"FilePrint", "Print", "Cmd+P", Plain, "FileMenu"},
        {"FileQuit", "&Quit", "Cmd+Q", Quit, "FileMenu"},
        {"EditMenu", "&Edit", "", TopMenu},
        {"EditCut", "Cu&t", "Cmd+X", Plain, "EditMenu"},
        {"EditCopy", "&Copy", "Cmd+C", Plain, "EditMenu"},
        {"EditPaste", "&Paste", "Cmd+V", Plain, "EditMenu"},
        {"EditClear", "&Delete", "Cmd+D", Plain, "EditMenu"},
        {"EditDeleteAll", "Delete All Tests...", "Cmd+Shift+D", Plain, "EditMenu"},
        {"UntitledMenu0", "-", "", Separator, "EditMenu"},
        {"EditSelectAll", "Select &All", "Cmd+A", Plain, "EditMenu"},
        {"HelpMenu", "Help", "", TopMenu},
        {"HelpHelp", "Help", "Cmd+?", Plain, "HelpMenu"},
    };
    return rows;
}

// items() is static, so it can be called before the base class is built.
AdminBar::AdminBar(QWidget *parent) : NamedMenuBar(items(), parent) {}
