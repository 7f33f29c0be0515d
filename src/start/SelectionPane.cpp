/*
 * Builds a pane with a heading over a one-column list and turns the list's raw events into two
 * calls that subclasses implement, rowChosen and rowEntered. The list's signals report a moved
 * selection and a double click; an event filter adds the Enter key and remembers which row was
 * selected before a mouse press. The click that follows compares that row with the present one, so
 * a click that moves the selection is not reported twice.
 */
#include "start/SelectionPane.h"
#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/printingLB.h"
#include "platform/Keys.h"
#include "platform/widgets/ControlTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

namespace {
const QColor kHeadingColor(0x41, 0x75, 0xBD);

std::function<QWidget *(QWidget *)> makeList()
{
    return [](QWidget *parent) -> QWidget * {
        auto *lb = new printingLB(parent);
        lb->setColumnCount(1);
        lb->setColumnWidths(QStringLiteral("100%"));
        lb->setHeaderHidden(true);
        lb->setSelectionMode(QAbstractItemView::SingleSelection);
        lb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lb->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        lb->setDragEnabled(false);
        lb->setTextElideMode(Qt::ElideRight);
        return lb;
    };
}
} // namespace

SelectionPane::SelectionPane(const char *paneName, const char *listName, const QString &heading, bool centred,
                             QWidget *parent)
    : QWidget(parent), m_listName(QString::fromLatin1(listName))
{
    setObjectName(QString::fromLatin1(paneName));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(400, 580);
    m_controls = new ControlTable(this, QSize(400, 580));
    m_controls->build({
        {"Label1", ControlMakers::label(centred ? Qt::AlignHCenter : Qt::AlignLeft, kHeadingColor),
         QRect(20, 10, 360, 24), Lock::TopLeft, heading, 18},
        {listName, makeList(), QRect(20, 50, 360, 520)},
    });
    // list() finds the control by its name, so the table must be built before this point.
    printingLB *lb = list();
    connect(lb, &QTreeWidget::itemSelectionChanged, this, &SelectionPane::list_Change);
    connect(lb, &QTreeWidget::itemClicked, this, &SelectionPane::list_Click);
    connect(lb, &QTreeWidget::itemDoubleClicked, this, &SelectionPane::list_DoubleClick);
    // Key presses reach the list itself and mouse events its viewport, so the filter is needed on
    // both.
    lb->installEventFilter(this);
    lb->viewport()->installEventFilter(this);
}

QLabel *SelectionPane::Label1() const
{
    return m_controls->require<QLabel>(QStringLiteral("Label1"));
}

printingLB *SelectionPane::list() const
{
    return m_controls->require<printingLB>(m_listName);
}

QTreeWidgetItem *SelectionPane::selectedRow() const
{
    // Single selection mode leaves at most one row in this list.
    const QList<QTreeWidgetItem *> rows = list()->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

void SelectionPane::list_Change()
{
    // Clearing the selection also raises the signal; there is no row then, and nothing is chosen.
    if (QTreeWidgetItem *row = selectedRow())
        rowChosen(row, false);
}

void SelectionPane::list_Click(QTreeWidgetItem *row)
{
    // A click on the row that was already selected changes no selection, so the list reports
    // nothing; it is still a choice of that row (the first row is selected before any click).
    const bool again = row && row == m_selectedAtPress && row == selectedRow();
    // Used up by this click, so the next one needs a press of its own to count as a repeat.
    m_selectedAtPress = nullptr;
    if (again)
        rowChosen(row, false);
}

void SelectionPane::list_DoubleClick()
{
    if (QTreeWidgetItem *row = selectedRow())
        rowChosen(row, true);
}

bool SelectionPane::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the press before the viewport acts on it, so selectedRow() still gives the
    // old row. The event is passed on, and the list then selects as usual.
    if (watched == list()->viewport()) {
        // The release after a double click chooses nothing more.
        if (event->type() == QEvent::MouseButtonPress)
            m_selectedAtPress = selectedRow();
        else if (event->type() == QEvent::MouseButtonDblClick)
            m_selectedAtPress = nullptr;
        return QWidget::eventFilter(watched, event);
    }
    if (watched == list() && event->type() == QEvent::KeyPress) {
        QTreeWidgetItem *row = selectedRow();
        if (row && Globals::gIsEnterKey(Keys::keyText(static_cast<QKeyEvent *>(event)))) {
            rowEntered(row);
            // Keeps the key from the list itself. With no row selected, Enter goes on to the list
            // like other keys.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
