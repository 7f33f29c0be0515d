#pragma once

#include <QString>
#include <QStringList>

class vdrQuiz;

// A match group as the editor's two lists hold it, and its reading from and writing
// into the quiz. In the quiz each item keeps its question (field 0), the text of its
// answer (field 1) and, as correct answer, the label of that answer in the group's
// answer order (item answers in item order, then the extra answers, which the last
// item keeps joined by tabs in field 2); the first item keeps the instructions (field 5).
struct MatchGroupRows
{
    QStringList questions; // one per item
    QStringList labels;    // per item: the answer label the author gave (may be empty)
    QStringList answers;   // the answer list, row 0 labelled A
    QString instructions;

    // The group of the quiz that holds question first, in its answer order.
    static MatchGroupRows load(const vdrQuiz &quiz, qint64 first);
    // Replaces the group that holds question first (or inserts one there when first is no
    // matching item) by these rows; curQNum is left on the group's first item. A label that
    // names no answer gives its item an empty answer and the correct answer "*".
    void store(vdrQuiz &quiz, qint64 first) const;
};
