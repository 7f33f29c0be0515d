#pragma once

#include <QString>
#include <QStringList>

class vdrQuiz;

// A match group as the editor's two lists hold it, and its reading from and writing
// into the quiz. In the quiz item j keeps its question (field 0) and the text of answer
// row j (field 1); the answers beyond the items are the extras, which the last item
// keeps joined by tabs in field 2; the first item keeps the instructions (field 5).
// An item's correct answer is the label under which a take shows its answer: item
// answers are labelled in item order, skipping items without one, and the extras go on
// from the number of items. Several items may share one answer.
struct MatchGroupRows
{
    QStringList questions; // one per item
    QStringList labels;    // per item: the answer label the author gave (may be empty)
    QStringList answers;   // the answer list, row 0 labelled A
    QString instructions;

    // The group of the quiz that holds question first, each item labelled with the
    // answer row its stored correct answer names (empty when it names none).
    static MatchGroupRows load(vdrQuiz &quiz, qint64 first);
    // Replaces the group that holds question first (or inserts one there when first is no
    // matching item) by these rows; curQNum is left on the group's first item. A label that
    // names no answer (or an answer row without text) gives its item the correct answer "*".
    void store(vdrQuiz &quiz, qint64 first) const;
};
