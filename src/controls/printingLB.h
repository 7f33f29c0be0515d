#pragma once

#include "controls/RowDrag.h"

#include <QTreeWidget>

#include <functional>

class QPainter;

// The program's multi-column list: rows striped light blue, and the list put
// on paper (title, date, headings, then rows in columns, sheet after sheet)
// or into a tab-separated text file.
class printingLB : public QTreeWidget
{
    Q_OBJECT
public:
    explicit printingLB(QWidget *parent = nullptr);

    // The stripe of unselected even rows.
    static QColor stripeColor() { return QColor(237, 243, 254); }

    // The column widths, entries joined by "," ("40%,40%,20%"), each a percentage of the width.
    void setColumnWidths(const QString &widths);
    QString columnWidths() const { return m_columnWidths; }
    void setColumnCount(int columns);
    int ColumnCount() const { return columnCount(); }
    QString Heading(int column) const;
    void setHeading(int column, const QString &text);
    int ListCount() const { return topLevelItemCount(); }
    QString Cell(int row, int column) const;
    bool Selected(int row) const;
    // Appends a row with the given cells.
    void AddRow(const QStringList &cells);
    // A row like AddRow's, not yet in any list, for AddRows.
    static QTreeWidgetItem *NewRow(const QStringList &cells);
    // Appends many rows at once (taking them); a list sorted by a heading puts them in order,
    // rows that sort alike in the order given.
    void AddRows(const QList<QTreeWidgetItem *> &rows);
    // The hidden value a row carries (a student or take number); invalid for none or no such row.
    QVariant RowTag(int row) const;
    // Attaches a hidden value to a row; it stays when the row's cells are rewritten.
    void setRowTag(int row, const QVariant &tag);
    // Removes one row, or every row; a selection that goes with them is reported
    // once through itemSelectionChanged.
    void RemoveRow(int row);
    void DeleteAllRows();

    // Gives a row made by NewRow a number that orders it in column, before any
    // comparison of the host's: the list sorts by it, at the speed of a number.
    static void setSortKey(QTreeWidgetItem *row, int column, qint64 key);

    // The host's comparison while the user sorts by a heading: true when it set
    // result (1, -1 or 0) for rows a and b in column; false leaves the cells'
    // own text order. Only rows made by AddRow or NewRow ask it.
    using CompareRows =
        std::function<bool(const QTreeWidgetItem &a, const QTreeWidgetItem &b, int column, int &result)>;
    void setCompareRows(CompareRows compare) { m_compare = std::move(compare); }
    const CompareRows &compareRows() const { return m_compare; }

    // Paints the background of a cell; true when it did (the list then paints none of its own).
    bool Event_CellBackgroundPaint(QPainter &g, const QRect &cell, int row, int column) const;
    // A host's drawing over a cell's background (a bar, a mark), after the stripe: g has its
    // origin at the cell's top-left corner and is clipped to cell, which starts at 0, 0.
    using CellPainter = std::function<void(QPainter &g, const QRect &cell, int row, int column)>;
    void setCellPainter(CellPainter painter) { m_cellPainter = std::move(painter); }

    // Lets the user press a row and drag it to another place, the row following the pointer.
    // Rows stay rows of the list, never children of another; sorting by a heading stops.
    void setDragReorder(bool on);
    bool dragReorder() const { return m_dragReorder; }

    // Prints the list under title; returns when done, or at once when a dialog is cancelled.
    // The second argument changes nothing.
    void printMe(const QString &title, int option = 0);
    // Writes the list to a text file the user chooses; a file that cannot be written is reported.
    void exportMe(const QString &title);

    // The left edges and printed widths of the columns for a printable width.
    QList<QPair<int, int>> printColumns(int printableWidth) const;

Q_SIGNALS:
    // A drag that moved its row ended (raised once per drag, at the release).
    void DragReorderRows();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QStringList headings() const;
    void applyColumnWidths();
    // The text of the list in the export format.
    QString exportText(const QString &title) const;

    // Runs change, then reports a selection it took away, once.
    void changeRows(const std::function<void()> &change);

    QString m_columnWidths;
    CellPainter m_cellPainter;
    CompareRows m_compare;
    bool m_dragReorder = false;
    RowDrag m_drag;
};
