#pragma once

#include "controls/menus/NamedMenuBar.h"

// The media attachment window's menu bar: Close and Quit, and the Edit menu
// whose Paste takes a picture.
class viewMenuBar : public NamedMenuBar
{
    Q_OBJECT
public:
    explicit viewMenuBar(QWidget *parent = nullptr);

    // The bar's items in building order.
    static const QList<MenuItemSpec> &items();
    // Gives window a bar of its own; returns it for the window to register its handlers.
    static viewMenuBar *install(QWidget *window) { return NamedMenuBar::install<viewMenuBar>(window); }
};
