/*
 * Builds closures that create a configured label or line edit for whichever parent they are later
 * given, and shrinks a label's font to fit. The closures capture their settings by value, so they
 * can outlive the call that made them.
 */
#include "controls/ControlMakers.h"
#include "platform/Fonts.h"

#include <QLabel>
#include <QLineEdit>

namespace ControlMakers {

std::function<QWidget *(QWidget *)> label(Qt::Alignment align, QColor color, bool wrap)
{
    return [=](QWidget *parent) -> QWidget * {
        auto *l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        // The vertical flag is added here, so align should carry only the horizontal part.
        l->setAlignment(align | (wrap ? Qt::AlignTop : Qt::AlignVCenter));
        l->setWordWrap(wrap);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        l->setFocusPolicy(Qt::NoFocus);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
        return l;
    };
}

std::function<QWidget *(QWidget *)> field(bool password)
{
    return [=](QWidget *parent) -> QWidget * {
        auto *f = new QLineEdit(parent);
        if (password)
            f->setEchoMode(QLineEdit::Password);
        QPalette p = f->palette();
        p.setColor(QPalette::Text, Qt::black);
        p.setColor(QPalette::Base, Qt::white);
        f->setPalette(p);
        return f;
    };
}

void fitText(QWidget *w)
{
    auto *l = qobject_cast<QLabel *>(w);
    if (!l)
        return;
    QFont f = l->font();
    // Measures against the label's current width, so set its geometry first; stops at size 6 even
    // if the text is still too wide.
    while (Fonts::size(f) > 6 && QFontMetrics(f).horizontalAdvance(l->text()) > l->width())
        Fonts::setSize(f, Fonts::size(f) - 1);
    l->setFont(f);
}

} // namespace ControlMakers
