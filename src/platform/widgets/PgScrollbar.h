#pragma once

#include <QScrollBar>

// A scroll bar a window hands to its paged text control, which then places,
// sizes and ranges it. It starts at 0 in 0 to 100, steps 1 and 20, and moves
// the view when it is let go, not while it is dragged.
class PgScrollbar : public QScrollBar
{
    Q_OBJECT
public:
    explicit PgScrollbar(Qt::Orientation orientation, QWidget *parent = nullptr);
};
