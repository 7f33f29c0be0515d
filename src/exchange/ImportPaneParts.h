#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>

// What the import wizard's two panes are built of.
namespace ImportPaneParts {

// The purple of the panes' headings.
inline QColor headingColour()
{
    return QColor(170, 6, 161);
}

// A one-line label whose text cannot be selected.
inline QWidget *label(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// A button that Return and Escape never press.
inline QWidget *button(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace ImportPaneParts
