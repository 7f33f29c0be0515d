#pragma once

#include "controls/VendrelWindow.h"

class QLabel;
class newCnvBtn;

// The small borderless window that ends a countdown game: the player's name,
// the points earned out of the points possible, the percentage and its grade.
// Finish, Return and Enter close it; it stores nothing.
class CDCResultsScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Shows the result over parent and returns once it has closed.
    static void showResult(QWidget *parent, const QString &name, const QString &result, double fraction);
    // The percentage of the fraction as shown: two decimals, at least two digits before the point.
    static QString percentText(double fraction);
    // The percentage text with the grade the preferences' scale gives the shown percentage.
    static QString averageText(double fraction);

    CDCResultsScrn(QWidget *parent, const QString &name, const QString &result, double fraction);

    QLabel *plNameFld() const;
    QLabel *Label2() const;
    QLabel *resultsFld() const;
    QLabel *Label4() const;
    QLabel *avgFld() const;
    newCnvBtn *closeBtn() const;

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;

private Q_SLOTS:
    void closeBtn_Open();
    void closeBtn_MouseUp();
};
