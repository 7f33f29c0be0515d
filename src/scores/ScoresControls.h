#pragma once

#include "controls/printingLB.h"
#include "platform/Resources.h"

#include <QColor>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Control makers and names the score windows share.
namespace ScoresControls {

// The object name of member index of a control set ("optBox" 3: "optBox3").
inline QString memberName(const char *set, int index)
{
    return QString::fromLatin1(set) + QString::number(index);
}

// A maker of plain-text labels in colour, aligned as given.
inline std::function<QWidget *(QWidget *)> makeLabel(Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
                                                     QColor colour = Qt::black, bool italic = false)
{
    return [=](QWidget *parent) -> QWidget * {
        auto *label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(align);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
        if (italic) {
            QFont f = label->font();
            f.setItalic(true);
            label->setFont(f);
        }
        return label;
    };
}

// A maker of the score windows' lists: headings shown, fixed columns of the given
// widths ("50%,50%"), no horizontal scroll bar, the given selection.
inline std::function<QWidget *(QWidget *)> makeList(const QStringList &headings, const QString &widths,
                                                    QAbstractItemView::SelectionMode selection)
{
    return [=](QWidget *parent) -> QWidget * {
        auto *list = new printingLB(parent);
        list->setColumnCount(int(headings.size()));
        for (int c = 0; c < headings.size(); ++c)
            list->setHeading(c, headings.at(c));
        list->setColumnWidths(widths);
        list->setSelectionMode(selection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->header()->setSectionsMovable(false);
        list->header()->setSectionResizeMode(QHeaderView::Fixed);
        return list;
    };
}

// Paints the score windows' background over an area of that size: the gray
// picture stretched, a band of the name-button picture along the top edge.
inline void paintBackground(QPainter &g, QSize size)
{
    const QRect whole(QPoint(0, 0), size);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage gray = Resources::picture(QStringLiteral("CustomGrayBkg"));
    g.drawImage(whole, gray, gray.rect());
    const QImage band = Resources::picture(QStringLiteral("NameBtnBkg"));
    g.drawImage(QRect(0, 0, whole.width(), 4), band, QRect(0, 22, band.width(), 4));
}

// Shows the window (a modal one) and returns once it has closed and gone.
inline void showAndWait(QWidget *window)
{
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
}

} // namespace ScoresControls
