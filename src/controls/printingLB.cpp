/*
 * Shows rows of text in a tree widget used as a flat table, and prints or exports the same rows.
 * NewRow makes each row as a SortedRow, setSortKey may give it a number, and AddRow or AddRows
 * hands it to the list, which owns it from then on. One width setting serves both outputs:
 * printColumns turns it into columns for the viewport in applyColumnWidths and for the page in
 * printMe. Printing and exporting leave out columns whose heading is empty. Mouse events pass
 * through m_drag, which calls back to move a row.
 */
#include "controls/printingLB.h"
#include "app/FileTypes1.h"
#include "app/Globals.h"
#include "platform/PrintJob.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <climits>

namespace {
// The number an entry of the width setting begins with ("40%" gives 40); 0 when none.
double leadingDecimal(const QString &entry)
{
    // The match allows leading blanks, a sign and a bare fraction, and stops at the first other
    // character: " 12.5%" gives 12.5 and ".5" gives 0.5.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(entry);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// A row that sorts by its number for the sort column when it has one (a sort of
// 50,000 rows compares them about a million times: a number it holds, not a value
// looked up among the cell's data), else through its list's comparison when the
// list has one.
class SortedRow : public QTreeWidgetItem
{
public:
    // Marks rows of this class, so that operator< and setSortKey can check the type before they
    // cast; rows made elsewhere carry another type.
    static constexpr int kType = QTreeWidgetItem::UserType + 0x5e;

    explicit SortedRow(const QStringList &cells) : QTreeWidgetItem(cells, kType) {}

    int keyColumn = -1;
    qint64 key = 0;

    // The hidden values of the first columns (a row's tag, a student's number) are held
    // beside the cells: as item data each would take lists of its own, a row.
    QVariant data(int column, int role) const override
    {
        // Only Qt::UserRole in columns 0 and 1 is kept in held; text, other roles and later
        // columns stay with the base class. setData must split them the same way, or a value would
        // be written to one place and read from the other.
        if (role == Qt::UserRole && column >= 0 && column < kHeldColumns)
            return held[column];
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant &value) override
    {
        if (role != Qt::UserRole || column < 0 || column >= kHeldColumns) {
            QTreeWidgetItem::setData(column, role, value);
            return;
        }
        held[column] = value;
        // The base setData is bypassed here, so the change has to be announced by hand.
        emitDataChanged();
    }

    // The numbers decide only if both rows hold one for the column being sorted. A row keyed for
    // column 2 falls through to the host's comparison, then to Qt's own, while the list sorts by
    // column 0.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (keyColumn == column && other.type() == kType) {
            const auto &o = static_cast<const SortedRow &>(other);
            if (o.keyColumn == column)
                return key < o.key;
        }
        const auto *list = qobject_cast<const printingLB *>(treeWidget());
        int result = 0;
        // The host answers through result, and only a negative one means "comes before": -1 gives
        // true, 0 and 1 give false. When it returns false, result is ignored.
        if (list && list->compareRows() && list->compareRows()(*this, other, column, result))
            return result < 0;
        return QTreeWidgetItem::operator<(other);
    }

private:
    static constexpr int kHeldColumns = 2;
    QVariant held[kHeldColumns];
};

QString shortDate(const QDateTime &when)
{
    return QLocale::system().toString(when.date(), QLocale::ShortFormat);
}

// A cell as one field of its line: tabs and line breaks would split the row.
QString exportCell(QString text)
{
    // Each character becomes one space, so a carriage return with a line feed leaves two.
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n\\x{2028}\\x{2029}\\x{0B}\\x{0C}]"));
    return text.replace(breaks, QStringLiteral(" "));
}
} // namespace

printingLB::printingLB(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // A stretched last section would take the leftover width and override the size
    // applyColumnWidths gives it.
    header()->setStretchLastSection(false);
}

// Hides the base method, which is not virtual: a call through a QTreeWidget pointer would change
// the count without laying out the widths.
void printingLB::setColumnCount(int columns)
{
    QTreeWidget::setColumnCount(columns);
    applyColumnWidths();
}

void printingLB::setColumnWidths(const QString &widths)
{
    m_columnWidths = widths;
    applyColumnWidths();
}

QString printingLB::Heading(int column) const
{
    return headerItem() ? headerItem()->text(column) : QString();
}

void printingLB::setHeading(int column, const QString &text)
{
    headerItem()->setText(column, text);
}

QString printingLB::Cell(int row, int column) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

bool printingLB::Selected(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item && item->isSelected();
}

void printingLB::AddRow(const QStringList &cells)
{
    addTopLevelItem(NewRow(cells));
}

// The caller owns the row until it is added to a list.
QTreeWidgetItem *printingLB::NewRow(const QStringList &cells)
{
    return new SortedRow(cells);
}

// A row holds one number for one column, so a second call replaces the first. Nothing is announced
// and no sort is started, so give the key before the row goes into a sorting list.
void printingLB::setSortKey(QTreeWidgetItem *row, int column, qint64 key)
{
    if (row && row->type() == SortedRow::kType) {
        auto *sorted = static_cast<SortedRow *>(row);
        sorted->keyColumn = column;
        sorted->key = key;
    }
}

void printingLB::AddRows(const QList<QTreeWidgetItem *> &rows)
{
    // A sorting list would insert a batch row by row, each searched into place and announced
    // on its own, and rows of equal keys would come in turned round. The batch goes in at
    // once with sorting off; turned on again, sorting puts the list in order once, equal
    // rows as they came.
    const bool sorting = isSortingEnabled();
    if (sorting)
        setSortingEnabled(false);
    addTopLevelItems(rows);
    if (sorting)
        setSortingEnabled(true);
}

void printingLB::changeRows(const std::function<void()> &change)
{
    const qsizetype before = selectedItems().size();
    {
        const QSignalBlocker quiet(this);
        change();
    }
    // This has to stand outside the block above: while the blocker lives, the list's own signals
    // are swallowed. The number of selected rows before and after decides whether anything is
    // reported.
    if (selectedItems().size() != before)
        emit itemSelectionChanged();
}

void printingLB::RemoveRow(int row)
{
    // A row number out of range takes nothing, and deleting the null pointer does nothing.
    changeRows([&] { delete takeTopLevelItem(row); });
}

void printingLB::DeleteAllRows()
{
    changeRows([this] { clear(); });
}

// Holds one entry for each column, empty ones included, so an index into it is also a column
// number.
QStringList printingLB::headings() const
{
    QStringList h;
    for (int c = 0; c < ColumnCount(); ++c)
        h << Heading(c);
    return h;
}

bool printingLB::Event_CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int) const
{
    if (Selected(row) || row % 2 == 1)
        return false;
    g.fillRect(cell, stripeColor());
    return true;
}

// A sorting list would put a dragged row straight back in its order. Turning dragging off does not
// turn sorting on again.
void printingLB::setDragReorder(bool on)
{
    m_dragReorder = on;
    if (on)
        setSortingEnabled(false);
}

void printingLB::mousePressEvent(QMouseEvent *e)
{
    QTreeWidget::mousePressEvent(e);
    const QPoint at = e->position().toPoint();
    QTreeWidgetItem *item = m_dragReorder && e->button() == Qt::LeftButton ? itemAt(at) : nullptr;
    // A row of -1 is passed when dragging is off, another button is pressed or the pointer is over
    // no row.
    m_drag.press(item ? indexOfTopLevelItem(item) : -1, at);
}

void printingLB::mouseMoveEvent(QMouseEvent *e)
{
    const auto rowAt = [this](QPoint p) {
        QTreeWidgetItem *over = itemAt(p);
        return over ? indexOfTopLevelItem(over) : -1;
    };
    // Taken out and put back among the rows of the list, so it never lands inside another row.
    const auto moveRow = [this](int from, int to) {
        QTreeWidgetItem *item = takeTopLevelItem(from);
        insertTopLevelItem(to, item);
        // Taking the item out drops its selection, so the moved row is made current again.
        setCurrentItem(item);
    };
    if (!m_drag.move(this, e, rowAt, moveRow, topLevelItemCount()))
        QTreeWidget::mouseMoveEvent(e);
}

void printingLB::mouseReleaseEvent(QMouseEvent *e)
{
    const bool moved = m_drag.release(this);
    QTreeWidget::mouseReleaseEvent(e);
    // Raised after the base class has handled the release, so a listener finds the list in its new
    // order and the mouse handling finished.
    if (moved)
        emit DragReorderRows();
}

// Backgrounds go first because the base class then draws the text over them. For a row without a
// parent, index.row() equals the row number that Selected and the cell painter use.
void printingLB::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.parent().isValid()) {
        for (int c = 0; c < header()->count(); ++c) {
            const QRect cell(header()->sectionViewportPosition(c), option.rect.top(), header()->sectionSize(c),
                             option.rect.height());
            Event_CellBackgroundPaint(*painter, cell, index.row(), c);
            if (m_cellPainter) {
                painter->save();
                painter->translate(cell.topLeft());
                painter->setClipRect(QRect(QPoint(0, 0), cell.size()));
                m_cellPainter(*painter, QRect(QPoint(0, 0), cell.size()), index.row(), c);
                painter->restore();
            }
        }
    }
    QTreeWidget::drawRow(painter, option, index);
}

void printingLB::resizeEvent(QResizeEvent *e)
{
    QTreeWidget::resizeEvent(e);
    applyColumnWidths();
}

void printingLB::applyColumnWidths()
{
    const QList<QPair<int, int>> cols = printColumns(viewport()->width());
    for (int c = 0; c < cols.size(); ++c)
        header()->resizeSection(c, cols.at(c).second);
}

// Widths are cut to whole points and each left edge is the sum of those before. "40%,40%,20%" at
// 333 gives 133, 133 and 66, with left edges 0, 133 and 266. A column without an entry gets an
// equal share of W, while an entry without a number gets 0. An empty setting still splits into one
// empty entry, hence the isEmpty test: column 0 would otherwise have no width.
QList<QPair<int, int>> printingLB::printColumns(int W) const
{
    const QStringList entries = m_columnWidths.split(u',');
    const int n = ColumnCount();
    QList<QPair<int, int>> out;
    int left = 0;
    for (int c = 0; c < n; ++c) {
        const int w = c < entries.size() && !m_columnWidths.isEmpty() ? int(W * leadingDecimal(entries.at(c)) / 100)
                                                                      : W / qMax(1, n);
        out.append({left, w});
        left += w;
    }
    return out;
}

void printingLB::printMe(const QString &title, int)
{
    const QStringList heads = headings();
    QString setupText;
    if (!Globals::gGetPrinterSetup(setupText))
        return;
    const std::unique_ptr<PrintJob> job = Prompter::instance().print(title, setupText, true);
    if (!job)
        return;

    const QRectF area = job->pageRect();
    const int W = int(area.width()), H = int(area.height());
    const QList<QPair<int, int>> cols = printColumns(W);
    // A range of 0 to 0 is the print dialog's "all pages".
    int first = job->fromPage(), last = job->toPage();
    if (first <= 0 && last <= 0) {
        first = 1;
        last = INT_MAX;
    }
    // A range of 0 to 3 becomes 1 to 3, since p counts from 1.
    first = qMax(1, first);

    QPainter g;
    if (!job->begin(g)) {
        Globals::gShowMsg(true, QStringLiteral("The list could not be printed."),
                          QStringLiteral("The printer could not be started."));
        return;
    }
    QFont f = QApplication::font();
    f.setPixelSize(12);
    g.setFont(f);

    int p = 1;
    // Pages before the chosen range are counted, never drawn.
    auto draw = [&](int x, int y, const QString &text) {
        if (p >= first)
            g.drawText(x, y, text);
    };
    // The y values are text baselines, 16 points apart: title at 16, date at 32, a blank line,
    // headings at 64 and the first row at 80.
    draw(0, 16, title);
    Globals::renewToday();
    draw(0, 32, shortDate(Globals::gToday()));
    for (int c = 0; c < cols.size(); ++c)
        if (!heads.at(c).isEmpty())
            draw(cols.at(c).first, 64, heads.at(c));
    if (ListCount() == 0) {
        draw(0, 80, QStringLiteral("No items in list."));
        return;
    }
    int y = 80;
    for (int row = 0; row < ListCount(); ++row) {
        // The page ends when the last row no longer fits; no sheet is started without a row for it.
        if (y > H) {
            // A new sheet is needed only after a page that was drawn. For pages 2 to 3, the end of
            // page 1 only raises p, as the job's first sheet is still blank and takes page 2; the
            // end of page 2 calls newPage, and the end of page 3 leaves the loop. With H at 112,
            // page 1 holds rows at 80, 96 and 112, and the next row starts the following page at
            // 16.
            if (first <= p && p < last) {
                job->newPage();
            } else if (p == last) {
                break;
            }
            ++p;
            y = 16;
        }
        for (int c = 0; c < cols.size(); ++c)
            if (!heads.at(c).isEmpty())
                draw(cols.at(c).first, y, Cell(row, c));
        y += 16;
    }
}

QVariant printingLB::RowTag(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole) : QVariant();
}

// The tag sits under Qt::UserRole in column 0, apart from the cell's text, where RowTag reads it.
void printingLB::setRowTag(int row, const QVariant &tag)
{
    if (QTreeWidgetItem *item = topLevelItem(row))
        item->setData(0, Qt::UserRole, tag);
}

// Title and date take a line each, then come headings and rows. Every field is followed by a tab,
// the last one too, so two columns give "Name", tab, "Age", tab.
QString printingLB::exportText(const QString &title) const
{
    const QStringList heads = headings();
    const QString tab = QStringLiteral("\t");
    QString out = title + Globals::EOL + shortDate(Globals::gToday()) + Globals::EOL;
    for (const QString &h : heads)
        if (!h.isEmpty())
            out += exportCell(h) + tab;
    out += Globals::EOL;
    for (int row = 0; row < ListCount(); ++row) {
        for (int c = 0; c < heads.size(); ++c)
            if (!heads.at(c).isEmpty())
                out += exportCell(Cell(row, c)) + tab;
        out += Globals::EOL;
    }
    return out;
}

void printingLB::exportMe(const QString &title)
{
    const QString path = Prompter::instance().saveFile(
        QStringLiteral("Export File"), QStringLiteral("Select a File Location."),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), QStringLiteral("Exported File.txt"),
        FileTypes1::dialogFilter(FileTypes1::Text().Name));
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // export leaves an existing file as it was. The tests run in order: opening, a full write of
    // all bytes, then the commit.
    QSaveFile file(path);
    const QByteArray bytes = exportText(title).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Globals::gShowMsg(true, QStringLiteral("The list could not be exported."),
                          QStringLiteral("The file \"") + QFileInfo(path).fileName() +
                              QStringLiteral("\" could not be written: ") + file.errorString());
    }
}
