#pragma once

// One row of a menu bar's item table. A bar is its rows in building order:
// each top menu comes before its items, each submenu before its children.
struct MenuItemSpec
{
    enum Role {
        TopMenu,     // a menu on the bar itself
        Plain,       // an ordinary command
        Separator,   // a dividing line (caption "-")
        Submenu,     // an item under a top menu that holds items of its own
        Quit,        // quits the program when no handler takes it
        Preferences, // the preferences command
        AppMenu      // a command other desktops move to the application menu
    };

    const char *name;     // identifier within the bar; handlers register under it
    const char *caption;  // "&" marks the mnemonic
    const char *shortcut; // "Cmd+", optional "Shift+" or "Alt+", then one character; "" for none
    Role role = Plain;
    const char *parent = ""; // the top menu or submenu the item is appended to
    bool autoEnable = true;  // enabled whenever it can run, without the window's enabling pass
};
