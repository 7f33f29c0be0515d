#pragma once

#include <QLineEdit>

// A one-line field that shows a grey placeholder while it holds no value,
// empties itself when it takes the focus with the placeholder showing, selects
// its whole value when it takes the focus with one, and reports every key.
class ghostEF : public QLineEdit
{
    Q_OBJECT
public:
    explicit ghostEF(QWidget *parent = nullptr);

    // True when the text is a value (given or typed), false while it shows the placeholder or was emptied.
    bool setToValue = false;

    // A non-empty text shows in black as the value; an empty one shows the
    // placeholder in grey; both empty only empty the field.
    void setMyText(const QString &text, const QString &placeholder);

Q_SIGNALS:
    // Raised for every key that goes down, before it takes effect, with the text's length then.
    void myTextChanged(qint64 length);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void setTextColor(QColor c);
};
