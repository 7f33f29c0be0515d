#pragma once

#include "controls/menus/NamedMenuBar.h"

// The score windows' menu bar: File, Edit and Help.
class AdminBar : public NamedMenuBar
{
    Q_OBJECT
public:
    explicit AdminBar(QWidget *parent = nullptr);

    // The bar's items in building order.
    static const QList<MenuItemSpec> &items();
    // Gives window a bar of its own; returns it for the window to register its handlers.
    static AdminBar *install(QWidget *window) { return NamedMenuBar::install<AdminBar>(window); }
};
