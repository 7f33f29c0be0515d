#pragma once

#include <QLabel>

// A question's web address shown as "Click to visit: " and the address, in
// link blue, hidden while there is none; a click opens it in the browser.
// Only web (http, https) and e-mail (mailto) addresses are opened.
class myURLLabel : public QLabel
{
    Q_OBJECT
public:
    explicit myURLLabel(QWidget *parent = nullptr);

    // Shows "Click to visit: " + address, or hides the label for an empty address.
    void setMyText(const QString &address);
    // Moves the label's top edge to top.
    void setMyTop(int top);
    // The address the label shows (its text after "Click to visit: ").
    QString address() const;
    // True for an address the label will hand to the browser.
    static bool isOpenable(const QString &address);
    // An empty label stays hidden, whoever shows it: it would only lie over the
    // controls near it and answer their clicks.
    void setVisible(bool visible) override;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool m_pressed = false;
};
