#pragma once

#include <QWidget>

class ControlTable;
class QLabel;
class QPushButton;

// The import wizard's first pane: tells the teacher to drop a plain-text or RTF
// file on the text area below, or to open one, or to give up. It only reports
// its two buttons; the window does the work.
class importStartCtr : public QWidget
{
    Q_OBJECT
public:
    explicit importStartCtr(QWidget *parent = nullptr);

    QLabel *Label1() const;
    QLabel *Label2() const;
    QPushButton *OpenBtn() const;
    QLabel *Label3() const;
    QPushButton *cancelBtn() const;
    QLabel *Label4() const;

Q_SIGNALS:
    // Open was pressed.
    void openSelected();
    // Cancel was pressed.
    void cancelSelected();

private:
    ControlTable *m_controls;
};
