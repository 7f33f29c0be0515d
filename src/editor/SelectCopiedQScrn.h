#pragma once

#include "controls/VendrelWindow.h"

#include <QStringList>

class QEventLoop;
class QLabel;
class newCnvBtn;
class printingLB;

// "Select Question": the small modal window in which the author picks which of
// several copied questions the editor pastes. Each row shows a question copy
// file by its name (the start of the copied question's text) and stands for that
// file: two copies whose names read alike stay two rows and two files. A click on
// a row picks it at once; Cancel, Escape or closing the window picks nothing.
class SelectCopiedQScrn : public VendrelWindow
{
    Q_OBJECT
public:
    // A new picker over owner (the editor), not yet shown; one per use.
    explicit SelectCopiedQScrn(QWidget *owner = nullptr);

    // What the paste command calls: shows the copy files (paths, in the order given)
    // and returns the path of the one the author clicked, or an empty text.
    static QString pickCopy(const QStringList &copyFiles, QWidget *owner = nullptr);

    // The file picked; empty until a row is clicked, and after Cancel.
    QString rtrnFile;

    QLabel *InstrLbl() const;
    printingLB *theQList() const;
    newCnvBtn *xCancelBtn() const;

    // One row per file (its name without ".xml"), shown modally; returns the picked file.
    QString getQuesTitle(const QStringList &copyFiles);
    // The row text that stands for a copy file.
    static QString rowText(const QString &copyFile);

protected:
    void paintContent(QPainter &g) override;
    void closed() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void theQList_CellClick(int row);
    void xCancelBtn_MouseUp();
    void cancelPick();

    QEventLoop *m_wait = nullptr;
};
