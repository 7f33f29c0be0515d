#pragma once

#include <QWidget>

#include <array>

class Canvas;
class ControlTable;
class newCnvBtn;
class QPainter;

// The bar a question panel shows while a graded question is reviewed: "End
// Review", "Show Explanation" (a toggle whose caption is its only state) and the
// previous and next arrows. It decides nothing; each press becomes an event.
class revActionCtr : public QWidget
{
    Q_OBJECT
public:
    explicit revActionCtr(QWidget *parent = nullptr);

    newCnvBtn *endRevBtn() const;
    newCnvBtn *showExplBtn() const;
    Canvas *prevRevBtn() const;
    Canvas *nextRevBtn() const;

    // Shows or hides the explanation button; its caption stays.
    void setExplBtn(bool visible);
    // Shows or hides the previous arrow.
    void setPrevBtn(bool visible);

    // Element 0 the previous arrow, 1 the next: true while the button pressed on it is held.
    std::array<bool, 2> isArrowPressed{false, false};

Q_SIGNALS:
    void endRevClicked();
    void showExplClicked(const QString &action);
    void nextRevClicked();
    void prevRevClicked();

private Q_SLOTS:
    void endRevBtn_Open();
    void endRevBtn_MouseUp(int x, int y);
    void showExplBtn_Open();
    void showExplBtn_MouseUp(int x, int y);
    void prevRevBtn_Paint(QPainter &g);
    void prevRevBtn_MouseDown(int x, int y);
    void prevRevBtn_MouseUp(int x, int y);
    void nextRevBtn_Paint(QPainter &g);
    void nextRevBtn_MouseDown(int x, int y);
    void nextRevBtn_MouseUp(int x, int y);

private:
    void paintArrow(QPainter &g, Canvas *arrow, int index, const QString &picture);
    void pressArrow(Canvas *arrow, int index, bool down);

    ControlTable *m_controls;
};
