#pragma once

#include <QColor>
#include <QLabel>

#include <functional>

// A factory for the control table: a label that shows its text as plain text
// (names are outside text) in colour, aligned and, when asked, word-wrapped.
inline std::function<QWidget *(QWidget *)> rosterLabel(const QColor &colour, Qt::Alignment alignment,
                                                       bool wordWrap = false)
{
    return [=](QWidget *parent) -> QWidget * {
        auto *l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(alignment);
        l->setWordWrap(wordWrap);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
        return l;
    };
}
