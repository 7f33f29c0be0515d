/*
 * Shows the help index as a flat, single-column list whose row backgrounds are painted by whoever
 * handles CellBackgroundPaint. populateMe turns each entry into a top-level item and keeps its
 * page under Qt::UserRole, where CellTag finds it again. Painting runs in two passes: paintEvent
 * first asks for the backgrounds of the empty rows below the last entry, then the base class
 * paints the real rows, and drawRow asks for each one's background before its content.
 */
#include "help/indexLB.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Draws the rows without a focus ring: the row chosen shows only as selected.
class NoFocusRingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The flag is taken off after the base class has filled the option, since the base call
        // copies the state in.
        option->state &= ~QStyle::State_HasFocus;
    }
};
} // namespace

indexLB::indexLB(QWidget *parent) : printingLB(parent)
{
    setAllColumnsShowFocus(false);
    setItemDelegate(new NoFocusRingDelegate(this));
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

// "Getting Started,A_01.html" becomes an indented row tagged "A_01.html"; "Administration:,folder"
// becomes a bold row tagged "folder".
void indexLB::populateMe(const QStringList &items)
{
    for (const QString &item : items) {
        const QString title = item.section(u',', 0, 0);
        const QString page = item.section(u',', 1, 1);
        const bool section = page == u"folder";
        auto *row = new QTreeWidgetItem(QStringList{section ? title : QStringLiteral("   ") + title});
        row->setData(0, Qt::UserRole, section ? QStringLiteral("folder") : page);
        if (section) {
            QFont f = font();
            f.setBold(true);
            row->setFont(0, f);
        }
        row->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        addTopLevelItem(row);
    }
}

QString indexLB::CellTag(int row, int column) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(column, Qt::UserRole).toString() : QString();
}

int indexLB::rowHeight() const
{
    if (topLevelItemCount() > 0) {
        // The first row stands for all of them; a height of 0, as for an item that is not laid
        // out, falls through to the font's height.
        const int h = visualItemRect(topLevelItem(0)).height();
        if (h > 0)
            return h;
    }
    return fontMetrics().height() + 2;
}

void indexLB::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Only the host's stripes under the row: the printing list's own are not wanted here.
    const QRect cell(0, option.rect.top(), viewport()->width(), option.rect.height());
    // The signal is not const but drawRow is, hence the cast. The stripe has to come before the
    // base call, or it would cover the text.
    Q_EMIT const_cast<indexLB *>(this)->CellBackgroundPaint(*painter, index.row(), 0, cell);
    QTreeWidget::drawRow(painter, option, index);
}

void indexLB::paintEvent(QPaintEvent *e)
{
    {
        // The rows below the last entry keep the stripes going.
        QPainter g(viewport());
        const int h = rowHeight();
        int row = topLevelItemCount();
        int top = 0;
        if (row > 0) {
            // With 28 rows of 18 pixels, unscrolled, the last one ends at 503, so the filling
            // starts at 504 with row 28 and the even colour.
            const QRect last = visualItemRect(topLevelItem(row - 1));
            top = last.isValid() ? last.bottom() + 1 : 0;
        }
        for (; top < viewport()->height(); top += h, ++row)
            Q_EMIT CellBackgroundPaint(g, row, 0, QRect(0, top, viewport()->width(), h));
    }
    // Qt allows one active painter per device, so the block above has to end before the base class
    // paints the viewport.
    printingLB::paintEvent(e);
}
