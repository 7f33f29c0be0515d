/*
 * Supplies the File and Edit rows of the help window's bar to NamedMenuBar, which builds the menus
 * and runs the commands.
 */
#include "controls/menus/HelpBar.h"

const QList<MenuItemSpec> &HelpBar::items()
{
    using enum MenuItemSpec::Role;
    // The Edit commands use names NamedMenuBar knows, so a focused text field can carry them out
    // without a handler; the File commands other than Quit are disabled by default until one is
    // registered.
    static const QList<MenuItemSpec> rows = {
        {"FileMenu", "&File", "", TopMenu},
        {"FileClose", "&Close", "Cmd+W", Plain, "FileMenu"},
        {"FileOpenInDefaultBrowser", "Open In Default Browser", "Cmd+O", Plain, "FileMenu"},
        {"FilePageSetup", "Page &Setup", "Cmd+Shift+P", Plain, "FileMenu"},
        {"FilePrint", "&Print", "Cmd+P", Plain, "FileMenu"},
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
    };
    return rows;
}

HelpBar::HelpBar(QWidget *parent) : NamedMenuBar(items(), parent) {}
