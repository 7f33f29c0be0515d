#pragma once

#include "controls/printingLB.h"

// The help index's list: one column, a row per help index entry, each row's
// page kept as its tag. Its host paints the row backgrounds, the empty rows
// below the last entry too.
class indexLB : public printingLB
{
    Q_OBJECT
public:
    explicit indexLB(QWidget *parent = nullptr);

    // Appends one row per "title,page" item, in order: a section ("folder") in
    // bold, a topic indented by three blanks. The list is not cleared first.
    virtual void populateMe(const QStringList &items);
    // The tag of a cell (the page of its row); empty for a row the list lacks.
    QString CellTag(int row, int column = 0) const;
    // The height of a row, also that of the empty rows below the last entry.
    int rowHeight() const;

Q_SIGNALS:
    // A cell's background is painted (rows below the last entry included); the
    // handler fills cell. The standard selection highlight is drawn over it.
    void CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paintEvent(QPaintEvent *e) override;
};
