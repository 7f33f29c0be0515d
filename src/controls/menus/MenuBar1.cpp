/*
 * Supplies the File, Edit and Help rows of the main bar; NamedMenuBar turns them into menus and
 * routes each choice to a handler, the focused field or the quit routine.
 */
#include "controls/menus/MenuBar1.h"

const QList<MenuItemSpec> &MenuBar1::items()
{
    using enum MenuItemSpec::Role;
    // Among the Edit commands, Preferences alone has no built-in action in a text field, so
    // without a handler it is disabled by default. The Preferences and AppMenu roles get no
    // treatment of their own in NamedMenuBar: it builds and enables such rows like Plain ones, in
    // the menu they name as parent.
    static const QList<MenuItemSpec> rows = {
        {"FileMenu", "&File", "", TopMenu},
        {"FileClose", "Close", "Cmd+W", Plain, "FileMenu"},
        {"FilePageSetup", "Page Setup...", "Cmd+Shift+P", Plain, "FileMenu"},
        {"FilePrint", "Print", "Cmd+P", Plain, "FileMenu"},
        {"FileExportNames", "Export Names", "", Plain, "FileMenu"},
        {"FileImportNames", "Import Names", "", Plain, "FileMenu"},
        {"FileBackupNow", "Backup Data Now", "", Plain, "FileMenu"},
        {"FileQuit", "&Quit", "Cmd+Q", Quit, "FileMenu"},
        {"EditMenu", "&Edit", "", TopMenu},
        {"EditUndo", "&Undo", "Cmd+Z", Plain, "EditMenu"},
        {"EditRedo", "Redo", "Cmd+Shift+Z", Plain, "EditMenu"},
        {"UntitledMenu1", "-", "", Separator, "EditMenu"},
        {"EditCut", "Cu&t", "Cmd+X", Plain, "EditMenu"},
        {"EditCopy", "&Copy", "Cmd+C", Plain, "EditMenu"},
        {"EditPaste", "&Paste", "Cmd+V", Plain, "EditMenu"},
        {"EditClear", "&Delete", "", Plain, "EditMenu"},
        {"EditPreferences", "Preferences", "", Preferences, "EditMenu"},
        {"UntitledMenu0", "-", "", Separator, "EditMenu"},
        {"EditSelectAll", "Select &All", "Cmd+A", Plain, "EditMenu"},
        {"HelpMenu", "Help", "", TopMenu},
        {"HelpHelp", "&Help_Online", "Cmd+?", Plain, "HelpMenu"},
        {"HelpSetEmail", "Set Outgoing Email...", "", Plain, "HelpMenu"},
        {"HelpCheckForUpgrade", "Check For Upgrade", "", Plain, "HelpMenu"},
        {"HelpAboutVendrel", "About Vendrel", "", AppMenu, "HelpMenu"},
    };
    return rows;
}

MenuBar1::MenuBar1(QWidget *parent) : NamedMenuBar(items(), parent) {}
