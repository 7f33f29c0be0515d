#pragma once

#include <QColor>
#include <QEventLoop>
#include <QLabel>
#include <QString>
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

// Shows the window (a modal one) and returns once it has closed and gone.
inline void showAndWait(QWidget *window)
{
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
}

} // namespace ScoresControls
