#pragma once

#include "controls/printingLB.h"
#include "platform/Prompter.h"
#include "platform/Resources.h"

#include <QColor>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextEdit>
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

// A maker of lists with a heading row, one selection at most, fixed columns of these
// widths in pixels in a list listWidth wide (0: the widths' sum), and headings that
// sort nothing until the caller turns sorting on.
inline std::function<QWidget *(QWidget *)> fixedList(QStringList headings, QList<int> widths, int listWidth = 0)
{
    return [=](QWidget *parent) -> QWidget * {
        auto *list = new printingLB(parent);
        list->setColumnCount(int(headings.size()));
        for (int c = 0; c < headings.size(); ++c)
            list->setHeading(c, headings.at(c));
        int whole = listWidth;
        if (whole <= 0)
            for (int w : widths)
                whole += w;
        QStringList parts;
        for (int w : widths)
            parts << QString::number(100.0 * w / (whole - 2), 'f', 2) + QLatin1Char('%');
        list->setColumnWidths(parts.join(u','));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setSortingEnabled(false);
        list->header()->setSectionsMovable(false);
        list->header()->setSectionsClickable(false);
        list->header()->setSectionResizeMode(QHeaderView::Fixed);
        list->setDragEnabled(false);
        return list;
    };
}

// Gives a control text of one colour, in its labels and in its fields alike.
inline void textColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

// Makes f a read-only one-line field, black on white, aligned as given; returns it.
inline QWidget *valueField(QLineEdit *f, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    f->setReadOnly(true);
    f->setAlignment(align);
    QPalette p = f->palette();
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    f->setPalette(p);
    return f;
}

// A maker of text areas, black on white, without a horizontal scroll bar: styled
// or plain, with a vertical scroll bar or none, read-only unless editable.
inline std::function<QWidget *(QWidget *)> textArea(bool rich, bool scrolls, bool editable = false)
{
    return [=](QWidget *parent) -> QWidget * {
        auto *t = new QTextEdit(parent);
        t->setAcceptRichText(rich);
        t->setReadOnly(!editable);
        t->setTabChangesFocus(true);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        QPalette p = t->palette();
        p.setColor(QPalette::Text, Qt::black);
        p.setColor(QPalette::Base, Qt::white);
        t->setPalette(p);
        return t;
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

// Asks whether to delete scores, with message as the question: true only for "Delete";
// "Cancel" (the default), Escape and the close box keep them.
inline bool askDeleteScores(const QString &message)
{
    Prompter::Question q;
    q.message = message;
    q.explanation = QStringLiteral("Click 'Cancel' to leave the score. ");
    q.caution = true;
    q.action = QStringLiteral("Cancel");
    q.alternate = QStringLiteral("Delete");
    q.escape = Prompter::Action;
    return Prompter::instance().ask(q) == Prompter::Alternate;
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
