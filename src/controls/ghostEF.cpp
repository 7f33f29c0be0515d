/*
 * Switches one line edit between a grey placeholder and a black value, with setToValue telling
 * which of the two the text is, so that taking the focus either empties the field or selects its
 * value.
 */
#include "controls/ghostEF.h"

#include <QTimer>

ghostEF::ghostEF(QWidget *parent) : QLineEdit(parent) {}

void ghostEF::setTextColor(QColor c)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, c);
    setPalette(p);
}

void ghostEF::setMyText(const QString &text, const QString &placeholder)
{
    if (!text.isEmpty()) {
        setTextColor(Qt::black);
        setText(text);
        setToValue = true;
    } else if (!placeholder.isEmpty()) {
        setTextColor(QColor(0xCC, 0xCC, 0xCC));
        setText(placeholder);
        setToValue = false;
    } else {
        clear();
    }
}

void ghostEF::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (!setToValue) {
        clear();
        setTextColor(Qt::black);
        return;
    }
    selectAll();
    // A click that brought the focus would place the caret after this; select again once it has.
    QTimer::singleShot(0, this, [this] {
        // The focus may have moved on before the timer fires.
        if (hasFocus() && setToValue)
            selectAll();
    });
}

void ghostEF::keyPressEvent(QKeyEvent *e)
{
    setToValue = true;
    // Typing c after ab reports 2, the length before the base class inserts it.
    Q_EMIT myTextChanged(text().size());
    QLineEdit::keyPressEvent(e);
}
