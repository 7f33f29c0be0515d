#pragma once

#include <QString>

// The letter labels of a match group's answers, shared by the editor and a take:
// position n is the letter A + (n mod 26) written (n div 26) + 1 times (A..Z, AA, BB .. ZZ, AAA).
namespace MatchLabels {

// The label of position n (empty for a negative position).
QString label(qint64 n);
// The position a label names by its first character and its length, ignoring leading "*":
// (first - 'A') + 26 * (length - 1); -1 for an empty label.
qint64 place(const QString &label);
// The answer row (0 to count - 1) a label names, or -1 when it names none: every look-up
// of a typed or pasted label goes through here, so none can index outside the answers.
qint64 rowIn(const QString &label, qint64 count);
// True when the label is one letter A to Z repeated (what a label cell keeps).
bool isUniform(const QString &label);

} // namespace MatchLabels
