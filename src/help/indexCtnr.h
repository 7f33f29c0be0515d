#pragma once

#include <QStringList>
#include <QWidget>

class Canvas;
class ControlTable;
class indexLB;

// The help index pane: the title "INDEX" over a striped list of the help
// topics under five section headings. It holds the help index table, whose
// row numbers are the help topic numbers (see HelpTopics.h).
class indexCtnr : public QWidget
{
    Q_OBJECT
public:
    explicit indexCtnr(QWidget *parent = nullptr);

    // The help index table: "title,page" entries in row order; a section's page is "folder".
    static const QStringList &table();
    // The page of table row n ("folder" for a section row); n must be a row of the table.
    virtual QString getTopic(int n) const;

    Canvas *titleCnv() const;
    indexLB *myIndexLB() const;
    QWidget *border() const;

    // The stripe colours of even and odd rows.
    static QColor evenRowColor() { return Qt::white; }
    static QColor oddRowColor() { return QColor(221, 238, 255); }

Q_SIGNALS:
    // A row was newly selected; page is its tag ("folder" for a section).
    void linkClicked(const QString &page);

private:
    void Event_Open();
    void mySetup();
    void titleCnv_Paint(QPainter &g);
    void myIndexLB_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell);
    void myIndexLB_Change();

    QStringList topicArray;
    ControlTable *m_controls;
};
