/*
 * Runs a one-shot choice among question copy files and hands the chosen path back to the caller.
 * pickCopy builds the window, and getQuesTitle fills the list, then blocks in
 * ModalRun::showAndWait until closed() quits the loop held in m_wait. A row click puts its path in
 * rtrnFile before closing, while Cancel and Escape clear rtrnFile first, so an empty result means
 * that nothing was picked.
 */
#include "editor/SelectCopiedQScrn.h"

#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "maintenance/ModalRun.h"
#include "panels/PanelPictures.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {
QWidget *copiesList(QWidget *parent)
{
    auto *lb = new printingLB(parent);
    lb->setColumnCount(1);
    lb->setHeaderHidden(true);
    lb->setRootIsDecorated(false);
    lb->setSelectionMode(QAbstractItemView::SingleSelection);
    lb->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return lb;
}
} // namespace

SelectCopiedQScrn::SelectCopiedQScrn(QWidget *owner)
    : VendrelWindow(
          "SelectCopiedQScrn",
          [owner] {
              // With an owner the window is a sheet over it; without one it is a free-standing
              // modal window.
              Frame f{owner ? Kind::Sheet : Kind::Modal, QStringLiteral("Select Question"), QSize(360, 344)};
              f.minimiseBox = f.maximiseBox = false;
              return f;
          }(),
          owner)
{
    buildControls({
        // A darker red than the pure one, which cannot reach 4.5 : 1 on any light ground.
        {"InstrLbl", ControlMakers::label(Qt::AlignLeft, QColor(204, 8, 5)), QRect(30, 35, 300, 20), Lock::TopLeft,
         QStringLiteral("Select the question to be pasted")},
        {"theQList", copiesList, QRect(30, 64, 300, 200)},
        {"xCancelBtn", make<newCnvBtn>(), QRect(120, 295, 120, 29)},
    });
    xCancelBtn()->setCaption(QStringLiteral("Cancel"), false, 0, false);
    // Only a click picks: moving the selection with the keys does not.
    connect(theQList(), &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { theQList_CellClick(theQList()->indexOfTopLevelItem(item)); });
    connect(xCancelBtn(), &newCnvBtn::MouseUp, this, &SelectCopiedQScrn::xCancelBtn_MouseUp);
}

QString SelectCopiedQScrn::pickCopy(const QStringList &copyFiles, QWidget *owner)
{
    QPointer<SelectCopiedQScrn> w = new SelectCopiedQScrn(owner);
    return w->getQuesTitle(copyFiles);
}

QLabel *SelectCopiedQScrn::InstrLbl() const
{
    return control<QLabel>(QStringLiteral("InstrLbl"));
}
printingLB *SelectCopiedQScrn::theQList() const
{
    return control<printingLB>(QStringLiteral("theQList"));
}
newCnvBtn *SelectCopiedQScrn::xCancelBtn() const
{
    return control<newCnvBtn>(QStringLiteral("xCancelBtn"));
}

QString SelectCopiedQScrn::rowText(const QString &copyFile)
{
    return Globals::gRemoveSuffix(QFileInfo(copyFile).fileName(), QStringLiteral(".xml"));
}

QString SelectCopiedQScrn::getQuesTitle(const QStringList &copyFiles)
{
    for (const QString &file : copyFiles) {
        theQList()->AddRow({rowText(file)});
        // The row just added is the last one, so with three rows its index is 2. The tag keeps the
        // full path, which the visible text has lost.
        theQList()->setRowTag(theQList()->ListCount() - 1, file);
    }
    // The window deletes itself once closed: the answer is read while it is still there.
    QPointer<SelectCopiedQScrn> self(this);
    ModalRun::showAndWait(this, m_wait);
    // A window destroyed during the wait leaves self null, and the caller gets the same empty text
    // as after Cancel.
    return self ? self->rtrnFile : QString();
}

void SelectCopiedQScrn::theQList_CellClick(int row)
{
    const QVariant tag = theQList()->RowTag(row);
    // A row with no tag stands for no file, so the click is ignored and the window stays open.
    if (!tag.isValid())
        return;
    // The path must be in place before close(), because getQuesTitle reads it as soon as the wait
    // ends.
    rtrnFile = tag.toString();
    close();
}

void SelectCopiedQScrn::xCancelBtn_MouseUp()
{
    xCancelBtn()->hndlMouseUp();
    cancelPick();
}

void SelectCopiedQScrn::cancelPick()
{
    rtrnFile.clear();
    close();
}

void SelectCopiedQScrn::keyPressEvent(QKeyEvent *e)
{
    // Escape is taken here rather than left to the base class, so that it clears the pick just as
    // Cancel does.
    if (e->key() == Qt::Key_Escape) {
        cancelPick();
        return;
    }
    VendrelWindow::keyPressEvent(e);
}

void SelectCopiedQScrn::closed()
{
    // m_wait starts null and is handed out only by getQuesTitle; a window closed without that wait
    // has no loop to quit.
    if (m_wait)
        m_wait->quit();
}

void SelectCopiedQScrn::paintContent(QPainter &g)
{
    const QImage bkg = PanelPictures::picture(QStringLiteral("PlatnBkgNew"));
    if (!bkg.isNull())
        g.drawImage(QRect(QPoint(0, 0), content()->size()), bkg);
}
