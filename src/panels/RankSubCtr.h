#pragma once

#include <QStringList>
#include <QWidget>

class ControlTable;
class PlusMinusContainer;
class QLabel;
class RankListBox;

// The items of a rank-order question as a one-column list: typed in the right
// order by the author, dragged into order by the taker, and shown in the right
// order with "**" before each misplaced item in the review. It stores nothing in
// the quiz; its hosts fill it and read it back.
class RankSubCtr : public QWidget
{
    Q_OBJECT
public:
    explicit RankSubCtr(QWidget *parent = nullptr);

    RankListBox *RankOrderLB() const;
    QLabel *rankInstrFld() const;
    PlusMinusContainer *rankPlusMinus() const;

    // Removes every empty row; true when at least three rows remain. A row being typed
    // into is taken as typed first, as it is by getAnsArray.
    bool checkMyEntries();
    // The rows' texts, first row first.
    QStringList getAnsArray();
    // Removes all rows.
    void clearAll();
    // Replaces the rows with the tab-separated items (an empty text gives no row).
    void setRankDisplay(const QString &items);
    // Shows the list in its editing (true) or taking layout.
    void setVisibles(bool editing);
    // The review: the correct order, "**" before each item the current question's given
    // answer (gCurQuiz) had elsewhere, and the note explaining the marks.
    void setRankDisplayWithMisses(const QString &correctOrder);
    // The same for a given answer (items joined by tabs).
    void setRankDisplayWithMisses(const QString &correctOrder, const QString &givenOrder);

Q_SIGNALS:
    // A new row was added and opened for typing, or a key changed the row being typed into.
    void rankItemDirty();

private Q_SLOTS:
    void RankOrderLB_CellKeyDown();
    void RankOrderLB_DoubleClick();
    void rankPlusMinus_PlusPressed();
    void rankPlusMinus_MinusPressed();
    void rankPlusMinus_Open();

private:
    void addNewRow();
    void addRow(const QString &text);
    // True while the rows may be typed into: outside a test and outside the review.
    bool editable() const;

    ControlTable *m_controls;
    bool m_review = false;
};
