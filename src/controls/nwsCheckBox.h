#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

// The program's check box: a ticked or empty box picture with a caption. Boxes
// tied into a group act as one exclusive choice: clicking an unchecked member
// checks it and clears the others; a checked member ignores clicks.
class nwsCheckBox : public QWidget
{
    Q_OBJECT
public:
    explicit nwsCheckBox(QWidget *parent = nullptr);

    QImage myValuePict;
    QImage myUnselPict;
    // The other members of this box's group (never the box itself).
    QList<nwsCheckBox *> myGroup;
    // How many entries of myGroup belong to the group; 0 or less: no group.
    qint64 groupTotal = 0;
    QString myText;
    bool value = false;

Q_SIGNALS:
    // Raised once, when the box first shows, with its pictures in place.
    void Open();
    // Raised after a click has changed value (and the group's values).
    void MouseUp();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    bool m_opened = false;
    bool m_pressAccepted = false;
};
