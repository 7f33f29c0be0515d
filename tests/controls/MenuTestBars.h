/*
 * Links the class names of six menu bars to their install functions, so that a test can hold a
 * bar's name as plain data and still put that bar on a window.
 */
#pragma once

#include "controls/menus/AdminBar.h"
#include "controls/menus/CreateMenu.h"
#include "controls/menus/HelpBar.h"
#include "controls/menus/MenuBar1.h"
#include "controls/menus/testMenu.h"
#include "controls/menus/viewMenuBar.h"

#include <QString>
#include <QWidget>

// Installs the bar of that class name on window (nullptr for an unknown name).
inline NamedMenuBar *installBar(const QString &bar, QWidget *window)
{
    if (bar == u"MenuBar1")
        return MenuBar1::install(window);
    if (bar == u"CreateMenu")
        return CreateMenu::install(window);
    if (bar == u"testMenu")
        return testMenu::install(window);
    if (bar == u"AdminBar")
        return AdminBar::install(window);
    if (bar == u"HelpBar")
        return HelpBar::install(window);
    if (bar == u"viewMenuBar")
        return viewMenuBar::install(window);
    return nullptr;
}

// Each name here needs its branch in installBar, which returns nullptr for a name it does not
// list.
inline const QStringList &allBars()
{
    static const QStringList bars = {"MenuBar1", "CreateMenu", "testMenu", "AdminBar", "HelpBar", "viewMenuBar"};
    return bars;
}
