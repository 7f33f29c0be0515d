#pragma once

#include "controls/menus/NamedMenuBar.h"

// The help window's menu bar: its File commands and the standard Edit menu.
class HelpBar : public NamedMenuBar
{
    Q_OBJECT
public:
    explicit HelpBar(QWidget *parent = nullptr);

    // The bar's items in building order.
    static const QList<MenuItemSpec> &items();
    // Gives window a bar of its own; returns it for the window to register its handlers.
    static HelpBar *install(QWidget *window) { return NamedMenuBar::install<HelpBar>(window); }
};
