#pragma once

#include <QWidget>

class Canvas;
class ControlTable;
class QLabel;
class QLineEdit;

// Steps through the media attached to a question: "Attached Media" over a
// read-only "2 of 5" field between a left and a right arrow. The host says what
// to show with setMyDisplay and hears of arrow clicks through its events.
class Prev_NextCtr : public QWidget
{
    Q_OBJECT
public:
    explicit Prev_NextCtr(QWidget *parent = nullptr);

    Canvas *prevArrowCnv() const;
    Canvas *nextArrowCnv() const;
    QLineEdit *displayFld() const;
    QLabel *promptTxt() const;

    // Shows "current of total"; each arrow shows only while there is an item its way.
    void setMyDisplay(qint64 total, qint64 current);

Q_SIGNALS:
    void prevClicked();
    void nextClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void prevArrowCnv_MouseUp(int x, int y);
    void prevArrowCnv_Paint(QPainter &g);
    void nextArrowCnv_MouseUp(int x, int y);
    void nextArrowCnv_Paint(QPainter &g);
    void displayFld_SelChange();
    void displayFld_GotFocus();

private:
    ControlTable *m_controls;
};
