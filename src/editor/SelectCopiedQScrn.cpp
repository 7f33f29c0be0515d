#include "editor/SelectCopiedQScrn.h"

#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "editor/DialogBackground.h"
#include "maintenance/ModalRun.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTreeWidgetItem>

QString SelectCopiedQScrn::getQuesTitle(const QStringList &titles)
{
    QPointer<SelectCopiedQScrn> w = new SelectCopiedQScrn;
    for (const QString &title : titles)
        w->theQList()->AddRow({title});
    ModalRun::showAndWait(w, w->m_loop);
    return w ? w->rtrnTitle : QString();
}

SelectCopiedQScrn::SelectCopiedQScrn()
    : VendrelWindow("SelectCopiedQScrn", [] {
          Frame f;
          f.kind = Kind::Sheet;
          f.title = QStringLiteral("Select Question");
          f.size = QSize(360, 344);
          f.minimiseBox = false;
          f.maximiseBox = false;
          return f;
      }())
{
    buildControls({
        {"InstrLbl", ControlMakers::label(Qt::AlignLeft, QColor(255, 10, 6)), QRect(30, 35, 300, 20), Lock::TopLeft,
         QStringLiteral("Select the question to be pasted")},
        {"theQList", make<printingLB>(), QRect(30, 64, 300, 200)},
        {"xCancelBtn", make<newCnvBtn>(), QRect(120, 295, 120, 29)},
    });
    printingLB *list = theQList();
    list->setColumnCount(1);
    list->header()->hide();
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only a click picks: moving the selection with the keys does not.
    connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *row) {
        rtrnTitle = row->text(0);
        close();
    });
    connect(xCancelBtn(), &newCnvBtn::Open, this,
            [this] { xCancelBtn()->setCaption(QStringLiteral("Cancel"), false, 0, false); });
    connect(xCancelBtn(), &newCnvBtn::MouseUp, this, [this](int, int) { xCancelBtn_MouseUp(); });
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

void SelectCopiedQScrn::xCancelBtn_MouseUp()
{
    xCancelBtn()->hndlMouseUp();
    rtrnTitle.clear();
    close();
}

void SelectCopiedQScrn::paintContent(QPainter &g)
{
    paintDialogBackground(g, content());
}

void SelectCopiedQScrn::closed()
{
    if (m_loop)
        m_loop->quit();
}
