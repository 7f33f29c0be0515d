#pragma once

#include "controls/menus/NamedMenuBar.h"

#include <QStringList>

#include <functional>

// The quiz editor's menu bar (File, Edit, Control, Help), also installed by the
// find window and the import wizard. Its Open Recent submenu lists the recent
// quizzes, the same in every window that shows the bar.
class CreateMenu : public NamedMenuBar
{
    Q_OBJECT
public:
    explicit CreateMenu(QWidget *parent = nullptr);
    ~CreateMenu() override;

    // The bar's items in building order.
    static const QList<MenuItemSpec> &items();
    // Gives window a bar of its own; returns it for the window to register its handlers.
    static CreateMenu *install(QWidget *window) { return NamedMenuBar::install<CreateMenu>(window); }

    // The caption of the last Open Recent entry, which asks to empty the list.
    static QString clearMenuCaption();
    // Refills Open Recent in every window that shows the bar from the recent quiz
    // names, most recent first: the oldest name at the top, the most recent last,
    // then "Clear Menu..."; an empty list leaves the submenu empty.
    static void setRecentFiles(const QStringList &mostRecentFirst);
    // The names Open Recent lists, most recent first.
    static QStringList recentFiles();
    // The quiz editor's handler: an entry hands it its name ("Clear Menu..." for the last).
    static void setOpenRecentHandler(std::function<void(const QString &name)> handler);

private:
    void fillRecents();
};
