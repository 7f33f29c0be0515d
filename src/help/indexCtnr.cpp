/*
 * Builds a narrow pane from a painted title, a list of help topics and a border strip, and turns a
 * selection in the list into a signal that carries the page of the chosen row. The static table is
 * copied into topicArray and handed to the list once, during construction. From then on a row
 * number means the same entry in the table, in topicArray and in the list, and getTopic relies on
 * that. The list calls back for its row backgrounds, and the pane answers with one of two colours
 * by row parity.
 */
#include "help/indexCtnr.h"
#include "help/indexLB.h"
#include "platform/Fonts.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlTable.h"

#include <QFontMetricsF>
#include <QPainter>

#include "platform/Errors.h"
#include <cmath>

// The order is part of the meaning: a row's position is its topic number, so an entry inserted in
// the middle shifts the numbers of those after it. A title must not hold a comma, because entries
// are cut at their commas.
const QStringList &indexCtnr::table()
{
    static const QStringList rows = {
        QStringLiteral("Creating/Editing Quizzes:,folder"),
        QStringLiteral("Getting Started,A_01.html"),
        QStringLiteral("Adding Questions,A_02.html"),
        QStringLiteral("Quiz Parameters,A_03.html"),
        QStringLiteral("Question Points,A_04.html"),
        QStringLiteral("Pics_Movies_Sound,A_05.html"),
        QStringLiteral("Printing Quizzes,A_06.html"),
        QStringLiteral("Importing,A_08.html"),
        QStringLiteral("Taking A Quiz:,folder"),
        QStringLiteral("Getting Started,B_01.html"),
        QStringLiteral("Taking the Quiz,B_02.html"),
        QStringLiteral("Speaking the Quiz,B_03.html"),
        QStringLiteral("The Results,B_04.html"),
        QStringLiteral("Downloading Tests,B_05.html"),
        QStringLiteral("Practice Mode,B_06.html"),
        QStringLiteral("Administration:,folder"),
        QStringLiteral("Creating Classes,C_01.html"),
        QStringLiteral("Preferences,C_03.html"),
        QStringLiteral("Working With Scores:,folder"),
        QStringLiteral("See Scores By Test,D_01.html"),
        QStringLiteral("See Scores By Student,D_02.html"),
        QStringLiteral("Essays,D_03.html"),
        QStringLiteral("Additional Information:,folder"),
        QStringLiteral("The Help Menu,E_01.html"),
        QStringLiteral("System Requirements,E_02.html"),
        QStringLiteral("Required Folders,E_03.html"),
        QStringLiteral("Installation,E_05.html"),
        QStringLiteral("Online FAQ,vdrFAQ.html"),
    };
    return rows;
}

indexCtnr::indexCtnr(QWidget *parent) : QWidget(parent)
{
    resize(200, 540);
    m_controls = new ControlTable(this, QSize(200, 540));
    m_controls->build({
        {"titleCnv", make<Canvas>(), QRect(20, 2, 160, 30)},
        // One point below the system size: the longest title has no more room beside the border.
        {"myIndexLB", make<indexLB>(), QRect(0, 32, 192, 508), Lock::Left | Lock::Top | Lock::Bottom, QString(),
         Fonts::kSystemSize - 1},
        {"border", make<Canvas>(), QRect(192, 0, 8, 540)},
    });
    // All three handlers are connected before the list is filled.
    connect(titleCnv(), &Canvas::Paint, this, &indexCtnr::titleCnv_Paint);
    connect(myIndexLB(), &indexLB::CellBackgroundPaint, this, &indexCtnr::myIndexLB_CellBackgroundPaint);
    connect(myIndexLB(), &QTreeWidget::itemSelectionChanged, this, &indexCtnr::myIndexLB_Change);
    // The table is there before the window looks a topic up.
    Event_Open();
}

Canvas *indexCtnr::titleCnv() const
{
    return m_controls->require<Canvas>(QStringLiteral("titleCnv"));
}
indexLB *indexCtnr::myIndexLB() const
{
    return m_controls->require<indexLB>(QStringLiteral("myIndexLB"));
}
QWidget *indexCtnr::border() const
{
    return m_controls->require<Canvas>(QStringLiteral("border"));
}

void indexCtnr::Event_Open()
{
    mySetup();
}

void indexCtnr::mySetup()
{
    // populateMe only appends, so running this twice would double the rows in the list while
    // topicArray stayed at its single length.
    topicArray = table();
    myIndexLB()->populateMe(topicArray);
}

QString indexCtnr::getTopic(int n) const
{
    if (n < 0 || n >= topicArray.size())
        throw OutOfBoundsException(QStringLiteral("help topic number %1 is not a row of the help index").arg(n));
    // The second comma-separated part is the page: row 0 gives "folder", row 1 gives "A_01.html".
    return topicArray.at(n).section(u',', 1, 1);
}

void indexCtnr::titleCnv_Paint(QPainter &g)
{
    QFont f = font();
    f.setBold(false);
    Fonts::setSize(f, 24);
    g.setFont(f);
    g.setRenderHint(QPainter::TextAntialiasing);
    const QString title = QStringLiteral("INDEX");
    const int w = int(std::trunc(QFontMetricsF(f).horizontalAdvance(title)));
    // Centres the title: on a canvas 160 wide, a text 70 wide starts at x = 45.
    const int x = (titleCnv()->width() - w) / 2;
    g.setPen(Qt::black);
    g.drawText(QPointF(x, 24), title);
    // The blue copy lies two units up and to the left over the black one, which shows as a shadow.
    g.setPen(QColor(65, 117, 189));
    g.drawText(QPointF(x - 2, 22), title);
}

void indexCtnr::myIndexLB_CellBackgroundPaint(QPainter &g, int row, int, const QRect &cell)
{
    // Parity alone decides, so row numbers past the end of the table work as well; the list uses
    // them for its empty rows.
    g.fillRect(cell, row % 2 == 0 ? evenRowColor() : oddRowColor());
}

void indexCtnr::myIndexLB_Change()
{
    const QList<QTreeWidgetItem *> selected = myIndexLB()->selectedItems();
    // The signal also comes when the selection is emptied, and then there is no page to report.
    if (selected.isEmpty())
        return;
    const int row = myIndexLB()->indexOfTopLevelItem(selected.first());
    if (row < 0)
        return;
    // Section rows are reported too, with "folder" in place of a page, so a receiver has to tell
    // the two apart.
    Q_EMIT linkClicked(myIndexLB()->CellTag(row, 0));
}
