#pragma once

#include "controls/menus/NamedMenuBar.h"

// The main menu bar: File, Edit and Help, installed by the start, names,
// preferences, printed-document and countdown windows.
class MenuBar1 : public NamedMenuBar
{
    Q_OBJECT
public:
    explicit MenuBar1(QWidget *parent = nullptr);

    // The bar's items in building order.
    static const QList<MenuItemSpec> &items();
    // Gives window a bar of its own; returns it for the window to register its handlers.
    static MenuBar1 *install(QWidget *window) { return NamedMenuBar::install<MenuBar1>(window); }
};
