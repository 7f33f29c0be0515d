/*
 * Shows a rank-order question as a list in one of three states: typed by the author, dragged by
 * the taker, or marked against the key in the review. A host fills the rows from tab-separated
 * text, picks the layout with setVisibles and reads the rows back through checkMyEntries or
 * getAnsArray. The list's signals arrive here, where editable() decides whether they may open a
 * row or report a change. That answer rests on the global test flag and on m_review, which
 * clearAll resets at the start of each fill.
 */
#include "panels/RankSubCtr.h"
#include "app/Globals.h"
#include "controls/PlusMinusContainer.h"
#include "model/vdrQuiz.h"
#include "panels/RankListBox.h"
#include "platform/Prompter.h"
#include "platform/widgets/ControlTable.h"

#include <QLabel>

namespace {
QLabel *instructions(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0x41, 0x75, 0xBD));
    l->setPalette(p);
    return l;
}
} // namespace

RankSubCtr::RankSubCtr(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(722, 474);
    m_controls = new ControlTable(this, QSize(722, 474));
    // The accessors below look the controls up by these names, so a name changed here must change
    // there too.
    m_controls->build({
        {"RankOrderLB", make<RankListBox>(), QRect(16, 54, 690, 383)},
        {"rankInstrFld", instructions, QRect(16, 11, 690, 40), Lock::TopLeft, QStringLiteral("Instructions")},
        {"rankPlusMinus", make<PlusMinusContainer>(), QRect(16, 442, 45, 22)},
    });
    setTabOrder(RankOrderLB(), rankPlusMinus());
    connect(RankOrderLB(), &RankListBox::enterInCell, this, &RankSubCtr::RankOrderLB_CellKeyDown);
    connect(RankOrderLB(), &QListWidget::itemDoubleClicked, this, &RankSubCtr::RankOrderLB_DoubleClick);
    connect(RankOrderLB(), &RankListBox::cellEdited, this, [this] {
        if (editable())
            Q_EMIT rankItemDirty();
    });
    connect(rankPlusMinus(), &PlusMinusContainer::PlusPressed, this, &RankSubCtr::rankPlusMinus_PlusPressed);
    connect(rankPlusMinus(), &PlusMinusContainer::MinusPressed, this, &RankSubCtr::rankPlusMinus_MinusPressed);
    rankPlusMinus_Open();
    hide();
}

RankListBox *RankSubCtr::RankOrderLB() const
{
    return m_controls->get<RankListBox>(QStringLiteral("RankOrderLB"));
}
QLabel *RankSubCtr::rankInstrFld() const
{
    return m_controls->get<QLabel>(QStringLiteral("rankInstrFld"));
}
PlusMinusContainer *RankSubCtr::rankPlusMinus() const
{
    return m_controls->get<PlusMinusContainer>(QStringLiteral("rankPlusMinus"));
}

bool RankSubCtr::editable() const
{
    return !Globals::gIsTesting && !m_review;
}

void RankSubCtr::addRow(const QString &text)
{
    // Building the item with the list as its parent appends it. Items are not editable by default,
    // and editItem opens no editor without the flag.
    auto *item = new QListWidgetItem(text, RankOrderLB());
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

void RankSubCtr::addNewRow()
{
    addRow(QString());
    QListWidgetItem *last = RankOrderLB()->item(RankOrderLB()->count() - 1);
    RankOrderLB()->setCurrentItem(last);
    RankOrderLB()->editItem(last);
    Q_EMIT rankItemDirty();
}

bool RankSubCtr::checkMyEntries()
{
    RankListBox *lb = RankOrderLB();
    // The open cell is committed first, or a row still being typed into would count as empty and
    // be deleted.
    lb->endEdit();
    // Going from the last row up keeps the indexes still to be visited valid after a removal.
    // takeItem gives up ownership, hence the delete.
    for (int i = lb->count() - 1; i >= 0; --i)
        if (lb->item(i)->text().isEmpty())
            delete lb->takeItem(i);
    return lb->count() >= 3;
}

QStringList RankSubCtr::getAnsArray()
{
    RankOrderLB()->endEdit();
    QStringList out;
    for (int i = 0; i < RankOrderLB()->count(); ++i)
        out << RankOrderLB()->item(i)->text();
    return out;
}

void RankSubCtr::clearAll()
{
    RankOrderLB()->clear();
    // Ends the review state, so rows loaded afterwards can be typed into again outside a test.
    m_review = false;
}

void RankSubCtr::setRankDisplay(const QString &items)
{
    clearAll();
    // Splitting an empty text would give one empty piece, and so one blank row.
    if (items.isEmpty())
        return;
    for (const QString &piece : items.split(u'\t'))
        addRow(piece);
}

// Sets the instruction text as well, so it has to run before setRankDisplayWithMisses if the note
// about the marks is to stay.
void RankSubCtr::setVisibles(bool editing)
{
    setVisible(true);
    rankPlusMinus()->setVisible(editing);
    rankInstrFld()->setText(editing ? QStringLiteral("Add items here in the correct rank order. They will be "
                                                     "scrambled when testing. Press the '+' to add the first item, "
                                                     "<Enter> or <Return> to add subsequent items")
                                    : QStringLiteral("Drag items to the correct order."));
}

void RankSubCtr::setRankDisplayWithMisses(const QString &correctOrder)
{
    setRankDisplayWithMisses(correctOrder, Globals::gCurQuiz ? Globals::gCurQuiz->getAnsMadeRank() : QString());
}

void RankSubCtr::setRankDisplayWithMisses(const QString &correctOrder, const QString &givenOrder)
{
    clearAll();
    const QStringList correct = correctOrder.split(u'\t');
    const QStringList given = givenOrder.isEmpty() ? QStringList() : givenOrder.split(u'\t');
    for (qsizetype i = 0; i < correct.size(); ++i) {
        // Compares place by place, ignoring case. With the key A, B, C and the answer a, C, B the
        // rows read A, **B, **C. Places beyond the end of the answer stay unmarked, so an empty
        // answer marks nothing.
        const bool missed = i < given.size() && given.at(i).compare(correct.at(i), Qt::CaseInsensitive) != 0;
        addRow(missed ? QStringLiteral("**") + correct.at(i) : correct.at(i));
    }
    rankInstrFld()->setText(QStringLiteral("The ** indicates item which were out of place in your answer."));
    // The review shows the key; its rows are not for typing into.
    m_review = true;
}

void RankSubCtr::RankOrderLB_CellKeyDown()
{
    if (editable())
        addNewRow();
}

void RankSubCtr::RankOrderLB_DoubleClick()
{
    if (!editable())
        return;
    const QList<QListWidgetItem *> sel = RankOrderLB()->selectedItems();
    // An empty row is not opened by a double click.
    if (!sel.isEmpty() && !sel.first()->text().isEmpty())
        RankOrderLB()->editItem(sel.first());
}

void RankSubCtr::rankPlusMinus_PlusPressed()
{
    addNewRow();
}

void RankSubCtr::rankPlusMinus_MinusPressed()
{
    const QList<QListWidgetItem *> sel = RankOrderLB()->selectedItems();
    if (sel.isEmpty()) {
        Prompter::instance().beep();
        return;
    }
    // The list allows a single selection, so the first selected item is the one to remove;
    // deleting it frees the item takeItem released.
    delete RankOrderLB()->takeItem(RankOrderLB()->row(sel.first()));
}

void RankSubCtr::rankPlusMinus_Open()
{
    // Runs once from the constructor with the test flag of that moment; setVisibles decides
    // afterwards.
    rankPlusMinus()->setVisible(!Globals::gIsTesting);
}
