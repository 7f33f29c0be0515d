/*
 * Lets the teacher drag the current quiz's questions into a custom order and stores that order in
 * the quiz. The list is filled from the stored order, or from the natural one if none is stored,
 * with a whole match group on a single row so that it moves as one. Rows show numbers from 1,
 * while the stored order counts from 0, so the number is shifted on the way in and back on the way
 * out. The first drag reveals the set button, which reads the rows from top to bottom into the
 * quiz; cancelling stores nothing. The constructor fills the list, and getCustomOrder then waits
 * until closed ends the loop.
 */
#include "editor/customOrderScrn.h"

#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "maintenance/ModalRun.h"
#include "model/NumberText.h"
#include "model/vdrQuiz.h"
#include "panels/PanelPictures.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>

#include <optional>

using namespace Globals;

// A QPointer turns null by itself when the window is deleted, so no stale address is left here for
// the next call.
QPointer<customOrderScrn> customOrderScrn::s_instance;

namespace {
constexpr int kNumberCol = 0;
constexpr quint8 kMatchKind = 2;

QWidget *makeOrderList(QWidget *parent)
{
    auto *list = new printingLB(parent);
    list->setColumnCount(2);
    list->setColumnWidths(QStringLiteral("12%, 88%"));
    list->setHeaderLabels({QStringLiteral("Orig #"), QStringLiteral("Question")});
    list->header()->setSectionsMovable(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells must stay as they were built, because setCustomOrder reads the numbers back out of
    // their text.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragReorder(true);
    return list;
}

// The rows of a placement order: a question's number and text, or a match group's
// first and last numbers; nothing when the order does not fit the quiz.
std::optional<QList<QStringList>> orderRows(const vdrQuiz &quiz, const QList<qint64> &order)
{
    const qint64 last = quiz.getTotalQs();
    QList<QStringList> rows;
    // Here i counts places in the order, not question numbers, and a match group moves it on by
    // several. With questions 0 to 2 forming a group, the order 3, 0, 1, 2, 4 gives the rows "4",
    // "1-3" and "5".
    for (qint64 i = 0; i <= last; ++i) {
        // An order with fewer places than the quiz has questions is refused, such as four entries
        // for five questions.
        if (i >= order.size())
            return std::nullopt;
        const qint64 q = order.at(i);
        if (q < 0 || q > last)
            return std::nullopt;
        if (quiz.getType(q) != kMatchKind) {
            rows.append({QString::number(q + 1), quiz.getQuizFldTextByIndex(q, 0, true)});
            continue;
        }
        // A group runs on to its "Last Match" item.
        qint64 end = -1;
        // The search starts at the place after the group's first item. Running out of places ends
        // it with no result, so a group lacking its closing marker cannot loop forever.
        while (end < 0) {
            ++i;
            if (i >= order.size())
                return std::nullopt;
            const qint64 item = order.at(i);
            if (item < 0 || item > last)
                return std::nullopt;
            if (vdrQuiz::isMatchMarker(quiz.getQuizFldTextByIndex(item, 3, false), false))
                end = item;
        }
        rows.append({QString::number(q + 1) + u'-' + QString::number(end + 1), QStringLiteral("[Match Group]")});
    }
    return rows;
}
} // namespace

customOrderScrn *customOrderScrn::instance(QWidget *parent)
{
    return oneAtATime(s_instance, [parent] { return new customOrderScrn(parent); });
}

customOrderScrn::customOrderScrn(QWidget *parent)
    : VendrelWindow(
          "customOrderScrn",
          [] {
              Frame f;
              f.kind = Kind::Modal;
              f.title = QStringLiteral("Set Custom Give Order");
              f.size = QSize(600, 520);
              f.minSize = QSize(400, 300);
              f.minimiseBox = f.maximiseBox = false;
              return f;
          }(),
          parent)
{
    buildControls({
        {"Label1", ControlMakers::label(Qt::AlignLeft), QRect(20, 12, 560, 22), Lock::TopLeft,
         QStringLiteral("Drag to reorder questions."), 12},
        {"quesListLB", makeOrderList, QRect(20, 40, 560, 412), Lock::All},
        {"setBtn", make<newCnvBtn>(), QRect(460, 472, 120, 29), Lock::Right | Lock::Bottom, QString(), 0, false, false},
        {"closeBtn", make<newCnvBtn>(), QRect(20, 472, 120, 29), Lock::Left | Lock::Bottom},
    });
    setBtn()->setCaption(QStringLiteral("Set Order"), true, 0, false);
    closeBtn()->setCaption(QStringLiteral("Cancel"), false, 0, false);
    connect(quesListLB(), &printingLB::DragReorderRows, this, &customOrderScrn::quesListLB_DragReorderRows);
    connect(setBtn(), &newCnvBtn::MouseUp, this, [this] {
        setBtn()->hndlMouseUp();
        setCustomOrder();
        close();
    });
    connect(closeBtn(), &newCnvBtn::MouseUp, this, [this] {
        closeBtn()->hndlMouseUp();
        close();
    });
    // Has to follow buildControls, which creates the list that is filled here.
    quesListLB_Open();
}

QLabel *customOrderScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
printingLB *customOrderScrn::quesListLB() const
{
    return control<printingLB>(QStringLiteral("quesListLB"));
}
newCnvBtn *customOrderScrn::setBtn() const
{
    return control<newCnvBtn>(QStringLiteral("setBtn"));
}
newCnvBtn *customOrderScrn::closeBtn() const
{
    return control<newCnvBtn>(QStringLiteral("closeBtn"));
}

// Returns question indexes from 0 in the order they are to be given. Without a stored order, a
// last of 3 yields 0, 1, 2, 3. Stored pieces are text, and one without a leading number becomes 0;
// whether the result fits the quiz is left to orderRows.
QList<qint64> customOrderScrn::createPlacementOrder(qint64 last)
{
    QList<qint64> order;
    if (!gCurQuiz || gCurQuiz->myParams.customOrder.isEmpty()) {
        for (qint64 q = 0; q <= last; ++q)
            order.append(q);
        return order;
    }
    for (const QString &piece : gCurQuiz->getCustomOrder())
        order.append(NumberText::leadingIntegerOr0(piece));
    return order;
}

void customOrderScrn::quesListLB_Open()
{
    if (!gCurQuiz)
        return;
    const std::optional<QList<QStringList>> rows = orderRows(*gCurQuiz, createPlacementOrder(gCurQuiz->getTotalQs()));
    if (!rows) {
        // Emptying the stored order makes createPlacementOrder fall back to the natural one the
        // next time the window is built. This window's list stays empty.
        gCurQuiz->setCustomOrder({});
        gShowMsg(true, QStringLiteral("There was an error displaying the test questions."),
                 QStringLiteral("The custom order has been set to empty. You can try again."));
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const QStringList &cells : *rows) {
        QTreeWidgetItem *row = printingLB::NewRow(cells);
        row->setTextAlignment(kNumberCol, Qt::AlignCenter);
        items.append(row);
    }
    quesListLB()->AddRows(items);
}

// Only the first drag has work to do. Until then the set button stays hidden, so an untouched list
// cannot be stored as a custom order.
void customOrderScrn::quesListLB_DragReorderRows()
{
    if (dragDirty)
        return;
    dragDirty = true;
    setBtn()->setVisible(true);
}

void customOrderScrn::setCustomOrder()
{
    if (!gCurQuiz)
        return;
    QStringList order;
    for (int r = 0; r < quesListLB()->ListCount(); ++r) {
        const QString cell = quesListLB()->Cell(r, kNumberCol);
        const QStringList ends = cell.split(u'-');
        const qint64 first = NumberText::leadingIntegerOr0(ends.at(0));
        // A group row is spread out again into its separate questions: "4-6" stores 3, 4 and 5. A
        // row with a single number has no second part, so the loop runs once and "7" stores 6.
        const qint64 lastOne = ends.size() > 1 ? NumberText::leadingIntegerOr0(ends.at(1)) : first;
        for (qint64 j = first; j <= lastOne; ++j)
            order.append(QString::number(j - 1));
    }
    gCurQuiz->setCustomOrder(order);
}

// m_loop is handed over so that closed can reach the loop this call waits on.
void customOrderScrn::getCustomOrder()
{
    ModalRun::showAndWait(this, m_loop);
}

void customOrderScrn::closed()
{
    // The window can also close when nobody is waiting in getCustomOrder, and then there is no
    // loop to end.
    if (m_loop)
        m_loop->quit();
}

void customOrderScrn::paintContent(QPainter &g)
{
    g.drawImage(content()->rect(), PanelPictures::picture(QStringLiteral("CustomGreenBkg")));
}
