#pragma once

#include "controls/VendrelWindow.h"

#include <QList>

class PrintJob;
class QLabel;
class QPainter;
class newCnvBtn;
class printingLB;

// The class comparison: every class of the database side by side on one test,
// each with its number of counted takes and its average percentage drawn as a
// bar. Filled once when made; "Print" puts the same table on paper.
class classCompareScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Makes and shows a further comparison window for the test (quiz file name with ".vdr2").
    static classCompareScrn *open(const QString &testName);

    QString ccTestName;       // the test as received, extension included
    QList<qint64> ccAverages; // per class row: the class's average as a whole percentage

    QLabel *Label1() const;
    QLabel *testNameFld() const;
    printingLB *dataBox() const;
    newCnvBtn *printBtn() const;
    newCnvBtn *closeBtn() const;

    // Fills the list: one row per class with its count, its average into ccAverages.
    void SetData();
    // Prints the table; nothing when a dialog is cancelled.
    void hndlPrint();

protected:
    void paintContent(QPainter &g) override;
    void keyPressEvent(QKeyEvent *e) override;

private Q_SLOTS:
    void closeBtn_Open();
    void closeBtn_MouseUp();
    void printBtn_Open();
    void printBtn_MouseUp();

private:
    explicit classCompareScrn(const QString &testName);
    void dataBox_CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column);
    void printOneCopy(QPainter &g, PrintJob &job);
};
