#pragma once

#include "controls/VendrelWindow.h"

class QLabel;
class QLineEdit;
class newCnvBtn;

// The grading scale: the lowest whole percentage of an A, a B, a C and a D,
// each with the range the four bounds give it. A bound is corrected when its
// field is left; "Set Scale" corrects all four from A down and stores them.
// It is the one way out: Escape and a close from the window manager store as
// it does.
class SetScaleScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Shows a new grading scale window over parent and returns once it has
    // closed: true when "Set Scale" stored the scale.
    static bool edit(QWidget *parent = nullptr);

    // The bound of field n (0 A ... 3 D) as its field's check makes it, given its
    // text and the text of the field above (ignored for A): a whole number,
    // below the bound above and no lower than the row's floor (50, 40, 30, 20).
    static qint64 checkedBound(int n, const QString &text, const QString &above);

    QLabel *StaticText1() const;
    QLabel *theGrFld(int index) const;
    QLineEdit *MyScaleFld(int index) const;
    QLabel *toFld(int index) const;
    QLabel *resultFld(int index) const;
    newCnvBtn *setScaleBtn() const;

protected:
    void paintContent(QPainter &g) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool canClose() override;
    void closed() override;

private Q_SLOTS:
    void setScaleBtn_Open();
    void setScaleBtn_MouseUp();

private:
    explicit SetScaleScrn(QWidget *parent);
    void setFlds();
    void MyScaleFld_LostFocus(int index);
    void readFlds();

    bool m_stored = false;
    bool *m_storedOut = nullptr;
};
