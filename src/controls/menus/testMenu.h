#pragma once

#include "controls/menus/NamedMenuBar.h"

// The test-taking window's menu bar: File, Edit, Action (speech) and Help.
class testMenu : public NamedMenuBar
{
    Q_OBJECT
public:
    explicit testMenu(QWidget *parent = nullptr);

    // The bar's items in building order.
    static const QList<MenuItemSpec> &items();
    // Gives window a bar of its own; returns it for the window to register its handlers.
    static testMenu *install(QWidget *window) { return NamedMenuBar::install<testMenu>(window); }
};
