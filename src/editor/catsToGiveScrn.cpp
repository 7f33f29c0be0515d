/*
 * Lets the author set how many questions each category gives, holding the numbers as text in list
 * cells until they are accepted. fillListBox loads sizes and stored counts from gCurQuiz, a click
 * opens a cell of the last column, and catListBox_CellAction limits what was typed and renews the
 * totals. accept() ends any open edit, runs the match check and writes the counts back to the
 * quiz. Rows, category totals and stored counts are matched purely by position, so the row order
 * must stay that of the category set. m_fixingCell mutes the change handler whenever the code
 * itself writes cells.
 */
#include "editor/catsToGiveScrn.h"

#include "app/Globals.h"
#include "controls/ControlMakers.h"
#include "controls/newCnvBtn.h"
#include "controls/printingLB.h"
#include "editor/ListCellEditor.h"
#include "maintenance/ModalRun.h"
#include "model/NumberText.h"
#include "model/vdrQuiz.h"
#include "panels/PanelPictures.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

using namespace Globals;

namespace {
// These indices follow the order of the header labels and of the texts given to NewRow; a change
// to one needs the others changed too.
constexpr int kNameCol = 0, kSizeCol = 1, kGiveCol = 2;

QWidget *makeCountsList(QWidget *parent)
{
    auto *list = new printingLB(parent);
    list->setColumnCount(3);
    list->setColumnWidths(QStringLiteral("50%,25%,25%"));
    list->setHeaderLabels({QStringLiteral("Category"), QStringLiteral("# of Questions"), QStringLiteral("# to Give")});
    list->header()->setSectionsMovable(false);
    list->header()->setSectionResizeMode(QHeaderView::Fixed);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view never opens an editor by itself; catListBox_CellClick does so, and only for the
    // give column.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

QWidget *makeTotalField(QWidget *parent)
{
    auto *f = new QLineEdit(parent);
    f->setReadOnly(true);
    f->setFrame(false);
    f->setAlignment(Qt::AlignHCenter);
    f->setFocusPolicy(Qt::NoFocus);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, QColor(0xB3, 0xC1, 0xDA));
    p.setColor(QPalette::Text, Qt::black);
    f->setPalette(p);
    return f;
}

// The cells are the only store for the numbers while the dialog is open, so sums, limits and
// checks all read them back through here.
qint64 cellNumber(const QTreeWidgetItem *item, int column)
{
    return NumberText::leadingIntegerOr0(item->text(column));
}
} // namespace

void catsToGiveScrn::showMe(QWidget *parent)
{
    auto *w = new catsToGiveScrn(parent);
    // The dialog's own m_loop is passed in, so that closed() can quit the loop and let this call
    // return.
    ModalRun::showAndWait(w, w->m_loop);
}

catsToGiveScrn::catsToGiveScrn(QWidget *parent)
    : VendrelWindow(
          "catsToGiveScrn",
          [] {
              Frame f;
              f.kind = Kind::Sheet;
              f.size = QSize(500, 590);
              f.titleBar = false;
              f.closeBox = false;
              f.minimiseBox = f.maximiseBox = false;
              return f;
          }(),
          parent)
{
    buildControls({
        {"Label1", ControlMakers::label(Qt::AlignHCenter), QRect(10, 10, 480, 20), Lock::TopLeft,
         QStringLiteral("Select the number of questions from each category which are to be given.")},
        {"catListBox", makeCountsList, QRect(30, 60, 440, 416)},
        {"Label2", ControlMakers::label(Qt::AlignRight), QRect(250, 42, 220, 16), Lock::TopLeft,
         QStringLiteral("Click a 'Give' # to change it."), 10},
        {"setToMaxBtn", make<newCnvBtn>(), QRect(31, 541, 160, 29)},
        {"acceptBtn", make<newCnvBtn>(), QRect(350, 541, 120, 29)},
        {"totQsFld", makeTotalField, QRect(260, 480, 90, 20), Lock::TopLeft, QStringLiteral("0")},
        {"totGiveFld", makeTotalField, QRect(370, 480, 90, 20), Lock::TopLeft, QStringLiteral("0")},
        {"Label3", ControlMakers::label(Qt::AlignRight), QRect(100, 480, 150, 20), Lock::TopLeft,
         QStringLiteral("TOTALS:  ")},
    });
    ControlMakers::fitText(Label1());
    for (int c : {kSizeCol, kGiveCol}) {
        catListBox()->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    setToMaxBtn()->setFocusPolicy(Qt::NoFocus);
    acceptBtn()->setFocusPolicy(Qt::NoFocus);
    setToMaxBtn()->setCaption(QStringLiteral("Set All To Max"), false, 0, false);
    acceptBtn()->setCaption(QStringLiteral("Accept"), true, 0, false);

    m_cellEditor = new ListCellEditor(catListBox(), true);
    // The delegate is set for the give column alone; the handlers below keep its pointer to end an
    // open edit before they read or overwrite cells.
    catListBox()->setItemDelegateForColumn(kGiveCol, m_cellEditor);
    connect(catListBox(), &printingLB::itemClicked, this, &catsToGiveScrn::catListBox_CellClick);
    // itemChanged is raised by setText in code as well as by the user's edits, which is why
    // writers set m_fixingCell first.
    connect(catListBox(), &printingLB::itemChanged, this, &catsToGiveScrn::catListBox_CellAction);
    connect(setToMaxBtn(), &newCnvBtn::MouseUp, this, [this] {
        setToMaxBtn()->hndlMouseUp();
        setToMaxBtn_MouseUp();
    });
    connect(acceptBtn(), &newCnvBtn::MouseUp, this, [this] {
        acceptBtn()->hndlMouseUp();
        acceptBtn_MouseUp();
    });
    // A total is shown, never picked at.
    for (QLineEdit *f : {totQsFld(), totGiveFld()})
        connect(f, &QLineEdit::selectionChanged, f, [f] {
            // deselect() raises selectionChanged again; the test ends that second round because
            // nothing is selected any more.
            if (f->hasSelectedText())
                f->deselect();
        });
    fillListBox();
}

QLabel *catsToGiveScrn::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
printingLB *catsToGiveScrn::catListBox() const
{
    return control<printingLB>(QStringLiteral("catListBox"));
}
QLabel *catsToGiveScrn::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
newCnvBtn *catsToGiveScrn::setToMaxBtn() const
{
    return control<newCnvBtn>(QStringLiteral("setToMaxBtn"));
}
newCnvBtn *catsToGiveScrn::acceptBtn() const
{
    return control<newCnvBtn>(QStringLiteral("acceptBtn"));
}
QLineEdit *catsToGiveScrn::totQsFld() const
{
    return control<QLineEdit>(QStringLiteral("totQsFld"));
}
QLineEdit *catsToGiveScrn::totGiveFld() const
{
    return control<QLineEdit>(QStringLiteral("totGiveFld"));
}
QLabel *catsToGiveScrn::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}

qint64 catsToGiveScrn::rowSize(int row) const
{
    return cellNumber(catListBox()->topLevelItem(row), kSizeCol);
}

void catsToGiveScrn::fillListBox()
{
    printingLB *list = catListBox();
    // The handler is already connected when the constructor calls this, so without the flag each
    // cell written would be limited and the totals summed over half-filled rows.
    m_fixingCell = true;
    list->DeleteAllRows();
    if (gCurQuiz) {
        categoryClass &cats = gCurQuiz->myCurCats;
        const QStringList *names = cats.getCatItemsList();
        QList<QTreeWidgetItem *> rows;
        for (const QString &name : names ? *names : QStringList()) {
            QTreeWidgetItem *row = printingLB::NewRow({name, QString(), QString()});
            // editItem opens nothing on a row without this flag. It covers the whole row, so it is
            // the click handler that keeps the other two columns closed.
            row->setFlags(row->flags() | Qt::ItemIsEditable);
            row->setTextAlignment(kSizeCol, Qt::AlignCenter);
            row->setTextAlignment(kGiveCol, Qt::AlignCenter);
            rows.append(row);
        }
        list->AddRows(rows);
        const QList<qint64> totals = gCurQuiz->getCatTotalsByItem();
        // Stops at the shorter of the two lists. A row left without a total has an empty size
        // cell, which counts as 0 and so limits its number to give to 0.
        for (qsizetype k = 0; k < totals.size() && k < rows.size(); ++k)
            rows.at(k)->setText(kSizeCol, QString::number(totals.at(k)));
        // Every count is a whole number the category can give: one stored as text, for
        // another size of the category, or not at all is brought into that range.
        const QStringList &stored = cats.getNumGiveByCatAsArray();
        // The sizes must be in their cells by now, since rowSize reads them from there. A stored
        // 12 for a category of 8 becomes 8, and a row beyond the end of the stored list gets 0.
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const qint64 count = k < stored.size() ? NumberText::leadingIntegerOr0(stored.at(k)) : 0;
            rows.at(k)->setText(kGiveCol, QString::number(limitValueRange(count, 0, rowSize(int(k)))));
        }
    }
    m_fixingCell = false;
    // Needed explicitly, because the muted handler has not updated the totals.
    CalcTotals();
}

void catsToGiveScrn::CalcTotals()
{
    // Both sums are taken afresh from the cells, so they cannot drift from what the list shows:
    // sizes 8 and 5 with counts 3 and 5 give 13 and 8.
    qint64 questions = 0, give = 0;
    const printingLB *list = catListBox();
    for (int r = 0; r < list->ListCount(); ++r) {
        questions += cellNumber(list->topLevelItem(r), kSizeCol);
        give += cellNumber(list->topLevelItem(r), kGiveCol);
    }
    totQsFld()->setText(QString::number(questions));
    totGiveFld()->setText(QString::number(give));
}

bool catsToGiveScrn::hasMatchTotalError()
{
    // With no quiz, or none of these questions in it, there is no lower bound to enforce.
    if (!gCurQuiz || !gCurQuiz->containsMatchTypes())
        return false;
    const printingLB *list = catListBox();
    for (int r = 0; r < list->ListCount(); ++r) {
        // The row number serves as the category's position in the quiz. With 3 match questions a
        // count of 2 is refused and the message asks for at least 3, while a count of 3 passes.
        const qint64 n = gCurQuiz->getCatTotalsForMatchTypes(r);
        if (cellNumber(list->topLevelItem(r), kGiveCol) < n) {
            gShowMsg(true,
                     QStringLiteral("The category ") + list->Cell(r, kNameCol) +
                         QStringLiteral(" has more match questions than you have allotted."),
                     QStringLiteral("Please raise this total to at least ") + QString::number(n));
            // Stops at the first category that fails, so the author sees one message per attempt.
            return true;
        }
    }
    return false;
}

void catsToGiveScrn::catListBox_CellClick(QTreeWidgetItem *item, int column)
{
    if (column == kGiveCol)
        catListBox()->editItem(item, column);
}

void catsToGiveScrn::catListBox_CellAction(QTreeWidgetItem *item, int column)
{
    // Leaves out the writes made by the code itself, including the correction below, which would
    // otherwise call this handler again.
    if (m_fixingCell || column != kGiveCol)
        return;
    const int row = catListBox()->indexOfTopLevelItem(item);
    const qint64 most = rowSize(row);
    // Read before the cell is rewritten, as the message further down depends on the original
    // number. With a size of 10, a typed 15 becomes 10 and is reported, while a typed 7 stays 7
    // without a message.
    const qint64 typed = cellNumber(item, kGiveCol);
    m_fixingCell = true;
    item->setText(kGiveCol, QString::number(qMin(typed, most)));
    m_fixingCell = false;
    CalcTotals();
    if (typed <= most)
        return;
    // Said once the edit has ended: a message box over an open cell would end it again.
    const QString message = QStringLiteral("The category ") + item->text(kNameCol) + QStringLiteral(" holds ") +
                            QString::number(most) +
                            (most == 1 ? QStringLiteral(" question.") : QStringLiteral(" questions."));
    // The lambda copies the text and the limit rather than the item, which may be gone by the time
    // it runs. With this as the context object, the call is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(0, this, [message, most] {
        gShowMsg(false, message, QStringLiteral("Its number to give has been set to ") + QString::number(most) + u'.');
    });
}

void catsToGiveScrn::setToMaxBtn_MouseUp()
{
    // An edit still open is ended first, so that its value cannot land on top of the maximum
    // written below.
    m_cellEditor->commitOpenEdit();
    const printingLB *list = catListBox();
    // One sum after the loop replaces a recalculation for each row.
    m_fixingCell = true;
    for (int r = 0; r < list->ListCount(); ++r)
        list->topLevelItem(r)->setText(kGiveCol, QString::number(rowSize(r)));
    m_fixingCell = false;
    CalcTotals();
}

bool catsToGiveScrn::accept()
{
    // Brings a number still being typed into its cell, so that the check and the stored counts
    // both include it.
    m_cellEditor->commitOpenEdit();
    if (hasMatchTotalError())
        return false;
    // Gathered in row order, the same order in which fillListBox reads the stored counts back by
    // index.
    QStringList counts;
    for (int r = 0; r < catListBox()->ListCount(); ++r)
        counts.append(catListBox()->Cell(r, kGiveCol));
    if (gCurQuiz)
        gCurQuiz->myCurCats.setCatsToGive(counts);
    // Lets canClose pass without checking and storing a second time.
    m_accepted = true;
    return true;
}

void catsToGiveScrn::acceptBtn_MouseUp()
{
    // After a refusal the dialog stays open with the counts as they are, ready to be raised.
    if (accept())
        close();
}

bool catsToGiveScrn::canClose()
{
    // Accept is the one way out: the window manager's close takes it, and a refused check keeps the dialog.
    return m_accepted || accept();
}

void catsToGiveScrn::closed()
{
    // m_loop is null when the dialog was created directly rather than through showMe.
    if (m_loop)
        m_loop->quit();
}

void catsToGiveScrn::paintContent(QPainter &g)
{
    g.drawImage(content()->rect(), PanelPictures::picture(QStringLiteral("PlatnBkgNew")));
}
