#pragma once

#include "controls/VendrelWindow.h"

#include <QPointer>

class QEventLoop;
class QLabel;
class newCnvBtn;
class printingLB;

// The order in which give type 3 gives the current quiz's questions: one row
// per question and one per match group, dragged into order. "Set Order"
// (shown once a row was dragged) writes the order into the quiz's customOrder
// and closes; "Cancel" and the close box leave it as it was.
class customOrderScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // The open window, or a new one over parent built from gCurQuiz.
    static customOrderScrn *instance(QWidget *parent = nullptr);
    // Shows the window modally and returns once it has closed.
    void getCustomOrder();

    QLabel *Label1() const;
    printingLB *quesListLB() const;
    newCnvBtn *setBtn() const;
    newCnvBtn *closeBtn() const;

    // The question indices the rows are built from: the stored order, or quiz order when none is stored.
    static QList<qint64> createPlacementOrder(qint64 last);
    // Writes the rows, top to bottom, into the quiz as its custom order.
    void setCustomOrder();

    // True once a row was dragged.
    bool dragDirty = false;

protected:
    void paintContent(QPainter &g) override;
    void closed() override;

private:
    explicit customOrderScrn(QWidget *parent = nullptr);
    void quesListLB_Open();
    void quesListLB_DragReorderRows();

    QEventLoop *m_loop = nullptr;
    static QPointer<customOrderScrn> s_instance;
};
