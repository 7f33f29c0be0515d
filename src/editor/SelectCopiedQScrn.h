#pragma once

#include "controls/VendrelWindow.h"

class QEventLoop;
class QLabel;
class newCnvBtn;
class printingLB;

// The copied-question picker: which of several waiting question copies the
// editor pastes. A click on a row picks it at once; Cancel picks nothing.
class SelectCopiedQScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // Shows the names as rows, in order, in a new picker; returns the row clicked, or
    // an empty text for Cancel (or a window closed any other way).
    static QString getQuesTitle(const QStringList &titles);

    QString rtrnTitle;

    QLabel *InstrLbl() const;
    printingLB *theQList() const;
    newCnvBtn *xCancelBtn() const;

protected:
    void paintContent(QPainter &g) override;
    void closed() override;

private:
    SelectCopiedQScrn();
    void xCancelBtn_MouseUp();

    QEventLoop *m_loop = nullptr;
};
